// The application object on Win32: the window system with its application window, the message loop, the error box
// and the end of the process.
#include "forms/Application.h"

#include "forms/Dispatch.h"
#include "forms/Form.h"
#include "forms/win32/WindowSystem.h"
#include "forms/win32/Peers.h"
#include "forms/win32/TopWindows.h"
#include "forms/win32/Unicode.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

// Windows is the whole toolkit here: nothing of the backend's own stands between the windows and it.
class TApplicationPeer {};

void TPeerRelease::operator()(TApplicationPeer* Peer) const noexcept
{
    delete Peer;
}

namespace {

TApplication TheApplication;

} // namespace

TApplication* const Application = &TheApplication;

Win32::TWindowSystem& ProgramWindows()
{
    TheApplication.Initialize();
    return TheApplication.Windows().System();
}

TApplication::TApplication() : Title_(Win32::Utf8(Win32::TitleFromExecutable(Win32::ExecutablePath()))) {}

TApplication::~TApplication() = default;

std::string TApplication::TitleFromExecutable(const std::string& Path)
{
    return Win32::Utf8(Win32::TitleFromExecutable(Win32::Utf16(Path)));
}

void TApplication::Initialize()
{
    if (Windows_)
        return;
    // The program's icon on its taskbar button and in the task switcher; Explorer takes the same from the file.
    Windows_ = std::make_unique<TWindowSystem>(Title_, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    SetDispatcher([](const TNotifyEvent& Handler, TObject* Sender) { TheApplication.Dispatch(Handler, Sender); });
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
    ShowMainForm();
    Windows_->Run();
}

void TApplication::ShowMainForm()
{
    if (MainForm_)
        Dispatch([this](TObject*) { MainForm_->Show(); }, this);
}

void TApplication::Dispatch(const TNotifyEvent& Handler, TObject* Sender)
{
    // Nothing may unwind through Windows' own frames: what a handler throws stops here.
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
    Windows_->ShowErrorBox(ErrorText(E));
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
    // The end of the process, by returning from the entry, by exit() inside a handler or by the end of the
    // session: every window leaves the screen at once, then the windows are released. Nothing is asked and no close
    // handler runs.
    TApplication& App = TheApplication;
    if (!App.Windows_)
        return;
    App.Windows_->End();
    App.MainForm_ = nullptr;
    while (!App.Forms_.empty())
        App.Forms_.pop_back();
    App.Windows_.reset();
    std::fflush(nullptr);
}
