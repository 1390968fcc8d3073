// The Win32 backend's windows in Wine's virtual desktop: activation inside Show and Hide, the focus given back,
// the error box, the close requests and the end of the session.
#include "Desktop.h"
#include "forms/Application.h"
#include "forms/win32/Unicode.h"
#include "forms/win32/TopWindows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Checks the Win32 window system by driving real windows and comparing what its callbacks recorded
// with what Windows itself reports. The fixture makes a fresh system for each test, with three
// overlapping windows of two buttons each, and its callbacks append window names to lists in the
// order they run. Tests call Show and Hide or send messages, then read those lists, the active
// window and the focus. Sent messages take effect inside the call, while queued ones and simulated
// input need the message loop run first. The title and Unicode tests use no windows.
struct TTitleCase {
    const char* Name;
    std::wstring Path;
    std::wstring Title;
};

// GoogleTest finds this by the type's namespace and names the failing row with it, instead of
// dumping the struct's bytes.
void PrintTo(const TTitleCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TWin32TitleTest : public ::testing::TestWithParam<TTitleCase> {};

// The path goes to UTF-8 for the common rule and the title comes back to UTF-16. For
// D:\Játék\KVÍZ.EXE the folder is dropped, the name is cut at its full stop, the K is kept and VÍZ
// is lowered, which gives Kvíz.
TEST_P(TWin32TitleTest, FollowsTheExecutablesName)
{
    // The common rule, with Windows' own lower case.
    EXPECT_EQ(Win32::Utf16(TApplication::TitleFromExecutable(Win32::Utf8(GetParam().Path))), GetParam().Title);
}

// The character beyond the basic plane takes two UTF-16 units. The first is kept and the second
// lowered from U+10400 to U+10428, so a rule that counted units instead of characters would fail
// this row.
INSTANTIATE_TEST_SUITE_P(Titles, TWin32TitleTest,
                         ::testing::Values(TTitleCase{"Plain", L"C:\\Games\\Project1.exe", L"Project1"},
                                           TTitleCase{"Capitals", L"C:\\KVIRBEL.EXE", L"Kvirbel"},
                                           TTitleCase{"AccentedCapitals", L"D:\\Játék\\KVÍZ.EXE", L"Kvíz"},
                                           TTitleCase{"HungarianCapitals", L"ŐRÜLTSÉG.EXE", L"Őrültség"},
                                           TTitleCase{"SmallFirstLetterKept", L"éLET.exe", L"élet"},
                                           TTitleCase{"CutAtTheFirstFullStop", L"Kvirbel.3.0.EXE", L"Kvirbel"},
                                           TTitleCase{"FolderWithFullStopDropped", L"C:\\a.b\\Kvirbel.exe", L"Kvirbel"},
                                           TTitleCase{"ForwardSlashes", L"Z:/home/anna/KVIRBEL.EXE", L"Kvirbel"},
                                           TTitleCase{"CapitalsBeyondTheBasicPlane", L"\U00010400\U00010400.exe",
                                                      L"\U00010400\U00010428"},
                                           TTitleCase{"Empty", L"C:\\Games\\.exe", L""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Win32UnicodeTest, HungarianTextsGoBothWays)
{
    // Ő and ű are not in Latin-1, so a conversion through a Western code page would lose them.
    const std::string Text = "Helyesírás-ellenőrzés: ŐRÜLTSÉG, Űr";
    EXPECT_EQ(Win32::Utf16(Text), L"Helyesírás-ellenőrzés: ŐRÜLTSÉG, Űr");
    EXPECT_EQ(Win32::Utf8(Win32::Utf16(Text)), Text);
    EXPECT_EQ(Win32::Utf16(""), L"");
}

// Three windows of the program with two buttons each, and the order in which their activations ran.
class TWin32WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callbacks reach System through NameOf, so none may run for a window before this
        // assignment is done; the windows are created after it.
        System = std::make_unique<Win32::TWindowSystem>(
            L"Project1", nullptr,
            Win32::TWindowSystem::TCallbacks{.Activated = [this](HWND Form) { Activations.push_back(NameOf(Form)); },
                                             .CloseRequested = [this](HWND Form) { Closes.push_back(NameOf(Form)); },
                                             .Message =
                                                 [this](HWND Form, UINT Message, WPARAM W, LPARAM, LRESULT&) {
                                                     // A button's click reaches its parent as WM_COMMAND
                                                     // with the button's id in the low word, so "&Igen"
                                                     // pressed in the first window is recorded as
                                                     // "Form1:102".
                                                     if (Message == WM_COMMAND)
                                                         Commands.push_back(NameOf(Form) + ":" +
                                                                            std::to_string(LOWORD(W)));
                                                     return false;
                                                 },
                                             .Arrow = {}});
        for (int Index = 0; Index < 3; ++Index) {
            // Each window is 300 by 200 and lies 60 to the right of and 40 below the one before.
            // The second starts at x 160, which leaves the first one's strip from 100 to 160
            // uncovered for the click test.
            RECT Outer{100 + 60 * Index, 100 + 40 * Index, 400 + 60 * Index, 300 + 40 * Index};
            HWND Form =
                System->CreateForm(L"Form" + std::to_wstring(Index + 1),
                                   WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, Outer, nullptr, nullptr);
            // The braces evaluate from left to right, so the upper button is created first and
            // comes first in the tab order, which the focus tests rely on.
            Buttons.push_back({Button(Form, 10), Button(Form, 60)});
        }
    }

    // Buttons "&Nem" (id 101) and "&Igen" (id 102).
    static HWND Button(HWND Form, int Top)
    {
        const bool First = Top < 50;
        // For a child window the menu argument carries the control's id, hence the casts. Top 10
        // gives id 101 and Top 60 gives id 102.
        return CreateWindowExW(0, L"BUTTON", First ? L"&Nem" : L"&Igen",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, Top, 80, 30, Form,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(First ? 101 : 102)),
                               GetModuleHandleW(nullptr), nullptr);
    }

    // Numbers start at 1, as in the windows' names, while Buttons is indexed from 0: the buttons
    // of Form(1) are Buttons[0].
    HWND Form(int Number) const { return System->Forms()[static_cast<std::size_t>(Number - 1)]; }

    std::string NameOf(HWND Window) const
    {
        for (std::size_t Index = 0; Index < System->Forms().size(); ++Index)
            if (System->Forms()[Index] == Window)
                return "Form" + std::to_string(Index + 1);
        // Reached for a window that is not among the forms, such as the application window.
        return "?";
    }

    // Runs what the message queue holds, as the message loop would between two of the user's actions.
    static void Settle()
    {
        MSG Message;
        // PeekMessageW does not wait, so this returns once the queue is empty, and an effect that
        // arrives later needs another call. Messages go straight to their windows, without a
        // dialog's handling of Tab or Enter.
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    }

    std::unique_ptr<Win32::TWindowSystem> System;
    std::vector<std::vector<HWND>> Buttons;
    std::vector<std::string> Activations;
    std::vector<std::string> Closes;
    std::vector<std::string> Commands;
};

