#include "forms/qt/WindowSystem.h"

#include "forms/Dispatch.h"
#include "forms/Form.h"
#include "forms/qt/X11.h"
#include "forms/qt/X11Input.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QThreadPool>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <numeric>

// QT_LOGGING_RULES="kvirbel.activation.debug=true" traces what the layer sees and decides.
Q_LOGGING_CATEGORY(Trace, "kvirbel.activation", QtWarningMsg)

namespace {

// How long the layer upholds an activation it asked for, and how often it insists, before it takes a report of
// another window for the user's own doing. Window managers answer within a few milliseconds; a person does not
// click a window that has just appeared that fast.
constexpr int RequestPatienceMs = 600;
constexpr int RequestRetries = 5;
// How long the layer waits before it insists, for the press that follows when it was the user who clicked.
constexpr int InsistDelayMs = 40;
// How long a manager that decides the focus itself (weston's) may take to focus the windows that the program mapped
// together, the last one mapped last.
constexpr int RegainDelayMs = 150;
// How often the layer takes the focus back from the window manager's own choice without the user or the program
// doing anything in between.
constexpr int MaxOverrides = 5;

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

} // namespace

TWindowSystem::TWindowSystem()
    : Model_({[this](int Id) { Activated(Id); },
              [this](int Id, int Control) {
                  QWidget* W = Forms_[static_cast<std::size_t>(Id)]->TabOrder()[static_cast<std::size_t>(Control)];
                  return W->isEnabled() && W->isVisibleTo(Forms_[static_cast<std::size_t>(Id)]);
              }})
{
    KeepQuietAtRest();
    Input_ = std::make_unique<X11::TInputWatch>();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TWindowSystem::FocusWindowChanged);
    qGuiApp->installEventFilter(this);
    Insist_.setSingleShot(true);
    Insist_.setInterval(InsistDelayMs);
    connect(&Insist_, &QTimer::timeout, this, [this] {
        if (Requested_ && NativeFocus_ != Requested_->windowHandle() && !ManagerDecidesFocus()) {
            ++Retries_;
            Requested_->activateWindow();
            X11::ClearDemandsAttention(Requested_);
        }
    });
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
    for (QWidget* Control : Form->TabOrder())
        Control->installEventFilter(this);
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
                                 [Window](const TForm* Form) { return Form->windowHandle() == Window; });
    return It == Forms_.end() ? nullptr : *It;
}

void TWindowSystem::Activated(int Id)
{
    TForm* Form = Forms_[static_cast<std::size_t>(Id)];
    qCDebug(Trace) << "OnActivate" << Form->windowTitle();
    FocusDue_ = true;
    if (Form->OnActivate)
        Form->OnActivate(Form);
}

void TWindowSystem::Show(TForm* Form)
{
    Change([&] { Model_.Show(IdOf(Form)); });
}

void TWindowSystem::Hide(TForm* Form)
{
    Change([&] { Model_.Hide(IdOf(Form)); });
}

void TWindowSystem::BeginModalBox()
{
    Model_.BeginModalBox();
}

void TWindowSystem::EndModalBox()
{
    Model_.EndModalBox();
    // The window manager re-activates a window of its own choice once the box is gone; the layer's is the one
    // that was active before, and its OnActivate does not run. The key or click that dismissed the box was
    // used for that.
    Input_->ConsumeAll();
    if (Model_.Active() != TActivationModel::None)
        RequestActivation(Forms_[static_cast<std::size_t>(Model_.Active())], true);
}

void TWindowSystem::CloseRequested(TForm* Form)
{
    if (Ending_)
        return;
    if (Form == MainForm())
        Form->Close();
    else
        Dispatch([this, Form](TObject*) { Hide(Form); }, Form);
}

void TWindowSystem::StateChanged(TForm* Form)
{
    if (Ending_)
        return;
    const bool Minimized = Form->windowState() & Qt::WindowMinimized;
    qCDebug(Trace) << "state" << Form->windowTitle() << Form->windowState() << "model minimized" << Model_.Minimized();
    if (Minimized && !Model_.Minimized()) {
        // Minimising any window minimises the program: its windows leave the screen together, and the one
        // taskbar entry, the main window's, brings them back.
        Model_.Minimize();
        Stacking_.clear();
        NativeFocus_ = nullptr;
        TForm* Main = MainForm();
        if (Form != Main) {
            Form->setWindowState(Form->windowState() & ~Qt::WindowMinimized);
            Main->showMinimized();
        }
        Follow();
    } else if (!Minimized && Form == MainForm() && Model_.Minimized()) {
        Model_.Restore();
        Input_->ConsumeAll();
        Follow();
    }
}

void TWindowSystem::End()
{
    // Nothing the window system reports from here on is acted on: the windows are about to be released.
    disconnect(qGuiApp, nullptr, this, nullptr);
    qGuiApp->removeEventFilter(this);
    Insist_.stop();
    Regain_.stop();
    Ending_ = true;
    for (TForm* Form : Forms_)
        Form->hide();
    X11::Flush();
}

