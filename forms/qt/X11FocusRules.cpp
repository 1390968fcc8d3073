#include "forms/qt/X11FocusRules.h"

bool TFocusRules::Newer(TTime Time, TTime Than) const
{
    // Server times wrap around: the later of two is the one less than half the range ahead.
    return static_cast<std::int32_t>(Time - Than) > 0;
}

void TFocusRules::Use(TTime Time)
{
    if (!Used_ || Newer(Time, UsedInput_))
        UsedInput_ = Time;
    Used_ = true;
}

void TFocusRules::Input(TTime Time)
{
    if (!Input_ || Newer(Time, LastInput_))
        LastInput_ = Time;
    Input_ = true;
}

void TFocusRules::KeyDelivered(TTime Time)
{
    Use(Time);
}

void TFocusRules::Stamp(TTime Time)
{
    LastStamp_ = Time;
    Stamped_ = true;
}

void TFocusRules::PagerRequest(TWindow Window)
{
    PagerRequest_ = Window;
}

bool TFocusRules::InputPending() const
{
    if (!Input_)
        return false;
    if (Stamped_ && !Newer(LastInput_, LastStamp_))
        return false;
    return !Used_ || Newer(LastInput_, UsedInput_);
}

void TFocusRules::FocusIn(TWindow Window)
{
    const bool Pager = PagerRequest_ != 0 && PagerRequest_ == Window;
    if (Pager)
        PagerRequest_ = 0;
    VerdictWindow_ = Window;
    VerdictByUser_ = Pager || InputPending();
    if (VerdictByUser_)
        VerdictInput_ = LastInput_;
}

void TFocusRules::InputActedOn()
{
    if (Input_)
        Use(LastInput_);
    PagerRequest_ = 0;
    VerdictWindow_ = 0;
    VerdictByUser_ = false;
}

TFocusRules::TFocusChange TFocusRules::FocusChanged(TWindow Window, int Id, const TState& State)
{
    // The verdict is about the latest focus change the server reported; Qt reports fewer, and later.
    const bool ByUser = VerdictByUser_ && VerdictWindow_ != 0 && VerdictWindow_ == Window && Id != None;
    VerdictWindow_ = 0;
    VerdictByUser_ = false;
    if (State.Changing)
        return TFocusChange::Nothing;
    if (Window == 0)
        return Watched_ ? TFocusChange::FocusLost : TFocusChange::Nothing;
    // Coming back from another program to the window that was active is no activation either.
    if (Id == None || Id == State.Active)
        return TFocusChange::Nothing;
    if (!Watched_)
        return TFocusChange::UserActivation;
    if (!ByUser)
        return TFocusChange::TakeBack;
    // The input behind this change justifies no other.
    Use(VerdictInput_);
    Overrides_ = 0;
    return TFocusChange::UserActivation;
}

bool TFocusRules::PressActivates(int Id, bool WindowVisible, const TState& State) const
{
    return Id != None && Id != State.Active && !State.BoxUp && !State.Minimized && WindowVisible;
}

TFocusRules::TRecovery TFocusRules::Recover(const TState& State, const TFacts& Facts)
{
    if (State.Active == None || State.BoxUp || State.Minimized)
        return TRecovery::Nothing;
    if (Overrides_ >= MaxOverrides)
        return TRecovery::GiveUp;
    // A manager that minimises the main window may first pass the focus to another of the program's windows;
    // taking it back would bring the main window back at once. The state change that follows minimises the rest.
    if (Facts.MainIconic)
        return TRecovery::LeaveIt;
    // Such a manager grants no request: it hands the keyboard only to a window that it maps, one after another
    // when several were mapped together.
    if (Facts.ManagerDecidesFocus)
        return TRecovery::RegainLater;
    // The server's focus is on the active window already: Qt reports an older change late (the focus that a menu's
    // end gave back to its window, while the manager answered the layer's request). A request now would be
    // answered after whatever the user does next: a manager that stamps the focus change it makes for a request
    // with the time it handles it (kwin does, metacity and mutter for a request stamped CurrentTime) makes the
    // server ignore the focus change of a click that came in between, and the window clicked is raised but not
    // focused.
    if (Facts.ActiveHoldsFocus)
        return TRecovery::Nothing;
    ++Overrides_;
    return TRecovery::Request;
}

TFocusRules::TRecovery TFocusRules::FocusLeft(const TState& State, const TFacts& Facts)
{
    if (State.Active == None || State.BoxUp || State.Minimized || Facts.Minimizing)
        return TRecovery::Nothing;
    if (InputPending() || !Facts.FocusOnNoWindow)
        return TRecovery::Nothing;
    if (Facts.ManagerDecidesFocus)
        return MapAnew(Facts);
    return Recover(State, Facts);
}

TFocusRules::TRecovery TFocusRules::Regain(int FocusedId, const TState& State, const TFacts& Facts)
{
    if (State.Changing || State.Active == None || State.BoxUp || State.Minimized)
        return TRecovery::Nothing;
    // The manager may have focused the active window meanwhile, or the user gone to another program.
    if (FocusedId == None || FocusedId == State.Active)
        return TRecovery::Nothing;
    return MapAnew(Facts);
}

TFocusRules::TRecovery TFocusRules::MapAnew(const TFacts& Facts)
{
    if (Overrides_ >= MaxOverrides)
        return TRecovery::GiveUp;
    // The manager has given the window the keyboard already and Qt has not yet said so: unmapping it now would
    // make the manager pass the keyboard to another window until the window is mapped again.
    if (Facts.ActiveHoldsFocus)
        return TRecovery::Nothing;
    ++Overrides_;
    return TRecovery::MapAnew;
}