TEST_F(TWin32WindowsTest, ShowActivatesInsideTheCall)
{
    // Nothing runs the message queue between Show and the check, so an activation that was merely
    // posted would fail here.
    System->Show(Form(1));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1"}));
    System->Show(Form(2));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1", "Form2"}));
    EXPECT_EQ(GetActiveWindow(), Form(2));
    EXPECT_EQ(System->Active(), Form(2));
}

TEST_F(TWin32WindowsTest, ShowOnTheActiveWindowRunsNothingAndOnAnInactiveOneRunsItAgain)
{
    System->Show(Form(1));
    System->Show(Form(2));
    System->Show(Form(2));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1", "Form2"}));
    System->Show(Form(1));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1", "Form2", "Form1"}));
}

TEST_F(TWin32WindowsTest, HidingTheActiveWindowActivatesTheFrontmostOtherInsideTheCall)
{
    System->Show(Form(1));
    System->Show(Form(2));
    System->Show(Form(3));
    // Forgets the three activations from showing, so that what is left comes from Hide alone.
    Activations.clear();
    System->Hide(Form(3));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form2"}));
    EXPECT_FALSE(IsWindowVisible(Form(3)));
    EXPECT_EQ(GetActiveWindow(), Form(2));
}

TEST_F(TWin32WindowsTest, HidingAnInactiveWindowActivatesNothing)
{
    System->Show(Form(1));
    System->Show(Form(2));
    // Brings the first window back to the front, so the one hidden below is visible but not
    // active.
    System->Show(Form(1));
    Activations.clear();
    System->Hide(Form(2));
    EXPECT_TRUE(Activations.empty());
    EXPECT_EQ(System->Active(), Form(1));
}

