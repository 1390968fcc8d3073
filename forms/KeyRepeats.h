// Which key presses are the X server's own repeats of a key that is held down.
#pragma once

#include <array>
#include <cstdint>

// While a key is held down, the X server repeats it as a release and a press, both stamped with the same time. Qt
// marks such a press as a repeat only when the press is already in its queue as it reads the release, which on a
// loaded machine it often is not; then a held Alt+N or Return answers several questions. These rules tell the
// repeats by the server's times alone, so that the layer can drop them before Qt sees them.
//
// A scripted tap can release a key and press it again within the same millisecond. The server repeats a key only
// once it has been held for the repeat delay, hundreds of milliseconds by default, so a press at the very time of
// a release that ended a shorter hold than MinHold is a new press of the user's.
class TKeyRepeats {
public:
    using TTime = std::uint32_t; // the X server's time in milliseconds; it wraps around after 49 days
    using TKey = std::uint8_t;   // a key code

    static constexpr TTime MinHold = 50;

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
};
