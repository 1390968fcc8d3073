// Whole runs of the questionnaire, played with clicks and keys as a user gives them, each in a process of its own,
// on whichever backend the suite is built with.
#include "tests/program/Program.h"

#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedWindows.h"

#include "core/Quiz.h"
#include "core/VerdictScale.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ProgramTest;
using TSteps = std::vector<std::string>;

// A check that does not hold, or an action that a user could not take.
struct TStepFailed {
    std::string Why;
};

[[noreturn]] void Fail(std::string Why)
{
    throw TStepFailed{std::move(Why)};
}

[[noreturn]] void FailChild(const std::string& Line)
{
    Say("FAILED on " + Driver().Platform() + ": " + Line);
    std::_Exit(1);
}

// How often the main window's Yes and No have run their handlers, one answer each time, and the bonus window's
// claim.
int Answers = 0;
int Claims = 0;

void CountAnswers()
{
    for (TButton* Answer : {Form1->Buttoni, Form1->Buttonn})
        Answer->OnClick = [Handler = Answer->OnClick](TObject* Sender) {
            ++Answers;
            Handler(Sender);
        };
    Form5->Button2->OnClick = [Handler = Form5->Button2->OnClick](TObject* Sender) {
        ++Claims;
        Handler(Sender);
    };
}

TControl& Control(const std::string& QualifiedName)
{
    TControl* Found = ComponentNamed<TControl>(QualifiedName);
    if (!Found)
        Fail("there is no control " + Quoted(QualifiedName));
    return *Found;
}

void RequireWindow(const std::string& Name)
{
    if (!Application->FindForm(Name))
        Fail("there is no window " + Quoted(Name));
}

// The control that the user is about to click: on the screen and enabled, or the script asks for what no one can do.
void RequireClickable(const std::string& QualifiedName)
{
    Control(QualifiedName);
    if (!Driver().OnScreen(QualifiedName))
        Fail(QualifiedName + " is not on the screen, so no one can click it");
    if (!Driver().Enabled(QualifiedName))
        Fail(QualifiedName + " is disabled");
}

void UserChooses(const std::string& Name)
{
    if (!ComponentNamed<TMenuItem>(Name))
        Fail("there is no menu item " + Quoted(Name));
    Driver().Choose(Name);
}

// A close request from the window system. The main window's ends the message loop; when it returns, so does the
// entry, with status 0.
void UserCloses(const std::string& Name)
{
    RequireWindow(Name);
    Driver().CloseRequest(Name);
    if (Application->FindForm(Name) == Application->MainForm()) {
        Say("the message loop has ended, and the entry returns 0");
        std::exit(0);
    }
}

std::vector<std::string> Sorted(std::vector<std::string> Names)
{
    std::sort(Names.begin(), Names.end());
    return Names;
}

void ExpectVisibleWindows(const std::vector<std::string>& Expected)
{
    const std::vector<std::string> Visible = Sorted(Driver().ShownWindows());
    if (Visible != Sorted(Expected))
        Fail("the windows on the screen are " + Join(Visible) + ", not " + Join(Sorted(Expected)));
}

void ExpectActive(const std::string& Name)
{
    RequireWindow(Name);
    const std::string Active = Driver().ActiveWindow();
    if (Active != Name)
        Fail("the active window is " + Active + ", not " + Name);
}

void ExpectFrontToBack(const std::vector<std::string>& Expected)
{
    const std::vector<std::string> Order = Driver().FrontToBack();
    if (Order != Expected)
        Fail("the windows from front to back are " + Join(Order) + ", not " + Join(Expected));
}

void ExpectFocus(const std::string& Name)
{
    if (Name.find('.') == std::string::npos)
        RequireWindow(Name);
    else
        Control(Name);
    const std::string Focus = Driver().Focus();
    if (Focus != Name)
        Fail("the keyboard focus is on " + Focus + ", not on " + Name);
}

