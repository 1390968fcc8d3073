/*
 * Judges each press by the key's recorded release and the length of the hold before it.
 */
#include "forms/qt/X11KeyRepeats.h"

bool TKeyRepeats::MayBeRepeat(TKey Key, TTime Time) const noexcept
{
    const TKeyState& State = Keys_[Key];
    // Unsigned subtraction keeps the hold right across the clock's wrap.
    return State.Released && Time == State.ReleasedAt && TTime(Time - State.Since) >= MinHold;
}

bool TKeyRepeats::Press(TKey Key, TTime Time) noexcept
{
    TKeyState& State = Keys_[Key];
    const bool Repeat = State.Released && Time == State.ReleasedAt && TTime(Time - State.Since) >= MinHold_;
    // A repeat leaves Since alone: reset at 1500, the next repeat at 1530 would measure 30 and
    // pass as new.
    if (!Repeat)
        State.Since = Time;
    State.Released = false;
    return Repeat;
}

void TKeyRepeats::Release(TKey Key, TTime Time) noexcept
{
    TKeyState& State = Keys_[Key];
    State.Released = true;
    State.ReleasedAt = Time;
}
