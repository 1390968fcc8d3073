// The program in a Wine prefix that has no "Times New Roman" and no font substitutes, as a player's prefix is: the
// layouts' serif texts are drawn in Liberation Serif, the face of the same metrics, so that they keep the widths
// they were laid out in, and the result window shows the score whole. Run through wine-session
// without-substitutes; elsewhere the named faces or their substitutes are found and the same holds.
#include "core/Quiz.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Graphics.h"
#include "forms/win32/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include "Desktop.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

void Click(const TButton* Button)
{
    SendMessageW(WindowOf(*Button), BM_CLICK, 0, 0);
}

// The face that Windows draws a layout's font in.
std::wstring DrawnFace(const TFont& Font)
{
    HFONT Made = Win32::CreateLayoutFont(Font, 96);
    HDC Context = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Context, Made);
    wchar_t Face[LF_FACESIZE]{};
    GetTextFaceW(Context, LF_FACESIZE, Face);
    SelectObject(Context, Old);
    DeleteDC(Context);
    DeleteObject(Made);
    return Face;
}

TEST(MissingFacesTest, SerifTextIsDrawnInAFaceOfItsMetrics)
{
    const TFont Font{"Times New Roman", 19, 0, TColor::FromRgb(0, 0, 0), static_cast<TFontCharset>(EASTEUROPE_CHARSET)};
    const std::wstring Face = DrawnFace(Font);
    const std::set<std::wstring> SameMetrics{L"Times New Roman", L"Liberation Serif", L"Tinos"};
    EXPECT_TRUE(SameMetrics.contains(Face)) << testing::PrintToString(Face);
    // The result window's label, laid out 177 pixels wide; a face of its metrics takes that within the hinting's
    // few pixels (183 under Wine), a sans face 207.
    HFONT Made = Win32::CreateLayoutFont(Font, 96);
    HDC Context = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Context, Made);
    const std::wstring_view Text = L"A te züllöttséged értéke:";
    SIZE Box{};
    GetTextExtentPoint32W(Context, Text.data(), static_cast<int>(Text.size()), &Box);
    SelectObject(Context, Old);
    DeleteDC(Context);
    DeleteObject(Made);
    EXPECT_NEAR(Box.cx, 177, 7);
}

// Every question answered "Igen" and every bonus left open: the highest score without bonuses, three digits.
TEST(MissingFacesTest, ResultWindowShowsTheScoreWhole)
{
    CreateProgramWindows();
    Application->ShowMainForm();
    Click(Form1->Button1);
    for (int Answer = 0; Answer < 54; ++Answer)
        Click(Form1->Buttoni);
    HWND Result = WindowOf(*Form4).Handle();
    ASSERT_TRUE(Result && IsWindowVisible(Result)) << "the result after the 54th answer";
    const std::string Score = std::to_string(Quiz.Score());
    ASSERT_EQ(Form4->Label4->Caption(), Score);
    ASSERT_EQ(Score.size(), 3u);
    EXPECT_EQ(DrawnFace(Form4->Label3->Font()), DrawnFace(Form4->Label4->Font()));

    // The label before the score ends before the score begins, and the score's digits are all drawn: yellow from
    // the left of its box, where its first digit stands, on.
    RECT Before;
    GetWindowRect(WindowOf(*Form4->Label3), &Before);
    RECT Box;
    GetWindowRect(WindowOf(*Form4->Label4), &Box);
    EXPECT_LE(Before.right, Box.left) << "\"A te züllöttséged értéke:\" reaches into the score";
    MapWindowPoints(nullptr, Result, reinterpret_cast<POINT*>(&Box), 2);
    Desktop::Settle(ProgramWindows());
    const Desktop::TCapture Picture(Result);
    int FirstYellow = -1;
    int LastYellow = -1;
    for (int X = Box.left; X < Box.right; ++X)
        for (int Y = Box.top; Y < Box.bottom; ++Y) {
            const std::uint32_t Pixel = Picture.At(X, Y);
            if ((Pixel >> 16) > 0xC0 && ((Pixel >> 8) & 0xFF) > 0xC0 && (Pixel & 0xFF) < 0x60) {
                if (FirstYellow < 0)
                    FirstYellow = X;
                LastYellow = X;
            }
        }
    ASSERT_GE(FirstYellow, 0) << "no digit of the score is seen";
    EXPECT_LE(FirstYellow - Box.left, 3) << "the score's first digit is covered";
    EXPECT_GE(LastYellow - FirstYellow, Box.right - Box.left - 6) << "the digits span the score's box";
}

} // namespace