// What the screen shows, and the caption that the program gave: the two agree.
void ExpectText(const std::string& QualifiedName, std::string_view Expected)
{
    TControl& Found = Control(QualifiedName);
    const auto* Label = dynamic_cast<TLabel*>(&Found);
    if (!Label)
        Fail(QualifiedName + " is not a label");
    const std::string Shown = Driver().Text(QualifiedName);
    if (Shown != Expected || Label->Caption() != Expected)
        Fail(QualifiedName + " shows " + Quoted(Shown) + " with the caption " + Quoted(Label->Caption()) + ", not " +
             Quoted(Expected));
}

void ExpectOnScreen(const std::string& QualifiedName, bool Expected)
{
    TControl& Found = Control(QualifiedName);
    const bool OnScreen = Driver().OnScreen(QualifiedName);
    if (OnScreen != Expected || Found.Visible() != Expected)
        Fail(QualifiedName + (OnScreen ? " is on the screen" : " is not on the screen") +
             (Found.Visible() ? " and set visible" : " and set hidden"));
}

void ExpectNumber(const std::string& What, long Found, long Expected)
{
    if (Found != Expected)
        Fail(What + " is " + std::to_string(Found) + ", not " + std::to_string(Expected));
}

long Number(const std::string& Word)
{
    try {
        std::size_t Used = 0;
        const long Value = std::stol(Word, &Used);
        if (Used == Word.size())
            return Value;
    } catch (const std::exception&) {
    }
    Fail("the script has " + Quoted(Word) + " where a number belongs");
}

// The texts that the windows are to show, as designed: the question at Position, empty at the end.
std::string_view DesignedText(std::int32_t Position)
{
    return Position == Designed::EndPosition ? "" : Designed::Questions.at(static_cast<std::size_t>(Position)).Text;
}

std::string DesignedRemark(std::int32_t Position)
{
    for (const Designed::TBonus& Bonus : Designed::Bonuses)
        if (Bonus.Position == Position)
            return std::string(Bonus.Remark);
    Fail("the script asks for the remark of a position that has none");
}

// "key Alt+I; click Form1.Buttonn": input that the user gives faster than the program handles it.
void UserGivesAtOnce(const std::string& Actions)
{
    std::vector<std::string> Queued;
    std::istringstream Stream(Actions);
    for (std::string Action; std::getline(Stream >> std::ws, Action, ';');) {
        if (Action.starts_with("click "))
            RequireClickable(Action.substr(6));
        else if (!Action.starts_with("key "))
            Fail("the script gives " + Quoted(Action) + " at once, which is neither a key nor a click");
        Queued.push_back(Action);
    }
    if (Queued.size() < 2)
        Fail("the script gives fewer than two actions at once");
    Driver().GiveAtOnce(Queued);
}

