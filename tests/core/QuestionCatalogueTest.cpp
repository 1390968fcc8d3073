/*
 * Checks the question catalogue against values written down here, reading it through
 * TQuestionCatalogue::EntryAt. One table pins the full text of chosen entries; a second pins
 * weight and length for every position, so entries whose wording is not repeated here are covered
 * too. Plain tests then make sure that the second table has no gaps and that the weights have the
 * expected distribution and sum. A last table covers positions outside the catalogue. Changing a
 * question's weight on purpose means changing its rows, the distribution and the sum together.
 */
#include "core/QuestionCatalogue.h"

#include "Utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct TKnownEntry {
    const char* Name;
    std::int32_t Position;
    std::string_view Text;
    std::int32_t Weight;
};

void PrintTo(const TKnownEntry& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TKnownEntryTest : public ::testing::TestWithParam<TKnownEntry> {};

// The first and last questions, the two worth 8 points with the neighbours of the first one,
// texts whose odd spacing must survive, and the end entry.
const TKnownEntry KnownEntries[] = {
    {"FirstQuestion", 0, "Nevettél-e valaha más ember balszerencséjén?", 2},
    {"BeforeFirstWorthEight", 11, "Kezdeményeztél már kocsmai verekedést?", 7},
    {"FirstWorthEight", 12, "Voltál már kiütve több, mint 48 órán keresztül?", 8},
    {"AfterFirstWorthEight", 13, "Rendszeresen iszol hetente legalább három alkalommal?", 7},
    {"SlashBetweenBlanks", 14, "Aludtál el / döltél már ki kocsmában, vagy hasonló nyilvános szórakozóhelyen?", 3},
    {"BlankBeforeQuestionMark", 16, "Kipróbáltad már valaha a füvet ?", 2},
    {"BlankBeforeSuffix", 32, "Kipróbáltad már a 69 -es poziciót?", 5},
    {"SecondWorthEight", 49, "Próbálkoztál már nekrofíliával, pedofíliával hogy felizgatsd magad?", 8},
    {"WordingKept", 52, "Léptém már meg otthonról több napra úgy, hogy nem szóltál senkinek?", 5},
    {"LastQuestionNoBlankAfterColon", 53, "És végül:Voltál már letartóztatva?", 7},
    {"EndEntry", 54, "", 0},
};

TEST_P(TKnownEntryTest, HoldsTextAndWeight)
{
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(GetParam().Position);
    // Compares byte for byte, so a dropped blank fails, and so does an "ö" in place of an "ő".
    EXPECT_EQ(Entry.Text, GetParam().Text);
    EXPECT_EQ(Entry.Weight, GetParam().Weight);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TKnownEntryTest, ::testing::ValuesIn(KnownEntries),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TEntryShape {
    std::int32_t Position;
    std::int32_t Weight;
    // Counted in code points, not bytes: the text at position 53 has 34 characters but takes 40
    // bytes, as six of its letters are accented and need two bytes each.
    std::int32_t Length;
};

void PrintTo(const TEntryShape& Row, std::ostream* Out)
{
    *Out << "position " << Row.Position;
}

class TEntryShapeTest : public ::testing::TestWithParam<TEntryShape> {};

// Weight and length in characters of every entry, written down apart from the texts so that a
// letter lost, doubled or mistyped in a text shows up as a wrong length.
const TEntryShape EntryShapes[] = {
    {0, 2, 44},  {1, 3, 70},  {2, 4, 70},  {3, 5, 83},  {4, 2, 27},   {5, 3, 18},  {6, 4, 65},  {7, 4, 50},
    {8, 4, 38},  {9, 6, 75},  {10, 6, 54}, {11, 7, 38}, {12, 8, 47},  {13, 7, 53}, {14, 3, 77}, {15, 5, 52},
    {16, 2, 32}, {17, 5, 42}, {18, 5, 27}, {19, 7, 25}, {20, 3, 24},  {21, 4, 37}, {22, 6, 36}, {23, 2, 23},
    {24, 2, 30}, {25, 4, 61}, {26, 5, 27}, {27, 6, 49}, {28, 6, 103}, {29, 6, 75}, {30, 4, 36}, {31, 6, 33},
    {32, 5, 34}, {33, 6, 73}, {34, 7, 55}, {35, 7, 67}, {36, 4, 41},  {37, 6, 51}, {38, 5, 48}, {39, 5, 75},
    {40, 5, 60}, {41, 4, 38}, {42, 4, 44}, {43, 3, 65}, {44, 5, 86},  {45, 3, 36}, {46, 4, 73}, {47, 2, 72},
    {48, 3, 78}, {49, 8, 67}, {50, 5, 38}, {51, 4, 74}, {52, 5, 67},  {53, 7, 34}, {54, 0, 0},
};

TEST_P(TEntryShapeTest, HasWeightAndLength)
{
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(GetParam().Position);
    EXPECT_EQ(Entry.Weight, GetParam().Weight);
    const std::optional<std::u32string> Characters = DecodeUtf8(Entry.Text);
    // Has to be an ASSERT: the next line dereferences the optional, which is empty when decoding
    // fails.
    ASSERT_TRUE(Characters.has_value()) << "not well-formed UTF-8";
    EXPECT_EQ(Characters->size(), static_cast<std::size_t>(GetParam().Length));
}

// The rows have no name of their own, so the position supplies it; a position listed twice would
// give two tests the same name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(Catalogue, TEntryShapeTest, ::testing::ValuesIn(EntryShapes),
                         [](const auto& Info) { return "Position" + std::to_string(Info.param.Position); });

TEST(TQuestionCatalogueTest, ShapesCoverEveryPosition)
{
    // One row more than there are questions, because the end entry has a row as well: 54 + 1 = 55.
    // It must stop the test on a mismatch, since with fewer rows the loop below would read past
    // the array.
    ASSERT_EQ(std::size(EntryShapes), static_cast<std::size_t>(TQuestionCatalogue::EndPosition + 1));
    // Row and position must agree, which rules out a position that is missing, repeated or out of
    // order.
    for (std::int32_t Position = 0; Position <= TQuestionCatalogue::EndPosition; ++Position)
        EXPECT_EQ(EntryShapes[Position].Position, Position);
}

TEST(TQuestionCatalogueTest, WeightsFollowTheDistribution)
{
    std::map<std::int32_t, std::int32_t> QuestionsByWeight;
    std::int32_t Sum = 0;
    // Stops before the end entry, whose weight of 0 would add a key to the map that the expected
    // distribution does not have.
    for (std::int32_t Position = 0; Position < TQuestionCatalogue::QuestionCount; ++Position) {
        const std::int32_t Weight = TQuestionCatalogue::EntryAt(Position).Weight;
        ++QuestionsByWeight[Weight];
        Sum += Weight;
    }
    // Weight first, then the number of questions that have it. The counts add up to 54 questions,
    // and the products to the sum below: 12 + 21 + 48 + 60 + 54 + 42 + 16 = 253.
    const std::map<std::int32_t, std::int32_t> Expected{{2, 6}, {3, 7}, {4, 12}, {5, 12}, {6, 9}, {7, 6}, {8, 2}};
    EXPECT_EQ(QuestionsByWeight, Expected);
    EXPECT_EQ(Sum, 253);
}

struct TOutsidePosition {
    const char* Name;
    std::int32_t Position;
};

void PrintTo(const TOutsidePosition& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TOutsidePositionTest : public ::testing::TestWithParam<TOutsidePosition> {};

// Position 54 is the end entry itself and so still inside; 55 is the first one beyond it. The
// extremes of the type would expose a lookup that goes wrong only far from the range.
const TOutsidePosition OutsidePositions[] = {
    {"JustBelow", -1},
    {"JustPastTheEnd", 55},
    {"Lowest", std::numeric_limits<std::int32_t>::min()},
    {"Highest", std::numeric_limits<std::int32_t>::max()},
};

TEST_P(TOutsidePositionTest, YieldsTheEndEntry)
{
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(GetParam().Position);
    // Compares addresses: every outside position must yield the very same object as EndPosition,
    // not merely an entry with equal contents.
    EXPECT_EQ(&Entry, &TQuestionCatalogue::EntryAt(TQuestionCatalogue::EndPosition));
    EXPECT_TRUE(Entry.Text.empty());
    EXPECT_EQ(Entry.Weight, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TOutsidePositionTest, ::testing::ValuesIn(OutsidePositions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
