// Labels' texts drawn whole by the Win32 backend: every pixel of ink that a text has, accents of capitals
// included, lies inside the box it is measured to take. Under Wine the layouts' faces are Liberation's, drawn in
// place of the Windows faces that the layouts name.
#include "forms/Backend.h"
#include "forms/TextBox.h"
#include "forms/win32/Graphics.h"
#include "forms/win32/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace {

struct TTextCase {
    const char* Name;
    std::string Text;
    const char* Face;
    int Height;
    TFontStyles Style;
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

// The font's design metrics as the Win32 backend measures them.
class TWin32Measure final : public TTextMeasure {
public:
    explicit TWin32Measure(const TFont& Font) : Font_(Font) {}
    TFaceMetrics Face() const override { return Backend::MeasureFace(Font_); }
    double Advance(char32_t Character) const override { return Backend::MeasureAdvance(Font_, Character); }

private:
    const TFont& Font_;
};

// The ink of the text drawn at that density into a picture of its box's size, and drawn with room all round.
std::pair<int, int> InkInBoxAndInRoom(const TTextCase& Row, UINT Dpi)
{
    const TFont Font{Row.Face, Row.Height, Row.Style, TColor::FromRgb(255, 255, 255),
                     static_cast<TFontCharset>(EASTEUROPE_CHARSET)};
    TTextRule Rule;
    Rule.Width = Row.Width;
    Rule.WordWrap = Row.Width > 0;
    const TTextBox Box = LayOutText(Row.Text, TWin32Measure(Font), Rule);
    HFONT Drawn = Win32::CreateLayoutFont(Font, Dpi);
    const int Width = Win32::Scaled(Box.Size.Width, Dpi);
    const int Height = Win32::Scaled(Box.Size.Height, Dpi);
    TPicture Label(Width, Height);
    Win32::DrawTextBox(Label.Context(), Drawn, Box, Dpi, {0, 0}, {0, 0, Width, Height});
    constexpr int Margin = 40;
    TPicture Roomy(Width + 2 * Margin, Height + 2 * Margin);
    Win32::DrawTextBox(Roomy.Context(), Drawn, Box, Dpi, {Margin, Margin},
                       {0, 0, Width + 2 * Margin, Height + 2 * Margin});
    DeleteObject(Drawn);
    return {Label.Ink(), Roomy.Ink()};
}

TEST_P(TWholeTextTest, EveryPixelOfInkIsInsideTheBoxAtEveryDensity)
{
    for (const UINT Dpi : {96u, 120u, 144u, 192u}) {
        const auto [InBox, InRoom] = InkInBoxAndInRoom(GetParam(), Dpi);
        EXPECT_GT(InRoom, 0) << Dpi << " dpi";
        EXPECT_EQ(InBox, InRoom) << Dpi << " dpi";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TWholeTextTest,
    ::testing::Values(TTextCase{"AccentedCapitals", "ÁÉÍÓÖŐÚÜŰ", "Times New Roman", 24, fsBold, 0},
                      TTextCase{"VerdictOpening", "Átlagon felüli!", "Times New Roman", 24, fsBold, 0},
                      TTextCase{
                          "IntroWrapped",
                          "     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, "
                          "Sörös Zsuzsi és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.",
                          "Times New Roman", 29, fsBold, 510},
                      TTextCase{"SmallSansCapitals", "ŐRÜLTSÉG ÉS ŰR", "MS Sans Serif", 11, 0, 0},
                      TTextCase{"ArialCapitals", "ÍRTA: RÓKVAN", "Arial", 16, 0, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
