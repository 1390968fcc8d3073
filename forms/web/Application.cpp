// The application object on the page: the window system, the page's turn of events in place of a message loop,
// the error box and the end of the program, which leaves a page that says so.
#include "forms/Application.h"

#include "forms/Dispatch.h"
#include "forms/Form.h"
#include "forms/web/Page.h"
#include "forms/web/Peers.h"
#include "forms/web/WindowSystem.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

// The page is the whole toolkit: nothing of the backend's own stands between the windows and it.
class TApplicationPeer {};

void TPeerRelease::operator()(TApplicationPeer* Peer) const noexcept
{
    delete Peer;
}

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

TWindowSystem& ProgramWindows()
{
    TheApplication.Initialize();
    return TheApplication.Windows();
}

// The program is the page's "kvirbel", as the Linux program's file is.
TApplication::TApplication() : Title_(TitleFromExecutable("kvirbel")) {}

TApplication::~TApplication() = default;

namespace {

// The lower case of a letter of the Latin alphabets that names are written in (ASCII, Latin-1 and Latin
// Extended-A); any other character stays as it is.
char32_t LowerCase(char32_t C)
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

std::string TApplication::TitleFromExecutable(const std::string& Path)
{
    std::string Name = Path.substr(Path.find_last_of('/') + 1);
    Name = Name.substr(0, Name.find('.'));
    // Lower case by letter, not byte by byte, so that accented capitals follow too: KVÍZ gives Kvíz. The first
    // character, of however many bytes, stays as it is. The application object is made before the page's
    // script is ready, so this asks nothing of the page.
    std::string Title;
    std::size_t Index = 0;
    bool First = true;
    while (Index < Name.size()) {
        const auto Lead = static_cast<unsigned char>(Name[Index]);
        const std::size_t Length = Lead < 0x80 ? 1 : Lead < 0xE0 ? 2 : Lead < 0xF0 ? 3 : 4;
        if (First || Index + Length > Name.size()) {
            Title += Name.substr(Index, Length);
        } else {
            char32_t C = Length == 1 ? Lead : Lead & (0xFF >> (Length + 1));
            for (std::size_t Next = 1; Next < Length; ++Next)
                C = C << 6 | (static_cast<unsigned char>(Name[Index + Next]) & 0x3F);
            AppendUtf8(Title, LowerCase(C));
        }
        First = false;
        Index += Length;
    }
    return Title;
}

void TApplication::Initialize()
{
    if (Windows_)
        return;
    Windows_ = std::make_unique<TWindowSystem>();
    SetDispatcher([](const TNotifyEvent& Handler, TObject* Sender) { TheApplication.Dispatch(Handler, Sender); });
    Web::SetAfterEvent(EndIfDue);
    ArmCleanUp();
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (!MainForm_)
        MainForm_ = Form.get();
    Windows_->Register(Form.get());
    Forms_.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    Running = true;
    ShowMainForm();
    EndIfDue();
    // The page's own turn of events is the message loop.
    LeaveEntry();
}

void TApplication::ShowMainForm()
{
    if (MainForm_)
        Dispatch([this](TObject*) { MainForm_->Show(); }, this);
}

void TApplication::Dispatch(const TNotifyEvent& Handler, TObject* Sender)
{
    try {
        Handler(Sender);
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        ShowException(E);
    }
}

void TApplication::ShowException(const Exception& E)
{
    Initialize();
    // The page cannot wait inside the call as the desktop's box does. Outside the turn of events (a failure at
    // the start, which the entry shows before it would return) the program ends once the box is dismissed: the
    // entry's frame is left here, as Run leaves it, so that the page lives on with the box until then.
    const bool Ends = !Running;
    Windows_->ShowErrorBox(Title_, ErrorText(E), [Ends] {
        if (Ends)
            std::exit(0);
    });
    if (Ends)
        LeaveEntry();
}

void TApplication::EndProcess()
{
    std::exit(0);
}

void TApplication::ArmCleanUp()
{
    static const bool Armed = [] { return std::atexit(CleanUpAtExit) == 0; }();
    (void)Armed;
}

void TApplication::CleanUpAtExit()
{
    // The end of the program, by the main window's Close, by exit() inside a handler or after the error box of a
    // failed start: every window leaves the page at once, then the windows are released, and the page says that
    // the program has ended. Nothing is asked and no close handler runs.
    TApplication& App = TheApplication;
    Running = false;
    if (App.Windows_) {
        App.Windows_->End();
        App.MainForm_ = nullptr;
        while (!App.Forms_.empty())
            App.Forms_.pop_back();
        App.Windows_.reset();
    }
    std::fflush(nullptr);
    Web::PageScript().call<void>("ended");
}
