// A window moved to a display of another density: in the rectangle Windows suggests, it is as if made at the new
// density (client size, controls' places, sizes and fonts, menu bar), and it is neither activated nor loses focus.
//
// Wine keeps one density for its whole virtual desktop and never sends WM_DPICHANGED itself, so the tests send what
// Windows sends as a window crosses to another monitor: WM_GETDPISCALEDSIZE for the size, then WM_DPICHANGED with
// the new density and a rectangle of that size.
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Button.h"
#include "forms/win32/Dpi.h"
#include "forms/win32/FormWindow.h"
#include "forms/win32/Label.h"
#include "forms/win32/Menu.h"

#include "Desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// The layouts' EASTEUROPE_CHARSET, which <windows.h> makes a number.
constexpr auto CentralEuropean = static_cast<TFontCharset>(EASTEUROPE_CHARSET);

// A window of the program with a push button and a label of text that sizes itself, and its own menu bar if it has
// one, at one density.
struct TWindow {
    TWindow(Win32::TWindowSystem& System, const Win32::TFormDesign& Design, bool HasMenu, UINT Dpi)
        : Menu([HasMenu] {
              auto Bar = std::make_unique<Win32::TMenuBar>();
              Bar->Add(nullptr, L"E&xit");
              return HasMenu ? std::move(Bar) : nullptr;
          }()),
          Form(std::make_unique<Win32::TFormWindow>(System, Design, Menu.get(), Dpi)),
          Button(std::make_unique<Win32::TButtonWindow>(*Form)),
          Label(std::make_unique<Win32::TLabelWindow>(*Form, Text))
    {
        Button->SetCaption(L"&Igen");
        Button->SetFont({"Times New Roman", 23, fsBold, TColor::FromRgb(0, 0, 0), CentralEuropean});
        Button->SetBounds(222, 11, 211, 42);
        Button->SetVisible(true);
        Text.SetFont({"Arial", 16, {}, TColor::FromRgb(0, 0, 0), CentralEuropean});
        Text.SetCaption("Kvirbel 3.0 – kérdőív");
        Text.SetBounds(12, 80, 100, 20);
        Label->Changed();
        Label->SetVisible(true);
    }
    ~TWindow()
    {
        Label.reset();
        Button.reset();
        Form.reset();
    }
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The label of the common part that the label window shows.
    TForm Owner{nullptr};
    TLabel Text{Owner};
    std::unique_ptr<Win32::TMenuBar> Menu;
    std::unique_ptr<Win32::TFormWindow> Form;
    std::unique_ptr<Win32::TButtonWindow> Button;
    std::unique_ptr<Win32::TLabelWindow> Label;
};

SIZE ClientSize(HWND Window)
{
    RECT Client;
    GetClientRect(Window, &Client);
    return {Client.right, Client.bottom};
}

// A child window's rectangle in its parent's client area.
RECT PlaceIn(HWND Parent, HWND Child)
{
    RECT Bounds;
    GetWindowRect(Child, &Bounds);
    MapWindowPoints(nullptr, Parent, reinterpret_cast<POINT*>(&Bounds), 2);
    return Bounds;
}

LONG FontHeight(HWND Control)
{
    LOGFONTW Font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control, WM_GETFONT, 0, 0)), sizeof Font, &Font);
    return Font.lfHeight;
}

struct TDensityCase {
    const char* Name;
    Win32::TFormDesign Design;
    bool Menu;
    UINT Dpi;
};