// One step of a script: an action, or a check of what the user would see (and of the quiz behind it).
void Perform(const std::string& Step)
{
    std::istringstream Stream(Step);
    std::vector<std::string> Words;
    for (std::string Word; Stream >> Word;)
        Words.push_back(Word);
    if (Words.empty())
        Fail("the step is empty");

    // "no x53" repeats an action.
    if (Words.size() > 1 && Words.back().size() > 1 && Words.back()[0] == 'x' &&
        std::all_of(Words.back().begin() + 1, Words.back().end(), [](char C) { return C >= '0' && C <= '9'; })) {
        const long Times = Number(Words.back().substr(1));
        const std::string Once = Step.substr(0, Step.rfind(' '));
        for (long I = 0; I < Times; ++I)
            Perform(Once);
        return;
    }

    static const std::map<std::string, std::string> Buttons{
        {"start", "Form1.Button1"},   {"yes", "Form1.Buttoni"},      {"no", "Form1.Buttonn"},
        {"claim", "Form5.Button2"},   {"decline", "Form5.Button1"},  {"ok", "Form4.Button1"},
        {"help ok", "Form2.Button1"}, {"about ok", "Form3.BitBtn1"},
    };
    static const std::map<std::string, std::string> Commands{
        {"help", "Form1.Help2"}, {"about", "Form1.About1"}, {"exit", "Form1.Exit1"}};

    const std::string& Verb = Words[0];
    const std::vector<std::string> Rest(Words.begin() + 1, Words.end());
    const std::string Argument = Rest.empty() ? "" : Rest[0];
    const std::string Tail = Step.size() > Verb.size() ? Step.substr(Verb.size() + 1) : "";

    if (const auto It = Buttons.find(Step); It != Buttons.end()) {
        RequireClickable(It->second);
        Driver().Click(It->second);
    } else if (const auto Command = Commands.find(Step); Command != Commands.end())
        UserChooses(Command->second);
    else if (Verb == "click") {
        RequireClickable(Argument);
        Driver().Click(Argument);
    } else if (Verb == "press" || Verb == "release") {
        if (!Driver().OnScreen(Argument))
            Fail(Argument + " is not on the screen, so no one can press it");
        Driver().PressOrRelease(Argument, Verb == "press");
    } else if (Verb == "wait")
        Driver().Wait(static_cast<int>(Number(Argument)));
    else if (Verb == "key" || Verb == "keys")
        Driver().Type(Rest);
    else if (Verb == "double" && Argument == "click" && Rest.size() == 2) {
        RequireClickable(Rest[1]);
        Driver().DoubleClick(Rest[1]);
    } else if (Verb == "at" && Argument == "once" && Rest.size() > 1)
        UserGivesAtOnce(Tail.substr(Argument.size() + 1));
    else if (Verb == "activate") {
        RequireWindow(Argument);
        Driver().Activate(Argument);
    } else if (Verb == "close")
        UserCloses(Argument);
    else if (Verb == "visible")
        ExpectVisibleWindows(Rest);
    else if (Verb == "active")
        ExpectActive(Argument);
    else if (Verb == "front")
        ExpectFrontToBack(Rest);
    else if (Verb == "focus")
        ExpectFocus(Argument);
    else if (Verb == "showing" || Verb == "hidden")
        for (const std::string& Name : Rest)
            ExpectOnScreen(Name, Verb == "showing");
    else if (Verb == "text")
        ExpectText(Argument, Tail.size() > Argument.size() ? Tail.substr(Argument.size() + 1) : "");
    else if (Verb == "question") {
        const auto Position = static_cast<std::int32_t>(Number(Argument));
        ExpectOnScreen("Form1.Label1", true);
        ExpectText("Form1.Label1", DesignedText(Position));
    } else if (Verb == "result") {
        // "result shows 42": the score and the verdict that goes with it.
        const auto Score = static_cast<std::int32_t>(Number(Rest.at(1)));
        ExpectText("Form4.Label4", std::to_string(Score));
        ExpectText("Form4.Label2", TVerdictScale::VerdictFor(Score));
    } else if (Verb == "remark") {
        ExpectText("Form5.Label2", DesignedRemark(static_cast<std::int32_t>(Number(Argument))));
    } else if (Verb == "score")
        ExpectNumber("the score", Quiz.Score(), Number(Argument));
    else if (Verb == "position")
        ExpectNumber("the position", Quiz.Position(), Number(Argument));
    else if (Verb == "answers")
        ExpectNumber("the number of answers", Answers, Number(Argument));
    else if (Verb == "claims")
        ExpectNumber("the number of claims", Claims, Number(Argument));
    else if (Verb == "finished") {
        if (Quiz.Finished() != (Argument == "yes"))
            Fail(std::string("the result is ") + (Quiz.Finished() ? "" : "not ") + "acknowledged");
    } else if (Verb == "shown") {
        RequireWindow(Argument);
        ExpectNumber(Argument + "'s showings", Driver().Showings(Argument), Number(Rest.at(1)));
    } else
        Fail("the script has an unknown step");
    // The program must never raise its error box in these runs.
    if (const std::string Box = Driver().ErrorBox(); !Box.empty())
        Fail("an error box came up: " + Box);
}

constexpr std::string_view EndsMark = " (ends)";

bool Ends(const std::string& Step)
{
    return Step.ends_with(EndsMark);
}

std::string EndingMarker(std::size_t Index)
{
    return "step " + std::to_string(Index + 1) + " ends the program";
}

