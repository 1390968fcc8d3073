/*
 * Settles which platform plugin Qt will start on, so Select has to run before the QApplication is
 * made. Select reads the environment, probes the displays by connecting to them and passes the
 * findings to Choose. It then writes the answer back to QT_QPA_PLATFORM, or prints the problem and
 * exits with status 1. Choose works from TDisplays alone, without touching the environment or a
 * display.
 */
#include "forms/Platform.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {

// The name of the first platform in a list such as "wayland;xcb" or "xcb:option=1".
std::string_view FirstPlatform(std::string_view Requested)
{
    // Where the mark is absent, find gives npos and substr keeps the whole text.
    // "wayland-egl;xcb:a=1" gives "wayland-egl".
    std::string_view Name = Requested.substr(0, Requested.find(';'));
    return Name.substr(0, Name.find(':'));
}

std::string Quoted(std::string_view Text)
{
    return "\"" + std::string(Text) + "\"";
}

std::string NoDisplay(const TDisplays& Displays, bool WaylandWanted)
{
    if (!Displays.X.empty()) {
        std::string Problem = "cannot open the display " + Quoted(Displays.X) + " (DISPLAY)";
        if (WaylandWanted && !Displays.Wayland.empty())
            Problem += ", nor the Wayland display " + Quoted(Displays.Wayland) + " (WAYLAND_DISPLAY)";
        return Problem;
    }
    if (WaylandWanted && !Displays.Wayland.empty())
        return "cannot reach the Wayland display " + Quoted(Displays.Wayland) +
               " (WAYLAND_DISPLAY), and DISPLAY is not set";
    // Also reached with WAYLAND_DISPLAY set when xcb was asked for, as Wayland was then no
    // candidate.
    return "there is no display to show the windows on (DISPLAY is not set)";
}

} // namespace

TChoice Choose(const TDisplays& Displays)
{
    const std::string_view First = FirstPlatform(Displays.Requested);
    // A prefix is enough here, so that "wayland-egl" counts too.
    const bool WaylandAsked = First.starts_with("wayland");
    const bool XAsked = First == "xcb";
    if (!Displays.Requested.empty() && !WaylandAsked && !XAsked)
        return {std::string(Displays.Requested), {}};
    // X wins even where Wayland was asked for: "wayland;xcb" becomes "xcb". A request that begins
    // with xcb is kept whole, so its options survive.
    if (Displays.XReachable)
        return {XAsked ? std::string(Displays.Requested) : "xcb", {}};
    // An explicit xcb does not fall back to Wayland; it ends in the problem below.
    if (!XAsked && Displays.WaylandReachable)
        return {WaylandAsked ? std::string(Displays.Requested) : "wayland", {}};
    return {{}, NoDisplay(Displays, !XAsked)};
}

bool XDisplayReachable(const char* Display)
{
    if (!Display || !*Display)
        return false;
    xcb_connection_t* Connection = xcb_connect(Display, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the object is released in both cases.
    const bool Reachable = xcb_connection_has_error(Connection) == 0;
    xcb_disconnect(Connection);
    return Reachable;
}

bool WaylandDisplayReachable(const char* Name, const char* RuntimeDir)
{
    if (!Name || !*Name)
        return false;
    std::string Path = Name;
    // A relative name lies under the runtime directory: "wayland-0" with "/run/user/1000" gives
    // "/run/user/1000/wayland-0". An absolute one needs no such directory.
    if (Path.front() != '/') {
        if (!RuntimeDir || !*RuntimeDir)
            return false;
        Path = std::string(RuntimeDir) + "/" + Path;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    // A path that fills the array exactly is refused too, since the copy below includes the
    // terminating zero.
    if (Path.size() >= sizeof(Address.sun_path))
        return false;
    std::memcpy(Address.sun_path, Path.c_str(), Path.size() + 1);
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return false;
    int Result;
    do
        Result = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address));
    while (Result != 0 && errno == EINTR);
    ::close(Socket);
    return Result == 0;
}

void Select()
{
    const auto Variable = [](const char* Name) -> std::string_view {
        const char* Value = std::getenv(Name);
        return Value ? Value : "";
    };
    // These views point into the environment itself and are used only before setenv changes it;
    // Choice holds strings of its own.
    TDisplays Displays{Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), false, Variable("WAYLAND_DISPLAY"), false};
    const std::string_view First = FirstPlatform(Displays.Requested);
    // Only what the choice depends on is probed: nothing for an explicit platform of another kind, and the
    // Wayland socket only when no X server answers.
    if (Displays.Requested.empty() || First == "xcb" || First.starts_with("wayland")) {
        Displays.XReachable = XDisplayReachable(std::getenv("DISPLAY"));
        if (!Displays.XReachable)
            Displays.WaylandReachable =
                WaylandDisplayReachable(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    }
    const TChoice Choice = Choose(Displays);
    if (!Choice.Problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, Choice.Problem.c_str());
        std::exit(1);
    }
    ::setenv("QT_QPA_PLATFORM", Choice.Platform.c_str(), 1);
}

} // namespace Platform
