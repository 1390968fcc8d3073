/*
 * Keeps one state per key code, in which Release leaves what the next Press compares, so events
 * must arrive in the server's order.
 */
#include "forms/KeyRepeats.h"

bool TKeyRepeats::Press(TKey Key, TTime Time) noexcept
{
    TKeyState& State = Keys_[Key];
    // Unsigned subtraction survives the wrap: 5 - 0xFFFFFFF0 is 21.
    const bool Repeat = State.Released && Time == State.ReleasedAt && TTime(Time - State.Since) >= MinHold;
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
