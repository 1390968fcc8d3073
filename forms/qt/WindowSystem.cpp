#include "forms/qt/WindowSystem.h"

#include "forms/Dispatch.h"
#include "forms/Form.h"
#include "forms/qt/Peers.h"
#include "forms/qt/WaylandFrame.h"
#include "forms/qt/X11.h"
#include "forms/qt/X11Input.h"
#include "forms/qt/X11Stacking.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <numeric>
#include <utility>

// QT_LOGGING_RULES="kvirbel.activation.debug=true" traces what the layer sees and decides.
Q_LOGGING_CATEGORY(Trace, "kvirbel.activation", QtWarningMsg)

namespace {

// How long a manager that decides the focus itself (weston's) may take to focus the windows that the program mapped
// together, the last one mapped last.
constexpr int RegainDelayMs = 150;
// Runs Leave on every way out of the scope, a thrown exception included.
template <class F> class TScopeExit {
public:
    explicit TScopeExit(F Leave) : Leave_(std::move(Leave)) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() { Leave_(); }

private:
    F Leave_;
};

// Qt's housekeeping would wake the program at rest, for seconds to minutes after the windows were last painted.
void KeepQuietAtRest()
{
    // Large pictures are painted with the help of Qt's shared worker threads, which by default end themselves
    // 30 s after their last job. Waiting for work without a deadline costs nothing.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // The style caches what it draws of a button, and the cache, while it holds anything, sweeps itself every
    // 10 to 30 s until it is empty, a few minutes after the last repaint. The program's few small controls are
    // drawn as fast without it.
    QPixmapCache::setCacheLimit(0);
}

// The top-level widget of a window.
QWidget* Window(const TForm* Form)
{
    return &WidgetOf(*Form);
}

} // namespace

TWindowSystem::TWindowSystem()
    : Model_({[this](int Id) { Activated(Id); },
              [this](int Id, int Control) {
                  const TForm* Form = Forms_[static_cast<std::size_t>(Id)];
                  const QWidget& W = WidgetOf(*Form->TabOrder()[static_cast<std::size_t>(Control)]);
                  return W.isEnabled() && W.isVisibleTo(Window(Form));
              }}),
      Input_(std::make_unique<X11::TInputWatch>()), Rules_(Input_->Available())
{
    KeepQuietAtRest();
    Input_->Feed(Rules_);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TWindowSystem::FocusWindowChanged);
    qGuiApp->installEventFilter(this);
    Regain_.setSingleShot(true);
    Regain_.setInterval(RegainDelayMs);
    connect(&Regain_, &QTimer::timeout, this, &TWindowSystem::RegainFocus);
}

TWindowSystem::~TWindowSystem() = default;

void TWindowSystem::Register(TForm* Form)
{
    std::vector<int> TabOrder(Form->TabOrder().size());
    std::iota(TabOrder.begin(), TabOrder.end(), 0);
    Model_.AddWindow(std::move(TabOrder));
    Forms_.push_back(Form);
    Form->SetHost(this);
    for (TControl* Control : Form->TabOrder())
        WidgetOf(*Control).installEventFilter(this);
}

TForm* TWindowSystem::MainForm() const
{
    return Forms_.empty() ? nullptr : Forms_.front();
}

int TWindowSystem::IdOf(const TForm* Form) const
{
    const auto It = std::find(Forms_.begin(), Forms_.end(), Form);
    return It == Forms_.end() ? TActivationModel::None : static_cast<int>(It - Forms_.begin());
}

TForm* TWindowSystem::FormOf(const QWindow* Window) const
{
    if (!Window)
        return nullptr;
    const auto It = std::find_if(Forms_.begin(), Forms_.end(),
                                 [Window](const TForm* Form) { return WidgetOf(*Form).windowHandle() == Window; });
    return It == Forms_.end() ? nullptr : *It;
}

void TWindowSystem::Activated(int Id)
{
    TForm* Form = Forms_[static_cast<std::size_t>(Id)];
    qCDebug(Trace) << "OnActivate" << Window(Form)->windowTitle();
    FocusDue_ = true;
    if (Form->OnActivate)
        Form->OnActivate(Form);
}