void PrintTo(const TDensityCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TWin32DensityTest : public ::testing::TestWithParam<TDensityCase> {
protected:
    void SetUp() override
    {
        System = std::make_unique<Win32::TWindowSystem>(
            L"Project1", nullptr,
            Win32::TWindowSystem::TCallbacks{.Activated = [this](HWND) { ++Activations; },
                                             .CloseRequested = {},
                                             .Message = Win32::FormMessage,
                                             .Arrow = {}});
    }
    void TearDown() override
    {
        Windows.clear();
        System.reset();
    }

    TWindow& Make(UINT Dpi)
    {
        Windows.push_back(std::make_unique<TWindow>(*System, GetParam().Design, GetParam().Menu, Dpi));
        System->Show(Windows.back()->Form->Handle());
        Desktop::Settle(*System);
        return *Windows.back();
    }

    std::unique_ptr<Win32::TWindowSystem> System;
    std::vector<std::unique_ptr<TWindow>> Windows;
    int Activations = 0;
};

// Wine draws every frame at its desktop's density, so the window moved and the one made at the new density are
// compared with each other, not with the designed client size. Both fit in the desktop of 1024 by 768 pixels, which
// no window outgrows.
TEST_P(TWin32DensityTest, MovedWindowIsTheOneMadeAtTheNewDensity)
{
    const TDensityCase& Row = GetParam();
    TWindow& Moved = Make(96);
    HWND Form = Moved.Form->Handle();
    SetFocus(Moved.Button->Handle());
    const int ActivationsBefore = Activations;

    SIZE Size{};
    ASSERT_TRUE(SendMessageW(Form, WM_GETDPISCALEDSIZE, Row.Dpi, reinterpret_cast<LPARAM>(&Size)));
    RECT Suggested{300, 200, 300 + Size.cx, 200 + Size.cy};
    SendMessageW(Form, WM_DPICHANGED, MAKEWPARAM(Row.Dpi, Row.Dpi), reinterpret_cast<LPARAM>(&Suggested));
    Desktop::Settle(*System);
    RECT Outer;
    GetWindowRect(Form, &Outer);
    EXPECT_EQ(Moved.Form->Dpi(), Row.Dpi);
    EXPECT_TRUE(EqualRect(&Outer, &Suggested))
        << "in the suggested rectangle, at " << Outer.left << "," << Outer.top << " " << Outer.right - Outer.left << "x"
        << Outer.bottom - Outer.top << ", suggested " << Size.cx << "x" << Size.cy;
    EXPECT_EQ(Activations, ActivationsBefore) << "not activated again";
    EXPECT_EQ(GetFocus(), Moved.Button->Handle()) << "the focus stays on the button";

    const TWindow& Made = Make(Row.Dpi);
    RECT MadeOuter;
    GetWindowRect(Made.Form->Handle(), &MadeOuter);
    EXPECT_EQ(Outer.right - Outer.left, MadeOuter.right - MadeOuter.left);
    EXPECT_EQ(Outer.bottom - Outer.top, MadeOuter.bottom - MadeOuter.top);
    const SIZE Client = ClientSize(Form);
    const SIZE MadeClient = ClientSize(Made.Form->Handle());
    EXPECT_EQ(Client.cx, MadeClient.cx);
    EXPECT_EQ(Client.cy, MadeClient.cy);
    for (const auto& [Control, MadeControl] : {std::pair{Moved.Button->Handle(), Made.Button->Handle()},
                                               std::pair{Moved.Label->Handle(), Made.Label->Handle()}}) {
        const RECT Place = PlaceIn(Form, Control);
        const RECT MadePlace = PlaceIn(Made.Form->Handle(), MadeControl);
        EXPECT_TRUE(EqualRect(&Place, &MadePlace))
            << "a control at " << Place.left << "," << Place.top << " " << Place.right - Place.left << "x"
            << Place.bottom - Place.top << ", made there at " << MadePlace.left << "," << MadePlace.top << " "
            << MadePlace.right - MadePlace.left << "x" << MadePlace.bottom - MadePlace.top;
    }
    EXPECT_EQ(FontHeight(Moved.Button->Handle()), FontHeight(Made.Button->Handle()));
    EXPECT_EQ(FontHeight(Moved.Button->Handle()), -Win32::Scaled(23, Row.Dpi));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TWin32DensityTest,
    ::testing::Values(
        TDensityCase{"WindowWithAMenuTo150Percent",
                     {L"Kvirbel", bsSingle, biSystemMenu | biMinimize, 20, 20, 460, 300, false},
                     true,
                     144},
        TDensityCase{"BonusWindowByItsOuterSizeTo200Percent",
                     {L"BONUS!", bsSizeable, biSystemMenu | biMinimize | biMaximize, 20, 20, 435, 300, true},
                     false,
                     192},
        TDensityCase{
            "HelpWindowWithoutButtonsTo125Percent", {L"Help:", bsSingle, 0, 20, 20, 389, 202, false}, false, 120}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
