#include "forms/win32/TopWindows.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

namespace Win32 {

namespace {

constexpr const wchar_t* FormClass = TWindowSystem::FormClassName;
constexpr wchar_t ApplicationClass[] = L"KvirbelApplication";

// A message the application window posts itself: the program came back from the taskbar, and the window that was
// active is to be active again, once Windows has finished restoring.
constexpr UINT ReactivateMessage = WM_APP + 1;

TWindowSystem* TheSystem = nullptr;

void RegisterClasses(HICON Icon)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    Class.hIcon = Icon;
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = FormClass;
    Class.lpfnWndProc = DefWindowProcW;
    RegisterClassExW(&Class);
    Class.lpszClassName = ApplicationClass;
    RegisterClassExW(&Class);
}

bool CanFocus(HWND Control)
{
    return Control && IsWindowVisible(Control) && IsWindowEnabled(Control);
}

// Whether the program runs under Wine, whose ntdll alone has this function.
bool UnderWine()
{
    static const bool Wine = [] {
        const HMODULE Ntdll = GetModuleHandleW(L"ntdll.dll");
        return Ntdll && GetProcAddress(Ntdll, "wine_get_version") != nullptr;
    }();
    return Wine;
}

} // namespace

std::wstring ExecutablePath()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length < Path.size()) {
            Path.resize(Length);
            return Path;
        }
        Path.resize(Path.size() * 2);
    }
}

TWindowSystem::TWindowSystem(std::wstring Title, HICON Icon, TCallbacks Callbacks)
    : Title_(std::move(Title)), Callbacks_(std::move(Callbacks))
{
    TheSystem = this;
    // The push buttons of the common controls, drawn in the system's visual styles as the manifest asks.
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);
    RegisterClasses(Icon);
    // Visible but of no size, as the taskbar shows only visible windows; off every screen.
    Application_ = CreateWindowExW(0, ApplicationClass, Title_.c_str(),
                                   WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, -32000,
                                   -32000, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(Application_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ApplicationProc));
    if (Icon) {
        SendMessageW(Application_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
        SendMessageW(Application_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
    }
    ShowWindow(Application_, SW_SHOWNOACTIVATE);
}

TWindowSystem::~TWindowSystem()
{
    for (HWND Form : Forms_)
        DestroyWindow(Form);
    DestroyWindow(Application_);
    TheSystem = nullptr;
}

HWND TWindowSystem::CreateForm(const std::wstring& Caption, DWORD Style, RECT Outer, HMENU Menu, HICON Icon,
                               DWORD ExStyle)
{
    // Under Wine on an X window manager an owned window is made transient for its owner's X window, which the
    // application window, of no size, does not show, and is left out of the taskbar: openbox then gives the main
    // window no keyboard at the start, and after another window of the program closes it gives the keyboard to a
    // window of its own, as it hands it back only to windows of the taskbar. So under Wine the main window comes
    // onto the screen owned by nobody, and the application window owns it from then on, as on Windows (Wine keeps
    // the X hints that a window was mapped with); and it asks for its taskbar entry, the program's one under X.
    const bool OwnedLater = Forms_.empty() && UnderWine();
    if (OwnedLater)
        ExStyle |= WS_EX_APPWINDOW;
    HWND Form = CreateWindowExW(ExStyle, FormClass, Caption.c_str(), Style & ~WS_VISIBLE, Outer.left, Outer.top,
                                Outer.right - Outer.left, Outer.bottom - Outer.top, OwnedLater ? nullptr : Application_,
                                Menu, GetModuleHandleW(nullptr), nullptr);
    if (OwnedLater)
        OwnedLater_ = Form;
    Forms_.push_back(Form);
    LastFocus_.push_back(nullptr);
    SetWindowLongPtrW(Form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormProc));
    if (Icon)
        SendMessageW(Form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Icon));
    return Form;
}