// The child's whole life: the program starts as its entry starts it, then the script is played.
void Play(const TSteps& Steps)
{
    FailIfHung(60);
    try {
        Driver().CreateWindows();
        CountAnswers();
        Driver().Start();
    } catch (const Exception& E) {
        FailChild("the program did not start: " + E.Message());
    }

    for (std::size_t Index = 0; Index < Steps.size(); ++Index) {
        const std::string& Written = Steps[Index];
        const std::string Step = Ends(Written) ? Written.substr(0, Written.size() - EndsMark.size()) : Written;
        const std::string Label = "step " + std::to_string(Index + 1) + " \"" + Step + "\"";
        if (Ends(Written))
            Say(EndingMarker(Index) + ": " + Step);
        Doing = Label;
        try {
            Perform(Step);
        } catch (const TStepFailed& Failure) {
            FailChild(Label + ": " + Failure.Why);
        }
        if (Ends(Written))
            FailChild(Label + ": the program went on");
        Say("passed " + Label);
    }
    FailChild("the script ended without a way out");
}

struct TRun {
    std::string Name;
    TSteps Steps;
};

void PrintTo(const TRun& Run, std::ostream* Out)
{
    *Out << Run.Name;
}

TSteps Steps(std::initializer_list<TSteps> Parts)
{
    TSteps All;
    for (const TSteps& Part : Parts)
        All.insert(All.end(), Part.begin(), Part.end());
    return All;
}

// Checks of the score, which the scripts take from the designed weights.
std::string ScoreIs(std::int32_t Score)
{
    return "score " + std::to_string(Score);
}

std::string ResultShows(std::int32_t Score)
{
    return "result shows " + std::to_string(Score);
}

const std::int32_t YesTo8Claimed = Designed::WeightOf(8, 8) + Designed::BonusPoints;
const std::int32_t YesFrom12To14And16On = Designed::WeightOf(12, 14) + Designed::WeightOf(16, 53);

// Yes to every question. At each bonus before the last the bonus window comes up in front with its remark and
// gets Choice ("claim" or "decline"); at the last the result window comes up showing ResultBeforeLastBonus, and
// the bonus window in front of it.
TSteps AllYes(const std::string& Choice, std::int32_t ResultBeforeLastBonus)
{
    TSteps Script{"start"};
    for (std::int32_t Reached = 1; Reached <= Designed::EndPosition; ++Reached) {
        Script.push_back("yes");
        if (!Designed::IsBonusPosition(Reached))
            continue;
        Script.insert(Script.end(), {"active Form5", "remark " + std::to_string(Reached)});
        if (Reached == Designed::EndPosition)
            break;
        Script.insert(Script.end(), {Choice, "visible Form1", "active Form1"});
    }
    Script.insert(Script.end(),
                  {"visible Form1 Form4 Form5", "front Form5 Form4 Form1", ResultShows(ResultBeforeLastBonus), Choice});
    return Script;
}

const TSteps AtTheStart{
    "visible Form1",
    "active Form1",
    "front Form1",
    "showing Form1.Image1 Form1.Label3 Form1.Button1",
    "hidden Form1.Label1 Form1.Buttonn Form1.Buttoni",
    "shown Form2 0",
    "shown Form3 0",
    "shown Form4 0",
    "shown Form5 0",
    "position 0",
    "score 0",
};

