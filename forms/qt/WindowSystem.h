// The bridge between the activation model and the real windows.
#pragma once

#include "forms/ActivationModel.h"
#include "forms/qt/X11FocusRules.h"
#include "forms/Backend.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QWidget;
class QWindow;
class TForm;
namespace X11 {
class TInputWatch;
}

// The layer decides which window is visible, in front and active (TActivationModel) and runs OnActivate inside
// Show and Close; this class then makes the real windows follow, and reports what the user did to the model.
//
// Showing and focusing are asynchronous on a real window manager, and the manager moves the focus on its own
// (after a hide it picks the most recently focused window, not the front-most one; some give it to any window
// that is raised). Whose focus change it was, and what to do about it, TFocusRules decide from what the X server
// reports; this class feeds them, asks them and carries out what they decide.
class TWindowSystem : public QObject, public TFormHost {
public:
    TWindowSystem();
    ~TWindowSystem() override;

    // Takes the window in and becomes its host; the first one is the main window.
    void Register(TForm* Form);

    TForm* MainForm() const override;

    // The program's own requests.
    void Show(TForm* Form) override;
    void Hide(TForm* Form) override;
    void BeginModalBox();
    void EndModalBox();

    // What the window system reports, from TForm's events.
    void StateChanged(TForm* Form) override;
    bool Ending() const noexcept override { return Ending_; }

    // Runs a handler, a request of the program or a report of the user; the real windows are brought up to date
    // once the outermost of them has returned, so a handler that shows two windows maps both at once.
    void Change(const std::function<void()>& Step);

    // For the end of the process: takes every window off the screen at once and stops following the window
    // system, so that the windows can be released.
    void End();

    const TActivationModel& Model() const noexcept { return Model_; }
    // The model's number of a window: its place in the order of registration, TActivationModel::None for a
    // window that is not registered.
    int IdOf(const TForm* Form) const;

private:
    TForm* FormOf(const QWindow* Window) const;
    void Activated(int Id);
    void FocusWindowChanged(QWindow* Window);
    TFocusRules::TState State() const;
    TFocusRules::TFacts Facts(bool Queried);
    void InputActedOn();
    // Asked names the rule that decided, for the trace.
    void CarryOut(const char* Asked, TFocusRules::TRecovery Recovery);
    void RegainFocus();
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void Pressed(QWidget* Widget);
    void DrawChanges();
    void Follow();
    void FollowIfDue();
    void FollowStacking();
    std::vector<int> RealStacking(const std::vector<QWidget*>& ServerOrder) const;
    void RequestActivation(TForm* Form);
    void ApplyFocus(int Id);
    bool ManagerDecidesFocus();

    TActivationModel Model_;
    std::vector<TForm*> Forms_;
    int Depth_ = 0;
    bool FocusDue_ = false;
    bool Ending_ = false;
    // A press's activation is followed once the press has been handled: the next change at rest follows it, or
    // a turn of the message loop.
    bool FollowAfterPress_ = false;
    bool FollowDue_ = false;
    QWindow* NativeFocus_ = nullptr;
    // The program's windows front to back as the layer last asked the window manager to stack them.
    std::vector<int> Stacking_;
    // Under Wayland: the program is minimised, and the compositor holds its main window so, which it tells nobody.
    bool HeldMinimized_ = false;
    std::unique_ptr<X11::TInputWatch> Input_;
    TFocusRules Rules_;
    // What the layer told the rules of the server's state last, for the trace.
    TFocusRules::TFacts LastFacts_;
    // The manager grants no activation request and undoes the focus a client sets itself, even onto the window it
    // is about to focus on its own: asking would only take the keyboard away for a moment. Unknown until first
    // needed.
    std::optional<bool> ManagerDecidesFocus_;
    // Such a manager focuses each window that it maps, one after another: whether it left the keyboard on another
    // window of the program is looked at once it has had the time to focus them all.
    QTimer Regain_;
};
