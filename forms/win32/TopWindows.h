// The program's windows on Win32: the application window that owns them, their activation and keyboard focus, the
// error box and the end of the Windows session.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace Win32 {

// The path of this process's executable.
std::wstring ExecutablePath();

// Windows activates synchronously, inside ShowWindow and SetActiveWindow, and tells the window first
// (WM_ACTIVATE), so this follows Windows' own messages rather than keeping an account of its own: a window's
// activation runs its Activated callback when the program's active window changes, and not when the user comes
// back from another program, the program is restored from the taskbar or the error box goes.
//
// A hidden application window of zero size owns every window of the program: it carries the title and the icon
// and has the program's one taskbar button, and minimising it takes all of the program's windows off the screen.
//
// The callbacks must not throw: nothing may unwind through Windows' own frames. The layer runs handlers through
// its dispatcher, which catches what they throw.
class TWindowSystem {
public:
    struct TCallbacks {
        // The window became the program's active window: its OnActivate. May re-enter or end the process.
        std::function<void(HWND)> Activated;
        // The system asked the window to close: its close button, its system menu, Alt+F4; for the main window
        // also the taskbar button's close command.
        std::function<void(HWND)> CloseRequested;
        // Every other message of a window of the program; returns true when it has answered it in Result.
        std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& Result)> Message;
        // An arrow key (VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN) pressed in the window, the second window having the
        // focus (the window itself or one of its controls): the focus moves where the callback puts it.
        std::function<void(HWND, HWND, UINT)> Arrow;
    };

    // The window class of the program's windows.
    static constexpr const wchar_t* FormClassName = L"KvirbelForm";
    // Asks a window of the program for the control after the one in L (none: the first) in its tab order, or before
    // it when W is true, that can take the focus; the answer is that control's window. A window that keeps no tab
    // order answers 0, and the dialog manager's order of the child windows is followed instead.
    static constexpr UINT NextInTabOrderMessage = WM_APP + 2;

    TWindowSystem(std::wstring Title, HICON Icon, TCallbacks Callbacks);
    ~TWindowSystem();
    TWindowSystem(const TWindowSystem&) = delete;
    TWindowSystem& operator=(const TWindowSystem&) = delete;

    HWND ApplicationWindow() const noexcept { return Application_; }
    const std::wstring& Title() const noexcept { return Title_; }

    // A window of the program, hidden, owned by the application window, of that outer place and size. The first
    // one made is the main window.
    HWND CreateForm(const std::wstring& Caption, DWORD Style, RECT Outer, HMENU Menu, HICON Icon, DWORD ExStyle = 0);
    // Destroys a window that CreateForm made, before the window system ends.
    void DestroyForm(HWND Form);
    const std::vector<HWND>& Forms() const noexcept { return Forms_; }

    // Visible, in front of the program's other windows and active; Activated runs inside when it was not the
    // active one.
    void Show(HWND Form);
    // Hidden. When it was the active window, the front-most other visible and enabled window of the program
    // becomes active inside the call, and its Activated runs there.
    void Hide(HWND Form);
    // The program's active window, kept while another program has the focus; nullptr when there is none.
    HWND Active() const noexcept { return Active_; }

    // The error box: a message box with OK and the error icon, captioned with the title and owned by the
    // application window. The program's windows are disabled while it is up; afterwards the window that was active
    // is active again, without Activated.
    void ShowErrorBox(const std::wstring& Text);

    // Takes the program's messages one at a time and dispatches them until the quit request (WM_QUIT) arrives.
    // The keyboard works the windows as dialogs do: Tab and Shift+Tab move between the controls that take the
    // focus, the arrow keys go to the Arrow callback, Alt with a caption's mnemonic and Enter or Space on a focused
    // button press it, each a WM_COMMAND to the window as a click is. Esc does nothing: no button is a cancel button.
    // Controls take ids from 100 up, as the dialog manager sends IDOK and IDCANCEL for keys that no control claims.
    void Run();
    // What Run does with one message; false for the quit request.
    bool DispatchOne(MSG& Message);

    // The whole program leaves the screen and comes back, with the same window active and no Activated: the
    // main window's minimise button and the taskbar button.
    void Minimize();
    void Restore();
    bool Minimized() const noexcept { return !OffScreen_.empty() || IsIconic(Application_); }

    // Takes every window of the program off the screen at once, as the process ends.
    void HideAll();

private:
    static LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    static LRESULT CALLBACK ApplicationProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT FormMessage(HWND Form, UINT Message, WPARAM W, LPARAM L);
    bool IsForm(HWND Window) const;
    void Activating(HWND Form);
    void PlaceFocus(HWND Form);
    HWND FrontmostOtherThan(HWND Form) const;

    std::wstring Title_;
    TCallbacks Callbacks_;
    HWND Application_ = nullptr;
    std::vector<HWND> Forms_;
    // The control of each window that had the focus when the window was last deactivated.
    std::vector<HWND> LastFocus_;
    HWND Active_ = nullptr;
    // The main window until its first showing, under Wine only: owned by the application window from then on.
    HWND OwnedLater_ = nullptr;
    // The windows that minimising took off the screen, front first.
    std::vector<HWND> OffScreen_;
    // While the layer hides the active window or puts up the error box, Windows' own choice of the next active
    // window is not the program's.
    int Quiet_ = 0;
};

} // namespace Win32

// The window system of this program's windows, which the application object makes at its first use and defines
// this with: a window made before the program's entry has set up the application object sets it up.
Win32::TWindowSystem& ProgramWindows();
