// The layouts' fonts and lengths on Win32: character heights in pixels at 96 dpi, scaled evenly on denser displays.
#include "forms/win32/Graphics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Height is the layout's value at 96 dpi, and CharacterHeight is what it should come to in pixels
// at Dpi: 29 at 144 dpi is 29 * 144 / 96 = 43.5, entered as 44.
struct TFontCase {
    const char* Name;
    const char* Face;
    int Height;
    TFontStyles Style;
    UINT Dpi;
    int CharacterHeight;
};

// GoogleTest finds this overload through the argument's type and names the row in its messages
// instead of dumping the struct's bytes.
void PrintTo(const TFontCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TLayoutFontTest : public ::testing::TestWithParam<TFontCase> {};

TEST_P(TLayoutFontTest, CharacterHeightIsTheLayoutsScaled)
{
    const TFontCase& Row = GetParam();
    HFONT Font = Win32::CreateLayoutFont(Row.Face, Row.Height, Row.Style, static_cast<TFontCharset>(EASTEUROPE_CHARSET),
                                         Row.Dpi);
    // Stops the test here on a null font, since the metrics below would then describe the
    // context's default font.
    ASSERT_NE(Font, nullptr);
    HDC Context = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(Context, Font);
    TEXTMETRICW Metrics{};
    // The metrics are those of the font selected into the context, so the selection has to come
    // first. The cell's height less its internal leading is the character height, which is what
    // the layouts give.
    GetTextMetricsW(Context, &Metrics);
    // Within a pixel: the cell's ascent, descent and internal leading are each rounded to whole pixels.
    EXPECT_NEAR(Metrics.tmHeight - Metrics.tmInternalLeading, Row.CharacterHeight, 1);
    EXPECT_EQ(Metrics.tmWeight >= FW_BOLD, (Row.Style & fsBold) != 0);
    EXPECT_EQ(Metrics.tmItalic != 0, (Row.Style & fsItalic) != 0);
    EXPECT_EQ(Metrics.tmCharSet, EASTEUROPE_CHARSET);
    // A font still selected into a context must not be deleted, so the old one goes back first.
    SelectObject(Context, Old);
    DeleteDC(Context);
    DeleteObject(Font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TLayoutFontTest,
                         ::testing::Values(TFontCase{"IntroAt100Percent", "Times New Roman", 29, fsBold, 96, 29},
                                           TFontCase{"IntroAt150Percent", "Times New Roman", 29, fsBold, 144, 44},
                                           TFontCase{"IntroAt200Percent", "Times New Roman", 29, fsBold, 192, 58},
                                           TFontCase{"QuestionAt100Percent", "Times New Roman", 24, fsBold, 96, 24},
                                           TFontCase{"WindowFontItalic", "Arial", 16, fsItalic, 96, 16}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LayoutLengthTest, ScaledEvenlyAndRounded)
{
    EXPECT_EQ(Win32::Scaled(640, 96), 640);
    EXPECT_EQ(Win32::Scaled(640, 144), 960);
    EXPECT_EQ(Win32::Scaled(480, 192), 960);
    EXPECT_EQ(Win32::Scaled(-1, 144), -2) << "rounded away from zero at a half, as Windows' MulDiv does";
    // 113 * 120 / 96 = 141.25, which rounds down.
    EXPECT_EQ(Win32::Scaled(113, 120), 141);
}

// Installed stands in for the system's fonts, so the outcome doesn't depend on the machine. Its
// names must be in lower case, because the lookup lowers the name asked for and not the set's.
struct TFaceCase {
    const char* Name;
    const char* Face;
    std::set<std::wstring> Installed; // in lower case
    const wchar_t* Taken;
};

void PrintTo(const TFaceCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TInstalledFaceTest : public ::testing::TestWithParam<TFaceCase> {};

TEST_P(TInstalledFaceTest, NamedFaceElseItsFirstInstalledMetricTwin)
{
    const TFaceCase& Row = GetParam();
    // Windows compares face names without regard to case.
    const auto IsInstalled = [&](const std::wstring& Face) {
        // CharLowerBuffW changes the text in place, hence the copy.
        std::wstring Lower = Face;
        CharLowerBuffW(Lower.data(), static_cast<DWORD>(Lower.size()));
        return Row.Installed.contains(Lower);
    };
    EXPECT_EQ(Win32::InstalledFace(Row.Face, IsInstalled), Row.Taken);
}

// With both twins installed, Liberation Serif comes before Tinos. A face that is found, or that
// has no installed twin, comes back spelled as it was asked for, even in lower case. The row names
// become parts of the tests' names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faces, TInstalledFaceTest,
    ::testing::Values(
        TFaceCase{"InstalledIsTaken", "Times New Roman", {L"times new roman", L"liberation serif"}, L"Times New Roman"},
        TFaceCase{"MissingTakesLiberation", "Times New Roman", {L"liberation serif", L"tinos"}, L"Liberation Serif"},
        TFaceCase{"MissingTakesTheOtherTwin", "Times New Roman", {L"tinos", L"dejavu serif"}, L"Tinos"},
        TFaceCase{"SansOfArialsMetrics", "MS Sans Serif", {L"liberation sans", L"tahoma"}, L"Liberation Sans"},
        TFaceCase{"CaseDoesNotCount", "times new roman", {L"times new roman"}, L"times new roman"},
        TFaceCase{"NoTwinLeavesItToWindows", "Times New Roman", {L"dejavu sans"}, L"Times New Roman"},
        TFaceCase{"FaceWithoutTwins", "Tahoma", {L"liberation sans"}, L"Tahoma"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
