// Random users on the program's windows, each run in a process of its own, with the rules of the quiz and of the
// windows checked after every action, on whichever backend the suite is built with.
#include "tests/program/Program.h"

#include "tests/DesignedQuestionnaire.h"

#include "core/Quiz.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ProgramTest;
using TSteps = std::vector<std::string>;

constexpr int StepsPerRun = 2000;
constexpr std::string_view EndMarker = "the run ended at step ";

const std::vector<std::string> PlainKeys{"Enter", "Space", "Tab", "Esc"};

// What the random user aims at, as the program's windows list it once they are created: a control, window or
// mnemonic that the program gains is clicked, closed or typed without a word here.
struct TInventory {
    std::vector<std::string> Windows;
    std::vector<std::string> Controls;
    // The push buttons among them, whose handlers are tracked.
    std::vector<std::string> Buttons;
    // Every menu item but the way out.
    std::vector<std::string> MenuItems;
    std::vector<std::string> Keys;
    // The windows but the main one, which a close request would end the program by; where the window system takes
    // close requests only from close buttons, those that have one.
    std::vector<std::string> Closable;
    // The windows whose frame offers to minimise them.
    std::vector<std::string> Minimizable;
    std::vector<std::string> WaysOut;
    std::string ExitItem;
    char ExitKey = 0;
};

TInventory Inventory;

TInventory TakeInventory()
{
    TInventory Taken;
    Taken.Windows = WindowNames();
    Taken.Controls = ComponentNames<TControl>();
    Taken.Buttons = ComponentNames<TButton>();
    Taken.Keys = PlainKeys;
    Taken.ExitItem = Form1->Name() + "." + Form1->Exit1->Name();
    Taken.ExitKey = Mnemonic(Form1->Exit1->Caption());
    Taken.WaysOut = {"choose " + Taken.ExitItem, std::string("key Alt+") + Taken.ExitKey, "close " + Form1->Name()};
    for (const std::string& Item : ComponentNames<TMenuItem>())
        if (Item != Taken.ExitItem)
            Taken.MenuItems.push_back(Item);
    std::vector<char> Mnemonics;
    for (const std::string& Button : Taken.Buttons)
        Mnemonics.push_back(Mnemonic(ComponentNamed<TButton>(Button)->Caption()));
    for (const std::string& Item : Taken.MenuItems)
        Mnemonics.push_back(Mnemonic(ComponentNamed<TMenuItem>(Item)->Caption()));
    for (const char Letter : Mnemonics) {
        const std::string Key = std::string("Alt+") + Letter;
        if (Letter && Letter != Taken.ExitKey &&
            std::find(Taken.Keys.begin(), Taken.Keys.end(), Key) == Taken.Keys.end())
            Taken.Keys.push_back(Key);
    }
    for (const TForm* Form : Application->Forms()) {
        const bool Closes =
            (Form->BorderIcons() & biSystemMenu) || Driver().Without(TDriver::TFacility::CloseWithoutButton).empty();
        if (Form != Application->MainForm() && Closes)
            Taken.Closable.push_back(Form->Name());
        if ((Form->BorderIcons() & biSystemMenu) && (Form->BorderIcons() & biMinimize) &&
            Form->BorderStyle() != bsDialog && Form->BorderStyle() != bsNone)
            Taken.Minimizable.push_back(Form->Name());
    }
    return Taken;
}

// What the child knows of its run: the steps so far, and what the quiz must hold according to the handlers that
// those steps ran.
struct TRunState {
    std::string Name;
    TSteps Steps;
    std::int32_t Position = 0;
    std::int32_t Score = 0;
    bool Started = false;
    bool Acknowledged = false;
    bool BonusVisible = false;
    int ClaimsThisShowing = 0;
    // The handlers of the tracked buttons that the current step ran, in order.
    std::vector<std::string> Ran;
    // Why the program may end now; empty while no way out has been taken.
    std::string WayOut;
};

TRunState State;

