// The whole program in one process on Win32: its five windows as the window table and the layouts describe them,
// and a quiz played through by clicks on its buttons, with the activations that Windows runs inside the clicks.
// The program's ways out, which end the process, are run on kvirbel.exe itself (test_program.py).
#include "core/Quiz.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

// Drives the program's real windows from inside its own process: clicks go in as window messages,
// and the outcome is read back both from Windows and from the form and quiz objects. Two tables
// describe windows and controls, each with a fixture derived from this one, and single tests cover
// the menu, the help window and a whole quiz. The forms, Application and Quiz are globals that the
// tests in a process share, so a window opened for a row is closed again, and the quiz test leaves
// the quiz at its end.
class TWin32ProgramTest : public ::testing::Test {
protected:
    // GoogleTest runs this once for each suite, and the two row fixtures derived from this class
    // are suites of their own.
    static void SetUpTestSuite()
    {
        CreateProgramWindows();
        Application->ShowMainForm();
    }

    static HWND Handle(const TForm* Form) { return WindowOf(*Form).Handle(); }
    // SendMessageW returns only after the click has been handled, so the next line of a test
    // already sees its effects.
    static void Click(const TButton* Button) { SendMessageW(WindowOf(*Button), BM_CLICK, 0, 0); }
    // A null handle counts as not shown.
    static bool Shown(const TForm* Form) { return Handle(Form) && IsWindowVisible(Handle(Form)); }
};

struct TWindowRow {
    const char* Name;
    // The address of the global pointer, not its value: the table is filled during static
    // initialisation, before SetUpTestSuite creates the windows, and the test reads the pointer
    // when it runs.
    TForm* const* Form;
    const wchar_t* Caption;
    DWORD Buttons; // WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX as the table gives them
    bool Sizeable;
    // The right and bottom members hold a width and a height, not edges: {212, 164, 640, 480} is a
    // corner at 212, 164 and a client area of 640 by 480.
    RECT Designed; // the outer corner, and the client size or, with Outer, the outer size
    bool Outer;
};

void PrintTo(const TWindowRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

const TWindowRow WindowRows[] = {
    {"Main",
     reinterpret_cast<TForm* const*>(&Form1),
     L"Kvirbel",
     WS_SYSMENU | WS_MINIMIZEBOX,
     false,
     {212, 164, 640, 480},
     false},
    {"Help", reinterpret_cast<TForm* const*>(&Form2), L"Help:", 0, false, {328, 296, 389, 202}, false},
    {"About", reinterpret_cast<TForm* const*>(&Form3), L"Kvirbel 3.0 About:", 0, false, {324, 325, 362, 220}, false},
    {"Result", reinterpret_cast<TForm* const*>(&Form4), L"Eredmény", 0, true, {366, 134, 435, 300}, true},
    {"Bonus",
     reinterpret_cast<TForm* const*>(&Form5),
     L"BONUS!",
     WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
     true,
     {333, 171, 435, 300},
     true},
};

// Takes WithParamInterface and not TestWithParam, which would bring in ::testing::Test a second
// time beside the fixture's.
class TWin32WindowRowTest : public TWin32ProgramTest, public ::testing::WithParamInterface<TWindowRow> {};

TEST_P(TWin32WindowRowTest, WindowIsAsItsRowSays)
{
    const TWindowRow& Row = GetParam();
    TForm* Form = *Row.Form;
    ASSERT_NE(Form, nullptr);
    // Noted before Show, so that the end of the test closes only a window that it opened itself.
    const bool WasShown = Shown(Form);
    Form->Show();
    HWND Window = Handle(Form);
    ASSERT_NE(Window, nullptr);
    wchar_t Caption[64]{};
    GetWindowTextW(Window, Caption, 64);
    EXPECT_STREQ(Caption, Row.Caption);
    const auto Style = static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE));
    EXPECT_EQ(Style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), Row.Buttons);
    EXPECT_EQ((Style & WS_THICKFRAME) != 0, Row.Sizeable);
    EXPECT_EQ(GetWindow(Window, GW_OWNER), GetWindow(Handle(Form1), GW_OWNER)) << "owned by the application window";
    RECT Outer;
    GetWindowRect(Window, &Outer);
    RECT Client;
    GetClientRect(Window, &Client);
    EXPECT_EQ(Outer.left, Row.Designed.left);
    EXPECT_EQ(Outer.top, Row.Designed.top);
    // Moves the outer rectangle to the origin, so that right and bottom are its width and height,
    // as GetClientRect gives them. For Bonus, edges at 333 and 768 give 435.
    const RECT& Size = Row.Outer ? RECT{0, 0, Outer.right - Outer.left, Outer.bottom - Outer.top} : Client;
    EXPECT_EQ(Size.right, Row.Designed.right);
    EXPECT_EQ(Size.bottom, Row.Designed.bottom);
    EXPECT_EQ(GetActiveWindow(), Window) << "Show activates";
    // The main form is left open for the tests that follow.
    if (!WasShown && Form != Form1)
        Form->Close();
}

