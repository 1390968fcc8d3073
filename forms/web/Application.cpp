// The web backend's application: the window system on the page, the page's turn of events in place of a message
// loop, the error box and the end of the program, which leaves a page that says so.
#include "forms/Application.h"

#include "forms/Backend.h"
#include "forms/Form.h"
#include "forms/web/Page.h"
#include "forms/web/Peers.h"
#include "forms/web/Reports.h"
#include "forms/web/WindowSystem.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

void EndIfDue();

namespace {

TApplication TheApplication;

// Whether the program's turn of events runs: from Run on, until the program ends.
bool Running = false;

// Leaves the entry's frame for good without ending the program, which lives on in the page's events. Unlike
// emscripten_exit_with_live_runtime, this does not hold the runtime alive: exit() then still runs the clean-up that
// atexit registered.
[[noreturn]] void LeaveEntry()
{
    EM_ASM({ throw 'unwind'; });
    __builtin_unreachable();
}

} // namespace

TApplication* const Application = &TheApplication;

// The program is the page's "kvirbel", as the Linux program's file is.
TApplication::TApplication() : Title_(TitleFromExecutable("kvirbel")) {}

namespace {

// The lower case of a letter of the Latin alphabets that names are written in (ASCII, Latin-1 and Latin
// Extended-A); any other character stays as it is.
char32_t LowerLetter(char32_t C)
{
    if ((C >= U'A' && C <= U'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7))
        return C + 0x20;
    // Latin Extended-A pairs each capital with the small letter after it, from an even place up to U+0137 and
    // from U+014A on, from an odd place between them; Ÿ and the three letters after it are the exceptions.
    if ((C >= 0x100 && C <= 0x137 && C % 2 == 0 && C != 0x130) || (C >= 0x14A && C <= 0x177 && C % 2 == 0))
        return C + 1;
    if ((C >= 0x139 && C <= 0x148 && C % 2 == 1) || (C >= 0x179 && C <= 0x17E && C % 2 == 1))
        return C + 1;
    if (C == 0x178)
        return 0xFF;
    return C;
}

void AppendUtf8(std::string& Text, char32_t C)
{
    if (C < 0x80) {
        Text += static_cast<char>(C);
    } else if (C < 0x800) {
        Text += static_cast<char>(0xC0 | (C >> 6));
        Text += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Text += static_cast<char>(0xE0 | (C >> 12));
        Text += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Text += static_cast<char>(0xF0 | (C >> 18));
        Text += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Text += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (C & 0x3F));
    }
}

} // namespace

std::string_view Backend::PathSeparators()
{
    return "/";
}

std::string Backend::LowerCase(std::string_view Text)
{
    // The application object is made before the page's script is ready, so this asks nothing of the page.
    std::string Lower;
    std::size_t Index = 0;
    while (Index < Text.size()) {
        const auto Lead = static_cast<unsigned char>(Text[Index]);
        const std::size_t Length = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
        if (Index + Length > Text.size()) {
            Lower += Text.substr(Index);
            break;
        }
        char32_t C = Length == 1 ? Lead : Lead & (0xFF >> (Length + 1));
        for (std::size_t Next = 1; Next < Length; ++Next)
            C = C << 6 | (static_cast<unsigned char>(Text[Index + Next]) & 0x3F);
        AppendUtf8(Lower, LowerLetter(C));
        Index += Length;
    }
    return Lower;
}

// The page is the whole toolkit: the backend's half of the application is the window system on it. Released at
// the end of the program, it leaves the page that says so.
class TApplicationPeer {
public:
    explicit TApplicationPeer(const std::string& Title) : Windows_(std::make_unique<TWindowSystem>(Title)) {}
    ~TApplicationPeer()
    {
        Running = false;
        Windows_.reset();
        std::fflush(nullptr);
        Web::PageScript().call<void>("ended");
    }
    TApplicationPeer(const TApplicationPeer&) = delete;
    TApplicationPeer& operator=(const TApplicationPeer&) = delete;

    std::unique_ptr<TWindowSystem> Windows_;
};

void TPeerRelease::operator()(TApplicationPeer* Peer) const noexcept
{
    delete Peer;
}

namespace {

TWindowSystem& ProgramWindows()
{
    TheApplication.Initialize();
    return TheApplication.Windows();
}

} // namespace

void WebReports::Pressed(TForm& Form)
{
    ProgramWindows().Pressed(&Form);
}

void WebReports::Focused(TForm& Form, const TControl* Control)
{
    ProgramWindows().Focused(&Form, Control);
}

void WebReports::MinimizePressed()
{
    ProgramWindows().Minimize();
}

void WebReports::MenuPressed(TMenuItem& Item)
{
    ProgramWindows().MenuPressed(Item);
}

void WebReports::MenuHovered(TMenuItem& Item)
{
    ProgramWindows().MenuHovered(Item);
}

void WebReports::MenuDismissed(TMainMenu& Menu)
{
    ProgramWindows().MenuDismissed(Menu);
}

bool WebReports::Ending()
{
    return ProgramWindows().Ending();
}

TPeerPtr<TApplicationPeer> Backend::Start(const std::string& Title, void (*)(), void (*)())
{
    Web::SetAfterEvent(EndIfDue);
    return TPeerPtr<TApplicationPeer>(new TApplicationPeer(Title));
}

TWindowSystem& Backend::Windows(TApplicationPeer& Application)
{
    return *Application.Windows_;
}

void Backend::Adopt(TApplicationPeer& Application, TForm& Form, bool)
{
    Application.Windows_->Register(&Form);
}

void Backend::RunLoop(TApplicationPeer&)
{
    Running = true;
    EndIfDue();
    // The page's own turn of events is the message loop.
    LeaveEntry();
}

void Backend::RunHandler(TApplicationPeer&, const std::function<void()>& Handler)
{
    Handler();
}

void Backend::ShowErrorBox(TApplicationPeer& Application, const std::string& Text)
{
    // The page cannot wait inside the call as the desktop's box does. Outside the turn of events (a failure at
    // the start, which the entry shows before it would return) the program ends once the box is dismissed: the
    // entry's frame is left here, as the loop leaves it, so that the page lives on with the box until then.
    const bool Ends = !Running;
    Application.Windows_->ShowErrorBox(Text, [Ends] {
        if (Ends)
            std::exit(0);
    });
    if (Ends)
        LeaveEntry();
}

void Backend::EndWindows(TApplicationPeer& Application)
{
    Application.Windows_->End();
}
