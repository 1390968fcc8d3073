#include "forms/qt/X11FocusRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TFocusChange = TFocusRules::TFocusChange;
using TRecovery = TFocusRules::TRecovery;

// One sequence of what the layer reads and asks, one line per step, as the layer's trace writes it
// (QT_LOGGING_RULES="kvirbel.activation.debug=true;kvirbel.input.debug=true"), cut to what the rules see:
//   raw T              the user pressed a key or button at server time T
//   key T              a key press reached one of the program's windows
//   stamp T            the layer's requests were carried out at T
//   pager W            a taskbar asked for window W
//   focus in W         the server moved the focus into W
//   acted on           the layer mapped or hid windows
//   active N           the activation model's active window is now N (0 main, 1 help, 2 about, 3 result, 4 bonus)
//   focus W N -> D     Qt reports the focus on W, the program's window N (-1 for none of them); decision D is
//                      nothing, user, back or lost; "changing" after it while the layer carries out a change
//   recover -> R       after "back", what the layer does: request, giveup, leave, later, mapanew or nothing,
//                      with the server's facts that it was told: iconic (the main window is being minimised),
//                      weston (the manager grants no request), holds (the active window has the server's focus)
//   left -> R          after "lost", the same; focused: another window has the server's focus
struct TCase {
    const char* Name;
    std::vector<std::string> Steps;
    bool Watched = true;
};

std::ostream& operator<<(std::ostream& Out, const TCase& Case)
{
    return Out << Case.Name;
}

const std::map<std::string, TFocusChange> Changes = {{"nothing", TFocusChange::Nothing},
                                                     {"user", TFocusChange::UserActivation},
                                                     {"back", TFocusChange::TakeBack},
                                                     {"lost", TFocusChange::FocusLost}};
const std::map<std::string, TRecovery> Recoveries = {{"nothing", TRecovery::Nothing}, {"giveup", TRecovery::GiveUp},
                                                     {"leave", TRecovery::LeaveIt},   {"later", TRecovery::RegainLater},
                                                     {"request", TRecovery::Request}, {"mapanew", TRecovery::MapAnew}};

// Plays the steps on fresh rules and checks every decision on the way.
void Play(const TCase& Case)
{
    TFocusRules Rules(Case.Watched);
    TFocusRules::TState State;
    for (std::size_t Number = 0; Number < Case.Steps.size(); ++Number) {
        const std::string& Step = Case.Steps[Number];
        SCOPED_TRACE("step " + std::to_string(Number + 1) + ": " + Step);
        std::istringstream In(Step);
        std::string Verb;
        In >> Verb;
        std::uint32_t Value = 0;
        if (Verb == "raw" && In >> Value) {
            Rules.Input(Value);
        } else if (Verb == "key" && In >> Value) {
            Rules.KeyDelivered(Value);
        } else if (Verb == "stamp" && In >> Value) {
            Rules.Stamp(Value);
        } else if (Verb == "pager" && In >> Value) {
            Rules.PagerRequest(Value);
        } else if (Verb == "acted") {
            Rules.InputActedOn();
        } else if (Verb == "active" && In >> State.Active) {
            Rules.Acted();
        } else if (Verb == "focus") {
            std::string Word;
            In >> Word;
            if (Word == "in" && In >> Value) {
                Rules.FocusIn(Value);
                continue;
            }
            int Id = 0;
            std::string Arrow, Decision, Changing;
            In >> Id >> Arrow >> Decision >> Changing;
            ASSERT_EQ(Arrow, "->");
            ASSERT_TRUE(Changes.contains(Decision)) << Decision;
            TFocusRules::TState Now = State;
            Now.Changing = Changing == "changing";
            EXPECT_EQ(Rules.FocusChanged(static_cast<std::uint32_t>(std::stoul(Word)), Id, Now), Changes.at(Decision));
        } else if (Verb == "recover" || Verb == "left") {
            std::string Arrow, Expected, Fact;
            In >> Arrow >> Expected;
            ASSERT_TRUE(Recoveries.contains(Expected)) << Expected;
            TFocusRules::TFacts Facts;
            Facts.FocusOnNoWindow = true;
            while (In >> Fact) {
                Facts.MainIconic |= Fact == "iconic";
                Facts.ManagerDecidesFocus |= Fact == "weston";
                Facts.FocusOnNoWindow &= Fact != "focused";
                Facts.ActiveHoldsFocus |= Fact == "holds";
            }
            const TRecovery Got = Verb == "recover" ? Rules.Recover(State, Facts) : Rules.FocusLeft(State, Facts);
            EXPECT_EQ(Got, Recoveries.at(Expected));
        } else {
            FAIL() << "a step the test does not know";
        }
    }
}

