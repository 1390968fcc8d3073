#include "core/BonusRemarks.h"
#include "core/QuestionCatalogue.h"
#include "core/VerdictScale.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TShownText {
    std::string Name;
    std::string_view Text;
    std::u32string_view LettersOutsideAscii;
};

void PrintTo(const TShownText& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// The letters outside ASCII that the questions use. The verdicts and remarks add "Á", which
// opens the verdict "Átlagon felüli! ..."; all of them are drawn by the Central European fonts.
constexpr std::u32string_view QuestionLetters = U"Éáéíóöúüő";
constexpr std::u32string_view VerdictAndRemarkLetters = U"ÁÉáéíóöúüő";

// Every text that the core hands to a window: the catalogue, one score from each verdict band,
// and every remark that some position near the catalogue's range has.
std::vector<TShownText> AllShownTexts()
{
    std::vector<TShownText> Texts;
    for (std::int32_t Position = 0; Position <= TQuestionCatalogue::EndPosition; ++Position)
        Texts.push_back(
            {"Question" + std::to_string(Position), TQuestionCatalogue::EntryAt(Position).Text, QuestionLetters});
    for (const std::int32_t Score : {20, 40, 60, 100, 130, 160, 200, 201})
        Texts.push_back(
            {"VerdictFor" + std::to_string(Score), TVerdictScale::VerdictFor(Score), VerdictAndRemarkLetters});
    for (std::int32_t Position = -5; Position <= 60; ++Position)
        if (const std::optional<std::string_view> Remark = TBonusRemarks::RemarkFor(Position))
            Texts.push_back({"RemarkFor" + std::to_string(Position), *Remark, VerdictAndRemarkLetters});
    return Texts;
}

class TShownTextTest : public ::testing::TestWithParam<TShownText> {};

TEST_P(TShownTextTest, UsesOnlyPrintableAsciiAndHungarianLetters)
{
    const std::optional<std::u32string> Characters = DecodeUtf8(GetParam().Text);
    ASSERT_TRUE(Characters.has_value()) << "not well-formed UTF-8";
    for (const char32_t Character : *Characters) {
        const bool PrintableAscii = Character >= U' ' && Character <= U'~';
        const bool HungarianLetter = GetParam().LettersOutsideAscii.find(Character) != std::u32string_view::npos;
        EXPECT_TRUE(PrintableAscii || HungarianLetter)
            << "character U+" << std::hex << static_cast<std::uint32_t>(Character);
    }
}

TEST_P(TShownTextTest, HasNoQuoteAndNoStrayBlank)
{
    const std::string_view Text = GetParam().Text;
    EXPECT_EQ(Text.find('"'), std::string_view::npos);
    EXPECT_EQ(Text.find('\t'), std::string_view::npos);
    EXPECT_EQ(Text.find_first_of("\r\n"), std::string_view::npos);
    EXPECT_EQ(Text.find("  "), std::string_view::npos);
    if (!Text.empty()) {
        EXPECT_NE(Text.front(), ' ');
        EXPECT_NE(Text.back(), ' ');
    }
}

INSTANTIATE_TEST_SUITE_P(Core, TShownTextTest, ::testing::ValuesIn(AllShownTexts()),
                         [](const auto& Info) { return Info.param.Name; });

// "ő" is the letter that another single-byte code page would draw wrongly, so its places are
// pinned down one by one.
TEST(TQuestionCatalogueTest, HasDoubleAcuteOAtExactlyItsPositions)
{
    const std::vector<std::int32_t> Expected{7, 34, 38, 40};
    std::vector<std::int32_t> Found;
    for (std::int32_t Position = 0; Position <= TQuestionCatalogue::EndPosition; ++Position)
        if (TQuestionCatalogue::EntryAt(Position).Text.find("ő") != std::string_view::npos)
            Found.push_back(Position);
    EXPECT_EQ(Found, Expected);
}

} // namespace