const std::vector<TRun> Runs{
    // The quiz from the start to the result.
    {"AllNo",
     Steps({AtTheStart,
            {"start", "question 0", "hidden Form1.Button1 Form1.Label3",
             "showing Form1.Label1 Form1.Buttonn Form1.Buttoni", "no x53", "question 53", "shown Form5 0", "no",
             "question 54", "hidden Form1.Buttonn Form1.Buttoni", "visible Form1 Form4", "active Form4",
             "result shows 0", "text Form4.Label4 0", "text Form4.Label2 A pápa hozzádképest egy perverz őrült!",
             "shown Form5 0", "score 0", "finished no", "ok (ends)"}})},
    {"AllYesDecliningEveryBonus",
     Steps({AllYes("decline", Designed::WeightOfAll),
            {"visible Form1 Form4", "active Form4", ResultShows(Designed::WeightOfAll), "ok (ends)"}})},
    {"AllYesClaimingEveryBonus", Steps({AllYes("claim", Designed::HighestScore - Designed::BonusPoints),
                                        {"visible Form1 Form4", "active Form4", ResultShows(Designed::HighestScore),
                                         "text Form4.Label4 " + std::to_string(Designed::HighestScore), "ok (ends)"}})},
    {"YesToTheLastQuestionThenClaimed",
     {"start",
      "no x12",
      "yes x2",
      "active Form5",
      "yes",
      "no",
      "active Form1",
      "visible Form1 Form5",
      "yes x37",
      "position 53",
      "yes",
      "visible Form1 Form4 Form5",
      "front Form5 Form4 Form1",
      "active Form5",
      "text Form5.Label2 " + DesignedRemark(54),
      ResultShows(YesFrom12To14And16On),
      "claim",
      "visible Form1 Form4",
      "active Form4",
      ResultShows(YesFrom12To14And16On + Designed::BonusPoints),
      "ok (ends)"}},
    {"YesToTheLastQuestionThenDeclined",
     {"start", "no x53", "yes", "front Form5 Form4 Form1", "active Form5", "remark 54",
      ResultShows(Designed::WeightOf(53, 53)), "decline", "visible Form1 Form4", "active Form4",
      ResultShows(Designed::WeightOf(53, 53)), "ok (ends)"}},
    {"NoToTheLastQuestionShowsNoBonus",
     {"start", "yes x53", "visible Form1 Form5", "decline", "active Form1", "no", "visible Form1 Form4", "active Form4",
      "shown Form5 1", ResultShows(Designed::WeightOf(0, 52)), "ok (ends)"}},

    // The bonus window left open while the quiz goes on.
    {"BonusLeftOpenTakesTheNextRemark",
     {"start", "no x8", "yes", "visible Form1 Form5", "active Form5", "text Form5.Label2 " + DesignedRemark(9), "no x4",
      "active Form1", "front Form1 Form5", "yes", "active Form5", "front Form5 Form1",
      "text Form5.Label2 " + DesignedRemark(14), "shown Form5 1", "claim",
      ScoreIs(Designed::WeightOf(8, 8) + Designed::WeightOf(13, 13) + Designed::BonusPoints), "visible Form1",
      "active Form1", "exit (ends)"}},
    {"BonusLeftOpenShowsTheRemarkOfThePositionWhenClicked",
     {"start", "no x8", "yes", "no x5", "position 14", "remark 9", "activate Form5", "active Form5",
      "text Form5.Label2 " + DesignedRemark(14), "claim", ScoreIs(YesTo8Claimed), "exit (ends)"}},
    {"BonusLeftOpenKeepsItsRemarkAwayFromBonusPositions",
     {"start", "no x8", "yes", "no x3", "position 12", "activate Form5", "active Form5", "remark 9", "claim",
      ScoreIs(YesTo8Claimed), "visible Form1", "exit (ends)"}},
    // A press into the main window while the bonus window is the active one activates the main window at once, and
    // the click that it begins answers; the windows follow once the press has been handled.
    {"PressIntoTheMainWindowUnderTheBonusWindow",
     {"start", "no x8", "yes", "active Form5", "press Form1.Buttoni", "front Form1 Form5", "question 9",
      "release Form1.Buttoni", "question 10", "active Form1", "front Form1 Form5", "visible Form1 Form5",
      "shown Form5 1", ScoreIs(Designed::WeightOf(8, 9)), "exit (ends)"}},
    {"PressAloneActivatesTheMainWindow",
     {"start", "no x8", "yes", "active Form5", "press Form1.Buttonn", "wait 100", "active Form1", "front Form1 Form5",
      "question 9", "release Form1.Buttonn", "question 10", "active Form1", ScoreIs(Designed::WeightOf(8, 8)),
      "exit (ends)"}},
    {"BonusClosedFromItsTitleBarClaimsNothing",
     {"start", "no x8", "yes", "active Form5", "close Form5", "visible Form1", "active Form1",
      ScoreIs(Designed::WeightOf(8, 8)), "exit (ends)"}},

    // What the result window does, and what follows its "Ok".
    {"OkWithTheHelpWindowInFront",
     {"start", "no x54", "activate Form1", "active Form1", "help", "active Form2", "activate Form4", "active Form4",
      "front Form4 Form2 Form1", "ok", "visible Form1 Form2", "active Form2", "finished yes", "help ok (ends)"}},
    {"OkWithTheAboutWindowInFront",
     {"start", "no x54", "about", "active Form3", "activate Form4", "ok", "visible Form1 Form3", "active Form3",
      "activate Form1 (ends)"}},
    {"OkWithTheBonusWindowInFront",
     {"start", "no x53", "yes", "active Form5", "activate Form4", "front Form4 Form5 Form1", "ok",
      "visible Form1 Form5", "active Form5", "claim (ends)"}},
    {"ResultWindowSurvivesAClickOnTheMainWindow",
     {"start", "no x54", "activate Form1", "active Form1", "visible Form1 Form4", "activate Form4", "active Form4",
      "result shows 0", "ok (ends)"}},
    {"ResultWindowClosedByACloseRequest",
     {"start", "no x54", "close Form4", "visible Form1", "active Form1", "finished no", "help", "help ok",
      "active Form1", "visible Form1", "shown Form4 1", "exit (ends)"}},

    // Help and about open and close without touching the quiz.
    {"HelpTwiceBringsTheOneWindowToTheFront",
     {"start",
      "yes",
      "help",
      "visible Form1 Form2",
      "active Form2",
      "activate Form1",
      "front Form1 Form2",
      "help",
      "visible Form1 Form2",
      "active Form2",
      "front Form2 Form1",
      "shown Form2 1",
      "help ok",
      "visible Form1",
      "active Form1",
      "help",
      "shown Form2 2",
      ScoreIs(Designed::WeightOf(0, 0)),
      "position 1",
      "question 1",
      "exit (ends)"}},
    {"AboutTwiceBringsTheOneWindowToTheFront",
     {"about", "visible Form1 Form3", "active Form3", "activate Form1", "about", "active Form3", "front Form3 Form1",
      "shown Form3 1", "about ok", "visible Form1", "active Form1", "exit (ends)"}},
    {"HelpAndAboutOpenTogether",
     {"help", "about", "visible Form1 Form2 Form3", "front Form3 Form1 Form2", "about ok", "active Form1",
      "activate Form2", "active Form2", "help ok", "active Form1", "position 0", "showing Form1.Button1",
      "exit (ends)"}},

    // Keys: mnemonics, Enter, Tab, Esc and the menu.
    {"MnemonicsAnswerOnlyWhileTheButtonsShow",
     {"key Alt+N",
      "key Alt+I",
      "position 0",
      "showing Form1.Button1",
      "hidden Form1.Buttonn Form1.Buttoni",
      "active Form1",
      "start",
      "key Alt+N",
      "position 1",
      "score 0",
      "key Alt+I",
      "position 2",
      ScoreIs(Designed::WeightOf(1, 1)),
      "no x52",
      "active Form4",
      "activate Form1",
      "key Alt+N",
      "key Alt+I",
      "position 54",
      ScoreIs(Designed::WeightOf(1, 1)),
      "active Form1",
      "front Form1 Form4",
      "shown Form4 1",
      "exit (ends)"}},
    {"EnterAndTabInTheMainWindow",
     {"focus Form1.Button1",
      "key Tab",
      "focus Form1.Button1",
      "key Enter",
      "question 0",
      "focus Form1",
      "key Enter",
      "question 0",
      "key Tab",
      "focus Form1.Buttonn",
      "key Enter",
      "position 1",
      "score 0",
      "key Tab",
      "focus Form1.Buttoni",
      "key Enter",
      "position 2",
      ScoreIs(Designed::WeightOf(1, 1)),
      "key Tab",
      "focus Form1.Buttonn",
      "key Esc",
      "position 2",
      "visible Form1",
      "exit (ends)"}},
    {"KeysInTheBonusWindow",
     {"start",
      "no x8",
      "yes",
      "active Form5",
      "focus Form5.Button1",
      "key Tab",
      "focus Form5.Button2",
      "key Tab",
      "focus Form5.Button1",
      "key Tab",
      "focus Form5.Button2",
      "activate Form1",
      "activate Form5",
      "focus Form5.Button2",
      "key Esc",
      "visible Form1 Form5",
      "active Form5",
      "key Enter",
      "visible Form1",
      ScoreIs(YesTo8Claimed),
      "exit (ends)"}},
    {"KeysInTheHelpAndAboutWindows",
     {"help", "focus Form2.Button1", "key Esc", "active Form2", "key Enter", "visible Form1", "about",
      "focus Form3.BitBtn1", "key Tab", "focus Form3.BitBtn1", "key Esc", "active Form3", "key Space", "visible Form1",
      "active Form1", "exit (ends)"}},
    {"EnterOnTheResultWindowsOk",
     {"start", "no x54", "focus Form4.Button1", "key Esc", "active Form4", "key Tab", "focus Form4.Button1",
      "key Enter (ends)"}},
    // The arrows move the focus by the window's tab order, Left and Up back, Right and Down on, going round and
    // passing over hidden buttons; they never leave the window and answer nothing.
    {"ArrowsGoRoundTheMainWindowsButtons",
     {"focus Form1.Button1",
      "key Right",
      "focus Form1.Button1",
      "key Up",
      "focus Form1.Button1",
      "position 0",
      "key Enter",
      "focus Form1",
      "key Left",
      "focus Form1.Buttoni",
      "key Right",
      "focus Form1.Buttonn",
      "key Right",
      "focus Form1.Buttoni",
      "key Right",
      "focus Form1.Buttonn",
      "key Left",
      "focus Form1.Buttoni",
      "key Left",
      "focus Form1.Buttonn",
      "key Down",
      "focus Form1.Buttoni",
      "key Down",
      "focus Form1.Buttonn",
      "key Up",
      "focus Form1.Buttoni",
      "key Up",
      "focus Form1.Buttonn",
      "position 0",
      "score 0",
      "active Form1",
      "key Right",
      "key Enter",
      "position 1",
      ScoreIs(Designed::WeightOf(0, 0)),
      "exit (ends)"}},
    {"ArrowsGoRoundTheBonusWindowsButtons",
     {"start",
      "no x8",
      "yes",
      "active Form5",
      "focus Form5.Button1",
      "key Right",
      "focus Form5.Button2",
      "key Right",
      "focus Form5.Button1",
      "key Left",
      "focus Form5.Button2",
      "key Left",
      "focus Form5.Button1",
      "key Down",
      "focus Form5.Button2",
      "key Up",
      "focus Form5.Button1",
      "key Up",
      "focus Form5.Button2",
      "active Form5",
      "visible Form1 Form5",
      ScoreIs(Designed::WeightOf(8, 8)),
      "key Enter",
      ScoreIs(YesTo8Claimed),
      "visible Form1",
      "exit (ends)"}},
    {"ArrowsKeepTheFocusOnAWindowsOnlyButton",
     {"help",
      "focus Form2.Button1",
      "keys Left Up Right Down",
      "focus Form2.Button1",
      "active Form2",
      "visible Form1 Form2",
      "help ok",
      "about",
      "focus Form3.BitBtn1",
      "keys Left Up Right Down",
      "focus Form3.BitBtn1",
      "active Form3",
      "about ok",
      "start",
      "no x54",
      "focus Form4.Button1",
      "keys Left Up Right Down",
      "focus Form4.Button1",
      "active Form4",
      "key Enter (ends)"}},
    {"ArrowsInAnOpenMenuAreTheMenus",
     {"keys Alt+H Down Enter", "visible Form1 Form3", "active Form3", "about ok", "active Form1", "exit (ends)"}},
    // Input faster than the program: a key and a click, or two presses of one button, queued before the first
    // is handled. Each counts once, in the order given, and nothing reaches a window after it has gone. The
    // click that the hidden No no longer takes still lands on the main window, which comes to the front.
    {"MnemonicAndAClickAtOnceAnswerTheLastQuestionOnce",
     {"start", "no x53", "answers 53", "at once key Alt+I; click Form1.Buttonn", "answers 54", "position 54",
      ScoreIs(Designed::WeightOf(53, 53)), "hidden Form1.Buttonn Form1.Buttoni", "visible Form1 Form4 Form5",
      "shown Form4 1", "shown Form5 1", "remark 54", "front Form1 Form5 Form4", "decline", "visible Form1 Form4",
      "activate Form4", ResultShows(Designed::WeightOf(53, 53)), "ok (ends)"}},
    {"EnterTwiceAtOnceOnTheClaimClaimsOnce",
     {"start", "no x8", "yes", "active Form5", ScoreIs(Designed::WeightOf(8, 8)), "key Tab", "focus Form5.Button2",
      "at once key Enter; key Enter", "claims 1", "visible Form1", "active Form1", "shown Form5 1", "exit (ends)"}},
    {"DoubleClickOnTheClaimClaimsOnce",
     {"start", "no x8", "yes", "active Form5", ScoreIs(Designed::WeightOf(8, 8)), "double click Form5.Button2",
      ScoreIs(YesTo8Claimed), "visible Form1", "active Form1", "shown Form5 1", "exit (ends)"}},
    {"MenuByTheKeyboard",
     {"keys Alt+H Enter", "visible Form1 Form2", "active Form2", "help ok", "active Form1", "key Alt+X (ends)"}},

    // Every way out of the main window.
    {"ExitAtTheStart", {"exit (ends)"}},
    {"ExitMidQuizWithEveryWindowOpen",
     {"start", "no x8", "yes", "help", "about", "visible Form1 Form2 Form3 Form5", "exit (ends)"}},
    {"ExitAtTheEndWithTheResultOpen", {"start", "no x54", "visible Form1 Form4", "exit (ends)"}},
    {"ClosingTheMainWindowAtTheStart", {"close Form1 (ends)"}},
    {"ClosingTheMainWindowWithOtherWindowsOpen",
     {"start", "no x8", "yes", "help", "visible Form1 Form2 Form5", "close Form1 (ends)"}},
    {"ClosingTheMainWindowWithTheResultOpen", {"start", "no x54", "close Form1 (ends)"}},
    {"OkEndsTheProgramAtOnce", {"start", "no x54", "ok (ends)"}},
};