// The steps as a list that a test row can take, to play the run again without its seed.
std::string StepsAsCode()
{
    std::string Text = "{";
    std::size_t LineLength = 1;
    for (std::size_t Index = 0; Index < State.Steps.size(); ++Index) {
        const std::string Item = Quoted(State.Steps[Index]) + (Index + 1 < State.Steps.size() ? ", " : "");
        if (LineLength + Item.size() > 110) {
            Text += "\n ";
            LineLength = 1;
        }
        Text += Item;
        LineLength += Item.size();
    }
    return Text + "}";
}

std::string CurrentStep()
{
    return "step " + std::to_string(State.Steps.size()) +
           (State.Steps.empty() ? std::string(" (start-up)") : " " + Quoted(State.Steps.back()));
}

[[noreturn]] void FailRun(const std::string& Why)
{
    Say("FAILED on " + Driver().Platform() + " at " + CurrentStep() + ": " + Why + "\nrun " + State.Name +
        ", replayed by:\n" + StepsAsCode());
    std::_Exit(1);
}

void AtExit()
{
    if (State.WayOut.empty())
        FailRun("the program ended, though no way out was taken");
    Say(std::string(EndMarker) + std::to_string(State.Steps.size()) + " (position " + std::to_string(Quiz.Position()) +
        ", score " + std::to_string(Quiz.Score()) + "): " + State.WayOut);
}

bool Contains(const std::vector<std::string>& List, const std::string& Name)
{
    return std::find(List.begin(), List.end(), Name) != List.end();
}

// The window is on the screen, where the window system can deliver a click or a key to it.
bool WindowShown(const std::string& Window)
{
    return Contains(Driver().ShownWindows(), Window);
}

// The tracked handlers: every button's click, and the two places where the program may end.

void Ran(const std::string& Name)
{
    if (!WindowShown(WindowPart(Name)) || !Driver().OnScreen(Name) || !Driver().Enabled(Name))
        FailRun(Name + " ran its handler while it was not on the screen");
    State.Ran.push_back(Name);
    if (Name == "Form1.Button1") {
        if (State.Started)
            FailRun("the start button was pressed a second time");
        State.Started = true;
    } else if (Name == "Form1.Buttoni" || Name == "Form1.Buttonn") {
        if (State.Position >= Designed::EndPosition)
            FailRun(Name + " answered after the last question");
        if (Name == "Form1.Buttoni")
            State.Score += Designed::WeightOf(State.Position, State.Position);
        ++State.Position;
    } else if (Name == "Form5.Button2") {
        if (++State.ClaimsThisShowing > 1)
            FailRun("a second claim within one showing of the bonus window");
        State.Score += Designed::BonusPoints;
    } else if (Name == "Form4.Button1") {
        State.Acknowledged = true;
    }
}

void TrackHandlers()
{
    for (const std::string& Name : Inventory.Buttons) {
        TControl& Button = *ComponentNamed<TControl>(Name);
        TNotifyEvent Original = Button.OnClick;
        if (!Original)
            FailRun(Name + " has no handler");
        Button.OnClick = [Name, Original](TObject* Sender) {
            Ran(Name);
            Original(Sender);
        };
    }
    TNotifyEvent ExitClick = Form1->Exit1->OnClick;
    Form1->Exit1->OnClick = [ExitClick](TObject* Sender) {
        if (!WindowShown(Form1->Name()))
            FailRun("Exit ran while the main window was not on the screen");
        State.WayOut = "Exit was chosen";
        ExitClick(Sender);
    };
    TNotifyEvent MainActivated = Form1->OnActivate;
    Form1->OnActivate = [MainActivated](TObject* Sender) {
        if (Quiz.Finished())
            State.WayOut = "the main window became active after the result was acknowledged";
        MainActivated(Sender);
    };
}

// What a step is expected to run: one tracked handler or none. Where the platform has the last word (a menu's
// list is open and takes the input first) the step may also run nothing.
struct TExpected {
    std::optional<std::string> Handler;
    bool Certain = true;
    // The step must end the program.
    bool Ends = false;
};