void TWindowSystem::FocusWindowChanged(QWindow* Window)
{
    NativeFocus_ = Window;
    qCDebug(Trace) << "focus" << (Window ? Window->title() : QStringLiteral("none")) << "depth" << Depth_ << "requested"
                   << (Requested_ ? Requested_->windowTitle() : QStringLiteral("none"));
    if (Input_ && Input_->Available()) {
        FocusChangedByInput(Window);
        return;
    }
    if (Requested_ && Window == Requested_->windowHandle() && !UpholdRequest_)
        Requested_ = nullptr;
    if (Depth_ > 0)
        return; // the layer is carrying out a change; Follow looks at the outcome when it is done
    TForm* Form = FormOf(Window);
    if (!Form)
        return; // another program, an error box, or a moment with no window focused
    if (Requested_) {
        const bool Patient = RequestAge_.elapsed() < RequestPatienceMs;
        if (Form == Requested_) {
            if (!UpholdRequest_ || !Patient)
                Requested_ = nullptr;
            return;
        }
        if (Patient && Retries_ < RequestRetries) {
            Insist_.start();
            return;
        }
        Requested_ = nullptr;
    }
    const int Id = IdOf(Form);
    if (Id == Model_.Active())
        return; // the echo of a request, or the user coming back from another program to the same window
    Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Form);
}

void TWindowSystem::FocusChangedByInput(QWindow* Window)
{
    TForm* Form = FormOf(Window);
    const bool ByUser = Form && Input_->TakeFocusByUser(Form);
    qCDebug(Trace) << "by" << (ByUser ? "the user" : "the window manager or another program");
    if (Depth_ > 0)
        return; // the layer is carrying out a change; Follow looks at the outcome when it is done
    if (!Window) {
        FocusLeftEverywhere();
        return;
    }
    if (!Form)
        return; // another program, or an error box
    const int Id = IdOf(Form);
    if (Id == Model_.Active())
        return; // the echo of a request, or the user coming back from another program to the same window
    if (!ByUser) {
        TakeFocusBack();
        return;
    }
    Input_->Consume();
    Overrides_ = 0;
    Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Form);
}

void TWindowSystem::FocusLeftEverywhere()
{
    // A manager that picks no successor after a hide leaves the focus on no window, and the next key is lost.
    // When the user went elsewhere, or another program took the focus, the program lets it go.
    const bool Minimizing = std::any_of(Forms_.begin(), Forms_.end(), [](const TForm* F) { return F->isMinimized(); });
    if (Model_.Active() == TActivationModel::None || Model_.ModalBoxUp() || Model_.Minimized() || Minimizing)
        return;
    if (Input_->InputPending() || !X11::FocusOnNoWindow())
        return;
    if (ManagerDecidesFocus())
        MapAnew(Forms_[static_cast<std::size_t>(Model_.Active())]);
    else
        TakeFocusBack();
}

void TWindowSystem::MapAnew(TForm* Form)
{
    // A manager that grants no activation request gives the focus to a window that it maps.
    if (Overrides_ >= MaxOverrides)
        return;
    // The manager has given the window the keyboard already and Qt has not yet said so: unmapping it now would make
    // the manager pass the keyboard to another window until the window is mapped again.
    if (X11::HoldsInputFocus(Form))
        return;
    ++Overrides_;
    qCDebug(Trace) << "mapping anew for the focus" << Form->windowTitle();
    Form->hide();
    if (Form != MainForm())
        X11::SkipTaskbar(Form);
    Form->show();
    Input_->MarkRequests();
}

void TWindowSystem::TakeFocusBack()
{
    const int Active = Model_.Active();
    if (Active == TActivationModel::None || Model_.ModalBoxUp() || Model_.Minimized())
        return;
    if (Overrides_ >= MaxOverrides) {
        qCDebug(Trace) << "the window manager insists; the layer stops taking the focus back";
        return;
    }
    // A manager that minimises the main window may first pass the focus to another of the program's windows;
    // taking it back would bring the main window back at once. The state change that follows minimises the rest.
    if (X11::Iconic(MainForm())) {
        qCDebug(Trace) << "the main window is being minimised; the focus is left where the manager put it";
        return;
    }
    // Such a manager grants no request: it hands the keyboard only to a window that it maps.
    if (ManagerDecidesFocus()) {
        Regain_.start();
        return;
    }
    ++Overrides_;
    qCDebug(Trace) << "taking the focus back for" << Forms_[static_cast<std::size_t>(Active)]->windowTitle();
    FollowStacking();
    RequestActivation(Forms_[static_cast<std::size_t>(Active)], false);
}

