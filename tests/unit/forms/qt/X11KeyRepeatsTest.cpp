#include "forms/qt/X11KeyRepeats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the X server reports of one key, in its order: a press with the verdict expected, or a release.
struct TKeyEvent {
    bool Press;
    TKeyRepeats::TKey Key;
    TKeyRepeats::TTime Time;
    bool Repeat = false;
};

TKeyEvent Press(TKeyRepeats::TKey Key, TKeyRepeats::TTime Time, bool Repeat = false)
{
    return {true, Key, Time, Repeat};
}

TKeyEvent Release(TKeyRepeats::TKey Key, TKeyRepeats::TTime Time)
{
    return {false, Key, Time};
}

struct TKeyCase {
    std::string Name;
    std::vector<TKeyEvent> Events;
    // The server's repeat delay; none when it was not read.
    TKeyRepeats::TTime Delay = 0;
};

void PrintTo(const TKeyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

constexpr TKeyRepeats::TKey Return = 36;
constexpr TKeyRepeats::TKey N = 57;

class KeyRepeats : public testing::TestWithParam<TKeyCase> {};

TEST_P(KeyRepeats, TellsTheServersRepeatsFromTheUsersPresses)
{
    TKeyRepeats Repeats;
    if (GetParam().Delay)
        Repeats.SetRepeatDelay(GetParam().Delay);
    for (std::size_t I = 0; I < GetParam().Events.size(); ++I) {
        const TKeyEvent& Event = GetParam().Events[I];
        if (!Event.Press) {
            Repeats.Release(Event.Key, Event.Time);
            continue;
        }
        EXPECT_EQ(Repeats.Press(Event.Key, Event.Time), Event.Repeat) << "event " << I << " at " << Event.Time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    XServer, KeyRepeats,
    testing::Values(
        // Held for a second: the server repeats it after its delay, 25 times a second, as a release and a press
        // of the same time; the user's own release ends it, and the next press is the user's again.
        TKeyCase{"AKeyHeldDown",
                 {Press(Return, 1000), Release(Return, 1660), Press(Return, 1660, true), Release(Return, 1700),
                  Press(Return, 1700, true), Release(Return, 1740), Press(Return, 1740, true), Release(Return, 2000),
                  Press(Return, 2300)}},
        TKeyCase{"TwoTapsInOneMillisecond", {Press(Return, 5), Release(Return, 5), Press(Return, 5)}},
        TKeyCase{"APressSoonAfterARelease", {Press(Return, 0), Release(Return, 700), Press(Return, 760)}},
        // Alt+N held: only the last key pressed repeats, and another key's press is the user's.
        TKeyCase{"AnotherKeyWhileOneRepeats",
                 {Press(N, 0), Release(N, 660), Press(N, 660, true), Press(Return, 680), Release(N, 700),
                  Press(N, 700, true)}},
        TKeyCase{"ARepeatAcrossTheWrapOfTheServersClock",
                 {Press(Return, 0xFFFFFF00u), Release(Return, 0x00000100u), Press(Return, 0x00000100u, true)}},
        TKeyCase{"APressWithoutAReleaseBefore", {Press(Return, 100), Press(Return, 100)}},
        // Two taps of N that Xwayland passed on together, the release and the next press with the same time, as
        // recorded under weston; the server repeats only after its delay of 400 ms.
        TKeyCase{"TwoTapsThatXwaylandStampsAlike", {Press(N, 12950057), Release(N, 12950124), Press(N, 12950124)}, 400},
        TKeyCase{"AKeyHeldDownOnAServerOfShortDelay",
                 {Press(Return, 0), Release(Return, 120), Press(Return, 120, true), Release(Return, 150),
                  Press(Return, 150, true)},
                 120}),
    [](const testing::TestParamInfo<TKeyCase>& Info) { return Info.param.Name; });

} // namespace
