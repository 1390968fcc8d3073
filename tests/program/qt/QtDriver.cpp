// The suite's driver on Qt: the program in the test process under Qt's offscreen platform, where activation is
// delivered inside show() and activateWindow() and there is no frame. Clicks and keys go in through QTest as the
// window system delivers them, to a window and a place in it.
#include "tests/program/Driver.h"
#include "tests/program/Program.h"

#include "forms/ActivationModel.h"
#include "forms/qt/FormFrame.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Peers.h"
#include "forms/qt/WindowSystem.h"
#include "ui/Unit1.h"
#include "ui/Windows.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <map>

namespace ProgramTest {

namespace {

const TActivationModel& Model()
{
    return Application->Windows().Model();
}

std::string NameOfId(int Id)
{
    return ProgramTest::NameOfId(Application->Windows(), Id);
}

// On the screen, where the window system can deliver a click or a key to it: shown and not minimised.
bool WindowOnScreen(const QWidget* Window)
{
    return Window && Window->isVisible() && !Window->isMinimized();
}

std::pair<Qt::Key, Qt::KeyboardModifiers> KeyCode(const std::string& Name)
{
    static const std::map<std::string, std::pair<Qt::Key, Qt::KeyboardModifiers>> Plain{
        {"Enter", {Qt::Key_Return, Qt::NoModifier}}, {"Space", {Qt::Key_Space, Qt::NoModifier}},
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},      {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Esc", {Qt::Key_Escape, Qt::NoModifier}},   {"Left", {Qt::Key_Left, Qt::NoModifier}},
        {"Up", {Qt::Key_Up, Qt::NoModifier}},        {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"Down", {Qt::Key_Down, Qt::NoModifier}},
    };
    if (const auto It = Plain.find(Name); It != Plain.end())
        return It->second;
    if (Name.size() == 5 && Name.starts_with("Alt+") && Name[4] >= 'A' && Name[4] <= 'Z')
        return {static_cast<Qt::Key>(Qt::Key_A + (Name[4] - 'A')), Qt::AltModifier};
    Abort("unknown key " + Quoted(Name));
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

class TQtDriver final : public TDriver {
public:
    void CreateWindows() override
    {
        if (Application->MainForm())
            return;
        CreateProgramWindows();
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            Abort("the suite needs Qt's offscreen platform with tests/program/qt/offscreen.json, as CTest sets it up");
        Shows_ = new TShowCounter;
        for (const TForm* Form : Application->Forms())
            Shows_->Watch(&WidgetOf(*Form));
        for (const std::string& Name : ComponentNames<TMenuItem>())
            if (QMenu* List = ActionOf(MenuItemNamed(Name)).menu())
                QObject::connect(List, &QMenu::aboutToShow, [this] { ListOpened_ = true; });
    }

    void Start() override
    {
        // Another program's window, for the focus to go to; shown before the main window, which takes the focus.
        Other_ = new QWidget;
        Other_->setWindowTitle(QStringLiteral("another program"));
        Other_->setGeometry(900, 700, 200, 100);
        Other_->show();
        Application->Dispatch([](TObject*) { Application->MainForm()->Show(); }, Application);
        Settle();
        // The program must never raise its error box in a run; one that comes up inside an action would wait for a
        // click forever, so it is also looked for while an action runs.
        auto* Watch = new QTimer(qApp);
        QObject::connect(Watch, &QTimer::timeout, [this] {
            if (const std::string Box = ErrorBox(); !Box.empty())
                Abort("an error box came up: " + Box);
        });
        Watch->start(50);
    }

    void Click(const std::string& Name, TClickManner Manner) override
    {
        Begin();
        QWidget& Target = WidgetOf(ControlNamed(Name));
        QWidget& Form = *Target.window();
        const bool Visible = WindowOnScreen(&Form);
        // A stale click reaches a window that has just been hidden; a window that the window manager minimises
        // hears of it only after every click that came before, so a stale click never reaches a minimised one.
        const bool Stale = Manner == TClickManner::Stale && !Form.isVisible() && Form.windowHandle();
        if (Visible || Stale) {
            if (Visible && Manner == TClickManner::Plain)
                UserActivates(Form);
            QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, PlaceInWindow(Target));
        }
        Settle();
    }

    void PressOrRelease(const std::string& Name, bool Press) override
    {
        Begin();
        QWidget& Widget = WidgetOf(ControlNamed(Name));
        if (Press)
            QTest::mousePress(&Widget, Qt::LeftButton, {}, Widget.rect().center());
        else
            QTest::mouseRelease(&Widget, Qt::LeftButton, {}, Widget.rect().center());
        Settle();
    }

    // Press, release, a second press that Qt makes a double click, release, to the window at the control's place.
    // The first click's handler may hide the window before the rest arrives.
    void DoubleClick(const std::string& Name) override
    {
        Begin();
        QWidget& Widget = WidgetOf(ControlNamed(Name));
        UserActivates(*Widget.window());
        QTest::mouseDClick(Widget.window()->windowHandle(), Qt::LeftButton, {}, PlaceInWindow(Widget));
        Settle();
    }

    // The title in its window's menu bar, and for an item of a list, the item in the list once it is open. A list
    // that is open already takes the click on its item.
    void Choose(const std::string& Name, bool BeforeFocus) override
    {
        Begin();
        TMenuItem& Item = MenuItemNamed(Name);
        QMenuBar* Bar = &WidgetOf(Item.Bar());
        QWidget* Form = Bar->window();
        if (!WindowOnScreen(Form)) {
            Settle();
            return;
        }
        QAction* Title = TitleOf(Item);
        QMenu* List = Title->menu();
        const bool ItemInList = Title != &ActionOf(Item);
        if (!ItemInList || !List || !List->isVisible()) {
            if (!BeforeFocus)
                UserActivates(*Form);
            QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {},
                              Bar->mapTo(Form, Bar->actionGeometry(Title).center()));
        }
        if (ItemInList && List && List->isVisible() && List->windowHandle())
            QTest::mouseClick(List->windowHandle(), Qt::LeftButton, {}, List->actionGeometry(&ActionOf(Item)).center());
        Settle();
    }