void TWindowSystem::Show(TForm* Form)
{
    // What the running handler has changed in the windows on the screen is drawn first, as it was changed first: a
    // window that comes up, which the window system has to map and frame, does not hold back the answer to what the
    // user did.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    Change([&] { Model_.Show(IdOf(Form)); });
}

void TWindowSystem::Hide(TForm* Form)
{
    Change([&] { Model_.Hide(IdOf(Form)); });
}

void TWindowSystem::BeginModalBox()
{
    FollowIfDue();
    Model_.BeginModalBox();
}

void TWindowSystem::EndModalBox()
{
    Model_.EndModalBox();
    // The window manager re-activates a window of its own choice once the box is gone; the layer's is the one
    // that was active before, and its OnActivate does not run. The key or click that dismissed the box was
    // used for that.
    InputActedOn();
    if (Model_.Active() != TActivationModel::None)
        RequestActivation(Forms_[static_cast<std::size_t>(Model_.Active())]);
}

void TWindowSystem::StateChanged(TForm* Form)
{
    if (Ending_)
        return;
    const bool Minimized = Window(Form)->windowState() & Qt::WindowMinimized;
    qCDebug(Trace) << "state" << Window(Form)->windowTitle() << Window(Form)->windowState() << "model minimized"
                   << Model_.Minimized();
    if (Minimized && !Model_.Minimized()) {
        // Minimising any window minimises the program: its windows leave the screen together, and the one
        // taskbar entry, the main window's, brings them back.
        Model_.Minimize();
        Stacking_.clear();
        NativeFocus_ = nullptr;
        TForm* Main = MainForm();
        HeldMinimized_ = Wayland::Running();
        if (Form != Main) {
            Window(Form)->setWindowState(Window(Form)->windowState() & ~Qt::WindowMinimized);
            Window(Main)->showMinimized();
        }
        Follow();
    } else if (!Minimized && Form == MainForm() && Model_.Minimized()) {
        // Under Wayland Qt reports the window restored as soon as it has asked for the minimising: the compositor
        // tells no window of either. The program comes back when the compositor gives its main window, the one
        // left on its list, the keyboard again (FocusWindowChanged).
        if (HeldMinimized_)
            return;
        Model_.Restore();
        InputActedOn();
        Follow();
    }
}

void TWindowSystem::End()
{
    // Nothing the window system reports from here on is acted on: the windows are about to be released.
    disconnect(qGuiApp, nullptr, this, nullptr);
    qGuiApp->removeEventFilter(this);
    Regain_.stop();
    Ending_ = true;
    for (TForm* Form : Forms_)
        Window(Form)->hide();
    X11::Flush();
}

void TWindowSystem::FocusWindowChanged(QWindow* Window)
{
    NativeFocus_ = Window;
    TForm* Form = FormOf(Window);
    const int Id = IdOf(Form);
    if (HeldMinimized_ && Form && Form == MainForm()) {
        qCDebug(Trace) << "focus" << Window->title() << "brings the minimised program back";
        HeldMinimized_ = false;
        Model_.Restore();
        InputActedOn();
        Follow();
        return;
    }
    const auto Native = Window ? static_cast<TFocusRules::TWindow>(Window->winId()) : TFocusRules::TWindow{0};
    const TFocusRules::TFocusChange Decision = Rules_.FocusChanged(Native, Id, State());
    static constexpr const char* Decisions[] = {"nothing", "user", "back", "lost"};
    qCDebug(Trace) << "focus" << (Window ? Window->title() : QStringLiteral("none")) << "depth" << Depth_ << "window"
                   << Native << Id << "active" << Model_.Active() << "decision"
                   << Decisions[static_cast<int>(Decision)];
    switch (Decision) {
    case TFocusRules::TFocusChange::Nothing:
        return;
    case TFocusRules::TFocusChange::UserActivation:
        Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Form);
        return;
    case TFocusRules::TFocusChange::TakeBack:
        CarryOut("recover", Rules_.Recover(State(), Facts(false)));
        return;
    case TFocusRules::TFocusChange::FocusLost:
        Input_->Drain();
        CarryOut("left", Rules_.FocusLeft(State(), Facts(true)));
        return;
    }
}

TFocusRules::TState TWindowSystem::State() const
{
    return {.Active = Model_.Active(),
            .Changing = Depth_ > 0 || FollowDue_,
            .BoxUp = Model_.ModalBoxUp(),
            .Minimized = Model_.Minimized()};
}

