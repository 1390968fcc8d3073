// Which of Qt's platforms the program runs on, and whether the display it names is there.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// What the environment names: QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, and whether each display answers.
struct TDisplays {
    std::string_view Requested;
    std::string_view X;
    bool XReachable = false;
    std::string_view Wayland;
    bool WaylandReachable = false;
    // Why the X display does not answer, where that is known: "no X server listens there", "the host ... is not
    // known".
    std::string_view XProblem = {};
};

// The platform to run on, or why there is none: one line that names the display.
struct TChoice {
    std::string Platform;
    std::string Problem;
};

// The windows keep their designed places, title bars and activation only on X11, so an X display that answers
// wins over Wayland, also when the desktop asks Qt for Wayland; Wayland alone is used natively. Any other platform
// that the environment names (offscreen, minimal, vnc ...) is taken as it is, without looking for a display.
TChoice Choose(const TDisplays& Displays);

// Why the X display named cannot be reached, or nothing when it can: whether an X server listens on a local display
// (":0", "unix:1.0"), and whether the host of a display elsewhere ("localhost:10", as ssh -X sets it) is known and
// takes a connection at the display's port. A display at a path is left to Qt's own connection.
std::string XDisplayProblem(const char* Display);
bool XDisplayReachable(const char* Display);
// The connection that the probe of a display that answered keeps open, closed once the toolkit has its own: an X
// server without clients resets when its last connection closes, and drops a connection still being set up.
void ReleaseProbe();

// Why the X server refused or broke off the connection that the toolkit opened, from what libxcb wrote about it (the
// server's own reason, such as "Authorization required, ..."); for the message of a start that failed.
std::string XConnectionProblem(std::string_view Written);

// Why the X server, which took the connection, has not the screen that the display names (":0.7" on a server with
// one screen), or nothing when it has, or when that cannot be told. A round trip; for the message of a start that
// failed.
std::string XScreenProblem(const char* Display);

// Whether a Wayland compositor listens on the socket of that name (in XDG_RUNTIME_DIR unless the name is a path).
bool WaylandDisplayReachable(const char* Name, const char* RuntimeDir);

// Chooses from the environment and tells Qt through QT_QPA_PLATFORM; without a display, says why on stderr and
// ends the process with status 1. Called before the toolkit starts.
void Select();

} // namespace Platform