void TWindowSystem::DestroyForm(HWND Form)
{
    const auto Found = std::find(Forms_.begin(), Forms_.end(), Form);
    if (Found == Forms_.end())
        return;
    if (Active_ == Form)
        Active_ = nullptr;
    if (OwnedLater_ == Form)
        OwnedLater_ = nullptr;
    std::erase(OffScreen_, Form);
    LastFocus_.erase(LastFocus_.begin() + (Found - Forms_.begin()));
    Forms_.erase(Found);
    DestroyWindow(Form);
}

bool TWindowSystem::IsForm(HWND Window) const
{
    return std::find(Forms_.begin(), Forms_.end(), Window) != Forms_.end();
}

void TWindowSystem::Show(HWND Form)
{
    Restore();
    // A window that the user minimised comes back at its size too: shown minimised, it would be the active
    // window off the screen.
    if (!IsWindowVisible(Form) || IsIconic(Form))
        ShowWindow(Form, IsIconic(Form) ? SW_RESTORE : SW_SHOWNORMAL);
    if (Form == OwnedLater_) {
        SetWindowLongPtrW(Form, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Application_));
        OwnedLater_ = nullptr;
    }
    SetWindowPos(Form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (GetActiveWindow() != Form)
        SetActiveWindow(Form);
    else if (Active_ != Form)
        Activating(Form);
}

void TWindowSystem::Hide(HWND Form)
{
    // While the program is minimised the window only stays off the screen when the program comes back.
    std::erase(OffScreen_, Form);
    if (!IsWindowVisible(Form))
        return;
    if (Form != Active_) {
        ShowWindow(Form, SW_HIDE);
        return;
    }
    HWND Next = FrontmostOtherThan(Form);
    ++Quiet_;
    ShowWindow(Form, SW_HIDE);
    --Quiet_;
    Active_ = nullptr;
    if (!Next)
        return;
    if (GetActiveWindow() != Next)
        SetActiveWindow(Next);
    else
        Activating(Next);
}

void TWindowSystem::Run()
{
    MSG Message;
    while (GetMessageW(&Message, nullptr, 0, 0) > 0)
        DispatchOne(Message);
}

