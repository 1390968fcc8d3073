// The bridge between the activation model and the page's windows.
#pragma once

#include "forms/ActivationModel.h"
#include "forms/Backend.h"
#include "forms/MenuKeys.h"
#include "forms/web/Page.h"

#include <functional>
#include <string>
#include <vector>

class TControl;
class TForm;
class TMainMenu;
class TMenuItem;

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
    // A window maximised or restored on the page leaves the others as they are.
    void StateChanged(TForm*) override {}
    // A press into the window, on its frame or on a control.
    void Pressed(TForm* Form);
    // The keyboard focus went to a control of the window, or to the window itself (nullptr).
    void Focused(TForm* Form, const TControl* Control);
    // The main window's minimise button, and the page's control that brings the program back.
    void Minimize();
    void Restore();

    // The main menu by the pointer: a press of an entry on the bar or of an item in its list, the pointer over an
    // item of the open list, a press anywhere else on the page while the menu is in use.
    void MenuPressed(TMenuItem& Item);
    void MenuHovered(TMenuItem& Item);
    void MenuDismissed(TMainMenu& Menu);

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
    // A key while the window's menu is in use; false for a key that the menu leaves to the window.
    bool MenuKey(TForm& Form, const Web::TEvent& Event);
    // Carries out what the menu's keys or the pointer did: shows where the keyboard is in the menu, gives the focus
    // back to the window once it has left, and runs what was opened or chosen.
    void MenuDone(TForm& Form, const TMenuOutcome& Outcome);
    void ShowMenu();
    // Tab and Shift+Tab, and the arrows through the common part, move the focus by the window's tab order, from the
    // control of it that has the page's focus (nullptr: the window itself or nothing of it).
    bool Tab(TForm& Form, bool Backwards);
    TControl* Focused(const TForm& Form) const;
    void Follow();
    bool BoxUp() const { return !Box_.isUndefined(); }

    std::string Title_;
    TActivationModel Model_;
    std::vector<TForm*> Forms_;
    int Depth_ = 0;
    bool FocusDue_ = false;
    // Where the keyboard is in the menu of MenuForm_, the one window whose menu can be in use.
    TMenuState Menu_;
    TForm* MenuForm_ = nullptr;
    bool Ending_ = false;
    int KeyListener_ = 0;
    int TaskListener_ = 0;
    Web::val Desktop_ = Web::val::undefined();
    Web::val Taskbar_ = Web::val::undefined();
    Web::val Box_ = Web::val::undefined();
};
