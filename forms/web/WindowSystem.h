// The bridge between the activation model and the page's windows.
#pragma once

#include "forms/ActivationModel.h"
#include "forms/Backend.h"
#include "forms/web/Page.h"

#include <functional>
#include <string>
#include <vector>

class TControl;
class TForm;

// The page has no window manager: nothing activates a window but the program. The layer decides which window is
// visible, in front and active (TActivationModel) and runs OnActivate inside Show and Close; this class then makes
// the page's windows follow at once, and reports what the user did on the page to the model.
class TWindowSystem final : public TFormHost {
public:
    explicit TWindowSystem(std::string Title);
    ~TWindowSystem();
    TWindowSystem(const TWindowSystem&) = delete;
    TWindowSystem& operator=(const TWindowSystem&) = delete;

    // Takes the window in and becomes its host; the first one is the main window.
    void Register(TForm* Form);

    TForm* MainForm() const override;

    // The program's own requests.
    void Show(TForm* Form) override;
    void Hide(TForm* Form) override;

    // What the page reports, from the windows' frames.
    void StateChanged(TForm*) override {}
    // A press into the window, on its frame or on a control.
    void Pressed(TForm* Form);
    // The keyboard focus went to a control of the window, or to the window itself (nullptr).
    void Focused(TForm* Form, const TControl* Control);
    // The main window's minimise button, and the page's control that brings the program back.
    void Minimize();
    void Restore();

    // The error box, a modal box on the page captioned with the program's title; Dismissed runs once its OK has
    // been pressed.
    void ShowErrorBox(const std::string& Text, std::function<void()> Dismissed);

    // Runs a handler, a request of the program or a report of the user; the page's windows are brought up to date
    // once the outermost of them has returned.
    void Change(const std::function<void()>& Step);

    // Takes every window off the page, with the page's listeners, as the program ends.
    void End();
    bool Ending() const noexcept override { return Ending_; }

    const TActivationModel& Model() const noexcept { return Model_; }
    // The model's number of a window: its place in the order of registration, TActivationModel::None for a
    // window that is not registered.
    int IdOf(const TForm* Form) const;
    // The window shown in front and active, nullptr when there is none.
    TForm* Active() const;

private:
    void Activated(int Id);
    bool Key(const Web::TEvent& Event);
    bool Mnemonic(TForm& Form, char32_t Letter);
    bool Tab(TForm& Form, bool Backwards);
    void Follow();
    bool BoxUp() const { return !Box_.isUndefined(); }

    std::string Title_;
    TActivationModel Model_;
    std::vector<TForm*> Forms_;
    int Depth_ = 0;
    bool FocusDue_ = false;
    bool Ending_ = false;
    int KeyListener_ = 0;
    int TaskListener_ = 0;
    Web::val Desktop_ = Web::val::undefined();
    Web::val Taskbar_ = Web::val::undefined();
    Web::val Box_ = Web::val::undefined();
};