    // Keys go to the window that has the keyboard focus, if it is on the screen. A mnemonic presses its button as
    // an animated click, which lands about 100 ms later.
    void Type(const std::vector<std::string>& Keys) override
    {
        Begin();
        for (const std::string& Name : Keys) {
            const auto [Key, Modifiers] = KeyCode(Name);
            QWindow* Target = QGuiApplication::focusWindow();
            QWidget* TargetWidget = nullptr;
            for (QWidget* Widget : QApplication::topLevelWidgets())
                if (Widget->windowHandle() == Target)
                    TargetWidget = Widget;
            if (Target && WindowOnScreen(TargetWidget)) {
                QTest::keyClick(Target, Key, Modifiers);
                WaitForPressedButtons();
            }
        }
        Settle();
    }

    // The window system queues each action for the window it is aimed at when the user gives it, so every target
    // is chosen before the first action is handled. Then anything that Qt delivers late, such as a button's click
    // after a timer, has time to land.
    void GiveAtOnce(const std::vector<std::string>& Actions) override
    {
        Begin();
        std::vector<std::function<void()>> Queued;
        for (const std::string& Action : Actions) {
            const std::string Argument = Action.substr(Action.find(' ') + 1);
            if (Action.starts_with("key ")) {
                const auto [Key, Modifiers] = KeyCode(Argument);
                QPointer<QWindow> Target = QGuiApplication::focusWindow();
                // Captured by name: clang 14, Debian 12's, does not yet capture structured bindings.
                Queued.push_back([Target, Key = Key, Modifiers = Modifiers] {
                    if (Target)
                        QTest::keyClick(Target, Key, Modifiers);
                });
            } else {
                QWidget& Widget = WidgetOf(ControlNamed(Argument));
                UserActivates(*Widget.window());
                QPointer<QWindow> Target = Widget.window()->windowHandle();
                const QPoint Place = PlaceInWindow(Widget);
                Queued.push_back([=] {
                    if (Target)
                        QTest::mouseClick(Target, Qt::LeftButton, {}, Place);
                });
            }
        }
        for (const auto& Deliver : Queued)
            Deliver();
        QTest::qWait(300);
        Settle();
    }