class FocusRulesTest : public testing::TestWithParam<TCase> {};

TEST_P(FocusRulesTest, DecidesAsTheManagersNeed)
{
    Play(GetParam());
}

// Sequences as the managers produce them, recorded with tools/record-focus-events.py and cut to the rules' events.
// Window ids are the recording's own.
const TCase Recorded[] = {
#include "X11FocusRulesRecorded.inc"
};

INSTANTIATE_TEST_SUITE_P(Recorded, FocusRulesTest, testing::ValuesIn(Recorded),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The edges of the judgement, each as small as it can be shown.
const TCase Edges[] = {
    {"EchoOfTheLayersOwnRequestIsNothing", {"active 1", "stamp 100", "focus in 7", "focus 7 1 -> nothing"}},
    {"InputOlderThanTheStampIsNotTheUsers",
     {"active 0", "raw 90", "stamp 100", "focus in 8", "focus 8 1 -> back", "recover -> request"}},
    {"InputNewerThanTheStampIsTheUsers", {"active 0", "stamp 100", "raw 110", "focus in 8", "focus 8 1 -> user"}},
    {"OnePressJustifiesOneActivation",
     {"active 0", "stamp 100", "raw 110", "focus in 8", "focus 8 1 -> user", "active 1", "focus in 9",
      "focus 9 4 -> back"}},
    {"AKeyThatReachedTheProgramChoseNoWindow",
     {"active 0", "stamp 100", "raw 110", "key 110", "focus in 8", "focus 8 1 -> back"}},
    {"InputBeforeTheWindowsWereMappedIsActedOn",
     {"active 0", "stamp 100", "raw 110", "acted on", "focus in 8", "focus 8 1 -> back"}},
    {"ATaskbarsRequestIsTheUsersWithoutInput", {"active 0", "stamp 100", "pager 8", "focus in 8", "focus 8 1 -> user"}},
    {"ATaskbarsRequestForAnotherWindowIsNot", {"active 0", "stamp 100", "pager 9", "focus in 8", "focus 8 1 -> back"}},
    {"TheVerdictIsAboutTheWindowThatGotTheFocus",
     {"active 0", "stamp 100", "raw 110", "focus in 9", "focus 8 1 -> back"}},
    {"ServerTimeWrapsAround", {"active 0", "stamp 4294967290", "raw 5", "focus in 8", "focus 8 1 -> user"}},
    {"AnotherProgramIsNothing", {"active 0", "stamp 100", "focus in 8", "focus 8 -1 -> nothing"}},
    {"NoWindowAtAllIsLost", {"active 0", "stamp 100", "focus 0 -1 -> lost", "left -> request"}},
    {"LostWithInputPendingIsTheUsersGoingElsewhere",
     {"active 0", "stamp 100", "raw 110", "focus 0 -1 -> lost", "left -> nothing"}},
    {"LostWhileAnotherWindowHasTheServersFocusIsLetGo",
     {"active 0", "stamp 100", "focus 0 -1 -> lost", "left -> nothing focused"}},
    {"WestonMapsTheWindowAnew", {"active 0", "stamp 100", "focus 0 -1 -> lost", "left -> mapanew weston"}},
    {"WestonHoldingTheFocusAlreadyIsLeftAlone",
     {"active 0", "stamp 100", "focus 0 -1 -> lost", "left -> nothing weston holds"}},
    {"WestonsOwnChoiceIsLookedAtLater",
     {"active 0", "stamp 100", "focus in 8", "focus 8 1 -> back", "recover -> later weston"}},
    {"TheMainWindowBeingMinimisedIsLeftToTheManager",
     {"active 4", "stamp 100", "focus in 7", "focus 7 0 -> back", "recover -> leave iconic"}},
    {"AManagerThatInsistsIsNotFoughtForEver",
     {"active 0", "stamp 100", "recover -> request", "recover -> request", "recover -> request", "recover -> request",
      "recover -> request", "recover -> giveup", "active 0", "recover -> request"}},
    {"AWindowThatHoldsTheFocusAlreadyIsNotAskedFor",
     {"active 2", "stamp 100", "focus in 9", "focus 7 0 -> back", "recover -> nothing holds"}},
    // Under metacity on a loaded machine: About chosen from the Help menu of the main window, the server's focus
    // on the about window before Qt reports the focus that the menu's end gave back to the main window; then a
    // click on the result window's title bar is the user's.
    {"MetacityAStaleReportAfterTheMenusEnd",
     {"active 0",
      "raw 22414203",
      "key 22414203",
      "raw 22414211",
      "key 22414211",
      "focus 6291480 -1 -> nothing",
      "raw 22414309",
      "key 22414309",
      "raw 22414342",
      "key 22414342",
      "active 2",
      "acted on",
      "focus in 6291486",
      "stamp 22414411",
      "stamp 22414411",
      "focus 6291463 0 -> back",
      "recover -> nothing holds",
      "raw 22414528",
      "focus in 6291474",
      "focus 6291474 3 -> user"}},
    {"NoActiveWindowNothingToRecover", {"stamp 100", "focus in 8", "focus 8 1 -> back", "recover -> nothing"}},
    {"WithoutXInputEveryChangeIntoAnotherWindowIsTheUsers",
     {"active 0", "focus 8 1 -> user", "active 1", "focus 8 1 -> nothing", "focus 0 -1 -> nothing"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Edges, FocusRulesTest, testing::ValuesIn(Edges),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(FocusRulesState, NothingWhileTheLayerIsCarryingOutAChange)
{
    TFocusRules Rules(true);
    Rules.Stamp(100);
    Rules.Input(110);
    Rules.FocusIn(8);
    EXPECT_EQ(Rules.FocusChanged(8, 1, {.Active = 0, .Changing = true}), TFocusChange::Nothing);
    // The verdict was taken with that report: it justifies no later one.
    EXPECT_EQ(Rules.FocusChanged(8, 1, {.Active = 0}), TFocusChange::TakeBack);
}

TEST(FocusRulesState, APressActivatesOnlyAVisibleWindowThatIsNotActive)
{
    const TFocusRules Rules(true);
    EXPECT_TRUE(Rules.PressActivates(1, true, {.Active = 0}));
    EXPECT_FALSE(Rules.PressActivates(0, true, {.Active = 0}));
    EXPECT_FALSE(Rules.PressActivates(1, false, {.Active = 0}));
    EXPECT_FALSE(Rules.PressActivates(1, true, {.Active = 0, .BoxUp = true}));
    EXPECT_FALSE(Rules.PressActivates(1, true, {.Active = 0, .Minimized = true}));
    EXPECT_FALSE(Rules.PressActivates(TFocusRules::None, true, {.Active = 0}));
}

TEST(FocusRulesState, RegainMapsAnewOnlyWhenAnotherOfTheProgramsWindowsHasTheFocus)
{
    TFocusRules Rules(true);
    const TFocusRules::TFacts Weston{.ManagerDecidesFocus = true};
    EXPECT_EQ(Rules.Regain(0, {.Active = 0}, Weston), TRecovery::Nothing);
    EXPECT_EQ(Rules.Regain(TFocusRules::None, {.Active = 0}, Weston), TRecovery::Nothing);
    EXPECT_EQ(Rules.Regain(1, {.Active = 0, .Changing = true}, Weston), TRecovery::Nothing);
    EXPECT_EQ(Rules.Regain(1, {.Active = 0}, Weston), TRecovery::MapAnew);
}

} // namespace
