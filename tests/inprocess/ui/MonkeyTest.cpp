// Random users on the program's five windows, each run in a process of its own, with the rules of the quiz and
// of the window layer checked after every action.
#include "tests/inprocess/ui/TestProgram.h"

#include "tests/DesignedQuestionnaire.h"

#include "core/QuestionCatalogue.h"
#include "core/Quiz.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/qt/FormFrame.h"
#include "forms/qt/WindowSystem.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace KvirbelTest;
using TSteps = std::vector<std::string>;

constexpr int StepsPerRun = 2000;
constexpr std::string_view EndMarker = "the run ended at step ";

const std::vector<std::string> PlainKeys{"Enter", "Space", "Tab", "Esc"};

// The letter that an '&' in a caption marks, in upper case; none for a caption without a mnemonic.
char Mnemonic(std::string_view Caption)
{
    for (std::size_t At = 0; At + 1 < Caption.size(); ++At) {
        if (Caption[At] != '&')
            continue;
        if (Caption[At + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[At + 1])));
        ++At;
    }
    return 0;
}

std::optional<std::pair<Qt::Key, Qt::KeyboardModifiers>> KeyCode(const std::string& Name)
{
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> Plain{
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},
        {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
    };
    if (const auto It = Plain.find(Name); It != Plain.end())
        return It->second;
    if (Name.size() == 5 && Name.starts_with("Alt+") && Name[4] >= 'A' && Name[4] <= 'Z')
        return std::pair{static_cast<Qt::Key>(Qt::Key_A + (Name[4] - 'A')), Qt::KeyboardModifiers(Qt::AltModifier)};
    return std::nullopt;
}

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
    // The windows but the main one, which a close request would end the program by.
    std::vector<std::string> Closable;
    // The windows whose frame offers to minimise them.
    std::vector<std::string> Minimizable;
    std::vector<std::string> WaysOut;
};

TInventory Inventory;

