// The application object on Win32: the window system with its application window, the message loop, the error box
// and the end of the process.
#include "forms/Application.h"

#include "forms/Backend.h"
#include "forms/Form.h"
#include "forms/win32/WindowSystem.h"
#include "forms/win32/Peers.h"
#include "forms/win32/TopWindows.h"
#include "forms/win32/Unicode.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

TApplication TheApplication;

} // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : Title_(TitleFromExecutable(Win32::Utf8(Win32::ExecutablePath()))) {}

std::string_view Backend::PathSeparators()
{
    return "\\/";
}

std::string Backend::LowerCase(std::string_view Text)
{
    // By Windows' own rule, as Explorer shows names.
    std::wstring Lower = Win32::Utf16(Text);
    if (!Lower.empty())
        CharLowerBuffW(Lower.data(), static_cast<DWORD>(Lower.size()));
    return Win32::Utf8(Lower);
}

// Windows is the whole toolkit here: the backend's half of the application is the window system, with its
// application window.
class TApplicationPeer {
public:
    TApplicationPeer(const std::string& Title, HICON Icon) : Windows_(std::make_unique<TWindowSystem>(Title, Icon)) {}
    ~TApplicationPeer()
    {
        Windows_.reset();
        std::fflush(nullptr);
    }
    TApplicationPeer(const TApplicationPeer&) = delete;
    TApplicationPeer& operator=(const TApplicationPeer&) = delete;

    std::unique_ptr<TWindowSystem> Windows_;
};

void TPeerRelease::operator()(TApplicationPeer* Peer) const noexcept
{
    delete Peer;
}

Win32::TWindowSystem& ProgramWindows()
{
    TheApplication.Initialize();
    return TheApplication.Windows().System();
}

TPeerPtr<TApplicationPeer> Backend::Start(const std::string& Title, void (*)(), void (*)())
{
    // The program's icon on its taskbar button and in the task switcher; Explorer takes the same from the file.
    return TPeerPtr<TApplicationPeer>(new TApplicationPeer(Title, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")));
}

TWindowSystem& Backend::Windows(TApplicationPeer& Application)
{
    return *Application.Windows_;
}

void Backend::Adopt(TApplicationPeer& Application, TForm& Form, bool)
{
    Application.Windows_->Register(&Form);
}

void Backend::RunLoop(TApplicationPeer& Application)
{
    Application.Windows_->Run();
}

void Backend::RunHandler(TApplicationPeer&, const std::function<void()>& Handler)
{
    Handler();
}

void Backend::ShowErrorBox(TApplicationPeer& Application, const std::string& Text)
{
    Application.Windows_->ShowErrorBox(Text);
}

void Backend::EndWindows(TApplicationPeer& Application)
{
    Application.Windows_->End();
}
