// Where Tab, Shift+Tab and the arrows take the focus in a window's tab order: rows of a tab order, written as one
// letter a place ('x' can take the focus, '-' is hidden), the place that has the focus, the direction, and where the
// focus goes.
#include "forms/FocusKeys.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

constexpr int None = NoFocusPlace;

struct TRow {
    const char* Name;
    std::string_view Order;
    int From;
    bool Backward;
    int Expected;
};

const TRow Rows[] = {
    {"OnToTheNext", "xx", 0, false, 1},
    {"OnFromTheLastGoesRoundToTheFirst", "xx", 1, false, 0},
    {"BackToThePrevious", "xx", 1, true, 0},
    {"BackFromTheFirstGoesRoundToTheLast", "xx", 0, true, 1},
    {"PassesOverHiddenOnes", "-x-x", 1, false, 3},
    {"PassesOverHiddenOnesBack", "x--x", 0, true, 3},
    {"PassesOverHiddenOnesRoundTheEnd", "-xx-", 2, false, 1},
    {"AloneItKeepsTheFocus", "x", 0, false, 0},
    {"AloneAmongHiddenOnesItKeepsTheFocus", "-x-", 1, true, 1},
    {"FromTheWindowOnToTheFirst", "-xx", None, false, 1},
    {"FromTheWindowBackToTheLast", "xx-", None, true, 1},
    {"FromAPlaceOutsideTheOrderAsFromTheWindow", "xx", 7, false, 0},
    {"FromAHiddenOneOnToTheNext", "x-x", 1, false, 2},
    {"NothingCanTakeIt", "--", 0, false, None},
    {"NothingCanTakeItFromTheWindow", "--", None, true, None},
    {"AnEmptyOrder", "", None, false, None},
};

class FocusKeysTest : public testing::TestWithParam<TRow> {};

TEST_P(FocusKeysTest, TakesTheFocusThere)
{
    const TRow& Row = GetParam();
    const int Target = StepFocus(static_cast<int>(Row.Order.size()), Row.From, Row.Backward,
                                 [&Row](int Place) { return Row.Order.at(static_cast<std::size_t>(Place)) == 'x'; });
    EXPECT_EQ(Target, Row.Expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FocusKeysTest, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<TRow>& Info) { return std::string(Info.param.Name); });

} // namespace
