// Whose focus change it was and what the layer does about it, decided without a display.
#pragma once

#include <cstdint>

// The X server reports a focus change without saying who made it: the user (a click on a title bar, a key in the
// window manager's switcher, a taskbar's request), the window manager on its own (after a hide it picks the most
// recently focused window, some give the focus to any window that is raised), or the manager in answer to the
// layer's own requests. These rules tell them apart from what the layer reads on the X connections, fed to them in
// the order the server reports it, and decide what the layer does next. They keep no window of their own and
// call nothing: the layer carries the decisions out, and the activation model (TActivationModel) keeps which
// window is active.
//
// The judgement: the server reports every press of a key or button to whoever selects XInput 2 raw events on the
// root window, stamped with its time, and the layer stamps each batch of its own requests the same way. A window
// that gains the focus after input newer than the layer's last requests, and not yet used for another
// activation, was chosen by the user; one that gains it without such input was chosen by the window manager, and
// the layer takes the focus back for the window that the model has active. A taskbar's or pager's request for a
// window is the user's too, with or without input behind it.
//
// Without XInput 2 (or without an X server, as under Qt's offscreen platform, where no window manager moves the
// focus) every focus change into another of the program's windows is the user's.
class TFocusRules {
public:
    using TTime = std::uint32_t;    // the X server's time in milliseconds; it wraps around after 49 days
    using TWindow = std::uint32_t;  // a window as the X server names it; 0 for none
    static constexpr int None = -1; // no window of the program, as TActivationModel::None

    // How often the layer takes the focus back from the window manager's own choice without the user or the
    // program doing anything in between: a manager that insists is not fought for ever.
    static constexpr int MaxOverrides = 5;

    explicit TFocusRules(bool InputWatched) : Watched_(InputWatched) {}

    bool InputWatched() const noexcept { return Watched_; }

    // What the X layer reads, each as soon as it reads it. The raw input and the taskbars' requests come on a
    // connection of their own; the layer reads what is waiting there before it reports a focus change, so that
    // the input behind the change is known.

    // The user pressed a key, or a button that activates (not the wheel's), anywhere on the screen.
    void Input(TTime Time);
    // A key press reached one of the program's windows: the program handles it, so it chose no window, even when
    // the window manager answers the windows that its handler shows before their requests are stamped.
    void KeyDelivered(TTime Time);
    // The server carried out the layer's requests up to here, at this time.
    void Stamp(TTime Time);
    // A taskbar or pager asked the window manager to activate the window.
    void PagerRequest(TWindow Window);
    // The focus came into a window: an ordinary change (not the start or end of a grab, not a move between a
    // window and the windows inside it). The verdict on it is kept for FocusChanged.
    void FocusIn(TWindow Window);
    // The layer mapped or hid windows, or the program came back from the taskbar, or an error box went: the key
    // or click that led there has been acted on, and the focus that the window manager then hands to a window of
    // its own choice, before the layer's next requests are stamped, is not the user's.
    void InputActedOn();

    // What the layer knows of its own state when it asks.
    struct TState {
        int Active = None;      // the activation model's active window
        bool Changing = false;  // the layer is carrying out a change: it looks at the outcome when done
        bool BoxUp = false;     // the error box is up
        bool Minimized = false; // the program is off the screen, minimised
    };

    enum class TFocusChange {
        Nothing,        // an echo of the layer's request, another program, or a change to be looked at later
        UserActivation, // the user activated the window: report it to the activation model
        TakeBack,       // the window manager moved the focus on its own: see Recover
        FocusLost,      // the focus left every window: see FocusLeft
    };
    // Qt reports the focus on Window (0 for no window), the window of the program with the model's id Id (None
    // for another program's, an error box's, or no window). Takes the verdict that FocusIn kept for it.
    TFocusChange FocusChanged(TWindow Window, int Id, const TState& State);

    // A press into a window of the program is the user's own activation of it, whatever the window manager
    // reports meanwhile; it comes before the click that the press begins. A press queued for a window that has
    // been hidden since activates nothing.
    bool PressActivates(int Id, bool WindowVisible, const TState& State) const;

    enum class TRecovery {
        Nothing,     // nothing to recover, or the user's input is pending
        GiveUp,      // the window manager insists; the layer lets it have its way
        LeaveIt,     // the main window is being minimised; the focus is left where the manager put it
        RegainLater, // a manager that decides the focus itself focuses each window it maps: look again soon
        Request,     // ask for the active window again, restacking first
        MapAnew,     // unmap and map the active window, as a manager that grants no request focuses what it maps
    };
    struct TFacts {
        bool MainIconic = false;          // the window manager has minimised the main window (WM_STATE)
        bool ManagerDecidesFocus = false; // the manager grants no activation request (weston's)
        bool FocusOnNoWindow = false;     // the server's focus is on no client window
        bool ActiveHoldsFocus = false;    // the server's focus is on the active window already
        bool Minimizing = false;          // a window of the program is minimised while the model is not
    };
    // After TakeBack: what the layer does to take the focus back for the active window.
    TRecovery Recover(const TState& State, const TFacts& Facts);
    // After FocusLost: a manager that picks no successor after a hide leaves the focus on no window, and the next
    // key is lost. When the user went elsewhere, or another program took the focus, the program lets it go.
    TRecovery FocusLeft(const TState& State, const TFacts& Facts);
    // After RegainLater, once the manager has had the time to focus each window it mapped: FocusedId is the
    // window of the program that has the focus now as Qt knows it (None for another program's or none).
    TRecovery Regain(int FocusedId, const TState& State, const TFacts& Facts);

    // The layer carried out the user's or the program's own act: the count of overrides starts again.
    void Acted() noexcept { Overrides_ = 0; }
    // Whether input newer than the layer's last requests is there that no activation has used yet.
    bool InputPending() const;

private:
    bool Newer(TTime Time, TTime Than) const;
    TRecovery MapAnew(const TFacts& Facts);
    void Use(TTime Time);

    bool Watched_;
    bool Input_ = false;     // any input seen at all
    TTime LastInput_ = 0;    // the latest press or key
    bool Stamped_ = false;   // any stamp seen at all
    TTime LastStamp_ = 0;    // the layer's latest stamped requests
    bool Used_ = false;      // any input used at all
    TTime UsedInput_ = 0;    // the latest input that an activation used
    TTime VerdictInput_ = 0; // the input that the latest user's verdict rests on
    // The window that a taskbar or pager asked to activate last, while it has not had the focus since.
    TWindow PagerRequest_ = 0;
    // The latest ordinary focus change and whether the user made it.
    TWindow VerdictWindow_ = 0;
    bool VerdictByUser_ = false;
    int Overrides_ = 0;
};
