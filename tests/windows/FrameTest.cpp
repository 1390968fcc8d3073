// The frames and title-bar buttons of the program's windows, as the window table gives them, in Windows' styles,
// and as a window made with them has them.
#include "forms/win32/Frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Checks how a frame kind and a set of title-bar buttons become Win32 window styles. Each row of
// the table gives one combination and the two style words expected for it. The parameterised test
// first compares FrameStyle's answer with the row, then creates a real window from that answer and
// reads its style back, so a mismatch shows whether the mapping or Windows itself differs. Caption
// is part of the expected style of the rows that have a frame; NoFrame spells out its bits without
// it.
constexpr DWORD Caption = WS_CAPTION | WS_CLIPCHILDREN;

struct TFrameCase {
    const char* Name;
    TBorderStyle Frame;
    TBorderIcons Buttons;
    Win32::TWindowStyle Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TFrameCase; without it a failure prints the row's raw bytes.
void PrintTo(const TFrameCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TFrameStyleTest : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(TFrameStyleTest, StylesAreTheFramesAndButtons)
{
    const TFrameCase& Row = GetParam();
    const Win32::TWindowStyle Style = Win32::FrameStyle(Row.Frame, Row.Buttons);
    EXPECT_EQ(Style.Style, Row.Expected.Style);
    EXPECT_EQ(Style.ExStyle, Row.Expected.ExStyle);

    // Windows keeps them as asked: a window made with them has exactly these buttons.
    HWND Window = CreateWindowExW(Style.ExStyle, L"STATIC", L"Frame", Style.Style, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    // Fatal, because the lines below read from the handle.
    ASSERT_NE(Window, nullptr);
    // Windows adds bits of its own, such as WS_CLIPSIBLINGS on a top-level window, so only the
    // frame and button bits are compared.
    constexpr DWORD Kept = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CAPTION;
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)) & Kept, Style.Style & Kept);
    DestroyWindow(Window);
}

// The lambda's names become part of the test names, so each row needs a unique one without spaces.
INSTANTIATE_TEST_SUITE_P(
    Frames, TFrameStyleTest,
    ::testing::Values(
        // The program's windows.
        TFrameCase{
            "MainWindow", bsSingle, biSystemMenu | biMinimize, {Caption | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, 0}},
        TFrameCase{"HelpAndAboutWindows", bsSingle, 0, {Caption | WS_BORDER, 0}},
        TFrameCase{"ResultWindow", bsSizeable, 0, {Caption | WS_THICKFRAME, 0}},
        TFrameCase{"BonusWindow",
                   bsSizeable,
                   biSystemMenu | biMinimize | biMaximize,
                   {Caption | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0}},
        // The class library's other rules.
        TFrameCase{"ButtonsWithoutSystemMenu", bsSizeable, biMinimize | biMaximize, {Caption | WS_THICKFRAME, 0}},
        TFrameCase{"DialogHasNoMinimiseOrMaximise",
                   bsDialog,
                   biSystemMenu | biMinimize | biMaximize,
                   {Caption | WS_POPUP | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE}},
        TFrameCase{"HelpOnlyWithoutTheBoxes",
                   bsDialog,
                   biSystemMenu | biHelp,
                   {Caption | WS_POPUP | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP}},
        TFrameCase{"NoHelpBesideTheBoxes",
                   bsSingle,
                   biSystemMenu | biMinimize | biHelp,
                   {Caption | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, 0}},
        TFrameCase{"ToolWindow",
                   bsToolWindow,
                   biSystemMenu | biMinimize,
                   {Caption | WS_BORDER | WS_SYSMENU, WS_EX_TOOLWINDOW}},
        TFrameCase{"NoFrame", bsNone, biSystemMenu | biMinimize, {WS_POPUP | WS_CLIPCHILDREN, 0}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