// The quiz is process-wide and never resets, so every run is a death test (on the web, a page of its own): the child
// creates the windows, plays its script and must end with status 0 at the step marked "(ends)". The child reports every
// step that passed on stderr; a step that fails ends the child with status 1 and a line saying what was expected and
// what was found, which the death test shows. The toolkit is started only in the child, never in the parent, which must
// not fork a running toolkit.
class ScriptedRunDeathTest : public testing::TestWithParam<TRun> {};

TEST_P(ScriptedRunDeathTest, EndsWithStatusZeroWhereExpected)
{
    const TSteps& Script = GetParam().Steps;
    ASSERT_FALSE(Script.empty());
    ASSERT_TRUE(Ends(Script.back())) << "a run ends with the step that ends the program";
    ASSERT_EQ(std::count_if(Script.begin(), Script.end(), Ends), 1) << "only the last step ends the program";
    for (const Designed::TWindowRow& Row : Designed::Windows)
        if (!(Row.BorderIcons & biSystemMenu) &&
            std::find(Script.begin(), Script.end(), "close " + std::string(Row.Name)) != Script.end())
            if (const std::string Without = Driver().Without(TDriver::TFacility::CloseWithoutButton); !Without.empty())
                GTEST_SKIP() << Without << ", and " << Row.Name << " has none";
    ExpectEndsWithStatusZero([&Script] { Play(Script); }, EndingMarker(Script.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Quiz, ScriptedRunDeathTest, testing::ValuesIn(Runs),
                         [](const testing::TestParamInfo<TRun>& Info) { return Info.param.Name; });

} // namespace