bool Inside(const TRect& Rect, TPoint Point)
{
    return Point.X >= Rect.Left && Point.X < Rect.Right && Point.Y >= Rect.Top && Point.Y < Rect.Bottom;
}

// The tracked button that a click at the centre of the control lands on: the top-most control on the screen there.
std::optional<std::string> TrackedButtonUnder(const std::string& Name)
{
    const TRect Aimed = Driver().Bounds(Name);
    const TPoint Centre{Aimed.Left + Aimed.Width() / 2, Aimed.Top + Aimed.Height() / 2};
    const std::vector<std::string> Painted = Driver().PaintingOrder(WindowPart(Name));
    for (auto Under = Painted.rbegin(); Under != Painted.rend(); ++Under)
        if (Driver().OnScreen(*Under) && Inside(Driver().Bounds(*Under), Centre))
            return Contains(Inventory.Buttons, *Under) ? std::optional(*Under) : std::nullopt;
    return std::nullopt;
}

TExpected Click(const std::string& Name, TClickManner Manner)
{
    const bool Visible = WindowShown(WindowPart(Name)) && !Driver().Minimized();
    TExpected Expected{.Handler = Visible ? TrackedButtonUnder(Name) : std::nullopt, .Certain = !Driver().MenuOpen()};
    Driver().Click(Name, Manner);
    return Expected;
}

TExpected Choose(const std::string& Name, bool BeforeFocus)
{
    const bool Certain = !Driver().MenuOpen() && Driver().ErrorBox().empty();
    const bool Ends = Name == Inventory.ExitItem && WindowShown(Form1->Name()) && Certain;
    Driver().Choose(Name, BeforeFocus);
    return {.Handler = std::nullopt, .Certain = true, .Ends = Ends};
}

// The window whose controls the keys reach: the one with the keyboard focus, while it is on the screen.
std::string KeyWindow()
{
    if (Driver().Minimized())
        return {};
    const std::string Focus = Driver().FocusWindow();
    return Contains(Inventory.Windows, Focus) && WindowShown(Focus) ? Focus : std::string();
}

TExpected Type(const std::string& Name)
{
    TExpected Expected{.Handler = std::nullopt, .Certain = !Driver().MenuOpen()};
    const std::string Window = KeyWindow();

    if (!Window.empty()) {
        // Alt with a letter presses the button of the window that has the letter for its mnemonic, while it shows.
        if (Name.starts_with("Alt+")) {
            if (Window == Form1->Name() && Name[4] == Inventory.ExitKey)
                Expected.Ends = true;
            for (const std::string& Button : Inventory.Buttons)
                if (WindowPart(Button) == Window && Driver().OnScreen(Button) &&
                    Mnemonic(ComponentNamed<TButton>(Button)->Caption()) == Name[4])
                    Expected.Handler = Button;
        }
        if (Name == "Enter" || Name == "Space")
            if (const std::string Focus = Driver().Focus(); Contains(Inventory.Buttons, Focus))
                Expected.Handler = Focus;
    }
    Driver().Type({Name});
    return Expected;
}

TExpected CloseRequest(const std::string& Name)
{
    if (Name != Form1->Name()) {
        Driver().CloseRequest(Name);
        return {};
    }
    State.WayOut = "the main window was closed, and the message loop has ended";
    Driver().CloseRequest(Name);
    std::exit(0);
}

