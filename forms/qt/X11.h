// What the layer asks of an X11 window manager beyond what Qt offers.
#pragma once

#include <cstdint>

class QWidget;

namespace X11 {

// What a window lets the user do and what its frame shows, as the Motif window manager hints put it.
namespace Motif {
enum : std::uint32_t { FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
enum : std::uint32_t {
    DecorBorder = 2,
    DecorResizeHandle = 4,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64
};
} // namespace Motif

struct TFrameHints {
    std::uint32_t Functions = 0;
    std::uint32_t Decorations = 0;
    bool operator==(const TFrameHints&) const = default;
};

// True when the program runs on an X server (Qt's xcb platform).
bool Available();

// Asks for exactly these functions and decorations. Qt writes the hints itself when it creates the native window
// and when its flags change, from the flags alone, and for a title bar without buttons it leaves the
// decorations to the window manager; call this after those and before the window is mapped.
void SetFrameHints(QWidget* Window, const TFrameHints& Hints);

// Keeps a window off the taskbar, the pager and the window switcher. Call it on the hidden window right before each
// showing: the window manager drops the state when the window is hidden, and Qt keeps what is set before it maps the
// window.
void SkipTaskbar(QWidget* Window);

// Withdraws the window's request for the user's attention. A window manager may make one of a raise the
// program asked for (icewm does), and then shows the window, flashing, in the taskbar despite SkipTaskbar. The
// request goes to the root window of the window's own screen, where the manager of that screen listens.
void ClearDemandsAttention(QWidget* Window);

// Asks the window manager to activate the window as a taskbar asks, on the user's behalf. Managers weigh an
// application's own request against their focus-stealing rules and may refuse it: xfwm4, having passed the focus
// to a window of its choice after a hide, refused the layer's requests to take it back. The layer asks this way
// only to give back the focus that the manager moved on its own. False without an X server.
bool ActivateAsTaskbar(QWidget* Window);

// True when the program ran on an X server and the connection to it has broken: the server has gone.
bool ConnectionBroken();

// Sends the requests waiting in the connection's buffer, without handling any event meanwhile.
void Flush();

} // namespace X11
