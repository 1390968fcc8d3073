/*
 * Plays short scripts of program and user actions against the activation model and compares the
 * activations that result, the active window and the front-to-back order with a table. Each
 * scenario row gets a fresh TProgram, which turns the text steps into calls on the model; the
 * model calls back into the same object, which logs the window and may carry out one prepared step
 * from inside the handler. The log thus mixes activations with the marks of handlers that left by
 * an exception, in the order they happened. The remaining tests build a model directly, for the
 * error box, minimising, unknown ids and the choice of the control that takes the focus.
 */
#include "forms/ActivationModel.h"
#include "ui/Windows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using TWindowId = TActivationModel::TWindowId;
using TControlId = TActivationModel::TControlId;

// The program's windows, added in the order in which start-up creates them.
const std::vector<std::string> WindowNames = [] {
    // A name's position here doubles as its window id, so this order must stay the order in which
    // TProgram adds windows to the model.
    std::vector<std::string> Names;
    for (const TWindowClass& Class : WindowClasses())
        Names.emplace_back(Class.Name);
    return Names;
}();

// Lets failed comparisons show window names instead of numbers. "none" is also what a scenario row
// writes in Active when no window is active.
std::string NameOf(TWindowId Window)
{
    // None is tested before the cast, since it is no position in the list; at() throws for any
    // other id out of range.
    return Window == TActivationModel::None ? "none" : WindowNames.at(static_cast<std::size_t>(Window));
}

TWindowId WindowNamed(const std::string& Name)
{
    for (std::size_t Index = 0; Index < WindowNames.size(); ++Index)
        if (WindowNames[Index] == Name)
            return static_cast<TWindowId>(Index);
    // ADD_FAILURE marks the test as failed without stopping it, so the caller still hands the None
    // returned below to the model.
    ADD_FAILURE() << "no window named " << Name;
    return TActivationModel::None;
}

// What a handler throws to leave without returning: "exit" stands for the main window's
// handler ending the process, "fail" for an exception that the message loop reports.
struct THandlerLeft {};

// The program's windows on the model, with handlers that log each activation and can be told to
// react once to their next activation, as the program's handlers do: "when Form4: show Form5".
// Every activation also checks that the model made its changes before running the handler.
class TProgram {
public:
    // The handler keeps a pointer to this object, so a TProgram must stay where it was built: a
    // copy's model would log into the original. Log_ and Reactions_ are declared after Model_ and
    // do not exist yet at this point, so the handler must not run before the constructor's body.
    TProgram() : Model_({.Activated = [this](TWindowId Window) { OnActivated(Window); }, .CanFocus = {}})
    {
        // One window for each name, in the same order, which makes WindowNamed's cast from
        // position to id valid. The tab order is empty because the scenarios deal with activation
        // alone.
        for (std::size_t Index = 0; Index < WindowNames.size(); ++Index)
            Model_.AddWindow({});
    }

    // Carries out one top-level step. A handler's exception ends that step but not the scenario,
    // so the following steps show what state the model was left in; any other exception passes
    // through and fails the test.
    void Run(const std::string& Step)
    {
        try {
            Do(Step);
        } catch (const THandlerLeft&) {
        }
    }

    const TActivationModel& Model() const { return Model_; }
    const std::vector<std::string>& Log() const { return Log_; }

