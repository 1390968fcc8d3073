// Where a window goes on a screen that its stored place does not fit: the main window at 150 percent on a screen
// of 1280 by 1024 is 966 by 782 at 318, 246, which would run 4 pixels past the right and bottom edges.
#include "forms/Geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TPlaceCase {
    const char* Name;
    TRect Outer;
    TPoint Expected;
};

void PrintTo(const TPlaceCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class PlacedInsideTest : public testing::TestWithParam<TPlaceCase> {};

constexpr TRect Screen{0, 0, 1280, 1024};

TEST_P(PlacedInsideTest, KeepsTheStoredPlaceAsNearAsTheScreenAllows)
{
    EXPECT_EQ(PlacedInside(GetParam().Outer, Screen), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlacedInsideTest,
    testing::Values(TPlaceCase{"InsideStaysPut", Bounds(318, 246, 653, 450), {318, 246}},
                    TPlaceCase{"TouchingTheEdgesStaysPut", Bounds(314, 242, 966, 782), {314, 242}},
                    TPlaceCase{"MainWindowAt150Percent", Bounds(318, 246, 966, 782), {314, 242}},
                    TPlaceCase{"PastTheRightOnly", Bounds(1000, 100, 435, 300), {845, 100}},
                    TPlaceCase{"LargerThanTheScreenKeepsItsTitleBarInReach", Bounds(100, 100, 1400, 1100), {0, 0}},
                    TPlaceCase{"PlacedOffTheScreenOnPurposeStaysThere", Bounds(-50, -20, 300, 200), {-50, -20}}),
    [](const testing::TestParamInfo<TPlaceCase>& Info) { return std::string(Info.param.Name); });

} // namespace
