#include "core/BonusRemarks.h"
#include "core/Quiz.h"

#include "tests/DesignedQuestionnaire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

class TDesignedRemarkTest : public ::testing::TestWithParam<Designed::TBonus> {};

TEST_P(TDesignedRemarkTest, RemarkFor)
{
    EXPECT_EQ(TBonusRemarks::RemarkFor(GetParam().Position), GetParam().Remark);
}

INSTANTIATE_TEST_SUITE_P(BonusRemarks, TDesignedRemarkTest, ::testing::ValuesIn(Designed::Bonuses),
                         [](const auto& Info) { return "Position" + std::to_string(Info.param.Position); });

struct TNoRemarkCase {
    const char* Name;
    std::int32_t Position;
};

void PrintTo(const TNoRemarkCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TNoRemarkTest : public ::testing::TestWithParam<TNoRemarkCase> {};

// Positions next to keys and at the ends of the range: an exact match only, no nearest key.
const TNoRemarkCase NoRemarkCases[] = {
    {"Zero", 0},
    {"Eight", 8},
    {"Ten", 10},
    {"Thirty", 30},
    {"ThirtyThree", 33},
    {"Fifty", 50},
    {"FiftyThree", 53},
    {"FiftyFive", 55},
    {"MinusOne", -1},
    {"MinusNine", -9},
    {"Lowest", std::numeric_limits<std::int32_t>::min()},
    {"Highest", std::numeric_limits<std::int32_t>::max()},
};

TEST_P(TNoRemarkTest, RemarkFor)
{
    EXPECT_EQ(TBonusRemarks::RemarkFor(GetParam().Position), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BonusRemarks, TNoRemarkTest, ::testing::ValuesIn(NoRemarkCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TBonusRemarksTest, ThirtyOneAndThirtyTwoShareTheirText)
{
    EXPECT_EQ(TBonusRemarks::RemarkFor(31), TBonusRemarks::RemarkFor(32));
}

// The bonus window opens on IsBonusPosition and then looks up the remark, so the two must
// name the same positions, the designed ones.
TEST(TBonusRemarksTest, KeysAreExactlyTheBonusPositions)
{
    for (std::int32_t Position = -5; Position <= 60; ++Position) {
        EXPECT_EQ(TBonusRemarks::RemarkFor(Position).has_value(), Designed::IsBonusPosition(Position))
            << "position " << Position;
        EXPECT_EQ(TBonusRemarks::RemarkFor(Position).has_value(), TQuiz::IsBonusPosition(Position))
            << "position " << Position;
    }
}

} // namespace
