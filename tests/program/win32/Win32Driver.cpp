// The suite's driver on Win32: the program in the test process under Wine's virtual desktop. Clicks and keys go
// in through SendInput as the user's own input, and the layer's message loop dispatches them; what the windows
// show is read back from their window handles, as a screen reader and a screenshot read them.
#include "tests/program/Driver.h"
#include "tests/program/Program.h"
#include "tests/windows/Desktop.h"

#include "forms/win32/Graphics.h"
#include "forms/win32/LayoutResource.h"
#include "forms/win32/Peers.h"
#include "forms/win32/Unicode.h"
#include "forms/win32/WindowSystem.h"
#include "ui/Windows.h"

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace ProgramTest {

namespace {

HWND HandleOf(const TForm& Form)
{
    return WindowOf(Form).Handle();
}

// The window made on the screen, as at its first showing.
HWND MadeHandleOf(const TForm& Form)
{
    return WindowOf(Form).Window().Handle();
}

std::string TextOf(HWND Window)
{
    wchar_t Text[1024]{};
    GetWindowTextW(Window, Text, 1024);
    return Win32::Utf8(Text);
}

std::uint32_t FromColorRef(COLORREF Color)
{
    return (static_cast<std::uint32_t>(GetRValue(Color)) << 16) | (static_cast<std::uint32_t>(GetGValue(Color)) << 8) |
           GetBValue(Color);
}

std::map<HWND, int> Shows;

// The key that follows the user's input, unseen by the program, so that the driver knows when the window system
// has delivered all of it: input arrives in the order it was given. The markers given and not yet seen.
constexpr WORD MarkerKey = VK_F24;
int MarkersDue = 0;

void Send(const std::vector<INPUT>& Inputs, bool Always = false);
INPUT Mouse(POINT At, DWORD Button);
std::vector<INPUT> Chord(const std::string& Name);

// Counts the windows' showings.
LRESULT CALLBACK Watch(int Code, WPARAM W, LPARAM L)
{
    if (Code == HC_ACTION) {
        const auto* Message = reinterpret_cast<const CWPSTRUCT*>(L);
        if (Message->message == WM_SHOWWINDOW && Message->wParam)
            ++Shows[Message->hwnd];
    }
    return CallNextHookEx(nullptr, Code, W, L);
}

INPUT Key(WORD Code, bool Up)
{
    INPUT Input{};
    Input.type = INPUT_KEYBOARD;
    Input.ki.wVk = Code;
    Input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    return Input;
}

// A chord pressed and let go.
std::vector<INPUT> Chord(const std::string& Name)
{
    std::vector<WORD> Keys;
    if (Name == "Enter")
        Keys = {VK_RETURN};
    else if (Name == "Space")
        Keys = {VK_SPACE};
    else if (Name == "Tab")
        Keys = {VK_TAB};
    else if (Name == "Shift+Tab")
        Keys = {VK_SHIFT, VK_TAB};
    else if (Name == "Esc")
        Keys = {VK_ESCAPE};
    else if (Name == "Left")
        Keys = {VK_LEFT};
    else if (Name == "Up")
        Keys = {VK_UP};
    else if (Name == "Right")
        Keys = {VK_RIGHT};
    else if (Name == "Down")
        Keys = {VK_DOWN};
    else if (Name.size() == 5 && Name.starts_with("Alt+") && Name[4] >= 'A' && Name[4] <= 'Z')
        Keys = {VK_MENU, static_cast<WORD>(Name[4])};
    else
        Abort("unknown key " + Quoted(Name));
    std::vector<INPUT> Inputs;
    for (WORD Code : Keys)
        Inputs.push_back(Key(Code, false));
    for (auto Code = Keys.rbegin(); Code != Keys.rend(); ++Code)
        Inputs.push_back(Key(*Code, true));
    return Inputs;
}

// The mouse at a point of the screen, with a button's press or release there.
INPUT Mouse(POINT At, DWORD Button)
{
    INPUT Input{};
    Input.type = INPUT_MOUSE;
    Input.mi.dx = MulDiv(At.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 32;
    Input.mi.dy = MulDiv(At.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 32;
    Input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | Button;
    return Input;
}

void Send(const std::vector<INPUT>& Inputs, bool Always)
{
    if (Inputs.empty() && !Always)
        return;
    std::vector<INPUT> Marked = Inputs;
    Marked.push_back(Key(MarkerKey, false));
    Marked.push_back(Key(MarkerKey, true));
    ++MarkersDue;
    SendInput(static_cast<UINT>(Marked.size()), Marked.data(), sizeof(INPUT));
}

class TWin32Driver final : public TDriver {
public:
    void CreateWindows() override
    {
        if (Application->MainForm())
            return;
        CreateProgramWindows();
        SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId());
    }

    void Start() override
    {
        // Another program's window, for the focus to go to, where no window of the program lies.
        Other_ = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 870, 700,
                                 150, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Dispatched([] { Application->MainForm()->Show(); });
        SetForegroundWindow(HandleOf(*Application->MainForm()));
        // Input that an earlier program on the desktop left unread when it ended comes to the new foreground
        // window: it is no input of this user's.
        Send({}, true);
        Settle(true);
    }

    void Click(const std::string& Name, TClickManner Manner) override
    {
        TControl& Target = ControlNamed(Name);
        HWND Form = HandleOf(Target.Form());
        if (!Form)
            return;
        if (IsWindowVisible(Form) && !IsIconic(Form)) {
            // Windows activates a window inside the press that the click begins with, so a click before the
            // activation is none that Windows gives: the window comes to the front first either way.
            UserActivates(Form);
            const POINT At = Centre(Target);
            Send({Mouse(At, MOUSEEVENTF_LEFTDOWN), Mouse(At, MOUSEEVENTF_LEFTUP)});
        } else if (Manner == TClickManner::Stale && WindowOf(Target)) {
            // A click that Windows queued for the control before its window went: it still reaches the control.
            const RECT Box = ClientBox(WindowOf(Target));
            const LPARAM Place = MAKELPARAM(Box.right / 2, Box.bottom / 2);
            PostMessageW(WindowOf(Target), WM_LBUTTONDOWN, MK_LBUTTON, Place);
            PostMessageW(WindowOf(Target), WM_LBUTTONUP, 0, Place);
        }
        Settle();
    }

    void PressOrRelease(const std::string& Name, bool Press) override
    {
        Send({Mouse(Centre(ControlNamed(Name)), Press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)});
        Settle();
    }

    void DoubleClick(const std::string& Name) override
    {
        UserActivates(HandleOf(ControlNamed(Name).Form()));
        const POINT At = Centre(ControlNamed(Name));
        Send({Mouse(At, MOUSEEVENTF_LEFTDOWN), Mouse(At, MOUSEEVENTF_LEFTUP), Mouse(At, MOUSEEVENTF_LEFTDOWN),
              Mouse(At, MOUSEEVENTF_LEFTUP)});
        Settle();
    }

    // Windows' menu runs a loop of its own while a list is open, which takes the input until the list closes. The
    // user brings the window to the front and picks the command with the keys given together: Alt with the
    // title's mnemonic, which opens its list with the first item chosen, Down to the item, Enter; or for a title
    // alone, Esc and Esc, which close the list and leave the bar. Windows' clicks on a menu bar in Wine's desktop
    // are now and then taken for another item of the bar.
    void Choose(const std::string& Name, bool) override
    {
        TMenuItem& Item = MenuItemNamed(Name);
        TForm& Form = Item.Bar().Form();
        HWND Window = HandleOf(Form);
        if (!Window || !IsWindowVisible(Window) || IsIconic(Window) || ProgramWindows().Minimized())
            return;
        HMENU Bar = GetMenu(Window);
        const TMenuItem* Title = TitleOf(Item);
        const int Index = BarIndexOf(Bar, Title->Caption());
        const char Letter = Mnemonic(Title->Caption());
        if (Index < 0 || !Letter)
            Abort("the menu bar does not show " + Quoted(Title->Caption()) + " with a mnemonic");
        UserActivates(Window);
        std::vector<std::string> Keys{std::string("Alt+") + Letter};
        if (HMENU List = GetSubMenu(Bar, Index)) {
            const int Place = Title != &Item ? IndexIn(List, Item) : -1;
            if (Place < 0) {
                Keys.insert(Keys.end(), {"Esc", "Esc"});
            } else {
                for (int Before = 0; Before < Place; ++Before)
                    if (ItemCaption(List, Before) != "-")
                        Keys.push_back("Down");
                Keys.push_back("Enter");
            }
        }
        std::vector<INPUT> Inputs;
        for (const std::string& Key : Keys)
            for (const INPUT& Input : Chord(Key))
                Inputs.push_back(Input);
        Send(Inputs);
        Settle();
    }

    // Alt with a title's mnemonic opens the title's list in the menu's own loop: the keys after it are given
    // together with it, and when they leave the list open, Esc and Esc close it.
    void Type(const std::vector<std::string>& Keys) override
    {
        // Keys reach the program only while one of its windows on the screen has the keyboard focus; Windows would
        // turn them into commands of the active window's system menu otherwise, and they go to another program.
        HWND Focus = GetFocus();
        const TForm* Form = FormNamed(Focus ? GetAncestor(Focus, GA_ROOT) : nullptr);
        if (!Form || ProgramWindows().Minimized() || !IsWindowVisible(HandleOf(*Form)) || IsIconic(HandleOf(*Form)))
            return;
        std::vector<INPUT> Inputs;
        bool ListOpen = false;
        for (const std::string& Name : Keys) {
            for (const INPUT& Input : Chord(Name))
                Inputs.push_back(Input);
            if (OpensAList(Name))
                ListOpen = true;
            else if (Name == "Enter" || Name == "Esc")
                ListOpen = false;
            if (!ListOpen) {
                Send(Inputs);
                Inputs.clear();
                Settle();
            }
        }
        if (ListOpen) {
            for (const char* Close : {"Esc", "Esc"})
                for (const INPUT& Input : Chord(Close))
                    Inputs.push_back(Input);
            Send(Inputs);
            Settle();
        }
    }

    void GiveAtOnce(const std::vector<std::string>& Actions) override
    {
        std::vector<INPUT> Inputs;
        for (const std::string& Action : Actions) {
            const std::string Argument = Action.substr(Action.find(' ') + 1);
            if (Action.starts_with("key ")) {
                for (const INPUT& Input : Chord(Argument))
                    Inputs.push_back(Input);
            } else {
                UserActivates(HandleOf(ControlNamed(Argument).Form()));
                const POINT At = Centre(ControlNamed(Argument));
                Inputs.push_back(Mouse(At, MOUSEEVENTF_LEFTDOWN));
                Inputs.push_back(Mouse(At, MOUSEEVENTF_LEFTUP));
            }
        }
        Send(Inputs);
        Settle();
    }

    void Activate(const std::string& Name) override
    {
        HWND Target = Name == "other" ? Other_ : HandleOf(WindowNamed(Name));
        // A click into it: none reaches a window that is off the screen, minimised among them.
        if (Target && IsWindowVisible(Target) && !IsIconic(Target) && !ProgramWindows().Minimized())
            BringToFront(Target);
        Settle();
    }

    void CloseRequest(const std::string& Name) override
    {
        TForm& Form = WindowNamed(Name);
        HWND Handle = HandleOf(Form);
        if (!Handle || !IsWindowVisible(Handle))
            return;
        PostMessageW(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (&Form == Application->MainForm())
            Application->Windows().Run();
        else
            Settle();
    }

    void Minimize(const std::string& Name) override
    {
        HWND Handle = HandleOf(WindowNamed(Name));
        if (Handle && IsWindowVisible(Handle) && !IsIconic(Handle))
            SendMessageW(Handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Settle();
    }

    void Restore() override
    {
        if (ProgramWindows().Minimized())
            SendMessageW(ProgramWindows().ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
        Settle();
    }

    void Wait(int Milliseconds) override
    {
        const DWORD End = GetTickCount() + static_cast<DWORD>(Milliseconds);
        while (GetTickCount() < End) {
            Settle();
            Sleep(5);
        }
    }

    std::vector<std::string> ShownWindows() override
    {
        std::vector<std::string> Shown;
        for (const TForm* Form : Application->Forms())
            if (HWND Handle = HandleOf(*Form); Handle && IsWindowVisible(Handle) && !IsIconic(Handle))
                Shown.push_back(Form->Name());
        // Any other window of the program's that is up: an error box, a stray list.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND Window, LPARAM Self) -> BOOL {
                auto& Driver = *reinterpret_cast<TWin32Driver*>(Self);
                if (IsWindowVisible(Window) && Window != Driver.Other_ && !Driver.FormNamed(Window) &&
                    Window != ProgramWindows().ApplicationWindow())
                    Driver.Strays_.push_back("a window \"" + TextOf(Window) + "\"");
                return TRUE;
            },
            reinterpret_cast<LPARAM>(this));
        Shown.insert(Shown.end(), Strays_.begin(), Strays_.end());
        Strays_.clear();
        return Shown;
    }

    std::string ActiveWindow() override
    {
        HWND Active = GetActiveWindow();
        if (Active && Active == Other_)
            return "other";
        const std::string Windows = Describe(Active);
        const std::string Layer = Describe(ProgramWindows().Active());
        if (Windows == Layer)
            return Windows;
        return Windows + " for Windows and " + Layer + " for the window layer";
    }

    std::vector<std::string> FrontToBack() override
    {
        std::vector<std::string> Order;
        for (HWND Window = GetTopWindow(nullptr); Window; Window = GetWindow(Window, GW_HWNDNEXT))
            if (const TForm* Form = FormNamed(Window); Form && IsWindowVisible(Window) && !IsIconic(Window))
                Order.push_back(Form->Name());
        return Order;
    }

    std::string Focus() override { return Describe(GetFocus()); }

    std::string FocusWindow() override
    {
        HWND Focus = GetFocus();
        return Focus ? Describe(GetAncestor(Focus, GA_ROOT)) : "none";
    }

    int Showings(const std::string& Name) override
    {
        HWND Handle = HandleOf(WindowNamed(Name));
        return Handle ? Shows[Handle] : 0;
    }

    bool OnScreen(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        if (HWND Handle = WindowOf(Found))
            return IsWindowVisible(Handle);
        // A picture, which its window paints.
        HWND Form = HandleOf(Found.Form());
        return dynamic_cast<TImage*>(&Found) && Found.Visible() && Form && IsWindowVisible(Form);
    }

    bool Enabled(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        HWND Form = HandleOf(Found.Form());
        HWND Handle = WindowOf(Found);
        return Form && IsWindowEnabled(Form) && (!Handle || IsWindowEnabled(Handle));
    }

    std::string Text(const std::string& Name) override
    {
        HWND Handle = WindowOf(ControlNamed(Name));
        return Handle ? TextOf(Handle) : std::string();
    }

    TRect Bounds(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        HWND Form = MadeHandleOf(Found.Form());
        HWND Handle = WindowOf(Found);
        if (!Handle)
            return Found.BoundsRect();
        RECT Box;
        GetWindowRect(Handle, &Box);
        MapWindowPoints(nullptr, Form, reinterpret_cast<POINT*>(&Box), 2);
        return {Box.left, Box.top, Box.right, Box.bottom};
    }

    TRect TextBounds(const std::string& Name) override { return LabelNamed(Name).TextBounds(); }

    // The caption in the button's font, and the face inside its raised edge and the focus rectangle.
    std::pair<int, int> CaptionWidthAndRoom(const std::string& Name) override
    {
        TButton& Button = ButtonNamed(Name);
        HWND Handle = WindowOf(Button);
        std::wstring Caption = Win32::Utf16(Button.Caption());
        std::erase(Caption, L'&');
        HDC Context = GetDC(Handle);
        HGDIOBJ Old = SelectObject(Context, reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0)));
        SIZE Extent{};
        GetTextExtentPoint32W(Context, Caption.c_str(), static_cast<int>(Caption.size()), &Extent);
        SelectObject(Context, Old);
        ReleaseDC(Handle, Context);
        const RECT Box = ClientBox(Handle);
        return {Extent.cx, Box.right - 2 * (GetSystemMetrics(SM_CXEDGE) + 1)};
    }

    TDrawnFont DrawnFont(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        HWND Handle = WindowOf(Found);
        HFONT Made = nullptr;
        HFONT Font = dynamic_cast<TButton*>(&Found) && Handle
                         ? reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0))
                         : (Made = Win32::CreateLayoutFont(Found.Font(), WindowOf(Found.Form()).Dpi()));
        HDC Context = GetDC(nullptr);
        HGDIOBJ Old = SelectObject(Context, Font);
        wchar_t Face[LF_FACESIZE]{};
        GetTextFaceW(Context, LF_FACESIZE, Face);
        TEXTMETRICW Metrics{};
        GetTextMetricsW(Context, &Metrics);
        // The height asked for, the character height; the metrics' own are rounded by the font engine.
        LOGFONTW Asked{};
        GetObjectW(Font, sizeof Asked, &Asked);
        SelectObject(Context, Old);
        ReleaseDC(nullptr, Context);
        if (Made)
            DeleteObject(Made);
        // A label's lines are cells of its face's design metrics, which the common part lays out.
        const auto* Label = dynamic_cast<const TLabel*>(&Found);
        return {Win32::Utf8(Face), static_cast<int>(-Asked.lfHeight),
                Label ? Label->TextBox().LineHeight : static_cast<int>(Metrics.tmHeight),
                Metrics.tmWeight >= FW_SEMIBOLD, Metrics.tmItalic != 0};
    }

    std::string Caption(const std::string& Name) override { return TextOf(MadeHandleOf(WindowNamed(Name))); }

    TRect Outer(const std::string& Name) override
    {
        RECT Box;
        GetWindowRect(MadeHandleOf(WindowNamed(Name)), &Box);
        return {Box.left, Box.top, Box.right, Box.bottom};
    }

    TSize ClientSize(const std::string& Name) override
    {
        const RECT Box = ClientBox(MadeHandleOf(WindowNamed(Name)));
        return {Box.right, Box.bottom};
    }

    unsigned TitleButtons(const std::string& Name) override
    {
        const auto Style = static_cast<DWORD>(GetWindowLongW(MadeHandleOf(WindowNamed(Name)), GWL_STYLE));
        return ((Style & WS_SYSMENU) ? biSystemMenu : 0U) | ((Style & WS_MINIMIZEBOX) ? biMinimize : 0U) |
               ((Style & WS_MAXIMIZEBOX) ? biMaximize : 0U);
    }

    bool Sizeable(const std::string& Name) override
    {
        return (GetWindowLongW(MadeHandleOf(WindowNamed(Name)), GWL_STYLE) & WS_THICKFRAME) != 0;
    }

    bool HasIcon(const std::string& Name) override
    {
        HWND Handle = MadeHandleOf(WindowNamed(Name));
        return SendMessageW(Handle, WM_GETICON, ICON_SMALL, 0) || SendMessageW(Handle, WM_GETICON, ICON_BIG, 0) ||
               GetClassLongPtrW(Handle, GCLP_HICONSM);
    }

    std::vector<std::string> MenuCaptions(const std::string& Name) override
    {
        HMENU Menu = nullptr;
        if (Name.find('.') == std::string::npos) {
            Menu = GetMenu(MadeHandleOf(WindowNamed(Name)));
        } else {
            TMenuItem& Item = MenuItemNamed(Name);
            HMENU Bar = GetMenu(MadeHandleOf(Item.Bar().Form()));
            const int Index = BarIndexOf(Bar, Item.Caption());
            Menu = Index < 0 ? nullptr : GetSubMenu(Bar, Index);
        }
        std::vector<std::string> Captions;
        for (int Index = 0; Menu && Index < GetMenuItemCount(Menu); ++Index)
            Captions.push_back(ItemCaption(Menu, Index));
        return Captions;
    }

    // The client area as it is on the screen, painted first, its child windows included.
    TScreenPicture Picture(const std::string& Name) override
    {
        const Desktop::TCapture Capture(MadeHandleOf(WindowNamed(Name)));
        return {Capture.Width(), Capture.Height(), Capture.Pixels()};
    }

    std::uint32_t ScreenColor(const TColor& Color) override { return FromColorRef(Win32::ColorRef(Color)); }

    // The pictures are painted by the window itself, under its child windows; the child windows from the bottom.
    std::vector<std::string> PaintingOrder(const std::string& Name) override
    {
        TForm& Form = WindowNamed(Name);
        std::vector<std::string> Painted;
        for (TComponent* Component : Form.Components())
            if (dynamic_cast<TImage*>(Component))
                Painted.push_back(Name + "." + Component->Name());
        std::vector<std::string> Children;
        for (HWND Child = GetWindow(MadeHandleOf(Form), GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
            Children.insert(Children.begin(), Describe(Child));
        Painted.insert(Painted.end(), Children.begin(), Children.end());
        return Painted;
    }

    std::string LayoutText(const std::string& Name) override
    {
        std::string Resource = "T" + Name;
        for (char& Letter : Resource)
            Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
        return std::string(Win32::LayoutText(Resource));
    }

    std::string ErrorBox() override
    {
        std::string Found;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND Window, LPARAM Text) -> BOOL {
                wchar_t Class[16]{};
                GetClassNameW(Window, Class, 16);
                if (IsWindowVisible(Window) && std::wstring_view(Class) == L"#32770") {
                    auto& Message = *reinterpret_cast<std::string*>(Text);
                    for (HWND Child = GetWindow(Window, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
                        Message += (Message.empty() ? "" : " ") + TextOf(Child);
                    if (Message.empty())
                        Message = "(a box without text)";
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&Found));
        return Found;
    }

    // The menu's own loop holds the input while a list is open, so no action returns with a list open.
    bool MenuOpen() override { return false; }
    bool Minimized() override { return ProgramWindows().Minimized(); }

    // The layer follows Windows' activation; the two agree, and the windows are enabled while no box is up.
    std::string OwnAccount() override
    {
        HWND Active = GetActiveWindow();
        if (FormNamed(Active) && Active != ProgramWindows().Active())
            return "Windows' active window is " + Describe(Active) + " and the layer's " +
                   Describe(ProgramWindows().Active());
        if (ErrorBox().empty())
            for (const TForm* Form : Application->Forms())
                if (HWND Handle = HandleOf(*Form); Handle && !IsWindowEnabled(Handle))
                    return Form->Name() + " is disabled while no box is up";
        return {};
    }

    std::string Platform() override { return "Win32"; }

private:
    // A click into a window that is not the active one: the user brings it to the front first.
    static void UserActivates(HWND Form)
    {
        if (Form && GetActiveWindow() != Form) {
            BringToFront(Form);
            Settle();
        }
    }

    // What a click into a window does to it: Windows puts it in front of the others and activates it.
    static void BringToFront(HWND Window)
    {
        SetWindowPos(Window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(Window);
    }

    static RECT ClientBox(HWND Window)
    {
        RECT Box{};
        GetClientRect(Window, &Box);
        return Box;
    }

    // The centre of a control on the screen.
    static POINT Centre(const TControl& Control)
    {
        HWND Handle = WindowOf(Control);
        if (!Handle) {
            const TRect Box = Control.BoundsRect();
            POINT At{(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2};
            ClientToScreen(MadeHandleOf(Control.Form()), &At);
            return At;
        }
        const RECT Box = ClientBox(Handle);
        POINT At{Box.right / 2, Box.bottom / 2};
        ClientToScreen(Handle, &At);
        return At;
    }

    static std::string ItemCaption(HMENU Menu, int Index)
    {
        MENUITEMINFOW Info{};
        Info.cbSize = sizeof Info;
        Info.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(Menu, static_cast<UINT>(Index), TRUE, &Info);
        if (Info.fType & MFT_SEPARATOR)
            return "-";
        wchar_t Text[256]{};
        GetMenuStringW(Menu, static_cast<UINT>(Index), Text, 256, MF_BYPOSITION);
        return Win32::Utf8(Text);
    }

    static int BarIndexOf(HMENU Bar, const std::string& Caption)
    {
        for (int Index = 0; Bar && Index < GetMenuItemCount(Bar); ++Index)
            if (ItemCaption(Bar, Index) == Caption)
                return Index;
        return -1;
    }

    // The item's place in its list; -1 for a separator, which a click does not choose.
    static int IndexIn(HMENU List, const TMenuItem& Item)
    {
        for (int Index = 0; Index < GetMenuItemCount(List); ++Index)
            if (Item.Caption() != "-" && ItemCaption(List, Index) == Item.Caption())
                return Index;
        return -1;
    }

    static const TMenuItem* TitleOf(const TMenuItem& Item)
    {
        const TForm& Form = Item.Bar().Form();
        HMENU Bar = GetMenu(HandleOf(Form));
        for (TComponent* Component : Form.Components())
            if (auto* Title = dynamic_cast<TMenuItem*>(Component)) {
                const int Index = BarIndexOf(Bar, Title->Caption());
                if (Index < 0)
                    continue;
                if (Title == &Item)
                    return Title;
                if (HMENU List = GetSubMenu(Bar, Index); List && (Item.Caption() == "-" || IndexIn(List, Item) >= 0))
                    return Title;
            }
        Abort(Item.Name() + " is neither on its menu bar nor in one of the bar's lists");
    }

    // Alt with the mnemonic of a title on the main window's bar that has a list, typed to that window.
    bool OpensAList(const std::string& Name)
    {
        if (!Name.starts_with("Alt+"))
            return false;
        HWND Focus = GetFocus();
        const TForm* Form = FormNamed(Focus ? GetAncestor(Focus, GA_ROOT) : nullptr);
        if (!Form || !Form->Menu())
            return false;
        HMENU Bar = GetMenu(HandleOf(*Form));
        for (int Index = 0; Index < GetMenuItemCount(Bar); ++Index)
            if (GetSubMenu(Bar, Index) && Mnemonic(ItemCaption(Bar, Index)) == Name[4])
                return true;
        return false;
    }

    const TForm* FormNamed(HWND Window) const
    {
        for (const TForm* Form : Application->Forms())
            if (Window && HandleOf(*Form) == Window)
                return Form;
        return nullptr;
    }

    std::string Describe(HWND Window) const
    {
        if (!Window)
            return "none";
        if (Window == Other_)
            return "other";
        if (const TForm* Form = FormNamed(Window))
            return Form->Name();
        for (const TForm* Form : Application->Forms())
            for (TComponent* Component : Form->Components())
                if (auto* Found = dynamic_cast<TControl*>(Component); Found && WindowOf(*Found) == Window)
                    return Form->Name() + "." + Found->Name();
        if (Window == ProgramWindows().ApplicationWindow())
            return "the application window";
        return "a window \"" + TextOf(Window) + "\"";
    }

    // Dispatches what the queue holds through the layer's message loop until every marker given after the user's
    // input has come, and the queue is empty after the thread has given up the rest of its time once.
    static void Settle(bool DropInput = false)
    {
        const DWORD Deadline = GetTickCount() + 3000;
        for (int Round = 0; Round < 2;) {
            MSG Message;
            while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
                Round = 0;
                if (Message.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(Message.wParam));
                    return;
                }
                if ((Message.message == WM_KEYDOWN || Message.message == WM_KEYUP) && Message.wParam == MarkerKey) {
                    if (Message.message == WM_KEYUP && MarkersDue > 0)
                        --MarkersDue;
                    continue;
                }
                const bool Input = (Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST) ||
                                   (Message.message >= WM_MOUSEFIRST && Message.message <= WM_MOUSELAST);
                if (DropInput && Input && MarkersDue > 0)
                    continue;
                ProgramWindows().DispatchOne(Message);
            }
            if (MarkersDue > 0 && GetTickCount() < Deadline) {
                Sleep(1);
                continue;
            }
            MarkersDue = 0;
            Sleep(0);
            ++Round;
        }
    }

    HWND Other_ = nullptr;
    std::vector<std::string> Strays_;
};

} // namespace

TDriver& Driver()
{
    static TWin32Driver* const Instance = new TWin32Driver;
    return *Instance;
}

} // namespace ProgramTest