    // Also a window that has just gone off the screen (a late report), but none while the program is minimised.
    void Activate(const std::string& Name) override
    {
        Begin();
        if (Name == "other") {
            Other_->activateWindow();
        } else {
            QWidget& Form = WidgetOf(WindowNamed(Name));
            if (Form.windowHandle() && !WidgetOf(*Application->MainForm()).isMinimized())
                Form.activateWindow();
        }
        Settle();
    }

    void CloseRequest(const std::string& Name) override
    {
        Begin();
        TForm& Form = WindowNamed(Name);
        if (&Form != Application->MainForm()) {
            WidgetOf(Form).close();
            Settle();
            return;
        }
        // The close comes in as the first thing that the loop dispatches.
        QTimer::singleShot(0, &WidgetOf(Form), [&Form] { WidgetOf(Form).close(); });
        QTimer::singleShot(10000, qApp, [] { Abort("the message loop went on after the main window was closed"); });
        QApplication::exec();
    }

    // As the window manager does it: a change of the window's state, on the screen only. The window manager then
    // hands the focus to another program; the offscreen platform would leave it where it was.
    void Minimize(const std::string& Name) override
    {
        Begin();
        QWidget& Form = WidgetOf(WindowNamed(Name));
        if (WindowOnScreen(&Form)) {
            Form.windowHandle()->setWindowStates(Form.windowHandle()->windowStates() | Qt::WindowMinimized);
            if (Model().Minimized())
                Other_->activateWindow();
        }
        Settle();
    }

    void Restore() override
    {
        Begin();
        QWidget& Main = WidgetOf(*Application->MainForm());
        if (Main.isMinimized())
            Main.windowHandle()->setWindowStates(Main.windowHandle()->windowStates() & ~Qt::WindowMinimized);
        Settle();
    }

    void Wait(int Milliseconds) override { QTest::qWait(Milliseconds); }

    std::vector<std::string> ShownWindows() override
    {
        std::vector<std::string> Shown;
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (Widget != Other_ && WindowOnScreen(Widget))
                Shown.push_back(Describe(Widget));
        return Shown;
    }

    std::string ActiveWindow() override
    {
        const QWidget* QtActive = QApplication::activeWindow();
        if (QtActive && QtActive == Other_)
            return "other";
        const int LayerActive = Model().Minimized() ? TActivationModel::None : Model().Active();
        const std::string Qt = Describe(QtActive);
        const std::string Layer = NameOfId(LayerActive);
        if (Qt == Layer)
            return Qt;
        return Qt + " for Qt and " + Layer + " for the window layer";
    }

    std::vector<std::string> FrontToBack() override
    {
        std::vector<std::string> Order;
        for (int Id : Model().FrontToBack())
            Order.push_back(NameOfId(Id));
        return Order;
    }

    std::string Focus() override { return Describe(QApplication::focusWidget()); }

    // The window that takes the keys: Qt's focus window, also while none of its widgets has the focus.
    std::string FocusWindow() override
    {
        const QWindow* Target = QGuiApplication::focusWindow();
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (Target && Widget->windowHandle() == Target)
                return Widget == Other_ ? "other" : Describe(Widget);
        return "none";
    }

    int Showings(const std::string& Name) override { return Shows_->Count(&WidgetOf(WindowNamed(Name))); }

    bool OnScreen(const std::string& Name) override { return WidgetOf(ControlNamed(Name)).isVisible(); }
    bool Enabled(const std::string& Name) override { return WidgetOf(ControlNamed(Name)).isEnabled(); }

    std::string Text(const std::string& Name) override
    {
        QWidget& Widget = WidgetOf(ControlNamed(Name));
        QAccessibleInterface* Read = QAccessible::queryAccessibleInterface(&Widget);
        return Read ? Read->text(QAccessible::Name).toStdString() : std::string();
    }

    TRect Bounds(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        if (auto* Peer = dynamic_cast<TControlPeer*>(&WidgetOf(Found)))
            Peer->SettleSize();
        return FromQRect(WidgetOf(Found).geometry());
    }

    TRect TextBounds(const std::string& Name) override { return LabelNamed(Name).TextBounds(); }

    std::pair<int, int> CaptionWidthAndRoom(const std::string& Name) override
    {
        auto* Button = dynamic_cast<QPushButton*>(&WidgetOf(ControlNamed(Name)));
        if (!Button)
            Abort(Name + " is not a button");
        QStyleOptionButton Option;
        Option.initFrom(Button);
        Option.text = Button->text();
        const int Room = Button->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, Button).width();
        const int Width = QFontMetrics(Button->font()).horizontalAdvance(QString(Button->text()).remove('&'));
        return {Width, Room};
    }