    std::vector<std::string> FrontToBack() const
    {
        std::vector<std::string> Names;
        for (TWindowId Window : Model_.FrontToBack())
            Names.push_back(NameOf(Window));
        return Names;
    }

private:
    // Serves both the steps of a scenario and the reactions run by OnActivated. In the second case
    // a call on the model is still under way further up the stack, so the model is re-entered, and
    // an exception thrown here travels out through it.
    void Do(const std::string& Step)
    {
        std::istringstream Words(Step);
        std::string Verb, Argument;
        // A step without a second word, such as "box", leaves Argument empty.
        Words >> Verb >> Argument;
        if (Verb == "show")
            Model_.Show(WindowNamed(Argument));
        else if (Verb == "close")
            Model_.Hide(WindowNamed(Argument));
        else if (Verb == "click" || Verb == "back")
            Model_.UserActivated(WindowNamed(Argument));
        else if (Verb == "box")
            Model_.BeginModalBox();
        else if (Verb == "unbox")
            Model_.EndModalBox();
        else if (Verb == "minimize")
            Model_.Minimize();
        else if (Verb == "restore")
            Model_.Restore();
        else if (Verb == "when" && !Argument.empty() && Argument.back() == ':') {
            // "when Form4: show Form5" arrives here with Argument "Form4:"; dropping the colon
            // leaves the window's name, and the rest of the line, "show Form5", becomes the
            // reaction.
            Argument.pop_back();
            std::string Reaction;
            std::getline(Words >> std::ws, Reaction);
            // Stored under the window's id and not run yet. A second "when" for the same window
            // replaces a reaction still waiting.
            Reactions_[WindowNamed(Argument)] = Reaction;
        } else if (Verb == "exit" || Verb == "fail") {
            // Logged before the throw, so the expected activations can show where the handler
            // left: Form1, Form2, fail, Form1 in FailingHandlerLeavesModelUsable.
            Log_.push_back(Verb);
            throw THandlerLeft{};
        } else
            ADD_FAILURE() << "unknown step: " << Step;
    }

    // Called by the model from within Show, Hide or UserActivated. The checks come first because
    // the reaction at the end may itself change the active window and the order.
    void OnActivated(TWindowId Window)
    {
        EXPECT_EQ(NameOf(Model_.Active()), NameOf(Window)) << "the handler runs after the window became active";
        EXPECT_EQ(NameOf(Model_.FrontToBack().front()), NameOf(Window)) << "the handler runs with its window in front";
        // Logged before the reaction runs, so that an outer activation precedes those it causes:
        // Form4 comes before Form5 when Form4's handler shows Form5.
        Log_.push_back(NameOf(Window));
        const auto Found = Reactions_.find(Window);
        if (Found == Reactions_.end())
            return;
        // The reaction is taken out of the map before it runs. Do may activate further windows and
        // so come back here and change the map, and it may throw; either way this reaction is
        // already spent and cannot run a second time.
        const std::string Reaction = std::move(Found->second);
        Reactions_.erase(Found);
        Do(Reaction);
    }

    TActivationModel Model_;
    std::vector<std::string> Log_;
    // Reactions still waiting, at most one for each window; an entry is removed when its window is
    // next activated.
    std::map<TWindowId, std::string> Reactions_;
};