TInventory TakeInventory()
{
    TInventory Taken;
    Taken.Windows = WindowNames();
    Taken.Controls = ComponentNames<TControl>();
    Taken.Buttons = ComponentNames<TButton>();
    Taken.Keys = PlainKeys;
    const std::string ExitItem = Form1->Name() + "." + Form1->Exit1->Name();
    const char ExitKey = Mnemonic(Form1->Exit1->Caption());
    Taken.WaysOut = {"choose " + ExitItem, std::string("key Alt+") + ExitKey, "close " + Form1->Name()};
    for (const std::string& Item : ComponentNames<TMenuItem>())
        if (Item != ExitItem)
            Taken.MenuItems.push_back(Item);
    std::vector<char> Mnemonics;
    for (const std::string& Button : Taken.Buttons)
        Mnemonics.push_back(Mnemonic(ComponentNamed<TButton>(Button)->Caption()));
    for (const std::string& Item : Taken.MenuItems)
        Mnemonics.push_back(Mnemonic(MenuItemNamed(Item)->Caption()));
    for (const char Letter : Mnemonics) {
        const std::string Key = std::string("Alt+") + Letter;
        if (Letter && Letter != ExitKey && std::find(Taken.Keys.begin(), Taken.Keys.end(), Key) == Taken.Keys.end())
            Taken.Keys.push_back(Key);
    }
    for (const TForm* Form : Application->Forms()) {
        if (Form != Application->MainForm())
            Taken.Closable.push_back(Form->Name());
        if (const auto Hints = FrameHints(*Form); Hints && (Hints->Functions & X11::Motif::FuncMinimize))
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
    // The menu's list was open during the current step.
    bool ListOpened = false;
};

TRunState State;
QWidget* OtherProgram = nullptr;

std::string Quoted(std::string_view Text)
{
    return "\"" + std::string(Text) + "\"";
}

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
    const std::string Text =
        "FAILED at " + CurrentStep() + ": " + Why + "\nrun " + State.Name + ", replayed by:\n" + StepsAsCode() + "\n";
    std::fputs(Text.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

void AtExit()
{
    if (State.WayOut.empty())
        FailRun("the program ended, though no way out was taken");
    const std::string Text = std::string(EndMarker) + std::to_string(State.Steps.size()) + " (position " +
                             std::to_string(Quiz.Position()) + ", score " + std::to_string(Quiz.Score()) +
                             "): " + State.WayOut + "\n";
    std::fputs(Text.c_str(), stderr);
    std::fflush(stderr);
}

TControl& Control(const std::string& Name)
{
    TControl* Found = ControlNamed(Name);
    if (!Found)
        FailRun("there is no control " + Quoted(Name));
    return *Found;
}

TForm& Window(const std::string& Name)
{
    TForm* Form = WindowNamed(Name);
    if (!Form)
        FailRun("there is no window " + Quoted(Name));
    return *Form;
}

TForm* FormOfId(int Id)
{
    return WindowNamed(NameOfId(Id));
}

// On the screen, where the window system can deliver a click or a key to it: shown and not minimised.
bool OnScreen(const QWidget* Window)
{
    return Window && Window->isVisible() && !Window->isMinimized();
}

const TActivationModel& Model()
{
    return Application->Windows().Model();
}

// The tracked handlers: every button's click, and the two places where the program may end.

void Ran(const std::string& Name, TControl& Clicked)
{
    if (!OnScreen(WidgetOf(Clicked).window()) || !WidgetOf(Clicked).isVisible() || !WidgetOf(Clicked).isEnabled())
        FailRun(Name + " ran its handler while it was not on the screen");
    State.Ran.push_back(Name);
    if (Name == "Form1.Button1") {
        if (State.Started)
            FailRun("the start button was pressed a second time");
        State.Started = true;
    } else if (Name == "Form1.Buttoni" || Name == "Form1.Buttonn") {
        if (State.Position >= TQuestionCatalogue::EndPosition)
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
        TControl& Button = Control(Name);
        TNotifyEvent Original = Button.OnClick;
        if (!Original)
            FailRun(Name + " has no handler");
        Button.OnClick = [Name, &Button, Original](TObject* Sender) {
            Ran(Name, Button);
            Original(Sender);
        };
    }
    TNotifyEvent ExitClick = Form1->Exit1->OnClick;
    Form1->Exit1->OnClick = [ExitClick](TObject* Sender) {
        if (!OnScreen(&WidgetOf(*Form1)))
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

// What a step is expected to run: one tracked handler or none. Where Qt has the last word (a drop-down list is
// open and takes the input first) the step may also run nothing.
struct TExpected {
    std::optional<std::string> Handler;
    bool Certain = true;
    // The step must end the program.
    bool Ends = false;
};

std::optional<std::string> TrackedButtonAt(QWidget& Form, QPoint Position)
{
    for (QWidget* Under = Form.childAt(Position); Under && Under != &Form; Under = Under->parentWidget())
        for (const std::string& Name : Inventory.Buttons)
            if (&WidgetOf(Control(Name)) == Under)
                return Name;
    return std::nullopt;
}

bool PopupOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

// A mnemonic presses its button as an animated click, which lands about 100 ms later.
void WaitForPressedButtons()
{
    for (int Waited = 0; Waited < 1000; Waited += 5) {
        const bool Down = std::any_of(Inventory.Buttons.begin(), Inventory.Buttons.end(), [](const std::string& Name) {
            return static_cast<QPushButton&>(WidgetOf(Control(Name))).isDown();
        });
        if (!Down)
            return;
        QTest::qWait(5);
    }
    FailRun("a button stayed pressed");
}

// A click as the window system delivers it: a press and a release at the control's place in its window, to
// whatever lies there, after the window manager has given that window the focus. "before focus": the press comes
// before the window manager's report, as it can when the user clicks into another window. "stale": a click that
// was on its way when the program hid the window, the second click of a quick double click on a button that
// closes its window; it reaches the hidden window. A window that the window manager minimises hears of it only
// after every click that came before, so a stale click never reaches a minimised one.
TExpected Click(const std::string& Name, const std::string& Manner)
{
    TControl& Target = Control(Name);
    QWidget& Form = *WidgetOf(Target).window();
    const bool Visible = OnScreen(&Form);
    const bool Stale = Manner == "stale" && !Form.isVisible() && Form.windowHandle();
    if (!Visible && !Stale)
        return {}; // the click lands outside the program
    if (Visible && Manner != "before focus" && QApplication::activeWindow() != &Form)
        Form.activateWindow();
    const QPoint Position = WidgetOf(Target).mapTo(&Form, WidgetOf(Target).rect().center());
    TExpected Expected{.Handler = Visible ? TrackedButtonAt(Form, Position) : std::nullopt, .Certain = !PopupOpen()};
    QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, Position);
    return Expected;
}

// A menu command: a click on its title in its window's menu bar (the window manager's focus first, as for Click,
// unless "before focus"), or on its item in the list that is open. An item of a list that is not open is not on
// the screen.
TExpected Choose(const std::string& Name, const std::string& Manner)
{
    TMenuItem* Item = MenuItemNamed(Name);
    if (!Item)
        FailRun("there is no menu item " + Quoted(Name));
    QMenuBar* Bar = &WidgetOf(Item->Bar());
    QWidget* Form = Bar->window();
    if (!OnScreen(Form))
        return {};
    if (Bar->actions().contains(&ActionOf(*Item))) {
        if (Manner.empty() && QApplication::activeWindow() != Form)
            Form->activateWindow();
        const bool Certain = !PopupOpen() && !Model().ModalBoxUp();
        const QPoint Position = Bar->mapTo(Form, Bar->actionGeometry(&ActionOf(*Item)).center());
        QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, Position);
        return {.Handler = std::nullopt, .Certain = true, .Ends = Item == Form1->Exit1 && Certain};
    }
    for (const QAction* Title : Bar->actions()) {
        QMenu* List = Title->menu();
        if (List && List->isVisible() && List->windowHandle() && List->actions().contains(&ActionOf(*Item)))
            QTest::mouseClick(List->windowHandle(), Qt::LeftButton, {},
                              List->actionGeometry(&ActionOf(*Item)).center());
    }
    return {};
}

// Keys go to the window that has the keyboard focus, if it is on the screen.
TExpected Type(const std::string& Name)
{
    const auto Code = KeyCode(Name);
    if (!Code)
        FailRun("unknown key " + Quoted(Name));
    QWindow* Target = QGuiApplication::focusWindow();
    QWidget* TargetWidget = nullptr;
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (Widget->windowHandle() == Target)
            TargetWidget = Widget;
    if (!Target || !OnScreen(TargetWidget))
        return {};
    TExpected Expected{.Handler = std::nullopt, .Certain = !PopupOpen()};
    // Alt with a letter presses the button of the window that has the letter for its mnemonic, while it shows.
    if (Name.starts_with("Alt+")) {
        if (TargetWidget == &WidgetOf(*Form1) && Name[4] == Mnemonic(Form1->Exit1->Caption()))
            Expected.Ends = Expected.Certain;
        for (const std::string& Button : Inventory.Buttons)
            if (auto* Candidate = ComponentNamed<TButton>(Button); WidgetOf(*Candidate).window() == TargetWidget &&
                                                                   WidgetOf(*Candidate).isVisible() &&
                                                                   Mnemonic(Candidate->Caption()) == Name[4])
                Expected.Handler = Button;
    }
    if ((Name == "Enter" || Name == "Space") && Expected.Certain && IdOf(TargetWidget) != TActivationModel::None)
        for (const std::string& Button : Inventory.Buttons)
            if (&WidgetOf(Control(Button)) == QApplication::focusWidget())
                Expected.Handler = Button;
    QTest::keyClick(Target, Code->first, Code->second);
    WaitForPressedButtons();
    return Expected;
}

// A close request from the window manager. The main window's ends the message loop, so the loop must run: the
// request comes in as the first thing that it dispatches.
TExpected CloseRequest(const std::string& Name)
{
    TForm& Form = Window(Name);
    if (&Form != Form1) {
        WidgetOf(Form).close();
        return {};
    }
    QTimer::singleShot(0, &WidgetOf(*Form1), [] { WidgetOf(*Form1).close(); });
    QTimer::singleShot(5000, qApp, [] { FailRun("the message loop went on after the main window was closed"); });
    QApplication::exec();
    State.WayOut = "the main window was closed, and the message loop has ended";
    std::exit(0);
}

// Minimising and restoring as the window manager does it: a change of the window's state, on the screen only.
// The window manager then hands the focus to another program; the offscreen platform would leave it where it was.
TExpected Minimize(const std::string& Name)
{
    QWidget& Form = WidgetOf(Window(Name));
    if (!OnScreen(&Form))
        return {};
    Form.windowHandle()->setWindowStates(Form.windowHandle()->windowStates() | Qt::WindowMinimized);
    if (Model().Minimized())
        OtherProgram->activateWindow();
    return {};
}

// The program's taskbar button, the main window's.
TExpected Restore()
{
    QWidget& Main = WidgetOf(*Form1);
    if (Main.isMinimized())
        Main.windowHandle()->setWindowStates(Main.windowHandle()->windowStates() & ~Qt::WindowMinimized);
    return {};
}

// The window manager hands the focus to a window: one of the program's, also one that has just gone off the
// screen (a late report), or another program's.
TExpected Activate(const std::string& Name)
{
    if (Name == "other") {
        OtherProgram->activateWindow();
        return {};
    }
    QWidget& Form = WidgetOf(Window(Name));
    if (Form.windowHandle() && !WidgetOf(*Form1).isMinimized())
        Form.activateWindow();
    return {};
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
        return Click(Argument, Manner);
    if (Verb == "choose")
        return Choose(Argument, Manner);
    if (Verb == "key")
        return Type(Argument);
    if (Verb == "close")
        return CloseRequest(Argument);
    if (Verb == "minimize")
        return Minimize(Argument);
    if (Verb == "restore")
        return Restore();
    if (Verb == "activate")
        return Activate(Argument);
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
    Expect(Position >= 0 && Position <= TQuestionCatalogue::EndPosition, "the position is " + Number(Position));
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
    const bool Asking = State.Started && Quiz.Position() < TQuestionCatalogue::EndPosition;
    Expect(Form1->Button1->Visible() == !State.Started,
           State.Started ? "the start button is back" : "the start button went before it was pressed");
    for (TButton* Answer : {Form1->Buttoni, Form1->Buttonn}) {
        const bool Shown = Answer->Visible() && WidgetOf(*Answer).isVisibleTo(&WidgetOf(*Form1));
        Expect(Shown == Asking, Answer->Name() + (Shown ? " is shown" : " is hidden") + " at position " +
                                    Number(Quiz.Position()) + (State.Started ? "" : " before the start"));
    }
}

void CheckBonusShowings()
{
    const bool Visible = Model().Visible(IdOf(&WidgetOf(*Form5)));
    if (Visible && !State.BonusVisible)
        State.ClaimsThisShowing = 0;
    State.BonusVisible = Visible;
}

// The layer's account of activation, and the real windows against it.
void CheckActivation()
{
    const TActivationModel& M = Model();
    Expect(!M.ModalBoxUp(), "an error box is up");
    const auto& Order = M.FrontToBack();
    std::set<int> Seen;
    for (int Id : Order) {
        Expect(Seen.insert(Id).second, NameOfId(Id) + " stands twice in the order of the windows");
        Expect(M.Visible(Id), NameOfId(Id) + " is in the order of the windows but not visible");
    }
    for (std::size_t Id = 0; Id < Inventory.Windows.size(); ++Id)
        Expect(M.Visible(static_cast<int>(Id)) == Seen.contains(static_cast<int>(Id)),
               NameOfId(static_cast<int>(Id)) + " is visible but not in the order of the windows");
    Expect(M.Visible(0), "the main window is not visible");
    const int Active = M.Active();
    Expect(Active != TActivationModel::None, "no window is active");
    Expect(M.Visible(Active) && M.Enabled(Active),
           "the active window " + NameOfId(Active) + " is not visible and enabled");
    Expect(Order.front() == Active,
           "the active window " + NameOfId(Active) + " is not the front-most, " + NameOfId(Order.front()) + " is");
    const int Target = M.FocusTarget(Active);
    Expect(Target == TActivationModel::None ||
               (Target >= 0 && static_cast<std::size_t>(Target) < FormOfId(Active)->TabOrder().size()),
           "the focus target of " + NameOfId(Active) + " is not one of its controls");

    int QtActive = 0;
    for (std::size_t Id = 0; Id < Inventory.Windows.size(); ++Id) {
        QWidget* Form = &WidgetOf(*FormOfId(static_cast<int>(Id)));
        QtActive += Form->isActiveWindow() ? 1 : 0;
        const bool Shown = M.Visible(static_cast<int>(Id)) && (Id == 0 || !M.Minimized());
        Expect(Form->isVisible() == Shown, NameOfId(static_cast<int>(Id)) +
                                               (Form->isVisible() ? " is on the screen" : " is not on the screen") +
                                               " against the layer's account");
    }
    Expect(WidgetOf(*Form1).isMinimized() == M.Minimized(), std::string("the main window is ") +
                                                                (WidgetOf(*Form1).isMinimized() ? "" : "not ") +
                                                                "minimised against the layer's account");
    Expect(QtActive <= 1, Number(QtActive) + " windows are active at once");
    if (M.Minimized() || PopupOpen())
        return;
    // While the program has the focus, it is in the active window, with the keyboard focus on one of its controls
    // or on the window itself.
    QWidget* QtWindow = QApplication::activeWindow();
    if (QtWindow == OtherProgram)
        return;
    QWidget* ActiveForm = &WidgetOf(*FormOfId(Active));
    const QWindow* FocusWindow = QGuiApplication::focusWindow();
    Expect(QtWindow == ActiveForm, "the active window is " + Describe(QtWindow) + " for Qt (the focus window " +
                                       (FocusWindow ? Quoted(FocusWindow->title().toStdString()) : "none") + ") and " +
                                       NameOfId(Active) + " for the window layer");
    const QWidget* Focus = QApplication::focusWidget();
    Expect(!Focus || Focus->window() == ActiveForm, "the keyboard focus is in " +
                                                        Describe(Focus ? Focus->window() : nullptr) +
                                                        ", not in the active window " + NameOfId(Active));
}

void CheckNoErrorBox()
{
    for (QWidget* Widget : QApplication::topLevelWidgets())
        if (auto* Box = qobject_cast<QMessageBox*>(Widget); Box && Box->isVisible())
            FailRun("an error box came up: " + Box->text().toStdString());
}

// An error box waits for a click inside the step that raised it, so it is also looked for while a step runs.
void FailOnErrorBoxes()
{
    auto* Watch = new QTimer(qApp);
    QObject::connect(Watch, &QTimer::timeout, [] { CheckNoErrorBox(); });
    Watch->start(50);
}

void CheckAll(const TExpected& Expected, std::int32_t PositionBefore, std::int32_t ScoreBefore, bool FinishedBefore)
{
    CheckNoErrorBox();
    CheckHandlers(Expected);
    CheckQuiz(PositionBefore, ScoreBefore, FinishedBefore);
    CheckMainWindow();
    CheckBonusShowings();
    CheckActivation();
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
        if (Roll < 9700)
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
        return Roll < 5 ? " before focus" : Roll == 5 ? " stale" : "";
    }

    std::mt19937 Random_;
};

void StartProgram()
{
    FailIfHung(50);
    try {
        CreateWindows();
        Inventory = TakeInventory();
        TrackHandlers();
        std::atexit(AtExit);
        // Another program's window, for the focus to go to; shown before the main window, which takes the focus.
        OtherProgram = new QWidget;
        OtherProgram->setWindowTitle(QStringLiteral("another program"));
        OtherProgram->setGeometry(900, 700, 200, 100);
        OtherProgram->show();
        for (const std::string& Name : ComponentNames<TMenuItem>())
            if (QMenu* List = ActionOf(*MenuItemNamed(Name)).menu())
                QObject::connect(List, &QMenu::aboutToShow, [] { State.ListOpened = true; });
        ShowMainWindow();
    } catch (const Exception& E) {
        FailRun("the program did not start: " + E.Message());
    }
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        FailRun("these runs need Qt's offscreen platform with tests/inprocess/ui/offscreen.json, as CTest sets it up");
    FailOnErrorBoxes();
    QCoreApplication::processEvents();
    CheckAll({}, 0, 0, false);
}

// Qt's offscreen platform hands the focus to the menu's list when it opens and to no window when it closes; on a
// real window system the list takes the input without the focus, which stays where it was. That is restored: the
// focus goes away and comes back, which the layer takes for the user coming back from another program.
void KeepTheFocusPastTheList(bool ListWasOpen)
{
    if (!ListWasOpen || PopupOpen() || QApplication::activeWindow() || Model().Minimized())
        return;
    OtherProgram->activateWindow();
    WidgetOf(*FormOfId(Model().Active())).activateWindow();
}

// KVIRBEL_MONKEY_TRACE=1 reports every step with the activation as Qt and the layer see it, to follow a replay.
const bool Tracing = qEnvironmentVariableIsSet("KVIRBEL_MONKEY_TRACE");

void Trace()
{
    const QWindow* Focus = QGuiApplication::focusWindow();
    const std::string Line = CurrentStep() + ": Qt's active window " + Describe(QApplication::activeWindow()) +
                             ", focus window " + (Focus ? Quoted(Focus->title().toStdString()) : "none") +
                             (PopupOpen() ? ", the menu open" : "") + "; the layer's active window " +
                             NameOfId(Model().Active()) + (Model().Minimized() ? ", minimised" : "") + "; position " +
                             std::to_string(Quiz.Position()) + ", score " + std::to_string(Quiz.Score()) + "\n";
    std::fputs(Line.c_str(), stderr);
}

void PlayStep(const std::string& Step)
{
    State.Steps.push_back(Step);
    State.Ran.clear();
    const std::int32_t PositionBefore = Quiz.Position();
    const std::int32_t ScoreBefore = Quiz.Score();
    const bool FinishedBefore = Quiz.Finished();
    State.ListOpened = PopupOpen();
    const TExpected Expected = Perform(Step);
    QCoreApplication::processEvents();
    KeepTheFocusPastTheList(State.ListOpened);
    if (Tracing)
        Trace();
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
// steps so far. Qt is created only in the child, never in the parent, which must not fork a running toolkit.
class MonkeyDeathTest : public testing::TestWithParam<TMonkeyRun> {};

TEST_P(MonkeyDeathTest, KeepsTheRulesAndEndsWithStatusZero)
{
    const TMonkeyRun& Run = GetParam();
    EXPECT_EXIT(Play(Run.Name, Run.Seed, Run.Steps), testing::ExitedWithCode(0), std::string(EndMarker));
}

std::string RowName(const testing::TestParamInfo<TMonkeyRun>& Info)
{
    return Info.param.Name;
}

INSTANTIATE_TEST_SUITE_P(RandomUsers, MonkeyDeathTest, testing::ValuesIn(RandomRuns()), RowName);
INSTANTIATE_TEST_SUITE_P(StaleClicks, MonkeyDeathTest, testing::ValuesIn(StaleRuns), RowName);

} // namespace
