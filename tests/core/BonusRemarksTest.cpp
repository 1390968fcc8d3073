/*
 * Checks which positions have a bonus remark and what its exact text is. A table drives one
 * parameterised test over positions with and without a remark, and two plain tests compare lookups
 * with each other and with TQuiz::IsBonusPosition. The expected texts are written out here, so a
 * remark that changes fails until its row changes too.
 */
#include "core/BonusRemarks.h"
#include "core/Quiz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

struct TRemarkCase {
    const char* Name;
    std::int32_t Position;
    // An empty optional demands that the lookup finds nothing, which is not the same as finding an
    // empty text.
    std::optional<std::string_view> Remark;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of its raw bytes.
void PrintTo(const TRemarkCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TBonusRemarksTest : public ::testing::TestWithParam<TRemarkCase> {};

// Every key, then positions next to keys and at the ends of the range, which have no remark.
const TRemarkCase RemarkCases[] = {
    {"Nine", 9, "Ha lehánytad magadat, vagy valaki mást!"},
    {"Fourteen", 14, "Ha ennél többször!!!"},
    {"Eighteen", 18, "Ha több, mint heti négyszer!!!"},
    {"TwentySix", 26, "Ha egynél többel!!!"},
    {"TwentySeven", 27, "Ha rendszeresen!!!"},
    {"ThirtyOne", 31, "Ha elértél orgazmust!!!"},
    {"ThirtyTwo", 32, "Ha elértél orgazmust!!!"},
    {"FiftyOne", 51, "Ha nem azért mer tetszett hanem, hogy eladd!!!"},
    {"FiftyTwo", 52, "Ha a rendőr megpróbált igazoltatni, de sikerült meglépned!!!"},
    {"EndPosition", 54, "Ha el is ítéltek!!!"},
    {"Zero", 0, std::nullopt},
    {"Eight", 8, std::nullopt},
    {"Ten", 10, std::nullopt},
    {"Thirty", 30, std::nullopt},
    {"ThirtyThree", 33, std::nullopt},
    {"Fifty", 50, std::nullopt},
    {"FiftyThree", 53, std::nullopt},
    {"FiftyFive", 55, std::nullopt},
    {"MinusOne", -1, std::nullopt},
    {"MinusNine", -9, std::nullopt},
    {"Lowest", std::numeric_limits<std::int32_t>::min(), std::nullopt},
    {"Highest", std::numeric_limits<std::int32_t>::max(), std::nullopt},
};

TEST_P(TBonusRemarksTest, RemarkFor)
{
    EXPECT_EQ(TBonusRemarks::RemarkFor(GetParam().Position), GetParam().Remark);
}

// The names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(BonusRemarks, TBonusRemarksTest, ::testing::ValuesIn(RemarkCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(TBonusRemarksTest, ThirtyOneAndThirtyTwoShareTheirText)
{
    // Two missing remarks would be equal as well; the table's rows for 31 and 32 pin the text
    // itself.
    EXPECT_EQ(TBonusRemarks::RemarkFor(31), TBonusRemarks::RemarkFor(32));
}

// The bonus window opens on IsBonusPosition and then looks up the remark, so the two must
// name the same positions.
TEST(TBonusRemarksTest, KeysAreExactlyTheBonusPositions)
{
    // Runs past the lowest key, 9, and the highest, 54, so that a stray key just outside them
    // shows up too.
    for (std::int32_t Position = -5; Position <= 60; ++Position)
        EXPECT_EQ(TBonusRemarks::RemarkFor(Position).has_value(), TQuiz::IsBonusPosition(Position))
            << "position " << Position;
}

} // namespace
