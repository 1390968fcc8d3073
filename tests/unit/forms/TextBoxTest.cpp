// A label's text box as the common part lays it out, with a face of round numbers: every character 10 pixels wide
// but the space, 5, and "i", 4; ascent 8.2 and descent 2.1, so that a line is 9 + 3 pixels high.
#include "forms/TextBox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Stands in for a real font, so the expected pixels below can be worked out by hand and do not
// depend on the fonts installed.
class TRoundFace final : public TTextMeasure {
public:
    // The fractions show how heights are rounded: each part goes up on its own, 8.2 to 9 and 2.1
    // to 3, giving 12, where the sum 10.3 rounded up once would give 11.
    TFaceMetrics Face() const override { return {8.2, 2.1}; }
    double Advance(char32_t Character) const override { return Character == U' ' ? 5 : Character == U'i' ? 4 : 10; }
};

// Turns a line's code points back into bytes so that it compares with the rows' literals. It has
// forms of one, two and three bytes, enough for points up to U+FFFF; keep the break rows within
// that.
std::string Utf8(const std::u32string& Text)
{
    std::string Out;
    for (const char32_t Point : Text) {
        if (Point < 0x80) {
            Out += static_cast<char>(Point);
        } else if (Point < 0x800) {
            // The shift binds tighter than the or: "ő", U+0151, gives 0xC0 | 5 = 0xC5, then 0x80 |
            // 0x11 = 0x91.
            Out += static_cast<char>(0xC0 | Point >> 6);
            Out += static_cast<char>(0x80 | (Point & 0x3F));
        } else {
            Out += static_cast<char>(0xE0 | Point >> 12);
            Out += static_cast<char>(0x80 | ((Point >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Point & 0x3F));
        }
    }
    return Out;
}

// Keeps the texts alone, so the break rows say nothing of where a line is placed.
std::vector<std::string> Lines(const TTextBox& Box)
{
    std::vector<std::string> Texts;
    for (const TTextLine& Line : Box.Lines)
        Texts.push_back(Utf8(Line.Text));
    return Texts;
}

struct TBreakCase {
    const char* Name;
    std::string Text;
    int Width;
    std::vector<std::string> Lines;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TBreakCase.
void PrintTo(const TBreakCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TextBoxBreaks : public testing::TestWithParam<TBreakCase> {};

// Broken as the classic Windows text drawing breaks a label's lines.
TEST_P(TextBoxBreaks, AfterTheLastWordThatFits)
{
    TTextRule Rule;
    Rule.Width = GetParam().Width;
    Rule.WordWrap = true;
    EXPECT_EQ(Lines(LayOutText(GetParam().Text, TRoundFace(), Rule)), GetParam().Lines);
}

// "abcdefg hi" at 35 shows the fallback for long words: three letters take 30 and a fourth would
// make 40, so it is cut into "abc" and "def"; the rest, "g hi", is 10 + 5 + 10 + 4 = 29 and stays
// whole.
INSTANTIATE_TEST_SUITE_P(
    Label, TextBoxBreaks,
    testing::Values(
        // "ab cd" is 45 wide: "ab" 20, the space 5, "cd" 20.
        TBreakCase{"AllFits", "ab cd", 45, {"ab cd"}}, TBreakCase{"BreakAtTheSpace", "ab cd", 44, {"ab", "cd"}},
        TBreakCase{"TheSpaceAfterAFittingWordOverflows", "ab cd", 22, {"ab", "cd"}},
        TBreakCase{"SpacesAtTheBreakBelongToNoLine", "ab    cd", 30, {"ab", "cd"}},
        TBreakCase{"LeadingSpacesOfTheTextStay", "  ab cd", 35, {"  ab", "cd"}},
        TBreakCase{"AWordLongerThanALineIsBrokenWhereItOverflows", "abcdefg hi", 35, {"abc", "def", "g hi"}},
        TBreakCase{"ALineNarrowerThanOneCharacterStillTakesOne", "abc", 5, {"a", "b", "c"}},
        TBreakCase{"LineBreaksOfEveryKind", "ab\r\ncd\nef\rgh", 1000, {"ab", "cd", "ef", "gh"}},
        TBreakCase{"AnEmptyLineBetweenTwoBreaks", "ab\n\ncd", 1000, {"ab", "", "cd"}},
        TBreakCase{"AccentedLettersAreOneCharacterEach", "őő űű", 25, {"őő", "űű"}},
        TBreakCase{"NoBreakAtAHyphen", "ab-cd ef", 45, {"ab-c", "d ef"}}, TBreakCase{"EmptyText", "", 100, {""}}),
    [](const testing::TestParamInfo<TBreakCase>& Info) { return std::string(Info.param.Name); });

TEST(TextBox, LinesAreWholeCellsOfTheFaceHigh)
{
    TTextRule Rule;
    // One pixel less than the 45 of "ab cd", which forces the second line.
    Rule.Width = 44;
    Rule.WordWrap = true;
    const TTextBox Box = LayOutText("ab cd", TRoundFace(), Rule);
    EXPECT_EQ(Box.Baseline, 9);
    EXPECT_EQ(Box.LineHeight, 12);
    // An ASSERT, because the next check indexes the second line and must not run without it.
    ASSERT_EQ(Box.Lines.size(), 2U);
    EXPECT_EQ(Box.Lines[1].Top, 12);
    EXPECT_EQ(Box.Size, (TSize{20, 24})) << "as wide as the widest line, as high as all of them";
}

TEST(TextBox, AnEmptyAutoSizedLabelIsOneLineHighAndNoWidth)
{
    const TTextBox Box = LayOutText("", TRoundFace(), TTextRule{});
    EXPECT_EQ(Box.Size, (TSize{0, 12}));
}

TEST(TextBox, AFixedBoxKeepsItsSizeWhateverItsText)
{
    // At 30 no two words fit together, as "ab cd" needs 45, so the four words make four lines.
    // They reach 4 * 12 = 48 down, past the height of 10, which TextBounds reports and Size does
    // not.
    TTextRule Rule;
    Rule.Width = 30;
    Rule.Height = 10;
    Rule.AutoSize = false;
    Rule.WordWrap = true;
    const TTextBox Box = LayOutText("ab cd ef gh", TRoundFace(), Rule);
    EXPECT_EQ(Box.Size, (TSize{30, 10}));
    EXPECT_EQ(Box.Lines.size(), 4U) << "the lines below the box are clipped, not dropped";
    EXPECT_EQ(Box.TextBounds(), (TRect{0, 0, 20, 48}));
}

struct TAlignCase {
    const char* Name;
    TAlignment Alignment;
    // Where each line starts in a fixed box of 45 and in an auto-sized label, which is 40 wide.
    std::vector<double> InFixedBox;
    std::vector<double> InAutoSized;
};

void PrintTo(const TAlignCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TextBoxAlignment : public testing::TestWithParam<TAlignCase> {};

// Each line by its own width within the box, on whole pixels: "abcd" 40 and "ab" 20.
TEST_P(TextBoxAlignment, PlacesEachLineByItsOwnWidth)
{
    for (const bool AutoSize : {false, true}) {
        TTextRule Rule;
        // "abcd ab" needs 65, so it breaks in both modes; auto-sized, the box then shrinks to the
        // 40 of "abcd".
        Rule.Width = 45;
        Rule.Height = 30;
        Rule.AutoSize = AutoSize;
        Rule.WordWrap = true;
        Rule.Alignment = GetParam().Alignment;
        const TTextBox Box = LayOutText("abcd ab", TRoundFace(), Rule);
        std::vector<double> Lefts;
        for (const TTextLine& Line : Box.Lines)
            Lefts.push_back(Line.Left);
        EXPECT_EQ(Lefts, AutoSize ? GetParam().InAutoSized : GetParam().InFixedBox) << "AutoSize " << AutoSize;
        ASSERT_EQ(Box.Lines.size(), 2U);
        // Character positions count from the box, not from the line: right-aligned in the fixed
        // box, "ab" has 25 and 35.
        EXPECT_EQ(Box.Lines[1].Lefts, (std::vector<double>{Lefts[1], Lefts[1] + 10})) << "its characters after it";
    }
}

// Centred in 45, the halves 2.5 and 12.5 come down to 2 and 12.
INSTANTIATE_TEST_SUITE_P(Label, TextBoxAlignment,
                         testing::Values(TAlignCase{"Left", taLeftJustify, {0, 0}, {0, 0}},
                                         TAlignCase{"Centre", taCenter, {2, 12}, {0, 10}},
                                         TAlignCase{"Right", taRightJustify, {5, 25}, {0, 20}}),
                         [](const testing::TestParamInfo<TAlignCase>& Info) { return std::string(Info.param.Name); });

// A one-line label's designed text takes its designed width, the spacing after every character; one that differs
// from it by more than a tenth keeps its own.
TEST(TextBox, ADesignedTextIsSpacedToItsDesignedWidth)
{
    TTextRule Rule;
    Rule.FitWidth = 42; // "abcd" is 40
    const TTextBox Spaced = LayOutText("abcd", TRoundFace(), Rule);
    EXPECT_EQ(Spaced.Size.Width, 42);
    // Each character advances by 10.375, so the four come to 41.5, for which the box is 42 wide.
    EXPECT_DOUBLE_EQ(Spaced.Lines[0].Lefts[1], 10 + 1.5 / 4);
    // 3 less than 40 is within a tenth, so the text is drawn together; 60 below is 20 away and is
    // ignored.
    Rule.FitWidth = 37;
    EXPECT_EQ(LayOutText("abcd", TRoundFace(), Rule).Size.Width, 37) << "in as well as out";
    Rule.FitWidth = 60;
    EXPECT_EQ(LayOutText("abcd", TRoundFace(), Rule).Size.Width, 40) << "another text than the designed one";
}

TEST(TextBox, CodePointsOfUtf8AndOfBytesThatAreNot)
{
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(CodePoints("aő€😀"), (std::u32string{U'a', U'ő', U'€', U'😀'}));
    // No UTF-8 sequence starts with 0xF5, and the "r" after it must survive. As "r" is no hex
    // digit, it also ends the escape in the literal.
    EXPECT_EQ(CodePoints("\xF5r"), (std::u32string{U'\xF5', U'r'})) << "a byte of no sequence stands for itself";
    EXPECT_EQ(CodePoints("\xC3"), (std::u32string{U'\xC3'})) << "a sequence cut short";
}

} // namespace