    TDrawnFont DrawnFont(const std::string& Name) override
    {
        const QFont Font = WidgetOf(ControlNamed(Name)).font();
        const QFontInfo Resolved(Font);
        // A label's lines are cells of its face's design metrics, which the common part lays out.
        const auto* Label = dynamic_cast<const TLabel*>(&ControlNamed(Name));
        return {Resolved.family().toStdString(), Resolved.pixelSize(),
                Label ? Label->TextBox().LineHeight : QFontMetrics(Font).height(), Resolved.bold(), Resolved.italic()};
    }

    std::string Caption(const std::string& Name) override
    {
        return WidgetOf(WindowNamed(Name)).windowTitle().toStdString();
    }

    TRect Outer(const std::string& Name) override { return FromQRect(WidgetOf(WindowNamed(Name)).frameGeometry()); }

    TSize ClientSize(const std::string& Name) override
    {
        const QSize Size = ClientOf(WindowNamed(Name)).size();
        return {Size.width(), Size.height()};
    }

    unsigned TitleButtons(const std::string& Name) override
    {
        using namespace X11::Motif;
        const auto Hints = FrameHints(WindowNamed(Name));
        if (!Hints)
            return 0;
        return ((Hints->Functions & FuncClose) ? biSystemMenu : 0U) |
               ((Hints->Functions & FuncMinimize) ? biMinimize : 0U) |
               ((Hints->Functions & FuncMaximize) ? biMaximize : 0U);
    }

    bool Sizeable(const std::string& Name) override
    {
        const auto Hints = FrameHints(WindowNamed(Name));
        return Hints && (Hints->Functions & X11::Motif::FuncResize);
    }

    bool HasIcon(const std::string& Name) override { return !WidgetOf(WindowNamed(Name)).windowIcon().isNull(); }

    std::vector<std::string> MenuCaptions(const std::string& Name) override
    {
        QList<QAction*> Actions;
        if (Name.find('.') == std::string::npos) {
            TForm& Form = WindowNamed(Name);
            if (!Form.Menu())
                return {};
            Actions = WidgetOf(*Form.Menu()).actions();
        } else if (QMenu* List = ActionOf(MenuItemNamed(Name)).menu()) {
            Actions = List->actions();
        }
        std::vector<std::string> Captions;
        for (const QAction* Action : Actions) {
            std::string Caption = Action->isSeparator() ? "-" : Action->text().toStdString();
            if (!Action->shortcut().isEmpty())
                Caption += "\t" + Action->shortcut().toString().toStdString();
            Captions.push_back(Caption);
        }
        return Captions;
    }

    TScreenPicture Picture(const std::string& Name) override
    {
        QWidget& Client = ClientOf(WindowNamed(Name));
        const QImage Image = Client.grab().toImage().convertToFormat(QImage::Format_RGB32);
        TScreenPicture Picture{Image.width(), Image.height(), {}};
        Picture.Pixels.reserve(static_cast<std::size_t>(Image.width()) * static_cast<std::size_t>(Image.height()));
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                Picture.Pixels.push_back(Image.pixel(X, Y) & 0xFFFFFFU);
        return Picture;
    }

    std::uint32_t ScreenColor(const TColor& Color) override { return ToQColor(Color).rgb() & 0xFFFFFFU; }

    std::vector<std::string> PaintingOrder(const std::string& Name) override
    {
        // Qt keeps children in stacking order, bottom first: a later control is painted over an earlier one.
        std::vector<std::string> Painted;
        for (QObject* Child : ClientOf(WindowNamed(Name)).children())
            if (Child->isWidgetType())
                Painted.push_back(Describe(static_cast<QWidget*>(Child)));
        return Painted;
    }

    std::string LayoutText(const std::string& Name) override
    {
        QFile File(QStringLiteral(":/layouts/T") + QString::fromStdString(Name).toUpper());
        if (!File.open(QIODevice::ReadOnly))
            return {};
        return File.readAll().toStdString();
    }

    std::string ErrorBox() override
    {
        for (QWidget* Widget : QApplication::topLevelWidgets())
            if (auto* Box = qobject_cast<QMessageBox*>(Widget); Box && Box->isVisible())
                return Box->text().toStdString();
        return {};
    }

