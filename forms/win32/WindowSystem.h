// The program's windows as the common part sees them on Win32: the host of every window, which passes the
// program's Show and Close on to the window system and runs OnActivate from Windows' own activation.
#pragma once

// Before <windows.h>, whose character sets' macros would take the place of the names in it (forms/win32/Graphics.h).
#include "forms/Graphics.h"
#include "forms/Backend.h"
#include "forms/win32/TopWindows.h"

#include <windows.h>

#include <string>
#include <vector>

// Windows activates synchronously, inside ShowWindow and SetActiveWindow, as the windows' handlers expect: the host
// keeps no account of its own but follows Windows' messages through the backend's window system, and runs a
// window's OnActivate, through the dispatcher, when that window becomes the program's active one.
class TWindowSystem final : public TFormHost {
public:
    TWindowSystem(const std::string& Title, HICON Icon);

    Win32::TWindowSystem& System() noexcept { return System_; }

    // Takes a window in: from now on it is one of the program's, and the first taken in is the main window.
    void Register(TForm* Form);
    const std::vector<TForm*>& Forms() const noexcept { return Forms_; }

    TForm* MainForm() const override { return Forms_.empty() ? nullptr : Forms_.front(); }
    void Show(TForm* Form) override;
    void Hide(TForm* Form) override;
    void StateChanged(TForm*) override {}
    bool Ending() const noexcept override { return Ending_; }

    // The program's active window; nullptr when there is none.
    TForm* Active() const;

    // The error box, with the program's windows disabled while it is up.
    void ShowErrorBox(const std::string& Text);
    // The message loop, until the quit request.
    void Run();
    // Every window of the program leaves the screen at once, as the process ends.
    void End();

private:
    TForm* FormOf(HWND Window) const;

    std::vector<TForm*> Forms_;
    bool Ending_ = false;
    Win32::TWindowSystem System_;
};