TFocusRules::TFacts TWindowSystem::Facts(bool Queried)
{
    // Each fact is a round trip to the server, asked only where the state leaves a recovery to decide.
    const TFocusRules::TState Now = State();
    if (Now.Active == TActivationModel::None || Now.BoxUp || Now.Minimized || Ending_)
        return LastFacts_ = {};
    TForm* Active = Forms_[static_cast<std::size_t>(Now.Active)];
    TFocusRules::TFacts Facts;
    Facts.ManagerDecidesFocus = ManagerDecidesFocus();
    Facts.MainIconic = X11::Iconic(Window(MainForm()));
    Facts.ActiveHoldsFocus = X11::HoldsInputFocus(Window(Active));
    Facts.Minimizing =
        std::any_of(Forms_.begin(), Forms_.end(), [](const TForm* F) { return Window(F)->isMinimized(); });
    if (Queried)
        Facts.FocusOnNoWindow = X11::FocusOnNoWindow();
    LastFacts_ = Facts;
    return Facts;
}

void TWindowSystem::InputActedOn()
{
    Input_->Drain();
    Rules_.InputActedOn();
    qCDebug(Trace) << "input acted on";
}

void TWindowSystem::CarryOut(const char* Asked, TFocusRules::TRecovery Recovery)
{
    using TRecovery = TFocusRules::TRecovery;
    static constexpr const char* Recoveries[] = {"nothing", "giveup", "leave", "later", "request", "mapanew"};
    qCDebug(Trace) << Asked << "->" << Recoveries[static_cast<int>(Recovery)] << "facts" << LastFacts_.MainIconic
                   << LastFacts_.ManagerDecidesFocus << LastFacts_.FocusOnNoWindow << LastFacts_.ActiveHoldsFocus;
    const int Active = Model_.Active();
    if (Recovery == TRecovery::Nothing || Active == TActivationModel::None)
        return;
    TForm* Form = Forms_[static_cast<std::size_t>(Active)];
    switch (Recovery) {
    case TRecovery::Nothing:
        return;
    case TRecovery::GiveUp:
        qCDebug(Trace) << "the window manager insists; the layer stops taking the focus back";
        return;
    case TRecovery::LeaveIt:
        qCDebug(Trace) << "the main window is being minimised; the focus is left where the manager put it";
        return;
    case TRecovery::RegainLater:
        Regain_.start();
        return;
    case TRecovery::Request:
        qCDebug(Trace) << "taking the focus back for" << Window(Form)->windowTitle();
        FollowStacking();
        Input_->OwnTaskbarRequest(static_cast<std::uint32_t>(Window(Form)->winId()));
        if (!X11::ActivateAsTaskbar(Window(Form)))
            Window(Form)->activateWindow();
        X11::ClearDemandsAttention(Window(Form));
        Input_->MarkRequests();
        return;
    case TRecovery::MapAnew:
        // A manager that grants no activation request gives the focus to a window that it maps.
        qCDebug(Trace) << "mapping anew for the focus" << Window(Form)->windowTitle();
        Window(Form)->hide();
        if (Form != MainForm())
            X11::SkipTaskbar(Window(Form));
        Window(Form)->show();
        Input_->MarkRequests();
        return;
    }
}

void TWindowSystem::RegainFocus()
{
    if (Ending_)
        return;
    CarryOut("regain", Rules_.Regain(IdOf(FormOf(NativeFocus_)), State(), Facts(false)));
}

