#include "core/VerdictScale.h"

#include "tests/DesignedQuestionnaire.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Indexed by band number; band 0 is unused so that rows read like the bands they name.
constexpr std::array<std::string_view, 9> VerdictOfBand{
    "",
    "A pápa hozzádképest egy perverz őrült!",
    "Épphogy eléred a skála alját, kapd össze magad, hosszu még az élet!",
    "Közelíted az átlagost, nem lehetsz tul szórakoztató társaság!",
    "Teljesen átlagos érték!",
    "Átlagon felüli! Te már kipróhálhattál pár dolgot eddigi életedben!",
    "Te az élet minden percét maximálisan kiélvezed!",
    "Te egy közveszélyes örült vagy, ha rajtam mulna nem mászkálnál szabadlábon...",
    "Wow, téged még a pokol is kivetne magábol te állat!!!:)",
};

struct TVerdictCase {
    const char* Name;
    std::int32_t Score;
    std::size_t Band;
};

void PrintTo(const TVerdictCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TVerdictScaleTest : public ::testing::TestWithParam<TVerdictCase> {};

// Both sides of every boundary, the score of a quiz without a single Yes, the highest score a
// quiz can reach, and the ends of the score's type.
const TVerdictCase VerdictCases[] = {
    {"Lowest", std::numeric_limits<std::int32_t>::min(), 1},
    {"Negative", -1, 1},
    {"Zero", 0, 1},
    {"Score20", 20, 1},
    {"Score21", 21, 2},
    {"Score40", 40, 2},
    {"Score41", 41, 3},
    {"Score60", 60, 3},
    {"Score61", 61, 4},
    {"Score100", 100, 4},
    {"Score101", 101, 5},
    {"Score130", 130, 5},
    {"Score131", 131, 6},
    {"Score160", 160, 6},
    {"Score161", 161, 7},
    {"Score200", 200, 7},
    {"Score201", 201, 8},
    {"HighestQuizScore", Designed::HighestScore, 8},
    {"Highest", std::numeric_limits<std::int32_t>::max(), 8},
};

TEST_P(TVerdictScaleTest, GivesTheVerdictOfTheBand)
{
    EXPECT_EQ(TVerdictScale::VerdictFor(GetParam().Score), VerdictOfBand.at(GetParam().Band));
}

INSTANTIATE_TEST_SUITE_P(VerdictScale, TVerdictScaleTest, ::testing::ValuesIn(VerdictCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
