// Arbitrary bytes as a layout's text, read by the parser and then into a fresh window.
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "forms/LayoutReader.h"
#include "forms/Published.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Larger layouts are no more interesting and only slow the fuzzer; the program's own are a few KiB.
constexpr std::size_t MaxLayoutSize = 64 * 1024;

// A window with a field for every control that the program's windows publish and with their handlers, so that
// a layout of any of them binds.
class TFuzzForm : public TForm {
public:
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* Help2 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* About1 = nullptr;
    TMenuItem* Exit1 = nullptr;
    TImage* Image1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Buttonn = nullptr;
    TButton* Buttoni = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;

    using TForm::TForm;

    void Handle(TObject*) {}
};

// The published tables of the program's five windows, by class name.
std::array<TPublished, 5> MakeTables()
{
    using F = TFuzzForm;
    return {
        TPublished("TForm1")
            .Field("MainMenu1", &F::MainMenu1)
            .Field("Help1", &F::Help1)
            .Field("Exit1", &F::Exit1)
            .Field("Help2", &F::Help2)
            .Field("N1", &F::N1)
            .Field("About1", &F::About1)
            .Field("Image1", &F::Image1)
            .Field("Button1", &F::Button1)
            .Field("Label1", &F::Label1)
            .Field("Buttonn", &F::Buttonn)
            .Field("Buttoni", &F::Buttoni)
            .Field("Label3", &F::Label3)
            .Handler("Exit1Click", &F::Handle)
            .Handler("Help2Click", &F::Handle)
            .Handler("About1Click", &F::Handle)
            .Handler("Button1Click", &F::Handle)
            .Handler("ButtoniClick", &F::Handle)
            .Handler("ButtonnClick", &F::Handle)
            .Handler("FormActivate", &F::Handle),
        TPublished("TForm2")
            .Field("Label1", &F::Label1)
            .Field("Button1", &F::Button1)
            .Handler("Button1Click", &F::Handle),
        TPublished("TForm3")
            .Field("BitBtn1", &F::BitBtn1)
            .Field("Label1", &F::Label1)
            .Field("Label2", &F::Label2)
            .Field("Label3", &F::Label3)
            .Handler("BitBtn1Click", &F::Handle),
        TPublished("TForm4")
            .Field("Label1", &F::Label1)
            .Field("Button1", &F::Button1)
            .Field("Label2", &F::Label2)
            .Field("Label3", &F::Label3)
            .Field("Label4", &F::Label4)
            .Field("Label5", &F::Label5)
            .Handler("Button1Click", &F::Handle)
            .Handler("FormActivate", &F::Handle),
        TPublished("TForm5")
            .Field("Label1", &F::Label1)
            .Field("Label2", &F::Label2)
            .Field("Button1", &F::Button1)
            .Field("Button2", &F::Button2)
            .Handler("FormActivate", &F::Handle)
            .Handler("Button1Click", &F::Handle)
            .Handler("Button2Click", &F::Handle),
    };
}

const std::array<TPublished, 5>& Tables()
{
    static const std::array<TPublished, 5> List = MakeTables();
    return List;
}

// The table of the class that the layout names, or the first one, which the reader then refuses.
const TPublished& TableFor(std::string_view Text)
{
    try {
        const TLayoutObject Root = ParseLayout("FUZZ", Text);
        for (const TPublished& Table : Tables())
            if (Table.ClassName() == Root.ClassName)
                return Table;
    } catch (const Exception&) {
    }
    return Tables().front();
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
    const TPublished& Published = TableFor(Text);
    TFuzzForm Form(Application);
    try {
        ReadLayout(Form, Published, "FUZZ", Text);
        // A label lays its text out only when its size is asked for, as a window on the screen asks.
        // TLabel has no meta-object of its own, so Qt's typed search would match every widget.
        for (QWidget* Widget : Form.findChildren<QWidget*>())
            if (auto* Label = dynamic_cast<TLabel*>(Widget))
                (void)Label->Width();
    } catch (const Exception&) {
    }
    return 0;
}
