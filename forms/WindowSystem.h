// The bridge between the activation model and the real windows.
#pragma once

#include "forms/ActivationModel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QEvent;
class QWidget;
class QWindow;
class TApplication;
class TForm;

// The layer decides which window is visible, in front and active (TActivationModel) and runs OnActivate inside
// Show and Close; this class then makes the real windows follow, and reports what the user did to the model.
//
// Showing and focusing are asynchronous on a real window manager: every report of the window system is checked
// against what the layer has asked for. While a request is outstanding, an activation of another window is the
// window manager's own choice (after a hide it picks the most recently focused window, not the front-most one)
// and is overridden; once the requested window is confirmed, an activation of another window of the program is
// the user's click, and one after a spell with no window of the program focused is the user coming back.
class TWindowSystem : public QObject {
public:
    explicit TWindowSystem(TApplication& Owner);
    ~TWindowSystem() override;

    void Register(TForm* Form);

    // The program's own requests.
    void Show(TForm* Form);
    void Hide(TForm* Form);
    void BeginModalBox();
    void EndModalBox();

    // What the window system reports, from TForm's events.
    void CloseRequested(TForm* Form);
    void StateChanged(TForm* Form);

    // Runs a handler, a request of the program or a report of the user; the real windows are brought up to date
    // once the outermost of them has returned, so a handler that shows two windows maps both at once.
    void Change(const std::function<void()>& Step);

    // For the end of the process: takes every window off the screen at once and stops following the window
    // system, so that the windows can be released.
    void End();

    const TActivationModel& Model() const noexcept { return Model_; }

private:
    int IdOf(const TForm* Form) const;
    TForm* FormOf(const QWindow* Window) const;
    void Activated(int Id);
    void FocusWindowChanged(QWindow* Window);
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void Pressed(QWidget* Widget);
    void Follow();
    void FollowStacking();
    void RequestActivation(TForm* Form, bool Uphold);
    void ApplyFocus(int Id);

    TApplication& Owner_;
    TActivationModel Model_;
    std::vector<TForm*> Forms_;
    int Depth_ = 0;
    bool FocusDue_ = false;
    bool Ending_ = false;
    // The window whose activation the layer has asked for and not yet seen confirmed.
    TForm* Requested_ = nullptr;
    QElapsedTimer RequestAge_;
    // Windows were mapped for the request: the window manager may still hand one of them the focus after it
    // confirmed the requested one, so the request is upheld for its whole patience.
    bool UpholdRequest_ = false;
    int Retries_ = 0;
    QTimer Insist_;
    QWindow* NativeFocus_ = nullptr;
    std::vector<int> Stacking_;
};
