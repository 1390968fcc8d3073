// Every label's text box on Win32 against the table that every platform is held to (tests/DesignedTextBoxes.h),
// measured by GDI in Wine's faces, and what each label window draws of it at 100, 125, 150 and 200 percent: its size
// the box's scaled, each line's ink where its line lies, and none outside the box.
#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedTextBoxes.h"
#include "tests/TextBoxChecks.h"
#include "tests/windows/Desktop.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Designed::TTextBoxRow;

// The captions that the layouts gave, read before any text is set: the result window sets its own as it becomes
// active, and no test here shows a window.
std::map<std::string, std::string>& LayoutCaptions()
{
    static std::map<std::string, std::string> Captions;
    return Captions;
}

TLabel* LabelNamed(std::string_view Name)
{
    const std::string Window(Name.substr(0, Name.find('.')));
    for (TForm* Form : Application->Forms())
        if (Form->Name() == Window)
            return dynamic_cast<TLabel*>(Form->FindComponent(Name.substr(Name.find('.') + 1)));
    return nullptr;
}

class TWin32TextBoxTest : public ::testing::TestWithParam<TTextBoxRow> {
protected:
    static void SetUpTestSuite()
    {
        CreateProgramWindows();
        for (TForm* Form : Application->Forms())
            for (TComponent* Component : Form->Components())
                if (auto* Label = dynamic_cast<TLabel*>(Component))
                    LayoutCaptions()[Form->Name() + "." + Label->Name()] = Label->Caption();
    }
};

// The window takes another density, as when it is moved to a monitor of that one.
void ChangeDensity(TForm& Form, UINT Dpi)
{
    HWND Window = WindowOf(Form).Window().Handle();
    SIZE Size{};
    SendMessageW(Window, WM_GETDPISCALEDSIZE, Dpi, reinterpret_cast<LPARAM>(&Size));
    RECT Suggested{0, 0, Size.cx, Size.cy};
    SendMessageW(Window, WM_DPICHANGED, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
}

TEST_P(TWin32TextBoxTest, LaysOutAndDrawsAsTheTableSays)
{
    const TTextBoxRow& Row = GetParam();
    TLabel* Label = LabelNamed(Row.Label);
    ASSERT_NE(Label, nullptr);
    const std::string Kept = Label->Caption();
    Label->SetCaption(Designed::TextOf(Row, [](std::string_view Name) { return LayoutCaptions()[std::string(Name)]; }));
    const TTextBox Box = Designed::BoxAsTheRowSays(*Label, Row);

    const std::uint32_t Background = [&] {
        const COLORREF Color = Win32::ColorRef(Label->Color());
        return static_cast<std::uint32_t>(GetRValue(Color) << 16 | GetGValue(Color) << 8 | GetBValue(Color));
    }();
    const double Lean = Label->Font().Style & fsItalic ? Backend::MeasureFace(Label->Font()).Ascent / 3 : 0;
    for (const UINT Dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(std::to_string(Dpi) + " dpi");
        ChangeDensity(Label->Form(), Dpi);
        HWND Window = WindowOf(*Label);
        ASSERT_NE(Window, nullptr);
        const Desktop::TCapture Picture = Desktop::TCapture::Printed(Window);
        EXPECT_EQ(Picture.Width(), Win32::Scaled(Row.Size.Width, Dpi));
        EXPECT_EQ(Picture.Height(), Win32::Scaled(Row.Size.Height, Dpi));
        Designed::ExpectLinesDrawn(Box, Picture, Bounds(0, 0, Picture.Width(), Picture.Height()), Background,
                                   Dpi / 96.0, Lean);
    }
    ChangeDensity(Label->Form(), 96);
    Label->SetCaption(Kept);
}

INSTANTIATE_TEST_SUITE_P(Labels, TWin32TextBoxTest, ::testing::ValuesIn(Designed::TextBoxes), Designed::RowName);

// The result window's line: "A te züllöttséged értéke:", the score and "pont." side by side at every density, and
// where they would overlap the later lies over the earlier, so the score is whole.
TEST(Win32ResultLine, TheScoreLiesBesideItsWordsAndOverThem)
{
    CreateProgramWindows();
    for (const UINT Dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(std::to_string(Dpi) + " dpi");
        ChangeDensity(*Form4, Dpi);
        Form4->Label4->SetCaption("191");
        RECT Words, Score, Point;
        GetWindowRect(WindowOf(*Form4->Label3), &Words);
        GetWindowRect(WindowOf(*Form4->Label4), &Score);
        GetWindowRect(WindowOf(*Form4->Label5), &Point);
        EXPECT_LE(Words.right, Score.left);
        EXPECT_LE(Score.right, Point.left);
        // Later labels lie above earlier ones among the child windows, which Windows lists from the top.
        std::vector<HWND> Order;
        for (HWND Child = GetWindow(WindowOf(*Form4).Handle(), GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
            Order.push_back(Child);
        const auto Place = [&](const TLabel* Label) {
            return std::find(Order.begin(), Order.end(), WindowOf(*Label)) - Order.begin();
        };
        EXPECT_LT(Place(Form4->Label5), Place(Form4->Label4));
        EXPECT_LT(Place(Form4->Label4), Place(Form4->Label3));
    }
    ChangeDensity(*Form4, 96);
}

} // namespace
