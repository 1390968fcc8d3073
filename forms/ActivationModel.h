// Which of the program's windows are shown, in front, enabled, active and focused, decided without a display.
#pragma once

#include <functional>
#include <vector>

// The window layer's own account of activation. The layer calls it for the program's requests
// (Show, Close) and for what the user did as the window system reports it, and afterwards makes
// the real windows match it: shown or hidden, stacked as FrontToBack, the Active one activated
// unless Minimized, focus on FocusTarget. The window system's own choices never override it.
//
// What holds at every moment, also inside Activated:
// - The active window, when there is one, is visible and the front-most window, so the order
//   front to back is the order in which the windows were last activated.
// - Visible means shown and not closed. Minimizing keeps it: the windows leave the screen with
//   the program and come back with it, so the layer shows none of them while Minimized.
//
// Activated, the window's OnActivate, is always the last thing an operation does: every change
// is made before it runs. So a handler may call back into the model (Show or Hide another
// window, hide its own), may throw, or may end the process without returning, and the model is
// consistent in every case. An operation that runs no Activated of its own runs no handler.
//
// Window ids come from AddWindow; an id it did not give raises std::out_of_range.
class TActivationModel {
public:
    using TWindowId = int;  // 0, 1, ... in the order of AddWindow; 0 is the main window.
    using TControlId = int; // The caller's own id of a focusable control within its window.
    static constexpr int None = -1;

    struct TCallbacks {
        // Runs the window's OnActivate. May re-enter the model, throw, or never return.
        std::function<void(TWindowId)> Activated;
        // Whether that control is visible and enabled right now. Left empty, every control can.
        std::function<bool(TWindowId, TControlId)> CanFocus;
    };

    explicit TActivationModel(TCallbacks Callbacks);

    // A new hidden window with its focusable controls in tab order.
    TWindowId AddWindow(std::vector<TControlId> TabOrder);

    // The program's own requests.

    // Visible, front-most and active. Activated runs inside when the window was not the active
    // one, which includes the first showing of all, when no window was active. On the visible
    // active window it changes nothing and runs nothing.
    // While the program is minimised, showing a window brings the program back on screen first.
    // While the error box is up the window is shown disabled, like every other, and is the one
    // that becomes active again when the box goes.
    void Show(TWindowId Window);
    // Hidden. A window that was not active only leaves the order. When the active window is
    // hidden, the front-most other visible and enabled window becomes active inside the call and
    // Activated runs for it. When there is none (nothing else visible, or the error box is up and
    // every window disabled), no window is active; the next activation of any window then runs
    // its Activated. Hiding a hidden window does nothing.
    void Hide(TWindowId Window);

    // What the user did, as the window system reports it.

    // The focus came into this window by the user's doing: a click into it, coming back from
    // another program, the window manager's switcher. It becomes active and front-most; Activated
    // runs when it is not the window that was active last, so coming back from another program to
    // the same window runs nothing. Ignored while the error box is up, while minimised, and for a
    // window that is not visible (a late report about a window already hidden). The layer must
    // recognise the window system's echoes of its own requests itself and not report them.
    void UserActivated(TWindowId Window);
    // The focus moved to a control of the window; None when the window itself took it. The layer
    // reports every focus change here, its own included, so that FocusTarget finds the last one.
    void UserFocused(TWindowId Window, TControlId Control);
    // The error box. While it is up every window is disabled, also one shown meanwhile, because
    // the box blocks the whole program; afterwards all are enabled again and the window that was
    // active before is active again, without Activated. Boxes may nest; only the outermost
    // counts, and an EndModalBox without a box up does nothing.
    void BeginModalBox();
    void EndModalBox();
    // The whole program leaves the screen, and comes back with the same window active and no
    // Activated. Each does nothing when the program is already in that state.
    void Minimize();
    void Restore();

    // Queries for the layer and the tests.

    // The active window, kept while the program is minimised and while another program has the
    // focus; None when there is none.
    TWindowId Active() const;
    bool Minimized() const;
    bool ModalBoxUp() const;
    bool Visible(TWindowId Window) const;
    bool Enabled(TWindowId Window) const;
    // The visible windows, front-most first. The reference stays valid until the next AddWindow.
    const std::vector<TWindowId>& FrontToBack() const;
    // Where the focus goes when the window is activated: the control that had it last if that
    // one can still take it, else the first control in tab order that can, else None, meaning the
    // window itself.
    TControlId FocusTarget(TWindowId Window) const;

private:
    struct TWindow {
        std::vector<TControlId> TabOrder;
        TControlId LastFocused = None;
    };

    void RequireWindow(TWindowId Window) const;
    TWindow& WindowAt(TWindowId Window);
    const TWindow& WindowAt(TWindowId Window) const;
    bool CanFocus(TWindowId Window, TControlId Control) const;
    void BringToFront(TWindowId Window) noexcept;
    void Activate(TWindowId Window);

    TCallbacks Callbacks_;
    std::vector<TWindow> Windows_;
    std::vector<TWindowId> Order_;
    TWindowId Active_ = None;
    bool Minimized_ = false;
    int BoxDepth_ = 0;
};