bool TWindowSystem::DispatchOne(MSG& Message)
{
    if (Message.message == WM_QUIT)
        return false;
    // The window of the program that the message is for, its controls' messages included.
    HWND Form = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
    // Input that Windows queued for a window before the program hid it, as the second click of a quick double
    // click on a button that closes its window, is no user's action on anything on the screen: a button would
    // take the focus from it, and with the focus Windows would make the hidden window the active one.
    const bool Input = (Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST) ||
                       (Message.message >= WM_MOUSEFIRST && Message.message <= WM_MOUSELAST);
    if (Input && Form && IsForm(Form) && !IsWindowVisible(Form))
        return true;
    if (Form && IsForm(Form)) {
        // Enter presses the focused button itself: the dialog manager would press the window's default button,
        // which none is.
        if (Message.message == WM_KEYDOWN && Message.wParam == VK_RETURN) {
            HWND Focus = GetFocus();
            if (Focus && IsChild(Form, Focus) &&
                (SendMessageW(Focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                SendMessageW(Focus, BM_CLICK, 0, 0);
                return true;
            }
        }
        // Tab, and Shift+Tab back, move the focus by the window's tab order: the dialog manager would follow the
        // order in which the child windows lie over one another, the reverse of it.
        if (Message.message == WM_KEYDOWN && Message.wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000) &&
            !(GetKeyState(VK_MENU) & 0x8000)) {
            const WPARAM Backward = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            if (auto Next = reinterpret_cast<HWND>(
                    SendMessageW(Form, NextInTabOrderMessage, Backward, reinterpret_cast<LPARAM>(GetFocus())))) {
                SetFocus(Next);
                // The focused button shows its focus rectangle, as after Tab in a dialog.
                SendMessageW(Form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
                return true;
            }
        }
        // The arrows move the focus by the window's tab order too: the dialog manager would move it through the
        // stacking order, the reverse of it, Right and Down back.
        if (Message.message == WM_KEYDOWN && Message.wParam >= VK_LEFT && Message.wParam <= VK_DOWN &&
            !(GetKeyState(VK_CONTROL) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000) && Callbacks_.Arrow) {
            Callbacks_.Arrow(Form, GetFocus(), static_cast<UINT>(Message.wParam));
            return true;
        }
        // Esc does nothing: the dialog manager would send the window IDCANCEL.
        if ((Message.message == WM_KEYDOWN || Message.message == WM_CHAR) &&
            Message.wParam == (Message.message == WM_KEYDOWN ? VK_ESCAPE : 0x1B))
            return true;
        if (IsDialogMessageW(Form, &Message))
            return true;
    }
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
    return true;
}

void TWindowSystem::Minimize()
{
    if (Minimized())
        return;
    // Windows itself hides only the owned pop-up windows of a minimised owner, and Wine not even those: the
    // layer takes its windows off the screen itself, front first, and minimises the application window, whose
    // taskbar button then brings them back.
    for (HWND Window = GetTopWindow(nullptr); Window; Window = GetWindow(Window, GW_HWNDNEXT))
        if (IsForm(Window) && IsWindowVisible(Window))
            OffScreen_.push_back(Window);
    ++Quiet_;
    for (HWND Form : OffScreen_)
        ShowWindow(Form, SW_HIDE);
    ShowWindow(Application_, SW_MINIMIZE);
    --Quiet_;
}

void TWindowSystem::Restore()
{
    if (!Minimized())
        return;
    ++Quiet_;
    if (IsIconic(Application_))
        ShowWindow(Application_, SW_RESTORE);
    // Back to front, each one put in front of those before it: showing without activation leaves the stacking
    // order as it is, and while the windows were off the screen Wine raised each one that it activated as the
    // one before it went. Windows puts the window that it activates in front at once; Wine raises it only later,
    // once its X server has answered, so the order is set here rather than left to come.
    const std::vector<HWND> Windows(OffScreen_.rbegin(), OffScreen_.rend());
    OffScreen_.clear();
    for (HWND Form : Windows) {
        ShowWindow(Form, SW_SHOWNOACTIVATE);
        SetWindowPos(Form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (Active_ && IsWindowVisible(Active_)) {
        SetWindowPos(Active_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(Active_);
    }
    --Quiet_;
}

HWND TWindowSystem::FrontmostOtherThan(HWND Form) const
{
    // Windows keeps the top-level windows in their stacking order, front first.
    for (HWND Window = GetTopWindow(nullptr); Window; Window = GetWindow(Window, GW_HWNDNEXT))
        if (Window != Form && IsForm(Window) && IsWindowVisible(Window) && IsWindowEnabled(Window))
            return Window;
    return nullptr;
}

void TWindowSystem::Activating(HWND Form)
{
    const bool Changed = Form != Active_;
    Active_ = Form;
    PlaceFocus(Form);
    if (Changed && Callbacks_.Activated)
        Callbacks_.Activated(Form);
}

void TWindowSystem::PlaceFocus(HWND Form)
{
    const auto Index = static_cast<std::size_t>(std::find(Forms_.begin(), Forms_.end(), Form) - Forms_.begin());
    HWND Target = LastFocus_[Index];
    if (!CanFocus(Target)) {
        // The first control in tab order that can take the focus.
        Target = reinterpret_cast<HWND>(SendMessageW(Form, NextInTabOrderMessage, FALSE, 0));
        if (!Target)
            Target = GetNextDlgTabItem(Form, nullptr, FALSE);
        if (!CanFocus(Target) || !(GetWindowLongW(Target, GWL_STYLE) & WS_TABSTOP))
            Target = Form;
    }
    SetFocus(Target);
}

LRESULT TWindowSystem::FormMessage(HWND Form, UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_ACTIVATE:
        if (LOWORD(W) == WA_INACTIVE) {
            HWND Focus = GetFocus();
            if (Focus && IsChild(Form, Focus)) {
                const auto Index = std::find(Forms_.begin(), Forms_.end(), Form) - Forms_.begin();
                LastFocus_[static_cast<std::size_t>(Index)] = Focus;
            }
        } else {
            // Windows puts the window it activates in front inside the activation; Wine raises a window that a
            // click activated only once the X server has restacked it, later, so that for a while the active
            // window lay behind another.
            SetWindowPos(Form, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            if (Quiet_ > 0)
                PlaceFocus(Form);
            else
                Activating(Form);
        }
        return 0;
    case WM_CLOSE:
        if (Callbacks_.CloseRequested)
            Callbacks_.CloseRequested(Form);
        return 0;
    case WM_SYSCOMMAND:
        // Minimising the main window minimises the program: Windows hides the windows that the application
        // window owns, all of them, and shows them again when it is restored.
        if ((W & 0xFFF0) == SC_MINIMIZE && !Forms_.empty() && Form == Forms_.front()) {
            Minimize();
            return 0;
        }
        // Another window minimised goes off the screen by itself, and the next window of the program becomes
        // the active one, as Windows does it: Wine leaves the minimised window active, where the keys would go
        // to no window on the screen.
        if ((W & 0xFFF0) == SC_MINIMIZE) {
            DefWindowProcW(Form, Message, W, L);
            if (GetActiveWindow() == Form)
                if (HWND Next = FrontmostOtherThan(Form); Next && !IsIconic(Next))
                    SetActiveWindow(Next);
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: the process ends with it, after the run time's clean-up.
        if (W)
            std::exit(0);
        return 0;
    default:
        break;
    }
    LRESULT Result = 0;
    if (Callbacks_.Message && Callbacks_.Message(Form, Message, W, L, Result))
        return Result;
    return DefWindowProcW(Form, Message, W, L);
}

LRESULT CALLBACK TWindowSystem::FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (!TheSystem)
        return DefWindowProcW(Window, Message, W, L);
    return TheSystem->FormMessage(Window, Message, W, L);
}

LRESULT CALLBACK TWindowSystem::ApplicationProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    TWindowSystem* System = TheSystem;
    switch (Message) {
    case WM_ACTIVATE:
        // Restored from the taskbar, Windows activates the application window: the window that was active is
        // active again, without its OnActivate.
        if (LOWORD(W) != WA_INACTIVE && System && System->Active_ && !System->Quiet_)
            PostMessageW(Window, ReactivateMessage, 0, 0);
        return 0;
    case ReactivateMessage:
        if (System && System->Active_ && IsWindowVisible(System->Active_) && !IsIconic(Window))
            SetActiveWindow(System->Active_);
        return 0;
    case WM_SYSCOMMAND:
        // The taskbar button of a minimised program.
        if ((W & 0xFFF0) == SC_RESTORE && System) {
            System->Restore();
            return 0;
        }
        if ((W & 0xFFF0) == SC_MINIMIZE && System) {
            System->Minimize();
            return 0;
        }
        return DefWindowProcW(Window, Message, W, L);
    case WM_CLOSE:
        // The taskbar button's close command closes the main window.
        if (System && !System->Forms_.empty() && System->Callbacks_.CloseRequested)
            System->Callbacks_.CloseRequested(System->Forms_.front());
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (W)
            std::exit(0);
        return 0;
    default:
        return DefWindowProcW(Window, Message, W, L);
    }
}

void TWindowSystem::ShowErrorBox(const std::wstring& Text)
{
    HWND Before = Active_;
    std::vector<HWND> Disabled;
    for (HWND Form : Forms_)
        if (IsWindowVisible(Form) && IsWindowEnabled(Form)) {
            EnableWindow(Form, FALSE);
            Disabled.push_back(Form);
        }
    ++Quiet_;
    MessageBoxW(Application_, Text.c_str(), Title_.c_str(), MB_OK | MB_ICONERROR);
    for (HWND Form : Disabled)
        EnableWindow(Form, TRUE);
    if (Before && IsWindowVisible(Before))
        SetActiveWindow(Before);
    --Quiet_;
    Active_ = Before;
}

void TWindowSystem::HideAll()
{
    for (HWND Form : Forms_)
        ShowWindow(Form, SW_HIDE);
    ShowWindow(Application_, SW_HIDE);
}

} // namespace Win32