// Steps: "show W" and "close W" are the program's Show and Close; "click W" and "back W" are
// the user's activation of W, by a click or by coming back from another program; "box" and
// "unbox" put up and dismiss the error box; "minimize" and
// "restore" act on the whole program; "when W: STEP" makes W's next activation handler do STEP,
// where "exit" and "fail" leave the handler by an exception.
struct TScenario {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* Name;
    std::vector<std::string> Steps;
    // The whole expected log: window names in order of activation, with "exit" or "fail" where a
    // handler threw.
    std::vector<std::string> Activations;
    std::string Active;
    // Visible windows only, the front one first; a closed window is missing from it.
    std::vector<std::string> FrontToBack;
    // Has a default so that rows name it only where the program ends up minimised.
    bool Minimized = false;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const TScenario& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TScenarioTest : public ::testing::TestWithParam<TScenario> {};

// To follow a row, keep the order front to back. In
// ResultClosedWithHelpInFrontKeepsRunningUntilMainActive it is Form4, Form2, Form1 before the
// closing steps. Closing Form4 activates Form2, so Form1's waiting "exit" does not run; closing
// Form2 then activates Form1, and the log ends in Form2, Form1, exit.
const TScenario Scenarios[] = {
    // The program's own Show and Close.
    {.Name = "FirstShowingOfMainRunsItsActivation",
     .Steps = {"show Form1"},
     .Activations = {"Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "ShowHiddenWindow",
     .Steps = {"show Form1", "show Form2"},
     .Activations = {"Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "ShowActiveWindowAgainRunsNothing",
     .Steps = {"show Form1", "show Form2", "show Form2"},
     .Activations = {"Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "ShowVisibleInactiveWindow",
     .Steps = {"show Form1", "show Form2", "click Form1", "show Form2"},
     .Activations = {"Form1", "Form2", "Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "HideInactiveWindowOnlyLeavesTheOrder",
     .Steps = {"show Form1", "show Form2", "click Form1", "close Form2"},
     .Activations = {"Form1", "Form2", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "HideActivePassesToFrontMostOther",
     .Steps = {"show Form1", "show Form2", "show Form3", "click Form2", "close Form2"},
     .Activations = {"Form1", "Form2", "Form3", "Form2", "Form3"},
     .Active = "Form3",
     .FrontToBack = {"Form3", "Form1"}},
    {.Name = "HideActiveSkipsWindowHiddenMeanwhile",
     .Steps = {"show Form1", "show Form5", "show Form2", "close Form5", "close Form2"},
     .Activations = {"Form1", "Form5", "Form2", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "HideLastVisibleLeavesNoActiveWindow",
     .Steps = {"show Form1", "close Form1", "close Form1"},
     .Activations = {"Form1"},
     .Active = "none",
     .FrontToBack = {}},
    {.Name = "ShowAfterNoActiveWindowRunsActivation",
     .Steps = {"show Form1", "close Form1", "show Form1"},
     .Activations = {"Form1", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},

    // What the user does.
    {.Name = "UserClicksBetweenWindows",
     .Steps = {"show Form1", "show Form2", "click Form1", "click Form1", "click Form2"},
     .Activations = {"Form1", "Form2", "Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "BackFromAnotherProgramToSameWindowRunsNothing",
     .Steps = {"show Form1", "show Form2", "back Form2"},
     .Activations = {"Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "BackFromAnotherProgramIntoOtherWindow",
     .Steps = {"show Form1", "show Form2", "back Form1"},
     .Activations = {"Form1", "Form2", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1", "Form2"}},
    {.Name = "LateReportAboutHiddenWindowIgnored",
     .Steps = {"show Form1", "show Form2", "close Form2", "click Form2"},
     .Activations = {"Form1", "Form2", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},

    // The error box and minimising.
    {.Name = "ErrorBoxIgnoresClicksAndReturnsWithoutActivation",
     .Steps = {"show Form1", "show Form2", "box", "click Form1", "unbox"},
     .Activations = {"Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "ErrorBoxDismissedAfterVisitToAnotherProgram",
     .Steps = {"show Form1", "box", "back Form1", "unbox"},
     .Activations = {"Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "ActiveWindowHiddenUnderErrorBoxLeavesNoneActive",
     .Steps = {"show Form1", "show Form2", "box", "close Form2", "unbox", "click Form1"},
     .Activations = {"Form1", "Form2", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "MinimizeAndRestoreRunNothing",
     .Steps = {"show Form1", "show Form2", "minimize", "click Form1", "restore"},
     .Activations = {"Form1", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "MinimizedProgramKeepsItsActiveWindow",
     .Steps = {"show Form1", "minimize"},
     .Activations = {"Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1"},
     .Minimized = true},

    // Handlers that call back into the model.
    {.Name = "HandlerShowsBonusInFrontOfResult",
     .Steps = {"show Form1", "when Form4: show Form5", "show Form4"},
     .Activations = {"Form1", "Form4", "Form5"},
     .Active = "Form5",
     .FrontToBack = {"Form5", "Form4", "Form1"}},
    {.Name = "HandlerHidesItsOwnWindow",
     .Steps = {"show Form1", "show Form2", "when Form3: close Form3", "show Form3"},
     .Activations = {"Form1", "Form2", "Form3", "Form2"},
     .Active = "Form2",
     .FrontToBack = {"Form2", "Form1"}},
    {.Name = "BonusClosedActivatesResultAgain",
     .Steps = {"show Form1", "show Form4", "show Form5", "close Form5"},
     .Activations = {"Form1", "Form4", "Form5", "Form4"},
     .Active = "Form4",
     .FrontToBack = {"Form4", "Form1"}},
    {.Name = "ResultClosedWithBonusBehindActivatesBonusNotMain",
     .Steps = {"show Form1", "show Form4", "show Form5", "click Form4", "close Form4"},
     .Activations = {"Form1", "Form4", "Form5", "Form4", "Form5"},
     .Active = "Form5",
     .FrontToBack = {"Form5", "Form1"}},
    {.Name = "ResultClosedEndsProcessInsideMainActivation",
     .Steps = {"show Form1", "show Form4", "when Form1: exit", "close Form4"},
     .Activations = {"Form1", "Form4", "Form1", "exit"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "ResultClosedWithHelpInFrontKeepsRunningUntilMainActive",
     .Steps = {"show Form1", "show Form2", "click Form1", "show Form4", "click Form2", "click Form4",
               "when Form1: exit", "close Form4", "close Form2"},
     .Activations = {"Form1", "Form2", "Form1", "Form4", "Form2", "Form4", "Form2", "Form1", "exit"},
     .Active = "Form1",
     .FrontToBack = {"Form1"}},
    {.Name = "FailingHandlerLeavesModelUsable",
     .Steps = {"show Form1", "when Form2: fail", "show Form2", "click Form1"},
     .Activations = {"Form1", "Form2", "fail", "Form1"},
     .Active = "Form1",
     .FrontToBack = {"Form1", "Form2"}},
};

TEST_P(TScenarioTest, RunsActivationsInOrder)
{
    TProgram Program;
    for (const std::string& Step : GetParam().Steps)
        Program.Run(Step);
    // Compares the complete log, so an activation too many fails the row just as a missing one
    // does.
    EXPECT_EQ(Program.Log(), GetParam().Activations);
    EXPECT_EQ(NameOf(Program.Model().Active()), GetParam().Active);
    EXPECT_EQ(Program.FrontToBack(), GetParam().FrontToBack);
    EXPECT_EQ(Program.Model().Minimized(), GetParam().Minimized);
}

INSTANTIATE_TEST_SUITE_P(ActivationModel, TScenarioTest, ::testing::ValuesIn(Scenarios),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The box blocks the whole program, a window shown while it is up included; that window is the
// one active once the box is gone.
TEST(ActivationModelTest, ErrorBoxDisablesEveryWindowUntilDismissed)
{
    // Declared before the model because the handler refers to it and must not outlive it.
    std::vector<TWindowId> Activated;
    TActivationModel Model({.Activated = [&](TWindowId Window) { Activated.push_back(Window); }, .CanFocus = {}});
    const TWindowId Main = Model.AddWindow({});
    const TWindowId Help = Model.AddWindow({});
    Model.Show(Main);
    Model.BeginModalBox();
    // Help is shown after the box went up, so the model has to apply the block to it as well as to
    // the window that was already visible.
    Model.Show(Help);
    EXPECT_FALSE(Model.Enabled(Main));
    EXPECT_FALSE(Model.Enabled(Help));
    Model.EndModalBox();
    EXPECT_TRUE(Model.Enabled(Main));
    EXPECT_TRUE(Model.Enabled(Help));
    EXPECT_EQ(Model.Active(), Help);
    // Help appears once: dismissing the box does not run the handler again for the window that is
    // active by then.
    EXPECT_EQ(Activated, (std::vector<TWindowId>{Main, Help}));
}

TEST(ActivationModelTest, ShowWhileMinimizedBringsProgramBack)
{
    // No handlers are given, although both Show calls change the active window; the test relies on
    // the model managing without them.
    TActivationModel Model({});
    const TWindowId Main = Model.AddWindow({});
    const TWindowId Bonus = Model.AddWindow({});
    Model.Show(Main);
    Model.Minimize();
    Model.Show(Bonus);
    // Restore was never called, so Show itself has to end the minimised state.
    EXPECT_FALSE(Model.Minimized());
    EXPECT_EQ(Model.Active(), Bonus);
}

TEST(ActivationModelTest, UnknownWindowIsRejected)
{
    TActivationModel Model({});
    Model.AddWindow({});
    // The single window has id 0, which makes 1 the first id out of range. None is rejected too,
    // though Active and FocusTarget may return it.
    EXPECT_THROW(Model.Show(1), std::out_of_range);
    EXPECT_THROW(Model.UserActivated(TActivationModel::None), std::out_of_range);
}

// Chosen apart from the positions 0 to 2, so that a model returning a place in the tab order
// instead of the control's id would fail.
constexpr TControlId First = 10, Second = 11, Third = 12;

struct TFocusCase {
    const char* Name;
    std::vector<TControlId> TabOrder;
    std::set<TControlId> Focusable;
    // None means that no focus is reported to the model before the question is asked.
    TControlId LastFocused;
    // None means that no control qualifies and the focus stays with the window itself.
    TControlId Expected;
};

void PrintTo(const TFocusCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TFocusTargetTest : public ::testing::TestWithParam<TFocusCase> {};

// In LastFocusedGoneFallsBackToFirstThatCan, Third was focused last but cannot take the focus now.
// The search then starts at the front of the tab order, passes over First, which cannot either,
// and ends at Second.
const TFocusCase FocusCases[] = {
    {"NeverFocusedTakesFirstInTabOrder", {First, Second}, {First, Second}, TActivationModel::None, First},
    {"LastFocusedKeepsIt", {First, Second}, {First, Second}, Second, Second},
    {"LastFocusedGoneFallsBackToFirstThatCan", {First, Second, Third}, {Second}, Third, Second},
    {"NoControlCanLeavesWindowItself", {First, Second}, {}, Second, TActivationModel::None},
    {"WindowWithoutControls", {}, {}, TActivationModel::None, TActivationModel::None},
};

TEST_P(TFocusTargetTest, PicksControl)
{
    const TFocusCase& Row = GetParam();
    TActivationModel Model(
        {.Activated = {}, .CanFocus = [&](TWindowId, TControlId Control) { return Row.Focusable.contains(Control); }});
    const TWindowId Window = Model.AddWindow(Row.TabOrder);
    // The report must follow AddWindow, which supplies the id. It is left out for None so that the
    // window really has no focus history.
    if (Row.LastFocused != TActivationModel::None)
        Model.UserFocused(Window, Row.LastFocused);
    EXPECT_EQ(Model.FocusTarget(Window), Row.Expected);
}

INSTANTIATE_TEST_SUITE_P(ActivationModel, TFocusTargetTest, ::testing::ValuesIn(FocusCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// As the main window's controls come and go: the last focused control is remembered while it
// cannot take the focus, and gets it back once it can; each window keeps its own.
TEST(ActivationModelTest, FocusFollowsControlsAsTheyComeAndGo)
{
    // The test changes these sets between questions, and CanFocus reads them by reference at each
    // call. A window without an entry gets an empty set from operator[], which means that none of
    // its controls can take the focus.
    std::map<TWindowId, std::set<TControlId>> Focusable;
    TActivationModel Model({.Activated = {}, .CanFocus = [&](TWindowId Window, TControlId Control) {
                                return Focusable[Window].contains(Control);
                            }});
    const TWindowId Main = Model.AddWindow({First, Second, Third});
    const TWindowId Bonus = Model.AddWindow({First, Second});
    Focusable[Main] = {First, Second, Third};
    Focusable[Bonus] = {First, Second};
    Model.UserFocused(Main, Third);
    Model.UserFocused(Bonus, Second);

    // Third can no longer take the focus, so the answer falls back to First. Nothing is reported
    // through UserFocused, so Third remains the remembered control.
    Focusable[Main] = {First, Second};
    EXPECT_EQ(Model.FocusTarget(Main), First);
    Focusable[Main] = {};
    EXPECT_EQ(Model.FocusTarget(Main), TActivationModel::None);
    // Second comes earlier in the tab order and is available, so the answer Third can only come
    // from the remembered focus, which outlasted both fallbacks.
    Focusable[Main] = {Second, Third};
    EXPECT_EQ(Model.FocusTarget(Main), Third);
    // Main's changes in between must leave Bonus with its own remembered control.
    EXPECT_EQ(Model.FocusTarget(Bonus), Second);
}

} // namespace