INSTANTIATE_TEST_SUITE_P(Windows, TWin32WindowRowTest, ::testing::ValuesIn(WindowRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TControlRow {
    const char* Name;
    TForm* const* Form;
    const char* Control;
    RECT Designed; // left, top, width, height
    // Compared only where the control is a TButton.
    int FontHeight;
};

void PrintTo(const TControlRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

const TControlRow ControlRows[] = {
    {"StartButton", reinterpret_cast<TForm* const*>(&Form1), "Button1", {222, 311, 211, 42}, 23},
    {"NoButton", reinterpret_cast<TForm* const*>(&Form1), "Buttonn", {64, 360, 113, 48}, 27},
    {"YesButton", reinterpret_cast<TForm* const*>(&Form1), "Buttoni", {448, 360, 113, 49}, 27},
    {"QuestionLabel", reinterpret_cast<TForm* const*>(&Form1), "Label1", {72, 56, 497, 105}, 24},
    {"HelpOk", reinterpret_cast<TForm* const*>(&Form2), "Button1", {160, 160, 57, 25}, 16},
    {"AboutOk", reinterpret_cast<TForm* const*>(&Form3), "BitBtn1", {112, 162, 129, 25}, 11},
    {"ResultOk", reinterpret_cast<TForm* const*>(&Form4), "Button1", {176, 219, 75, 30}, 23},
    {"Declined", reinterpret_cast<TForm* const*>(&Form5), "Button1", {40, 203, 105, 30}, 19},
    {"Claimed", reinterpret_cast<TForm* const*>(&Form5), "Button2", {256, 203, 129, 30}, 19},
};

class TWin32ControlRowTest : public TWin32ProgramTest, public ::testing::WithParamInterface<TControlRow> {};

TEST_P(TWin32ControlRowTest, ControlLiesWhereItsRowSaysInItsFont)
{
    const TControlRow& Row = GetParam();
    TForm* Form = *Row.Form;
    // Made on the screen with its window, at the window's first showing.
    WindowOf(*Form).Window();
    // The cast gives null both for a name that is not found and for a component that is no
    // control, so one assertion covers the two.
    const auto* Control = dynamic_cast<TControl*>(Form->FindComponent(Row.Control));
    ASSERT_NE(Control, nullptr);
    HWND Window = WindowOf(*Control);
    ASSERT_NE(Window, nullptr);
    // As the layer reports it; a hidden label takes its place when that is first asked for, or it is shown.
    const TRect Reported = Control->BoundsRect();
    EXPECT_EQ(Reported, Bounds(Row.Designed.left, Row.Designed.top, Row.Designed.right, Row.Designed.bottom));
    // Hides the Bounds function from here on, so the call to it has to stay above.
    RECT Bounds;
    // Has to follow the BoundsRect call, which is what puts a label that is still hidden in its
    // place.
    GetWindowRect(Window, &Bounds);
    // Treats the rectangle as two points and takes them from screen to client coordinates, in
    // which the table is written.
    MapWindowPoints(nullptr, Handle(Form), reinterpret_cast<POINT*>(&Bounds), 2);
    EXPECT_EQ(Bounds.left, Row.Designed.left);
    EXPECT_EQ(Bounds.top, Row.Designed.top);
    EXPECT_EQ(Bounds.right - Bounds.left, Row.Designed.right);
    EXPECT_EQ(Bounds.bottom - Bounds.top, Row.Designed.bottom);
    if (dynamic_cast<const TButton*>(Control)) {
        LOGFONTW Font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Window, WM_GETFONT, 0, 0)), sizeof Font, &Font);
        // A negative lfHeight asks GDI for a character height, without the internal leading; the
        // row's 23 is therefore -23 here.
        EXPECT_EQ(Font.lfHeight, -Row.FontHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, TWin32ControlRowTest, ::testing::ValuesIn(ControlRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TWin32ProgramTest, MainMenuHasItsItems)
{
    HMENU Bar = GetMenu(Handle(Form1));
    ASSERT_NE(Bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(Bar), 2);
    wchar_t Caption[16]{};
    GetMenuStringW(Bar, 0, Caption, 16, MF_BYPOSITION);
    EXPECT_STREQ(Caption, L"&Help");
    GetMenuStringW(Bar, 1, Caption, 16, MF_BYPOSITION);
    EXPECT_STREQ(Caption, L"E&xit");
    // Counts the separator as an item.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(Bar, 0)), 3);
}

TEST_F(TWin32ProgramTest, HelpChosenTwiceIsOneWindowBroughtToTheFront)
{
    Form1->Show();
    Form2->Show();
    // Takes the activation away from the help window, so that the second Form2->Show() has
    // something to bring back.
    Form1->Show();
    ASSERT_EQ(GetActiveWindow(), Handle(Form1));
    Form2->Show();
    EXPECT_EQ(GetActiveWindow(), Handle(Form2)) << "the window already open is activated again";
    int Helps = 0;
    // Walks the top-level windows from the top of the z-order down, other programs' included, so
    // the title and the visibility both have to match.
    for (HWND Window = GetTopWindow(nullptr); Window; Window = GetWindow(Window, GW_HWNDNEXT)) {
        wchar_t Caption[16]{};
        GetWindowTextW(Window, Caption, 16);
        // Adds 1 for a match and 0 otherwise. A title longer than the buffer is cut to 15
        // characters and so cannot equal this one.
        Helps += IsWindowVisible(Window) && std::wstring_view(Caption) == L"Help:";
    }
    EXPECT_EQ(Helps, 1);
    Click(Form2->Button1);
    EXPECT_FALSE(Shown(Form2));
    EXPECT_EQ(GetActiveWindow(), Handle(Form1));
}

// The quiz runs once per process; the tables above hold in every stage of it.
TEST_F(TWin32ProgramTest, QuizPlayedByClicksWithABonusClaimedAndOneDeclined)
{
    Form1->Show();
    Click(Form1->Button1);
    EXPECT_FALSE(Form1->Button1->Visible());
    EXPECT_TRUE(Form1->Buttonn->Visible());
    EXPECT_EQ(Form1->Label1->Caption(), "Nevettél-e valaha más ember balszerencséjén?");
    wchar_t Read[64]{};
    GetWindowTextW(WindowOf(*Form1->Label1), Read, 64);
    EXPECT_STREQ(Read, L"Nevettél-e valaha más ember balszerencséjén?") << "what a screen reader reads";
    // Eight No answers use up positions 0 to 7, so the Yes below falls on position 8.
    for (int Answer = 0; Answer < 8; ++Answer)
        Click(Form1->Buttonn);
    Click(Form1->Buttoni);
    ASSERT_TRUE(Shown(Form5)) << "a Yes on position 8 opens the bonus window";
    EXPECT_EQ(GetActiveWindow(), Handle(Form5)) << "inside the click";
    EXPECT_EQ(Form5->Label2->Caption(), "Ha lehánytad magadat, vagy valaki mást!");
    Click(Form5->Button2);
    EXPECT_FALSE(Shown(Form5));
    EXPECT_EQ(GetActiveWindow(), Handle(Form1)) << "hiding the active window activates the next inside the click";
    // Four more, for positions 9 to 12; the next Yes falls on 13.
    for (int Answer = 9; Answer < 13; ++Answer)
        Click(Form1->Buttonn);
    Click(Form1->Buttoni);
    ASSERT_TRUE(Shown(Form5));
    EXPECT_EQ(Form5->Label2->Caption(), "Ha ennél többször!!!");
    // Its title bar's close button: hidden without a claim, as "Ez kimaradt!" does.
    SendMessageW(Handle(Form5), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(Shown(Form5));
    // 16 points from two Yes answers and one claimed bonus; the window closed by its title bar has
    // added nothing.
    EXPECT_EQ(Quiz.Score(), 4 + 5 + 7);
    // Forty answers, for positions 14 to 53. With the fourteen before them that makes 54, and the
    // last one opens the result.
    for (int Answer = 14; Answer < 54; ++Answer)
        Click(Form1->Buttonn);
    ASSERT_TRUE(Shown(Form4)) << "the result after the 54th answer";
    EXPECT_EQ(GetActiveWindow(), Handle(Form4));
    // Unchanged by the forty No answers, and the same number that the result window shows.
    EXPECT_EQ(Quiz.Score(), 4 + 5 + 7);
    EXPECT_EQ(Form4->Label4->Caption(), "16");
    EXPECT_FALSE(Form1->Buttonn->Visible());
    EXPECT_FALSE(Form1->Buttoni->Visible());
    EXPECT_EQ(Form1->Label1->Caption(), "");
}

} // namespace