    bool MenuOpen() override { return QApplication::activePopupWidget() != nullptr; }
    bool Minimized() override { return Model().Minimized(); }

    // The layer's account of activation, and Qt's windows against it.
    std::string OwnAccount() override
    {
        if (std::string Layer = ModelAccount(Application->Windows()); !Layer.empty())
            return Layer;
        const TActivationModel& M = Model();
        const int Count = static_cast<int>(Application->Forms().size());
        int QtActive = 0;
        for (int Id = 0; Id < Count; ++Id) {
            QWidget& Form = WidgetOf(WindowNamed(NameOfId(Id)));
            QtActive += Form.isActiveWindow() ? 1 : 0;
            const bool Shown = M.Visible(Id) && (Id == 0 || !M.Minimized());
            if (Form.isVisible() != Shown)
                return NameOfId(Id) + (Form.isVisible() ? " is on the screen" : " is not on the screen") +
                       " against the layer's account";
        }
        if (WidgetOf(*Application->MainForm()).isMinimized() != M.Minimized())
            return std::string("the main window is ") +
                   (WidgetOf(*Application->MainForm()).isMinimized() ? "" : "not ") +
                   "minimised against the layer's account";
        if (QtActive > 1)
            return std::to_string(QtActive) + " windows are active at once";
        return {};
    }

    std::string Platform() override { return "Qt"; }

private:
    // A click into a window that is not the active one activates it first, as the window manager does; the layer
    // hears of it as the user's doing.
    static void UserActivates(QWidget& Form)
    {
        if (QApplication::activeWindow() != &Form)
            Form.activateWindow();
    }

    static QPoint PlaceInWindow(const QWidget& Widget) { return Widget.mapTo(Widget.window(), Widget.rect().center()); }

    static QAction* TitleOf(TMenuItem& Item)
    {
        QMenuBar& Bar = WidgetOf(Item.Bar());
        for (QAction* Title : Bar.actions())
            if (Title == &ActionOf(Item) || (Title->menu() && Title->menu()->actions().contains(&ActionOf(Item))))
                return Title;
        Abort(Item.Name() + " is neither on its menu bar nor in one of the bar's lists");
    }

    static std::string Describe(const QWidget* Widget)
    {
        if (!Widget)
            return "none";
        if (const auto* Form = dynamic_cast<const TFormPeer*>(Widget))
            return Form->Form().Name();
        if (const TControl* Found = ControlOf(const_cast<QWidget*>(Widget)))
            return Found->Form().Name() + "." + Found->Name();
        const std::string Kind = std::string("a ") + Widget->metaObject()->className();
        if (Widget->isWindow())
            return Kind + " \"" + Widget->windowTitle().toStdString() + "\"";
        return Kind + " of " + Describe(Widget->window());
    }

    void WaitForPressedButtons()
    {
        for (int Waited = 0; Waited < 1000; Waited += 5) {
            bool Down = false;
            for (const std::string& Name : ComponentNames<TButton>())
                Down = Down || static_cast<QPushButton&>(WidgetOf(ControlNamed(Name))).isDown();
            if (!Down)
                return;
            QTest::qWait(5);
        }
        Abort("a button stayed pressed");
    }

    void Begin() { ListOpened_ = QApplication::activePopupWidget() != nullptr; }

    // Qt's offscreen platform hands the focus to the menu's list when it opens and to no window when it closes;
    // on a real window system the list takes the input without the focus, which stays where it was. That is
    // restored: the focus goes away and comes back, which the layer takes for the user coming back from another
    // program.
    void Settle()
    {
        QCoreApplication::processEvents();
        if (!ListOpened_ || QApplication::activePopupWidget() || QApplication::activeWindow() || Model().Minimized() ||
            !Other_)
            return;
        Other_->activateWindow();
        WidgetOf(WindowNamed(NameOfId(Model().Active()))).activateWindow();
    }

    TShowCounter* Shows_ = nullptr;
    QWidget* Other_ = nullptr;
    bool ListOpened_ = false;
};

} // namespace

TDriver& Driver()
{
    static TQtDriver* const Instance = new TQtDriver;
    return *Instance;
}

} // namespace ProgramTest