TExpected Perform(const std::string& Step)
{
    const auto Space = Step.find(' ');
    const std::string Verb = Step.substr(0, Space);
    const std::string Rest = Space == std::string::npos ? "" : Step.substr(Space + 1);
    const auto Second = Rest.find(' ');
    const std::string Argument = Rest.substr(0, Second);
    const std::string Manner = Second == std::string::npos ? "" : Rest.substr(Second + 1);
    if (Verb == "click")
        return Click(Argument, Manner == "before focus" ? TClickManner::BeforeFocus
                               : Manner == "stale"      ? TClickManner::Stale
                                                        : TClickManner::Plain);
    if (Verb == "choose")
        return Choose(Argument, Manner == "before focus");
    if (Verb == "key")
        return Type(Argument);
    if (Verb == "close")
        return CloseRequest(Argument);
    if (Verb == "minimize") {
        Driver().Minimize(Argument);
        return {};
    }
    if (Verb == "restore") {
        Driver().Restore();
        return {};
    }
    if (Verb == "activate") {
        Driver().Activate(Argument);
        return {};
    }
    FailRun("unknown step");
}

// The checks after every step.

void Expect(bool Holds, const std::string& Why)
{
    if (!Holds)
        FailRun(Why);
}

std::string Number(long Value)
{
    return std::to_string(Value);
}

void CheckHandlers(const TExpected& Expected)
{
    std::string Ran;
    for (const std::string& Name : State.Ran)
        Ran += (Ran.empty() ? "" : " ") + Name;
    const std::string Wanted = Expected.Handler ? *Expected.Handler : "nothing";
    const bool Exact = State.Ran.size() == (Expected.Handler ? 1U : 0U) &&
                       (!Expected.Handler || State.Ran.front() == *Expected.Handler);
    const bool Nothing = State.Ran.empty();
    if (!(Exact || (!Expected.Certain && Nothing)))
        FailRun("the step ran " + (Ran.empty() ? std::string("nothing") : Ran) + ", not " + Wanted);
    if (Expected.Ends)
        FailRun("the step went on without ending the program");
}

void CheckQuiz(std::int32_t PositionBefore, std::int32_t ScoreBefore, bool FinishedBefore)
{
    const std::int32_t Position = Quiz.Position();
    const std::int32_t Score = Quiz.Score();
    Expect(Position >= 0 && Position <= Designed::EndPosition, "the position is " + Number(Position));
    Expect(Position == State.Position,
           "the position is " + Number(Position) + " after " + Number(State.Position) + " answers");
    Expect(Position - PositionBefore <= 1,
           "the position went from " + Number(PositionBefore) + " to " + Number(Position) + " in one step");
    Expect(Score >= ScoreBefore, "the score fell from " + Number(ScoreBefore) + " to " + Number(Score));
    Expect(Score >= 0 && Score <= Designed::HighestScore, "the score is " + Number(Score));
    Expect(Score == State.Score, "the score is " + Number(Score) + ", not the " + Number(State.Score) +
                                     " that the answers and claims add up to");
    Expect(!FinishedBefore || Quiz.Finished(), "the quiz is no longer finished");
    Expect(Quiz.Finished() == State.Acknowledged,
           Quiz.Finished() ? "the quiz finished without the result's Ok" : "the result's Ok did not finish the quiz");
}

void CheckMainWindow()
{
    const bool Asking = State.Started && Quiz.Position() < Designed::EndPosition;
    Expect(Form1->Button1->Visible() == !State.Started,
           State.Started ? "the start button is back" : "the start button went before it was pressed");
    const std::string MainName = Form1->Name();
    for (TButton* Answer : {Form1->Buttoni, Form1->Buttonn}) {
        const bool Shown = Answer->Visible();
        Expect(Shown == Asking, Answer->Name() + (Shown ? " is shown" : " is hidden") + " at position " +
                                    Number(Quiz.Position()) + (State.Started ? "" : " before the start"));
        if (WindowShown(MainName))
            Expect(Driver().OnScreen(MainName + "." + Answer->Name()) == Asking,
                   Answer->Name() + " is set " + (Shown ? "visible" : "hidden") + " but the screen shows otherwise");
    }
}

void CheckBonusShowings()
{
    const bool Visible = WindowShown(Form5->Name());
    if (Visible && !State.BonusVisible)
        State.ClaimsThisShowing = 0;
    State.BonusVisible = Visible;
}

