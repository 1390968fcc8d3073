// Arbitrary bytes as a layout's text, read by the parser and then into a fresh window.
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "forms/LayoutReader.h"
#include "forms/Published.h"
#include "ui/Windows.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

// Larger layouts are no more interesting and only slow the fuzzer; the program's own are a few KiB.
constexpr std::size_t MaxLayoutSize = 64 * 1024;

// The class of the program's that the layout names, or the main window's, whose reader then refuses it.
const TWindowClass& ClassFor(std::string_view Text)
{
    try {
        const TLayoutObject Root = ParseLayout("FUZZ", Text);
        for (const TWindowClass& Class : WindowClasses())
            if (Class.Published().ClassName() == Root.ClassName)
                return Class;
    } catch (const Exception&) {
    }
    return WindowClasses().front();
}

// Qt's warnings about sizes it clamps are expected here and would only slow the fuzzer down; a fatal message
// still ends the process after this.
void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropMessages);
    Application->Initialize();
    // The application ends the process on these signals from its message loop, which never runs here; libFuzzer
    // sets its own only where none is set.
    for (int Signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(Signal, SIG_DFL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size > MaxLayoutSize)
        return -1;
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const TWindowClass& Class = ClassFor(Text);
    // A window of the program's class, with its binding table, that is none of the program's windows: its
    // handlers never run here.
    const std::unique_ptr<TForm> Form = Class.Make(Application);
    try {
        ReadLayout(*Form, Class.Published(), "FUZZ", Text);
        // A label lays its text out only when its size is asked for, as a window on the screen asks.
        for (TComponent* Component : Form->Components())
            if (auto* Label = dynamic_cast<TLabel*>(Component))
                (void)Label->Width();
    } catch (const Exception&) {
    }
    return 0;
}