void TWindowSystem::RegainFocus()
{
    const int Active = Model_.Active();
    if (Ending_ || Depth_ > 0 || Active == TActivationModel::None || Model_.ModalBoxUp() || Model_.Minimized())
        return;
    // The manager may have focused the active window meanwhile, or the user gone to another program.
    TForm* Form = Forms_[static_cast<std::size_t>(Active)];
    if (!FormOf(NativeFocus_) || NativeFocus_ == Form->windowHandle())
        return;
    MapAnew(Form);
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
                const auto It = std::find(Order.begin(), Order.end(), Watched);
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
    const int Id = IdOf(dynamic_cast<const TForm*>(Widget->window()));
    if (Id == TActivationModel::None || Id == Model_.Active() || Model_.ModalBoxUp() || Model_.Minimized() ||
        !Widget->window()->isVisible())
        return;
    Requested_ = nullptr;
    Insist_.stop();
    Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Forms_[static_cast<std::size_t>(Id)]);
}

void TWindowSystem::Change(const std::function<void()>& Step)
{
    ++Depth_;
    TScopeExit Leave([this] {
        if (--Depth_ == 0)
            Follow();
    });
    Step();
}

void TWindowSystem::Follow()
{
    ++Depth_;
    TScopeExit Leave([this] { --Depth_; });

    Overrides_ = 0;
    const bool Minimized = Model_.Minimized();
    TForm* Main = MainForm();
    bool Mapped = false; // or hidden
    for (std::size_t Id = 0; Id < Forms_.size(); ++Id) {
        TForm* Form = Forms_[Id];
        const bool OnScreen = Model_.Visible(static_cast<int>(Id)) && (Form == Main || !Minimized);
        if (!OnScreen && !Form->isHidden()) {
            Form->hide();
            Mapped = true;
        }
    }
    // Back to front: a window manager puts a window it maps on top, so windows shown together are stacked as
    // the model orders them without a request of their own.
    const std::vector<int>& Order = Model_.FrontToBack();
    for (auto It = Order.rbegin(); It != Order.rend(); ++It) {
        TForm* Form = Forms_[static_cast<std::size_t>(*It)];
        if ((Form == Main || !Minimized) && Form->isHidden()) {
            if (Form != Main)
                X11::SkipTaskbar(Form);
            Form->show();
            Mapped = true;
        }
    }
    if (Minimized) {
        Input_->MarkRequests();
        return;
    }
    if (Main && Main->isMinimized()) {
        Main->showNormal(); // the program was brought back by a request of its own
        Mapped = true;
    }

    // The key or click that made a handler map or hide a window has been acted on: the focus that the manager
    // then hands to a window of its own choice, before the layer's requests are stamped, is not the user's.
    if (Mapped)
        Input_->ConsumeAll();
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
    const bool Uphold = Mapped && X11::Available();
    if (Uphold || NativeFocus_ != Form->windowHandle())
        RequestActivation(Form, Uphold);
    else
        Requested_ = nullptr; // it has the focus already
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
        Visible.push_back(Forms_[static_cast<std::size_t>(Id)]);
    const X11::TStackingOrders Orders = X11::StackingOrders(Visible);
    std::vector<int> Real = RealStacking(Orders.Server);
    // The front-most window is also asked for when the manager's own list puts another in front: the manager
    // brings its list up to date when it carries out a request.
    const std::vector<QWidget*>& Listed = Orders.Listed;
    const bool ListedWrong = !Wanted.empty() && Listed.size() == Wanted.size() &&
                             Listed.front() != Forms_[static_cast<std::size_t>(Wanted.front())];
    for (std::size_t I = 0; I < Wanted.size(); ++I) {
        if (I < Real.size() && Real[I] == Wanted[I] && !(I == 0 && ListedWrong))
            continue;
        TForm* Form = Forms_[static_cast<std::size_t>(Wanted[I])];
        X11::Restack(Form, I == 0 ? nullptr : Forms_[static_cast<std::size_t>(Wanted[I - 1])]);
        if (!X11::Available())
            Form->raise();
        X11::ClearDemandsAttention(Form);
        qCDebug(Trace) << "restack" << Form->windowTitle();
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
    for (QWidget* Window : ServerOrder)
        Listed.push_back(IdOf(static_cast<const TForm*>(Window)));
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

void TWindowSystem::RequestActivation(TForm* Form, bool Uphold)
{
    Insist_.stop();
    qCDebug(Trace) << "request" << Form->windowTitle() << (Uphold ? "upheld" : "");
    if (Requested_ != Form)
        Retries_ = 0;
    Requested_ = Form;
    UpholdRequest_ = Uphold;
    RequestAge_.start();
    // Such a manager focuses a window it maps, and the next one when the focused window closes.
    if (!ManagerDecidesFocus())
        Form->activateWindow();
    X11::ClearDemandsAttention(Form);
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
    QWidget* Target = Control == TActivationModel::None ? Form : Form->TabOrder()[static_cast<std::size_t>(Control)];
    if (Form->focusWidget() != Target)
        Target->setFocus(Qt::ActiveWindowFocusReason);
}