// The windows on the screen: the main window among them, one of them active and in front of the others, the
// keyboard focus in it, and the backend's own account in agreement with its window system.
void CheckWindows()
{
    const std::string Box = Driver().ErrorBox();
    Expect(Box.empty(), "an error box came up: " + Box);
    const std::string Own = Driver().OwnAccount();
    Expect(Own.empty(), Own);
    if (Driver().Minimized())
        return;
    const std::vector<std::string> Shown = Driver().ShownWindows();
    Expect(Contains(Shown, Form1->Name()), "the main window is not on the screen");
    if (Driver().MenuOpen())
        return;
    const std::string Active = Driver().ActiveWindow();
    if (Active == "other")
        return;
    Expect(Contains(Inventory.Windows, Active) && Contains(Shown, Active),
           "the active window is " + Active + ", not one of the program's windows on the screen");
    const std::vector<std::string> Order = Driver().FrontToBack();
    Expect(!Order.empty() && Order.front() == Active, "the active window " + Active + " is not the front-most, " +
                                                          (Order.empty() ? "none" : Order.front()) + " is");
    const std::string Focus = Driver().FocusWindow();
    Expect(Focus == "none" || Focus == Active,
           "the keyboard focus is on " + Driver().Focus() + " in " + Focus + ", not in the active window " + Active);
}

void CheckAll(const TExpected& Expected, std::int32_t PositionBefore, std::int32_t ScoreBefore, bool FinishedBefore)
{
    CheckHandlers(Expected);
    CheckQuiz(PositionBefore, ScoreBefore, FinishedBefore);
    CheckMainWindow();
    CheckBonusShowings();
    CheckWindows();
}

// A random user. Most actions are clicks on buttons, so that the quiz gets on; the ways out are rare, so that
// most runs reach the end of the quiz first.
class TMonkey {
public:
    explicit TMonkey(std::uint32_t Seed) : Random_(Seed) {}

    std::string Next()
    {
        const int Roll = Below(10000);
        if (Roll < 5)
            return Pick(Inventory.WaysOut);
        if (Roll < 4000)
            return "click " + Pick(Inventory.Buttons) + Manner();
        if (Roll < 5000)
            return "click " + Pick(Inventory.Controls) + Manner();
        if (Roll < 5600)
            return "choose " + Pick(Inventory.MenuItems) + (Below(4) == 0 ? " before focus" : "");
        if (Roll < 7600)
            return "key " + Pick(Inventory.Keys);
        if (Roll < 8300)
            return "close " + Pick(Inventory.Closable);
        if (Roll < 8500)
            return "minimize " + Pick(Inventory.Minimizable);
        if (Roll < 8700)
            return "restore";
        if (Roll < 9700 || !Driver().Without(TDriver::TFacility::OtherPrograms).empty())
            return "activate " + Pick(Inventory.Windows);
        return "activate other";
    }

private:
    int Below(int Limit) { return static_cast<int>(Random_() % static_cast<std::uint32_t>(Limit)); }
    std::string Pick(const std::vector<std::string>& Choices)
    {
        return Choices[static_cast<std::size_t>(Below(static_cast<int>(Choices.size())))];
    }
    std::string Manner()
    {
        const int Roll = Below(20);
        const bool Stale = Roll == 5 && Driver().Without(TDriver::TFacility::StaleClicks).empty();
        return Roll < 5 ? " before focus" : Stale ? " stale" : "";
    }

    std::mt19937 Random_;
};

void StartProgram()
{
    FailIfHung(50);
    try {
        Driver().CreateWindows();
        Inventory = TakeInventory();
        TrackHandlers();
        std::atexit(AtExit);
        Driver().Start();
    } catch (const Exception& E) {
        FailRun("the program did not start: " + E.Message());
    }
    CheckAll({}, 0, 0, false);
}

