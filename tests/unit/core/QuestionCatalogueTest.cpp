/*
 * Checks the question catalogue against the designed questionnaire: the text and weight of each
 * question, the number of questions, and the empty entry that follows the last one. Positions
 * outside the catalogue are then expected to lead to that same end entry, so a caller gets a valid
 * reference for them too.
 */
#include "core/QuestionCatalogue.h"

#include "tests/DesignedQuestionnaire.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Every question against the design, letter for letter and with its weight: the odd spacing and the typing
// errors of the originals are part of the text, and the catalogue serves them unchanged.
class TDesignedQuestionTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(TDesignedQuestionTest, HoldsTheDesignedTextAndWeight)
{
    // The bounds-checked at throws if the design has fewer questions than the range asks for,
    // which fails the test instead of reading past the array.
    const Designed::TQuestion& Question = Designed::Questions.at(static_cast<std::size_t>(GetParam()));
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(GetParam());
    EXPECT_EQ(Entry.Text, Question.Text);
    EXPECT_EQ(Entry.Weight, Question.Weight);
}

// Range leaves out its upper bound, so the end position is not compared with a design question
// here.
INSTANTIATE_TEST_SUITE_P(Catalogue, TDesignedQuestionTest, ::testing::Range(0, Designed::QuestionCount),
                         [](const auto& Info) { return "Position" + std::to_string(Info.param); });

TEST(TQuestionCatalogueTest, HasTheDesignedNumberOfQuestions)
{
    EXPECT_EQ(TQuestionCatalogue::QuestionCount, Designed::QuestionCount);
    EXPECT_EQ(TQuestionCatalogue::EndPosition, Designed::EndPosition);
}

TEST(TQuestionCatalogueTest, EndsWithAnEmptyEntryWorthNothing)
{
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(TQuestionCatalogue::EndPosition);
    EXPECT_TRUE(Entry.Text.empty());
    EXPECT_EQ(Entry.Weight, 0);
}

struct TOutsidePosition {
    const char* Name;
    std::int32_t Position;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the row's raw bytes.
void PrintTo(const TOutsidePosition& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TOutsidePositionTest : public ::testing::TestWithParam<TOutsidePosition> {};

const TOutsidePosition OutsidePositions[] = {
    {"JustBelow", -1},
    {"JustPastTheEnd", 55},
    {"Lowest", std::numeric_limits<std::int32_t>::min()},
    {"Highest", std::numeric_limits<std::int32_t>::max()},
};

TEST_P(TOutsidePositionTest, YieldsTheEndEntry)
{
    const TQuestionEntry& Entry = TQuestionCatalogue::EntryAt(GetParam().Position);
    // Comparing addresses proves that it is the end entry itself, not another entry that happens
    // to be empty.
    EXPECT_EQ(&Entry, &TQuestionCatalogue::EntryAt(TQuestionCatalogue::EndPosition));
    EXPECT_TRUE(Entry.Text.empty());
    EXPECT_EQ(Entry.Weight, 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TOutsidePositionTest, ::testing::ValuesIn(OutsidePositions),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