TEST_F(TWin32WindowsTest, HidingTheLastWindowLeavesNoneActive)
{
    System->Show(Form(2));
    Activations.clear();
    System->Hide(Form(2));
    EXPECT_TRUE(Activations.empty());
    EXPECT_EQ(System->Active(), nullptr);
    // The same window must activate again: had the system still taken it for the active one, this
    // Show would run nothing.
    System->Show(Form(2));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form2"}));
}

TEST_F(TWin32WindowsTest, FocusGoesBackToTheControlThatHadIt)
{
    System->Show(Form(1));
    EXPECT_EQ(GetFocus(), Buttons[0][0]) << "the first in tab order";
    // Moves the focus off the first button, which would get it by default and so prove nothing
    // about remembering.
    SetFocus(Buttons[0][1]);
    System->Show(Form(2));
    System->Show(Form(1));
    EXPECT_EQ(GetFocus(), Buttons[0][1]);
}

TEST_F(TWin32WindowsTest, FocusGoesToTheFirstControlWhenTheLastOneIsHidden)
{
    System->Show(Form(1));
    SetFocus(Buttons[0][1]);
    System->Show(Form(2));
    // Hidden while the other window is active, so the remembered handle still exists but can no
    // longer take the focus.
    ShowWindow(Buttons[0][1], SW_HIDE);
    System->Show(Form(1));
    EXPECT_EQ(GetFocus(), Buttons[0][0]);
}

TEST_F(TWin32WindowsTest, FocusGoesToTheWindowWithoutControlsThatCanTakeIt)
{
    ShowWindow(Buttons[0][0], SW_HIDE);
    ShowWindow(Buttons[0][1], SW_HIDE);
    System->Show(Form(1));
    EXPECT_EQ(GetFocus(), Form(1));
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1"}));
}

// Under Wine the main window is owned only from its first showing, so that an X window manager does not take it
// for a transient of the application window, which it never sees (TopWindows.cpp).
TEST_F(TWin32WindowsTest, WindowsAreOwnedByTheApplicationWindow)
{
    for (HWND Window : System->Forms()) {
        System->Show(Window);
        EXPECT_EQ(GetWindow(Window, GW_OWNER), System->ApplicationWindow());
    }
    wchar_t Title[64];
    GetWindowTextW(System->ApplicationWindow(), Title, 64);
    EXPECT_EQ(std::wstring(Title), L"Project1");
}