void PlayStep(const std::string& Step)
{
    State.Steps.push_back(Step);
    State.Ran.clear();
    Doing = CurrentStep() + " of " + State.Name + ", replayed by:\n" + StepsAsCode();
    const std::int32_t PositionBefore = Quiz.Position();
    const std::int32_t ScoreBefore = Quiz.Score();
    const bool FinishedBefore = Quiz.Finished();
    const TExpected Expected = Perform(Step);
    CheckAll(Expected, PositionBefore, ScoreBefore, FinishedBefore);
}

// The child's whole life; it ends with the program, by one of its ways out.
void Play(const std::string& Name, std::uint32_t Seed, const TSteps& Steps)
{
    State.Name = Name;
    StartProgram();
    if (!Steps.empty()) {
        for (const std::string& Step : Steps)
            PlayStep(Step);
    } else {
        TMonkey Monkey(Seed);
        for (int Index = 0; Index < StepsPerRun; ++Index)
            PlayStep(Monkey.Next());
    }
    // The user has had enough and closes the main window, which must end the program here.
    PlayStep("close " + Form1->Name());
    FailRun("the program went on after the main window was closed");
}

struct TMonkeyRun {
    std::string Name;
    std::uint32_t Seed;
    // When given, played instead of the seed's random steps: a run that once failed, kept as it was.
    TSteps Steps;
};

void PrintTo(const TMonkeyRun& Run, std::ostream* Out)
{
    *Out << Run.Name;
}

TSteps Repeated(const std::string& Step, int Times)
{
    return TSteps(static_cast<std::size_t>(Times), Step);
}

TSteps Steps(std::initializer_list<TSteps> Parts)
{
    TSteps All;
    for (const TSteps& Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

std::vector<TMonkeyRun> RandomRuns()
{
    std::vector<TMonkeyRun> Runs;
    for (std::uint32_t Seed = 1; Seed <= 12; ++Seed)
        Runs.push_back({"Seed" + std::to_string(Seed), Seed, {}});
    return Runs;
}

// Clicks that reach a window after it has left the screen: the second click of a quick double click on a button
// that closes its window, when the program takes both from the window system only after the first has closed it.
const std::vector<TMonkeyRun> StaleRuns{
    {"SecondClickOnTheClaimOfAClosedBonusWindow", 0,
     Steps({{"click Form1.Button1"},
            Repeated("click Form1.Buttonn", 8),
            {"click Form1.Buttoni", "click Form5.Button2", "click Form5.Button2 stale"}})},
    {"SecondClickOnTheOkOfAResultWindowClosedByTheWindowManager", 0,
     Steps(
         {{"click Form1.Button1"}, Repeated("click Form1.Buttonn", 54), {"close Form4", "click Form4.Button1 stale"}})},
};

// The quiz is process-wide and never resets, so every run is a death test: the child plays until the program
// ends by one of its ways out, with status 0. A check that fails ends the child with status 1, the seed and the
// steps so far. The toolkit is started only in the child, never in the parent, which must not fork a running one.
class MonkeyDeathTest : public testing::TestWithParam<TMonkeyRun> {};

TEST_P(MonkeyDeathTest, KeepsTheRulesAndEndsWithStatusZero)
{
    const TMonkeyRun& Run = GetParam();
    const bool Stale = std::any_of(Run.Steps.begin(), Run.Steps.end(),
                                   [](const std::string& Step) { return Step.ends_with(" stale"); });
    if (const std::string Without = Driver().Without(TDriver::TFacility::StaleClicks); Stale && !Without.empty())
        GTEST_SKIP() << Without;
    ExpectEndsWithStatusZero([&Run] { Play(Run.Name, Run.Seed, Run.Steps); }, std::string(EndMarker));
}

std::string RowName(const testing::TestParamInfo<TMonkeyRun>& Info)
{
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(RandomUsers, MonkeyDeathTest, testing::ValuesIn(RandomRuns()), RowName);
INSTANTIATE_TEST_SUITE_P(StaleClicks, MonkeyDeathTest, testing::ValuesIn(StaleRuns), RowName);

} // namespace
