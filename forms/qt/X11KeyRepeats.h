// Which key presses are the X server's own repeats of a key that is held down.
#pragma once

#include <array>
#include <cstdint>

// While a key is held down, the X server repeats it as a release and a press, both stamped with the same time. Qt
// marks such a press as a repeat only when the press is already in its queue as it reads the release, which on a
// loaded machine it often is not; then a held Alt+N or Return answers several questions. These rules tell the
// repeats by the server's times alone, so that the layer can drop them before Qt sees them.
//
// A release and the next press can also come with the same time when they are the user's: a scripted tap within one
// millisecond, or two taps that Xwayland passes on together (it stamps both with the time it sends them). The
// server repeats a key only once it has been held for its repeat delay, so a press at the very time of a release
// that ended a hold shorter than half that delay is a new press of the user's. Until the delay is known, a hold
// of MinHold counts.
class TKeyRepeats {
public:
    using TTime = std::uint32_t; // the X server's time in milliseconds; it wraps around after 49 days
    using TKey = std::uint8_t;   // a key code

    static constexpr TTime MinHold = 50;

    // The server's repeat delay, as its keyboard extension gives it.
    void SetRepeatDelay(TTime Delay) noexcept { MinHold_ = Delay / 2 > MinHold ? Delay / 2 : MinHold; }
    // Whether Press would judge a press of Key at Time by the repeat delay: the press comes at the very time of the
    // key's release, after a hold of at least MinHold.
    bool MayBeRepeat(TKey Key, TTime Time) const noexcept;

    // A press of the key: true when it is the server's repeat of the key held down, false when the user pressed it.
    bool Press(TKey Key, TTime Time) noexcept;
    // A release of the key, the server's own between two repeats or the user's.
    void Release(TKey Key, TTime Time) noexcept;

private:
    struct TKeyState {
        bool Released = true;
        TTime Since = 0;      // when the user pressed the key
        TTime ReleasedAt = 0; // the latest release
    };
    std::array<TKeyState, 256> Keys_{};
    TTime MinHold_ = MinHold;
};