bool TWindowSystem::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Ending_)
        return QObject::eventFilter(Watched, Event);
    const bool Press = Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
    if (Press && Watched->isWidgetType())
        Pressed(static_cast<QWidget*>(Watched));
    if (Event->type() == QEvent::FocusIn) {
        const auto Reason = static_cast<QFocusEvent*>(Event)->reason();
        const bool ByUser = Reason == Qt::TabFocusReason || Reason == Qt::BacktabFocusReason ||
                            Reason == Qt::MouseFocusReason || Reason == Qt::ShortcutFocusReason;
        if (ByUser) {
            for (std::size_t Id = 0; Id < Forms_.size(); ++Id) {
                const auto& Order = Forms_[Id]->TabOrder();
                const auto It = std::find_if(Order.begin(), Order.end(), [Watched](const TControl* Control) {
                    return &WidgetOf(*Control) == Watched;
                });
                if (It != Order.end())
                    Model_.UserFocused(static_cast<int>(Id), static_cast<int>(It - Order.begin()));
            }
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void TWindowSystem::Pressed(QWidget* Widget)
{
    // A press into a window that is not the active one is the user's own activation of it, whatever the window
    // manager reports meanwhile; it comes before the click that the press begins. A press queued for a window
    // that has been hidden since activates nothing, and must not cancel the layer's own request either.
    const int Id = IdOf(::FormOf(Widget));
    if (!Rules_.PressActivates(Id, Widget->window()->isVisible(), State()))
        return;
    // The windows follow the activation once the press has been handled and the button drawn pressed, or with
    // the click's own change: asking where the windows are while the window manager restacks them waits for it.
    FollowAfterPress_ = Depth_ == 0;
    Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Forms_[static_cast<std::size_t>(Id)]);
}

void TWindowSystem::Change(const std::function<void()>& Step)
{
    ++Depth_;
    TScopeExit Leave([this] {
        if (--Depth_ == 0) {
            DrawChanges();
            if (std::exchange(FollowAfterPress_, false)) {
                FollowDue_ = true;
                QMetaObject::invokeMethod(this, &TWindowSystem::FollowIfDue, Qt::QueuedConnection);
            } else {
                Follow();
            }
        }
    });
    Step();
}

void TWindowSystem::DrawChanges()
{
    // What a handler changed in the windows on the screen is drawn before the windows are made to follow the
    // model: following asks the X server and the window manager where the windows are, and waits for each answer,
    // which would hold back the answer to what the user did.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TWindowSystem::FollowIfDue()
{
    if (FollowDue_ && !Ending_)
        Follow();
}

void TWindowSystem::Follow()
{
    FollowDue_ = false;
    ++Depth_;
    TScopeExit Leave([this] { --Depth_; });

    Rules_.Acted();
    const bool Minimized = Model_.Minimized();
    TForm* Main = MainForm();
    bool Mapped = false; // or hidden
    for (std::size_t Id = 0; Id < Forms_.size(); ++Id) {
        TForm* Form = Forms_[Id];
        const bool OnScreen = Model_.Visible(static_cast<int>(Id)) && (Form == Main || !Minimized);
        if (!OnScreen && !Window(Form)->isHidden()) {
            Window(Form)->hide();
            Mapped = true;
        }
    }
    // Back to front: a window manager puts a window it maps on top, so windows shown together are stacked as
    // the model orders them without a request of their own.
    const std::vector<int>& Order = Model_.FrontToBack();
    for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
        TForm* Form = Forms_[static_cast<std::size_t>(*It)];
        if ((Form == Main || !Minimized) && Window(Form)->isHidden()) {
            if (Form != Main)
                X11::SkipTaskbar(Window(Form));
            Window(Form)->show();
            Mapped = true;
        }
    }
    if (Minimized) {
        Input_->MarkRequests();
        return;
    }
    if (Main && Window(Main)->isMinimized()) {
        Window(Main)->showNormal(); // the program was brought back by a request of its own
        Mapped = true;
    }
    if (Main && std::exchange(HeldMinimized_, false)) {
        // A Wayland compositor gives back a window that it holds minimised only when the window is mapped anew.
        Window(Main)->hide();
        Window(Main)->show();
        Mapped = true;
    }

    // The key or click that made a handler map or hide a window has been acted on: the focus that the manager
    // then hands to a window of its own choice, before the layer's requests are stamped, is not the user's.
    if (Mapped) {
        InputActedOn();
    }
    FollowStacking();
    const int Active = Model_.Active();
    Input_->MarkRequests();
    if (Active == TActivationModel::None)
        return;
    // The focus is placed when a window is activated; within a window it is Qt's to move, as when a handler
    // hides the focused button.
    if (FocusDue_) {
        FocusDue_ = false;
        ApplyFocus(Active);
    }
    // After a window was mapped or hidden a window manager may hand the focus to a window of its own choice,
    // even after it confirmed the requested one; a raise alone does not move the focus.
    TForm* Form = Forms_[static_cast<std::size_t>(Active)];
    if ((Mapped && X11::Available()) || NativeFocus_ != Window(Form)->windowHandle())
        RequestActivation(Form);
}

void TWindowSystem::FollowStacking()
{
    // Only the windows out of place are moved, each in one request: some window managers give the focus to a
    // window that is raised, so raising every window in turn would move the focus through all of them.
    const std::vector<int>& Wanted = Model_.FrontToBack();
    // A single window is in its place whatever the server and the manager say: neither is asked.
    if (Wanted.size() < 2) {
        Stacking_ = Wanted;
        return;
    }
    std::vector<QWidget*> Visible;
    for (int Id : Wanted)
        Visible.push_back(Window(Forms_[static_cast<std::size_t>(Id)]));
    const X11::TStackingOrders Orders = X11::StackingOrders(Visible);
    std::vector<int> Real = RealStacking(Orders.Server);
    // The front-most window is also asked for when the manager's own list puts another in front: the manager
    // brings its list up to date when it carries out a request.
    const std::vector<QWidget*>& Listed = Orders.Listed;
    const bool ListedWrong = !Wanted.empty() && Listed.size() == Wanted.size() &&
                             Listed.front() != Window(Forms_[static_cast<std::size_t>(Wanted.front())]);
    for (std::size_t I = 0; I < Wanted.size(); ++I) {
        if (I < Real.size() && Real[I] == Wanted[I] && !(I == 0 && ListedWrong))
            continue;
        TForm* Form = Forms_[static_cast<std::size_t>(Wanted[I])];
        X11::Restack(Window(Form), I == 0 ? nullptr : Window(Forms_[static_cast<std::size_t>(Wanted[I - 1])]));
        if (!X11::Available())
            Window(Form)->raise();
        X11::ClearDemandsAttention(Window(Form));
        qCDebug(Trace) << "restack" << Window(Form)->windowTitle();
        Real.erase(std::remove(Real.begin(), Real.end(), Wanted[I]), Real.end());
        Real.insert(Real.begin() + static_cast<std::ptrdiff_t>(std::min(I, Real.size())), Wanted[I]);
    }
    Stacking_ = Wanted;
}

std::vector<int> TWindowSystem::RealStacking(const std::vector<QWidget*>& ServerOrder) const
{
    // The visible windows front to back as the server stacks them; those the manager has not framed yet (just
    // mapped, so soon on top) come first, and without an X server the rest are where the layer asked for them.
    const std::vector<int>& Wanted = Model_.FrontToBack();
    std::vector<int> Listed;
    for (QWidget* Widget : ServerOrder)
        Listed.push_back(IdOf(::FormOf(Widget)));
    std::vector<int> Real;
    if (Listed.empty()) {
        for (int Id : Stacking_)
            if (std::find(Wanted.begin(), Wanted.end(), Id) != Wanted.end())
                Real.push_back(Id);
        Listed = Real;
        Real.clear();
    }
    for (int Id : Wanted)
        if (std::find(Listed.begin(), Listed.end(), Id) == Listed.end())
            Real.push_back(Id);
    Real.insert(Real.end(), Listed.begin(), Listed.end());
    return Real;
}

void TWindowSystem::RequestActivation(TForm* Form)
{
    qCDebug(Trace) << "request" << Window(Form)->windowTitle();
    // Such a manager focuses a window it maps, and the next one when the focused window closes.
    if (!ManagerDecidesFocus())
        Window(Form)->activateWindow();
    X11::ClearDemandsAttention(Window(Form));
    Input_->MarkRequests();
}

bool TWindowSystem::ManagerDecidesFocus()
{
    // Asked at the first need, after the main window is on its way to the screen, and then remembered.
    if (!ManagerDecidesFocus_.has_value())
        ManagerDecidesFocus_ = X11::ManagerIgnoresActivation();
    return *ManagerDecidesFocus_;
}

void TWindowSystem::ApplyFocus(int Id)
{
    TForm* Form = Forms_[static_cast<std::size_t>(Id)];
    const int Control = Model_.FocusTarget(Id);
    QWidget* Target = Control == TActivationModel::None
                          ? Window(Form)
                          : &WidgetOf(*Form->TabOrder()[static_cast<std::size_t>(Control)]);
    if (Window(Form)->focusWidget() != Target)
        Target->setFocus(Qt::ActiveWindowFocusReason);
}
