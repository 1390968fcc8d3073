#include "forms/qt/Platform.h"

#include <cerrno>
#include <cstddef>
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
    return "there is no display to show the windows on (DISPLAY is not set)";
}

// Whether a process accepts connections on the Unix socket at Path (in the abstract namespace if Abstract).
bool Listening(const std::string& Path, bool Abstract)
{
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const std::size_t Offset = Abstract ? 1 : 0;
    if (Path.size() + Offset >= sizeof(Address.sun_path))
        return false;
    std::memcpy(Address.sun_path + Offset, Path.data(), Path.size());
    const auto Length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + Offset + Path.size() + (Abstract ? 0 : 1));
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0)
        return false;
    int Result;
    do
        Result = ::connect(Socket, reinterpret_cast<const sockaddr*>(&Address), Length);
    while (Result != 0 && errno == EINTR);
    ::close(Socket);
    return Result == 0;
}

} // namespace

TChoice Choose(const TDisplays& Displays)
{
    const std::string_view First = FirstPlatform(Displays.Requested);
    const bool WaylandAsked = First.starts_with("wayland");
    const bool XAsked = First == "xcb";
    if (!Displays.Requested.empty() && !WaylandAsked && !XAsked)
        return {std::string(Displays.Requested), {}};
    if (Displays.XReachable)
        return {XAsked ? std::string(Displays.Requested) : "xcb", {}};
    if (!XAsked && Displays.WaylandReachable)
        return {WaylandAsked ? std::string(Displays.Requested) : "wayland", {}};
    return {{}, NoDisplay(Displays, !XAsked)};
}

bool XDisplayReachable(const char* Display)
{
    if (!Display || !*Display)
        return false;
    // A local display, ":0" or "unix:0.1", is a socket of the server's own: whether something listens there is
    // told in microseconds, where a connection and its set-up take a round trip that costs the start-up up to
    // tens of milliseconds. Other forms (a host, a path) are left to Qt to open; its failure ends the program
    // with a message too.
    std::string_view Name = Display;
    const std::size_t Colon = Name.rfind(':');
    if (Colon == std::string_view::npos)
        return false;
    const std::string_view Host = Name.substr(0, Colon);
    if (!Host.empty() && Host != "unix")
        return true;
    const std::string_view Number = Name.substr(Colon + 1, Name.find('.', Colon) - Colon - 1);
    if (Number.empty() || Number.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const std::string Path = "/tmp/.X11-unix/X" + std::string(Number);
    // The X server listens on the abstract name first, as libxcb tries it first.
    return Listening(Path, true) || Listening(Path, false);
}

bool WaylandDisplayReachable(const char* Name, const char* RuntimeDir)
{
    if (!Name || !*Name)
        return false;
    std::string Path = Name;
    if (Path.front() != '/') {
        if (!RuntimeDir || !*RuntimeDir)
            return false;
        Path = std::string(RuntimeDir) + "/" + Path;
    }
    return Listening(Path, false);
}

void Select()
{
    const auto Variable = [](const char* Name) -> std::string_view {
        const char* Value = std::getenv(Name);
        return Value ? Value : "";
    };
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
