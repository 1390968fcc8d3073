// Whole runs of the questionnaire, played with clicks and keys as a user gives them, each in a process of its own.
#include "tests/ui/TestProgram.h"

#include "core/BonusRemarks.h"
#include "core/QuestionCatalogue.h"
#include "core/Quiz.h"
#include "core/VerdictScale.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/WindowSystem.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace KvirbelTest;
using TSteps = std::vector<std::string>;

// A check that does not hold, or an action that a user could not take.
struct TStepFailed {
    std::string Why;
};

[[noreturn]] void Fail(std::string Why)
{
    throw TStepFailed{std::move(Why)};
}

void Say(const std::string& Line)
{
    std::fputs((Line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

[[noreturn]] void FailChild(const std::string& Line)
{
    Say("FAILED: " + Line);
    std::_Exit(1);
}

std::string Join(const std::vector<std::string>& Words)
{
    std::string Text;
    for (const std::string& Word : Words)
        Text += (Text.empty() ? "" : " ") + Word;
    return Text.empty() ? "nothing" : Text;
}

std::string Quoted(std::string_view Text)
{
    return "\"" + std::string(Text) + "\"";
}

// How often each window has come on the screen from hidden.
class TShowCounter : public QObject {
public:
    void Watch(QWidget* Window) { Window->installEventFilter(this); }
    int Count(const QWidget* Window) const
    {
        const auto It = Counts_.find(Window);
        return It == Counts_.end() ? 0 : It->second;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            ++Counts_[Watched];
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::map<const QObject*, int> Counts_;
};

TShowCounter* Shows = nullptr;

// How often the main window's Yes and No have run their handlers: one answer each time.
int Answers = 0;

void CountAnswers()
{
    for (TButton* Answer : {Form1->Buttoni, Form1->Buttonn})
        Answer->OnClick = [Handler = Answer->OnClick](TObject* Sender) {
            ++Answers;
            Handler(Sender);
        };
}

// The program must never raise its error box in these runs; one that comes up would wait for a click forever.
void FailOnErrorBoxes()
{
    auto* Watch = new QTimer(qApp);
    QObject::connect(Watch, &QTimer::timeout, [] {
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (auto* Box = qobject_cast<QMessageBox*>(Widget); Box && Box->isVisible())
                FailChild("an error box came up: " + Box->text().toStdString());
    });
    Watch->start(50);
}

TForm& Window(const std::string& Name)
{
    TForm* Form = WindowNamed(Name);
    if (!Form)
        Fail("there is no window " + Quoted(Name));
    return *Form;
}

TControl& Control(const std::string& QualifiedName)
{
    TControl* Found = ControlNamed(QualifiedName);
    if (!Found)
        Fail("there is no control " + Quoted(QualifiedName));
    return *Found;
}

std::string NameOfId(int Id)
{
    return Id == TActivationModel::None ? "none" : std::string(WindowNames().at(static_cast<std::size_t>(Id)));
}

std::string DescribeFocus(const QWidget* Widget)
{
    if (!Widget)
        return "nothing";
    for (std::string_view WindowName : WindowNames()) {
        for (const char* Name : {"Image1", "Button1", "Button2", "BitBtn1", "Buttonn", "Buttoni", "Label1", "Label2",
                                 "Label3", "Label4", "Label5"}) {
            const std::string Qualified = std::string(WindowName) + "." + Name;
            if (TControl* Candidate = ControlNamed(Qualified); Candidate && &Candidate->Widget() == Widget)
                return Qualified;
        }
        if (WindowNamed(WindowName) == Widget)
            return std::string(WindowName) + " itself";
    }
    return std::string("a ") + Widget->metaObject()->className() + " of " + Describe(Widget->window());
}

// The user's actions. A click into a window that is not the active one activates it first, as the window
// manager does; the layer hears of it as the user's doing.

void UserActivates(QWidget* Form)
{
    if (QApplication::activeWindow() != Form)
        Form->activateWindow();
}

// The control that the user is about to click, its window made the active one.
QWidget& ClickableWidget(const std::string& QualifiedName)
{
    QWidget& Widget = Control(QualifiedName).Widget();
    if (!Widget.isVisible())
        Fail(QualifiedName + " is not on the screen, so no one can click it");
    if (!Widget.isEnabled())
        Fail(QualifiedName + " is disabled");
    UserActivates(Widget.window());
    return Widget;
}

void UserClicks(const std::string& QualifiedName)
{
    QWidget& Widget = ClickableWidget(QualifiedName);
    QTest::mouseClick(&Widget, Qt::LeftButton, {}, Widget.rect().center());
}

// A menu command of the main window: a click on its title in the menu bar, and for a command in a drop-down
// list, a click on the item in the list that opened.
void UserChooses(const std::string& Name)
{
    TMenuItem* Item = MenuItemNamed(Name);
    if (!Item)
        Fail("there is no menu item " + Quoted(Name));
    QMenuBar* Bar = Form1->MainMenu1;
    UserActivates(Form1);
    TMenuItem* Title = Item == Form1->Help2 || Item == Form1->About1 ? Form1->Help1 : Item;
    const QRect OnBar = Bar->actionGeometry(Title->Action());
    if (!Bar->isVisible() || OnBar.isEmpty())
        Fail("the menu bar does not show " + Quoted(Title->Caption()));
    QTest::mouseClick(Bar, Qt::LeftButton, {}, OnBar.center());
    if (Title == Item)
        return;
    QMenu* List = Title->Action()->menu();
    if (!List || !List->isVisible())
        Fail(Quoted(Title->Caption()) + " did not open its list");
    const QRect InList = List->actionGeometry(Item->Action());
    if (InList.isEmpty())
        Fail("the list of " + Quoted(Title->Caption()) + " does not show " + Quoted(Item->Caption()));
    QTest::mouseClick(List, Qt::LeftButton, {}, InList.center());
}

std::pair<Qt::Key, Qt::KeyboardModifiers> KeyNamed(const std::string& Keys)
{
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> Known{
        {"Alt+N", {Qt::Key_N, Qt::AltModifier}},     {"Alt+I", {Qt::Key_I, Qt::AltModifier}},
        {"Alt+H", {Qt::Key_H, Qt::AltModifier}},     {"Alt+X", {Qt::Key_X, Qt::AltModifier}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier}}, {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},      {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
    };
    const auto It = Known.find(Keys);
    if (It == Known.end())
        Fail("the script names an unknown key " + Quoted(Keys));
    return It->second;
}

QWindow& FocusWindow()
{
    QWindow* Target = QGuiApplication::focusWindow();
    if (!Target)
        Fail("no window has the keyboard focus");
    return *Target;
}

// Keys go to the window that has the keyboard focus, as a user's keys do; a mnemonic clicks while its key is
// handled, so the next step sees the answer.
void UserTypes(const std::string& Keys)
{
    const auto [Key, Modifiers] = KeyNamed(Keys);
    QTest::keyClick(&FocusWindow(), Key, Modifiers);
}

// Where a click on the control lands in its window, as the window system reports it.
QPoint PlaceInWindow(const QWidget& Widget)
{
    return Widget.mapTo(Widget.window(), Widget.rect().center());
}

// Two clicks in quick succession, reported to the window as the window system reports them: press, release,
// a second press that Qt makes a double click, release. The first click's handler may hide the window before
// the rest arrives.
void UserDoubleClicks(const std::string& QualifiedName)
{
    QWidget& Widget = ClickableWidget(QualifiedName);
    QTest::mouseDClick(Widget.window()->windowHandle(), Qt::LeftButton, {}, PlaceInWindow(Widget));
}

// "key Alt+I; click main.Buttonn": input that the user gives faster than the program handles it. The window
// system queues each action for the window it is aimed at when the user gives it, so every target is chosen
// before the first action is handled, and no check comes in between. Then anything that Qt delivers late, such
// as a button's click after a timer, has time to land before the next step looks.
void UserGivesAtOnce(const std::string& Actions)
{
    std::vector<std::function<void()>> Queued;
    std::istringstream Stream(Actions);
    for (std::string Action; std::getline(Stream >> std::ws, Action, ';');) {
        const std::string::size_type Space = Action.find(' ');
        const std::string Verb = Action.substr(0, Space);
        const std::string Argument = Space == std::string::npos ? "" : Action.substr(Space + 1);
        if (Verb == "key") {
            const auto [Key, Modifiers] = KeyNamed(Argument);
            QPointer<QWindow> Target = &FocusWindow();
            Queued.push_back([=] { QTest::keyClick(Target, Key, Modifiers); });
        } else if (Verb == "click") {
            QWidget& Widget = ClickableWidget(Argument);
            QPointer<QWindow> Target = Widget.window()->windowHandle();
            const QPoint Place = PlaceInWindow(Widget);
            Queued.push_back([=] { QTest::mouseClick(Target, Qt::LeftButton, {}, Place); });
        } else {
            Fail("the script gives " + Quoted(Action) + " at once, which is neither a key nor a click");
        }
    }
    if (Queued.size() < 2)
        Fail("the script gives fewer than two actions at once");
    for (const auto& Deliver : Queued)
        Deliver();
    QTest::qWait(300);
}

// A close request from the window system: the title bar's close button or the window menu's close command.
void UserCloses(const std::string& Name)
{
    TForm& Form = Window(Name);
    if (&Form != Form1) {
        Form.close();
        return;
    }
    // Closing the main window ends the message loop, so the loop must run; when it returns, so does the entry,
    // with status 0. The close comes in as the first thing that the loop dispatches.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer::singleShot(10000, qApp, [] { FailChild("the message loop went on after the main window was closed"); });
    Application->Run();
    Say("the message loop has ended, and the entry returns 0");
    std::exit(0);
}

// Each check fails its step with what it found instead.

std::vector<std::string> Sorted(std::vector<std::string> Names)
{
    std::sort(Names.begin(), Names.end());
    return Names;
}

void ExpectVisibleWindows(const std::vector<std::string>& Expected)
{
    std::vector<std::string> Visible;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (Widget->isVisible())
            Visible.push_back(Describe(Widget));
    if (Sorted(Visible) != Sorted(Expected))
        Fail("the windows on the screen are " + Join(Sorted(Visible)) + ", not " + Join(Sorted(Expected)));
}

void ExpectActive(const std::string& Name)
{
    TForm& Form = Window(Name);
    const TActivationModel& Model = Application->Windows().Model();
    const int LayerActive = Model.Minimized() ? TActivationModel::None : Model.Active();
    const QWidget* QtActive = QApplication::activeWindow();
    if (QtActive != &Form || LayerActive != IdOf(&Form))
        Fail("the active window is " + Describe(QtActive) + " for Qt and " + NameOfId(LayerActive) +
             " for the window layer, not " + Name);
}

void ExpectFrontToBack(const std::vector<std::string>& Expected)
{
    std::vector<std::string> Order;
    for (int Id : Application->Windows().Model().FrontToBack())
        Order.push_back(NameOfId(Id));
    if (Order != Expected)
        Fail("the windows from front to back are " + Join(Order) + ", not " + Join(Expected));
}

void ExpectFocus(const std::string& Name)
{
    const QWidget* Expected =
        Name.find('.') == std::string::npos ? static_cast<QWidget*>(&Window(Name)) : &Control(Name).Widget();
    const QWidget* Focus = QApplication::focusWidget();
    if (Focus != Expected)
        Fail("the keyboard focus is on " + DescribeFocus(Focus) + ", not on " + DescribeFocus(Expected));
}

std::string CaptionOf(const std::string& QualifiedName)
{
    TControl& Found = Control(QualifiedName);
    if (auto* Label = dynamic_cast<TLabel*>(&Found))
        return Label->Caption();
    if (auto* Button = dynamic_cast<TButton*>(&Found))
        return Button->Caption();
    Fail(QualifiedName + " has no text");
}

void ExpectText(const std::string& QualifiedName, std::string_view Expected)
{
    const std::string Caption = CaptionOf(QualifiedName);
    if (Caption != Expected)
        Fail(QualifiedName + " reads " + Quoted(Caption) + ", not " + Quoted(Expected));
}

void ExpectOnScreen(const std::string& QualifiedName, bool Expected)
{
    TControl& Found = Control(QualifiedName);
    const bool OnScreen = Found.Widget().isVisible();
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
        {"start", "main.Button1"},   {"yes", "main.Buttoni"},       {"no", "main.Buttonn"},
        {"claim", "bonus.Button2"},  {"decline", "bonus.Button1"},  {"ok", "result.Button1"},
        {"help ok", "help.Button1"}, {"about ok", "about.BitBtn1"},
    };
    static const std::map<std::string, std::string> Commands{{"help", "Help2"}, {"about", "About1"}, {"exit", "Exit1"}};

    const std::string& Verb = Words[0];
    const std::vector<std::string> Rest(Words.begin() + 1, Words.end());
    const std::string Argument = Rest.empty() ? "" : Rest[0];
    const std::string Tail = Step.size() > Verb.size() ? Step.substr(Verb.size() + 1) : "";

    if (const auto It = Buttons.find(Step); It != Buttons.end())
        UserClicks(It->second);
    else if (const auto Command = Commands.find(Step); Command != Commands.end())
        UserChooses(Command->second);
    else if (Verb == "click")
        UserClicks(Argument);
    else if (Verb == "key")
        UserTypes(Argument);
    else if (Verb == "double" && Argument == "click" && Rest.size() == 2)
        UserDoubleClicks(Rest[1]);
    else if (Verb == "at" && Argument == "once" && Rest.size() > 1)
        UserGivesAtOnce(Tail.substr(Argument.size() + 1));
    else if (Verb == "activate")
        UserActivates(&Window(Argument));
    else if (Verb == "close")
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
        ExpectOnScreen("main.Label1", true);
        ExpectText("main.Label1", TQuestionCatalogue::EntryAt(Position).Text);
    } else if (Verb == "result") {
        // "result shows 198": the score and the verdict that goes with it.
        const auto Score = static_cast<std::int32_t>(Number(Rest.at(1)));
        ExpectText("result.Label4", std::to_string(Score));
        ExpectText("result.Label2", TVerdictScale::VerdictFor(Score));
    } else if (Verb == "remark") {
        const auto Remark = TBonusRemarks::RemarkFor(static_cast<std::int32_t>(Number(Argument)));
        if (!Remark)
            Fail("the script asks for the remark of a position that has none");
        ExpectText("bonus.Label2", *Remark);
    } else if (Verb == "score")
        ExpectNumber("the score", Quiz.Score(), Number(Argument));
    else if (Verb == "position")
        ExpectNumber("the position", Quiz.Position(), Number(Argument));
    else if (Verb == "answers")
        ExpectNumber("the number of answers", Answers, Number(Argument));
    else if (Verb == "finished") {
        if (Quiz.Finished() != (Argument == "yes"))
            Fail(std::string("the result is ") + (Quiz.Finished() ? "" : "not ") + "acknowledged");
    } else if (Verb == "shown")
        ExpectNumber(Argument + "'s showings", Shows->Count(&Window(Argument)), Number(Rest.at(1)));
    else
        Fail("the script has an unknown step");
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
        CreateWindows();
        Shows = new TShowCounter;
        for (std::string_view Name : WindowNames())
            Shows->Watch(WindowNamed(Name));
        CountAnswers();
        ShowMainWindow();
    } catch (const Exception& E) {
        FailChild("the program did not start: " + E.Message());
    }
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        FailChild("these runs need Qt's offscreen platform with tests/ui/offscreen.json, as CTest sets it up");
    FailOnErrorBoxes();

    for (std::size_t Index = 0; Index < Steps.size(); ++Index) {
        const std::string& Written = Steps[Index];
        const std::string Step = Ends(Written) ? Written.substr(0, Written.size() - EndsMark.size()) : Written;
        const std::string Label = "step " + std::to_string(Index + 1) + " \"" + Step + "\"";
        if (Ends(Written))
            Say(EndingMarker(Index) + ": " + Step);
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

// Yes to every question. At each bonus before the last the bonus window comes up in front with its remark and
// gets Choice ("claim" or "decline"); at the last the result window comes up showing ResultBeforeLastBonus, and
// the bonus window in front of it.
TSteps AllYes(const std::string& Choice, int ResultBeforeLastBonus)
{
    constexpr int BonusPositions[] = {9, 14, 18, 26, 27, 31, 32, 51, 52, 54};
    TSteps Script{"start"};
    for (int Reached = 1; Reached <= TQuestionCatalogue::EndPosition; ++Reached) {
        Script.push_back("yes");
        if (std::find(std::begin(BonusPositions), std::end(BonusPositions), Reached) == std::end(BonusPositions))
            continue;
        Script.insert(Script.end(), {"active bonus", "remark " + std::to_string(Reached)});
        if (Reached == TQuestionCatalogue::EndPosition)
            break;
        Script.insert(Script.end(), {Choice, "visible main", "active main"});
    }
    Script.insert(Script.end(), {"visible main result bonus", "front bonus result main",
                                 "result shows " + std::to_string(ResultBeforeLastBonus), Choice});
    return Script;
}

const TSteps AtTheStart{
    "visible main",
    "active main",
    "front main",
    "showing main.Image1 main.Label3 main.Button1",
    "hidden main.Label1 main.Buttonn main.Buttoni",
    "shown help 0",
    "shown about 0",
    "shown result 0",
    "shown bonus 0",
    "position 0",
    "score 0",
};

const std::vector<TRun> Runs{
    // The quiz from the start to the result.
    {"AllNo",
     Steps({AtTheStart,
            {"start", "question 0", "hidden main.Button1 main.Label3", "showing main.Label1 main.Buttonn main.Buttoni",
             "no x53", "question 53", "shown bonus 0", "no", "question 54", "hidden main.Buttonn main.Buttoni",
             "visible main result", "active result", "result shows 0", "text result.Label4 0",
             "text result.Label2 A pápa hozzádképest egy perverz őrült!", "shown bonus 0", "score 0", "finished no",
             "ok (ends)"}})},
    {"AllYesDecliningEveryBonus",
     Steps({AllYes("decline", 253), {"visible main result", "active result", "result shows 253", "ok (ends)"}})},
    {"AllYesClaimingEveryBonus",
     Steps({AllYes("claim", 298),
            {"visible main result", "active result", "result shows 303", "text result.Label4 303", "ok (ends)"}})},
    {"YesToTheLastQuestionThenClaimed",
     {"start",
      "no x12",
      "yes x2",
      "active bonus",
      "yes",
      "no",
      "active main",
      "visible main bonus",
      "yes x37",
      "position 53",
      "yes",
      "visible main result bonus",
      "front bonus result main",
      "active bonus",
      "text bonus.Label2 Ha el is ítéltek!!!",
      "result shows 198",
      "claim",
      "visible main result",
      "active result",
      "result shows 203",
      "ok (ends)"}},
    {"YesToTheLastQuestionThenDeclined",
     {"start", "no x53", "yes", "front bonus result main", "active bonus", "remark 54", "result shows 7", "decline",
      "visible main result", "active result", "result shows 7", "ok (ends)"}},
    {"NoToTheLastQuestionShowsNoBonus",
     {"start", "yes x53", "visible main bonus", "decline", "active main", "no", "visible main result", "active result",
      "shown bonus 1", "result shows 246", "ok (ends)"}},

    // The bonus window left open while the quiz goes on.
    {"BonusLeftOpenTakesTheNextRemark",
     {"start", "no x8", "yes", "visible main bonus", "active bonus",
      "text bonus.Label2 Ha lehánytad magadat, vagy valaki mást!", "no x4", "active main", "front main bonus", "yes",
      "active bonus", "front bonus main", "text bonus.Label2 Ha ennél többször!!!", "shown bonus 1", "claim",
      "score 16", "visible main", "active main", "exit (ends)"}},
    {"BonusLeftOpenShowsTheRemarkOfThePositionWhenClicked",
     {"start", "no x8", "yes", "no x5", "position 14", "remark 9", "activate bonus", "active bonus",
      "text bonus.Label2 Ha ennél többször!!!", "claim", "score 9", "exit (ends)"}},
    {"BonusLeftOpenKeepsItsRemarkAwayFromBonusPositions",
     {"start", "no x8", "yes", "no x3", "position 12", "activate bonus", "active bonus", "remark 9", "claim", "score 9",
      "visible main", "exit (ends)"}},
    {"BonusClosedFromItsTitleBarClaimsNothing",
     {"start", "no x8", "yes", "active bonus", "close bonus", "visible main", "active main", "score 4", "exit (ends)"}},

    // What the result window does, and what follows its "Ok".
    {"OkWithTheHelpWindowInFront",
     {"start", "no x54", "activate main", "active main", "help", "active help", "activate result", "active result",
      "front result help main", "ok", "visible main help", "active help", "finished yes", "help ok (ends)"}},
    {"OkWithTheAboutWindowInFront",
     {"start", "no x54", "about", "active about", "activate result", "ok", "visible main about", "active about",
      "activate main (ends)"}},
    {"OkWithTheBonusWindowInFront",
     {"start", "no x53", "yes", "active bonus", "activate result", "front result bonus main", "ok",
      "visible main bonus", "active bonus", "claim (ends)"}},
    {"ResultWindowSurvivesAClickOnTheMainWindow",
     {"start", "no x54", "activate main", "active main", "visible main result", "activate result", "active result",
      "result shows 0", "ok (ends)"}},
    {"ResultWindowClosedByACloseRequest",
     {"start", "no x54", "close result", "visible main", "active main", "finished no", "help", "help ok", "active main",
      "visible main", "shown result 1", "exit (ends)"}},

    // Help and about open and close without touching the quiz.
    {"HelpTwiceBringsTheOneWindowToTheFront",
     {"start",
      "yes",
      "help",
      "visible main help",
      "active help",
      "activate main",
      "front main help",
      "help",
      "visible main help",
      "active help",
      "front help main",
      "shown help 1",
      "help ok",
      "visible main",
      "active main",
      "help",
      "shown help 2",
      "score 2",
      "position 1",
      "question 1",
      "exit (ends)"}},
    {"AboutTwiceBringsTheOneWindowToTheFront",
     {"about", "visible main about", "active about", "activate main", "about", "active about", "front about main",
      "shown about 1", "about ok", "visible main", "active main", "exit (ends)"}},
    {"HelpAndAboutOpenTogether",
     {"help", "about", "visible main help about", "front about main help", "about ok", "active main", "activate help",
      "active help", "help ok", "active main", "position 0", "showing main.Button1", "exit (ends)"}},

    // Keys: mnemonics, Enter, Tab, Esc and the menu.
    {"MnemonicsAnswerOnlyWhileTheButtonsShow",
     {"key Alt+N",
      "key Alt+I",
      "position 0",
      "showing main.Button1",
      "hidden main.Buttonn main.Buttoni",
      "active main",
      "start",
      "key Alt+N",
      "position 1",
      "score 0",
      "key Alt+I",
      "position 2",
      "score 3",
      "no x52",
      "active result",
      "activate main",
      "key Alt+N",
      "key Alt+I",
      "position 54",
      "score 3",
      "active main",
      "front main result",
      "shown result 1",
      "exit (ends)"}},
    {"EnterAndTabInTheMainWindow",
     {"focus main.Button1",
      "key Tab",
      "focus main.Button1",
      "key Enter",
      "question 0",
      "focus main",
      "key Enter",
      "question 0",
      "key Tab",
      "focus main.Buttonn",
      "key Enter",
      "position 1",
      "score 0",
      "key Tab",
      "focus main.Buttoni",
      "key Enter",
      "position 2",
      "score 3",
      "key Tab",
      "focus main.Buttonn",
      "key Esc",
      "position 2",
      "visible main",
      "exit (ends)"}},
    {"KeysInTheBonusWindow",
     {"start",
      "no x8",
      "yes",
      "active bonus",
      "focus bonus.Button1",
      "key Tab",
      "focus bonus.Button2",
      "key Tab",
      "focus bonus.Button1",
      "key Tab",
      "focus bonus.Button2",
      "activate main",
      "activate bonus",
      "focus bonus.Button2",
      "key Esc",
      "visible main bonus",
      "active bonus",
      "key Enter",
      "visible main",
      "score 9",
      "exit (ends)"}},
    {"KeysInTheHelpAndAboutWindows",
     {"help", "focus help.Button1", "key Esc", "active help", "key Enter", "visible main", "about",
      "focus about.BitBtn1", "key Tab", "focus about.BitBtn1", "key Esc", "active about", "key Space", "visible main",
      "active main", "exit (ends)"}},
    {"EnterOnTheResultWindowsOk",
     {"start", "no x54", "focus result.Button1", "key Esc", "active result", "key Tab", "focus result.Button1",
      "key Enter (ends)"}},
    // Input faster than the program: a key and a click, or two presses of one button, queued before the first
    // is handled. Each counts once, in the order given, and nothing reaches a window after it has gone. The
    // click that the hidden No no longer takes still lands on the main window, which comes to the front.
    {"MnemonicAndAClickAtOnceAnswerTheLastQuestionOnce",
     {"start", "no x53", "answers 53", "at once key Alt+I; click main.Buttonn", "answers 54", "position 54", "score 7",
      "hidden main.Buttonn main.Buttoni", "visible main result bonus", "shown result 1", "shown bonus 1", "remark 54",
      "front main bonus result", "decline", "visible main result", "activate result", "result shows 7", "ok (ends)"}},
    {"EnterTwiceAtOnceOnTheClaimClaimsOnce",
     {"start", "no x8", "yes", "active bonus", "score 4", "key Tab", "focus bonus.Button2",
      "at once key Enter; key Enter", "score 9", "visible main", "active main", "shown bonus 1", "exit (ends)"}},
    {"DoubleClickOnTheClaimClaimsOnce",
     {"start", "no x8", "yes", "active bonus", "score 4", "double click bonus.Button2", "score 9", "visible main",
      "active main", "shown bonus 1", "exit (ends)"}},
    {"MenuByTheKeyboard",
     {"key Alt+H", "key Enter", "visible main help", "active help", "help ok", "active main", "key Alt+X (ends)"}},

    // Every way out of the main window.
    {"ExitAtTheStart", {"exit (ends)"}},
    {"ExitMidQuizWithEveryWindowOpen",
     {"start", "no x8", "yes", "help", "about", "visible main help about bonus", "exit (ends)"}},
    {"ExitAtTheEndWithTheResultOpen", {"start", "no x54", "visible main result", "exit (ends)"}},
    {"ClosingTheMainWindowAtTheStart", {"close main (ends)"}},
    {"ClosingTheMainWindowWithOtherWindowsOpen",
     {"start", "no x8", "yes", "help", "visible main help bonus", "close main (ends)"}},
    {"ClosingTheMainWindowWithTheResultOpen", {"start", "no x54", "close main (ends)"}},
    {"OkEndsTheProgramAtOnce", {"start", "no x54", "ok (ends)"}},
};

// The quiz is process-wide and never resets, so every run is a death test: the child creates the windows, plays
// its script and must end with status 0 at the step marked "(ends)". The child reports every step that passed
// on stderr; a step that fails ends the child with status 1 and a line saying what was expected and what was
// found, which the death test shows. Qt is created only in the child, never in the parent, which must not fork
// a running toolkit.
class ScriptedRunDeathTest : public testing::TestWithParam<TRun> {};

TEST_P(ScriptedRunDeathTest, EndsWithStatusZeroWhereExpected)
{
    const TSteps& Script = GetParam().Steps;
    ASSERT_FALSE(Script.empty());
    ASSERT_TRUE(Ends(Script.back())) << "a run ends with the step that ends the program";
    ASSERT_EQ(std::count_if(Script.begin(), Script.end(), Ends), 1) << "only the last step ends the program";
    EXPECT_EXIT(Play(Script), testing::ExitedWithCode(0), EndingMarker(Script.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Quiz, ScriptedRunDeathTest, testing::ValuesIn(Runs),
                         [](const testing::TestParamInfo<TRun>& Info) { return Info.param.Name; });

} // namespace
