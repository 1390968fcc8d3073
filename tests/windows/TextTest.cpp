// Labels' texts drawn whole by the Win32 backend: every pixel of ink that a text has, accents of capitals
// included, lies inside the box it is measured to take. Under Wine the layouts' faces are Liberation's, drawn in
// place of the Windows faces that the layouts name.
#include "forms/win32/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace {

struct TTextCase {
    const char* Name;
    std::wstring Text;
    const wchar_t* Face;
    int Height;
    int Weight;
    int Width; // the width the lines are broken within; 0 for one line
};

void PrintTo(const TTextCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// A picture white on black that text is drawn into, and the number of its pixels that have ink.
class TPicture {
public:
    TPicture(int Width, int Height) : Width_(Width), Height_(Height)
    {
        Context_ = CreateCompatibleDC(nullptr);
        BITMAPINFO Info{};
        Info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        Bitmap_ = CreateDIBSection(Context_, &Info, DIB_RGB_COLORS, &Bits_, nullptr, 0);
        Old_ = SelectObject(Context_, Bitmap_);
        RECT All{0, 0, Width, Height};
        FillRect(Context_, &All, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(Context_, RGB(255, 255, 255));
        SetBkMode(Context_, TRANSPARENT);
    }
    ~TPicture()
    {
        SelectObject(Context_, Old_);
        DeleteObject(Bitmap_);
        DeleteDC(Context_);
    }
    HDC Context() const { return Context_; }
    int Ink() const
    {
        GdiFlush();
        int Count = 0;
        for (int Index = 0; Index < Width_ * Height_; ++Index)
            Count += (static_cast<const std::uint32_t*>(Bits_)[Index] & 0xFFFFFF) != 0;
        return Count;
    }

private:
    int Width_;
    int Height_;
    HDC Context_;
    HBITMAP Bitmap_;
    HGDIOBJ Old_;
    void* Bits_ = nullptr;
};

class TWholeTextTest : public ::testing::TestWithParam<TTextCase> {};

HFONT FontOf(const TTextCase& Row)
{
    return CreateFontW(-Row.Height, 0, 0, 0, Row.Weight, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, Row.Face);
}

// The ink of the text drawn into a box of that height and of its measured width, and drawn with room all round.
std::pair<int, int> InkInBoxAndInRoom(const TTextCase& Row, int (*BoxHeight)(const Win32::TTextBox&, const TTextCase&))
{
    HFONT Font = FontOf(Row);
    const bool WordWrap = Row.Width > 0;
    TPicture Measuring(1, 1);
    const Win32::TTextBox Box = Win32::MeasureText(Measuring.Context(), Font, Row.Text, Row.Width, WordWrap);
    const int Height = BoxHeight(Box, Row);
    TPicture Label(Box.Width, Height);
    Win32::DrawText(Label.Context(), Font, Row.Text, {0, 0, Box.Width, Height}, DT_LEFT, WordWrap);
    constexpr int Margin = 40;
    TPicture Roomy(Box.Width + 2 * Margin, Box.Height + 2 * Margin);
    Win32::DrawText(Roomy.Context(), Font, Row.Text, {Margin, Margin, Margin + Box.Width, Margin + Box.Height + Margin},
                    DT_LEFT, WordWrap);
    DeleteObject(Font);
    return {Label.Ink(), Roomy.Ink()};
}

TEST_P(TWholeTextTest, EveryPixelOfInkIsInsideTheMeasuredBox)
{
    const auto [InBox, InRoom] =
        InkInBoxAndInRoom(GetParam(), [](const Win32::TTextBox& Box, const TTextCase&) { return Box.Height; });
    EXPECT_GT(InRoom, 0);
    EXPECT_EQ(InBox, InRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TWholeTextTest,
    ::testing::Values(
        TTextCase{"AccentedCapitals", L"ÁÉÍÓÖŐÚÜŰ", L"Times New Roman", 24, FW_BOLD, 0},
        TTextCase{"VerdictOpening", L"Átlagon felüli!", L"Times New Roman", 24, FW_BOLD, 0},
        TTextCase{"IntroWrapped",
                  L"     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, "
                  L"Sörös Zsuzsi és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.",
                  L"Times New Roman", 29, FW_BOLD, 510},
        TTextCase{"SmallSansCapitals", L"ŐRÜLTSÉG ÉS ŰR", L"MS Sans Serif", 11, FW_NORMAL, 0},
        TTextCase{"ArialCapitals", L"ÍRTA: RÓKVAN", L"Arial", 16, FW_NORMAL, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
