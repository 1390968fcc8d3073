// The display's density on Windows 7 and later: without the functions of Windows 10 the layer falls back on the
// older means, and at the system's density both ways give the same answers. Wine has the newer functions, so the
// older path is taken here by handing the layer none of them, as Windows 7 and 8.1 would.
#include "forms/win32/Dpi.h"

#include "forms/win32/Frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const Win32::TDpiFunctions WithoutAny{};

TEST(DpiTest, SystemDensityWithoutTheNewerFunctionsIsTheScreensLogicalOne)
{
    HDC Screen = GetDC(nullptr);
    const int Logical = GetDeviceCaps(Screen, LOGPIXELSX);
    ReleaseDC(nullptr, Screen);
    EXPECT_EQ(Win32::SystemDpi(WithoutAny), static_cast<UINT>(Logical));
    EXPECT_EQ(Win32::SystemDpi(), static_cast<UINT>(Logical)) << "the newer function, where found, agrees";
    EXPECT_FALSE(Win32::FramesScalePerMonitor(WithoutAny));
}

TEST(DpiTest, NewerFunctionsAreFoundWhereTheSystemHasThem)
{
    const Win32::TDpiFunctions& Found = Win32::TDpiFunctions::System();
    EXPECT_EQ(Found.GetDpiForSystem != nullptr,
              GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem") != nullptr);
    EXPECT_EQ(Found.AdjustWindowRectExForDpi != nullptr,
              GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi") != nullptr);
}

struct TFrameCase {
    const char* Name;
    TBorderStyle Border;
    TBorderIcons Buttons;
    bool Menu;
};

void PrintTo(const TFrameCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TDpiFrameTest : public ::testing::TestWithParam<TFrameCase> {};

// A window laid out on Windows 7 has the frame it has on Windows 10 at the same density.
TEST_P(TDpiFrameTest, FrameAtTheSystemDensityIsTheSameEitherWay)
{
    const TFrameCase& Row = GetParam();
    const Win32::TWindowStyle Style = Win32::FrameStyle(Row.Border, Row.Buttons);
    const UINT Dpi = Win32::SystemDpi();
    RECT Older{0, 0, 640, 480};
    Win32::AdjustWindowRectForDpi(Older, Style.Style, Row.Menu, Style.ExStyle, Dpi, WithoutAny);
    RECT Plain{0, 0, 640, 480};
    AdjustWindowRectEx(&Plain, Style.Style, Row.Menu, Style.ExStyle);
    EXPECT_TRUE(EqualRect(&Older, &Plain));
    RECT Newer{0, 0, 640, 480};
    Win32::AdjustWindowRectForDpi(Newer, Style.Style, Row.Menu, Style.ExStyle, Dpi);
    EXPECT_TRUE(EqualRect(&Older, &Newer))
        << Newer.left << "," << Newer.top << " " << Newer.right << "," << Newer.bottom;
    EXPECT_LT(Older.left, 0) << "a frame around the client area";
}

INSTANTIATE_TEST_SUITE_P(Frames, TDpiFrameTest,
                         ::testing::Values(TFrameCase{"MainWindowWithItsMenu", bsSingle, biSystemMenu | biMinimize,
                                                      true},
                                           TFrameCase{"HelpWindowWithoutButtons", bsSingle, 0, false},
                                           TFrameCase{"ResultWindowSizeable", bsSizeable, 0, false},
                                           TFrameCase{"Dialog", bsDialog, biSystemMenu, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