TEST_F(TWin32WindowsTest, MinimisingTheMainWindowTakesEveryWindowAwayAndBringsThemBackWithoutActivation)
{
    System->Show(Form(1));
    System->Show(Form(2));
    Activations.clear();
    // The command goes to the main window, but it is the application window that becomes iconic;
    // the forms are hidden.
    SendMessageW(Form(1), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Settle();
    EXPECT_TRUE(IsIconic(System->ApplicationWindow()));
    EXPECT_FALSE(IsWindowVisible(Form(1)));
    EXPECT_FALSE(IsWindowVisible(Form(2)));
    // The taskbar button restores the application window.
    SendMessageW(System->ApplicationWindow(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Settle();
    EXPECT_TRUE(IsWindowVisible(Form(1)));
    EXPECT_TRUE(IsWindowVisible(Form(2)));
    EXPECT_EQ(GetActiveWindow(), Form(2));
    // Unlike Show, restoring makes a window active without running its activation callback.
    EXPECT_TRUE(Activations.empty());
}

// A click of the left button at a point of the virtual desktop, as the user gives it.
void Click(POINT At)
{
    SetCursorPos(At.x, At.y);
    // The press and the release go in with one call, so no other input comes between them. They
    // carry no position and act where the cursor is. Input is only queued here, so the caller must
    // run the message loop to see its effect.
    INPUT Presses[2]{};
    Presses[0].type = Presses[1].type = INPUT_MOUSE;
    Presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    Presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, Presses, sizeof(INPUT));
}

TEST_F(TWin32WindowsTest, ClickIntoAnotherWindowOfTheProgramActivatesIt)
{
    System->Show(Form(1));
    System->Show(Form(2));
    Activations.clear();
    // Form1's client area that Form2 does not cover: its lower left corner.
    RECT Bounds;
    GetWindowRect(Form(1), &Bounds);
    // With the window where it was created this is the point (120, 290), left of the second
    // window's edge at 160.
    Click({Bounds.left + 20, Bounds.bottom - 10});
    // Waits up to 50 rounds of 10 ms, about half a second, and stops at the first activation; if
    // none comes, the check below fails.
    for (int Round = 0; Round < 50 && Activations.empty(); ++Round) {
        Sleep(10);
        Settle();
    }
    EXPECT_EQ(Activations, (std::vector<std::string>{"Form1"}));
    EXPECT_EQ(GetActiveWindow(), Form(1));
}

using Desktop::Type;

TEST_F(TWin32WindowsTest, KeyboardWorksTheButtonsAsClicksDo)
{
    System->Show(Form(1));
    ASSERT_EQ(GetFocus(), Buttons[0][0]);
    Type(*System, {{VK_TAB}});
    EXPECT_EQ(GetFocus(), Buttons[0][1]) << "Tab";
    // Each inner list is one key or a combination held together. Focus is on "&Igen" after Tab, so
    // Enter and Space both give 102, and Alt+N then gives 101.
    Type(*System, {{VK_RETURN}, {VK_SPACE}, {VK_ESCAPE}, {VK_MENU, 'N'}});
    EXPECT_EQ(Commands, (std::vector<std::string>{"Form1:102", "Form1:102", "Form1:101"}))
        << "Enter and Space on the focused button, nothing for Esc, Alt+N for \"&Nem\"";
    // The mnemonic presses the button as a click does, which gives it the focus.
    EXPECT_EQ(GetFocus(), Buttons[0][0]);
    Type(*System, {{VK_SHIFT, VK_TAB}});
    EXPECT_EQ(GetFocus(), Buttons[0][1]) << "Shift+Tab, round the end of the chain";
}

TEST_F(TWin32WindowsTest, CloseRequestsReachTheLayer)
{
    System->Show(Form(1));
    System->Show(Form(2));
    // The default handling of SC_CLOSE sends WM_CLOSE to the same window. The fixture's callback
    // only records the request, so the window stays open.
    SendMessageW(Form(2), WM_SYSCOMMAND, SC_CLOSE, 0);
    // The taskbar button's close command closes the main window.
    SendMessageW(System->ApplicationWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Closes, (std::vector<std::string>{"Form2", "Form1"}));
    EXPECT_TRUE(IsWindowVisible(Form(2))) << "the layer decides what a close does";
}

TEST_F(TWin32WindowsTest, EndOfSessionIsAgreedTo)
{
    // Windows asks each top-level window before a session ends, and one refusal can hold it up, so
    // both kinds of window must answer TRUE.
    for (HWND Window : {System->ApplicationWindow(), Form(1)})
        EXPECT_EQ(SendMessageW(Window, WM_QUERYENDSESSION, 0, 0), TRUE);
}

// What the error box looked like while it was up, seen from a timer that runs inside its modal loop.
struct TBoxSeen {
    HWND Box = nullptr;
    HWND Owner = nullptr;
    std::wstring Caption;
    std::wstring Text;
    std::vector<bool> FormsEnabled;
};

// A timer procedure gets no pointer of the caller's, so the test hands over its record and the
// list of forms here. Seen points to a local of the test and is valid only while that test runs.
TBoxSeen* Seen = nullptr;
const std::vector<HWND>* SeenForms = nullptr;

BOOL CALLBACK FindText(HWND Child, LPARAM)
{
    wchar_t Class[32];
    wchar_t Text[256];
    GetClassNameW(Child, Class, 32);
    GetWindowTextW(Child, Text, 256);
    // Static controls without text are passed over, so they cannot overwrite the message.
    if (std::wstring_view(Class) == L"Static" && Text[0])
        Seen->Text = Text;
    return TRUE;
}

void CALLBACK LookAtTheBox(HWND, UINT, UINT_PTR Timer, DWORD)
{
    // #32770 is the window class of Windows' dialogs, message boxes included.
    HWND Box = FindWindowW(L"#32770", nullptr);
    // The box is not up yet: the timer stays and looks again after another 50 ms.
    if (!Box || !IsWindowVisible(Box))
        return;
    // The id comes from the callback, because SetTimer without a window ignores the id it is given
    // and makes its own.
    KillTimer(nullptr, Timer);
    Seen->Box = Box;
    Seen->Owner = GetWindow(Box, GW_OWNER);
    wchar_t Caption[64];
    GetWindowTextW(Box, Caption, 64);
    Seen->Caption = Caption;
    EnumChildWindows(Box, FindText, 0);
    for (HWND Form : *SeenForms)
        Seen->FormsEnabled.push_back(IsWindowEnabled(Form) != FALSE);
    // Posted rather than sent, so the box is closed from its own loop after this procedure has
    // returned.
    PostMessageW(Box, WM_COMMAND, IDOK, 0);
}

TEST_F(TWin32WindowsTest, ErrorBoxIsOwnedCaptionedAndBlocksTheProgram)
{
    System->Show(Form(1));
    System->Show(Form(2));
    Activations.clear();
    TBoxSeen Box;
    Seen = &Box;
    SeenForms = &System->Forms();
    // Must be set before the box opens, since ShowErrorBox does not return until the box is
    // closed; the box's modal loop dispatches the timer meanwhile.
    SetTimer(nullptr, 0, 50, LookAtTheBox);
    System->ShowErrorBox(L"Nincs ilyen ablak: TFORM9.");
    ASSERT_NE(Box.Box, nullptr);
    EXPECT_EQ(Box.Owner, System->ApplicationWindow());
    EXPECT_EQ(Box.Caption, L"Project1");
    EXPECT_EQ(Box.Text, L"Nincs ilyen ablak: TFORM9.");
    // The third window was never shown, so it stays enabled while the two visible ones are
    // disabled.
    EXPECT_EQ(Box.FormsEnabled, (std::vector<bool>{false, false, true})) << "the hidden one is left alone";
    // Afterwards every window is enabled again and the one that was active is active, without OnActivate.
    EXPECT_TRUE(IsWindowEnabled(Form(1)));
    EXPECT_TRUE(IsWindowEnabled(Form(2)));
    EXPECT_EQ(GetActiveWindow(), Form(2));
    EXPECT_TRUE(Activations.empty());
}

TEST_F(TWin32WindowsTest, EndOfSessionEndsTheProcessWithStatusZero)
{
    // The statement runs in a child process, so the exit does not end the test program. TRUE in
    // the message says that the session is really ending; if the call returned instead of exiting,
    // the test would fail.
    EXPECT_EXIT(
        {
            System->Show(Form(1));
            SendMessageW(Form(1), WM_ENDSESSION, TRUE, 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
