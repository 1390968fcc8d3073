#include "forms/qt/Platform.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace Platform {

namespace {

// The name of the first platform in a list such as "wayland;xcb" or "xcb:option=1".
std::string_view FirstPlatform(std::string_view Requested)
{
    std::string_view Name = Requested.substr(0, Requested.find(';'));
    return Name.substr(0, Name.find(':'));
}

// Built by appending to the opening mark: GCC 12 takes the insertion in front that "\"" + Text makes for a copy that
// may overlap itself, and warns.
std::string Quoted(std::string_view Text)
{
    std::string Result(1, '"');
    Result.append(Text).push_back('"');
    return Result;
}

std::string NoDisplay(const TDisplays& Displays, bool WaylandWanted)
{
    if (!Displays.X.empty()) {
        std::string Problem = "cannot open the display " + Quoted(Displays.X) + " (DISPLAY)";
        if (!Displays.XProblem.empty())
            Problem += ": " + std::string(Displays.XProblem);
        if (WaylandWanted && !Displays.Wayland.empty())
            Problem += std::string(Displays.XProblem.empty() ? "," : ";") + " nor the Wayland display " +
                       Quoted(Displays.Wayland) + " (WAYLAND_DISPLAY)";
        return Problem;
    }
    if (WaylandWanted && !Displays.Wayland.empty())
        return "cannot reach the Wayland display " + Quoted(Displays.Wayland) +
               " (WAYLAND_DISPLAY), and DISPLAY is not set";
    return "there is no display to show the windows on (DISPLAY is not set)";
}

// The probe's connection to the X server, held open until the toolkit has opened its own. An X server that has no
// client yet (and was not started with -noreset) resets itself when the last connection closes: closed at once,
// the probe's connection made the server reset while the toolkit's own waited for its answer, and the server
// dropped that one unanswered, so that the program did not start (seen in 8 of 120 starts on a loaded machine).
int HeldProbe = -1;

void Hold(int Socket)
{
    if (HeldProbe >= 0)
        ::close(HeldProbe);
    HeldProbe = Socket;
}

// Whether a process accepts connections on the Unix socket at Path (in the abstract namespace if Abstract). The
// connection is held (see HeldProbe) if Keep.
bool Listening(const std::string& Path, bool Abstract, bool Keep = false)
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
    if (Result == 0 && Keep)
        Hold(Socket);
    else
        ::close(Socket);
    return Result == 0;
}

// An X server takes connections on TCP port 6000 plus the display's number.
constexpr int XTcpPort = 6000;
// How long a host may take to answer before the display counts as unreachable: a host that drops the connection
// silently would otherwise keep the program from starting for minutes.
constexpr int ConnectTimeoutMs = 5000;

// Whether a connection to the address can be opened, or why not.
std::string TcpProblem(const addrinfo& Address)
{
    const int Socket =
        ::socket(Address.ai_family, Address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, Address.ai_protocol);
    if (Socket < 0)
        return std::strerror(errno);
    int Error = 0;
    if (::connect(Socket, Address.ai_addr, Address.ai_addrlen) != 0) {
        Error = errno;
        if (Error == EINPROGRESS) {
            pollfd Wait{Socket, POLLOUT, 0};
            int Ready;
            do
                Ready = ::poll(&Wait, 1, ConnectTimeoutMs);
            while (Ready < 0 && errno == EINTR);
            socklen_t Length = sizeof(Error);
            if (Ready == 0)
                Error = ETIMEDOUT;
            else if (Ready < 0 || ::getsockopt(Socket, SOL_SOCKET, SO_ERROR, &Error, &Length) != 0)
                Error = errno;
        }
    }
    if (Error == 0) {
        Hold(Socket);
        return {};
    }
    ::close(Socket);
    if (Error == ECONNREFUSED)
        return "refused";
    if (Error == ETIMEDOUT)
        return "no answer within " + std::to_string(ConnectTimeoutMs / 1000) + " seconds";
    return std::strerror(Error);
}

// A display on another host: whether the host is known and takes a connection at the display's port.
std::string RemoteProblem(const std::string& Host, int Number)
{
    addrinfo Hints{};
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    addrinfo* Found = nullptr;
    const std::string Port = std::to_string(XTcpPort + Number);
    if (const int Error = ::getaddrinfo(Host.c_str(), Port.c_str(), &Hints, &Found); Error != 0)
        return "the host " + Quoted(Host) + " is not known (" + ::gai_strerror(Error) + ")";
    std::string Problem;
    for (const addrinfo* Address = Found; Address; Address = Address->ai_next) {
        Problem = TcpProblem(*Address);
        if (Problem.empty())
            break;
    }
    ::freeaddrinfo(Found);
    if (Problem.empty())
        return {};
    if (Problem == "refused")
        return "no X server listens there: " + Quoted(Host) + " refused the connection to port " + Port;
    return Quoted(Host) + " cannot be reached at port " + Port + " (" + Problem + ")";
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

std::string XDisplayProblem(const char* Display)
{
    if (!Display || !*Display)
        return "DISPLAY is not set";
    // A local display, ":0" or "unix:0.1", is a socket of the server's own: whether something listens there is
    // told in microseconds, where a connection and its set-up take a round trip that costs the start-up up to
    // tens of milliseconds. A display at a path is left to Qt to open; its failure ends the program with a
    // message too.
    std::string_view Name = Display;
    const std::size_t Colon = Name.rfind(':');
    if (Colon == std::string_view::npos || Name.front() == '/')
        return Colon == std::string_view::npos ? "it is not the name of a display" : "";
    const std::string_view Host = Name.substr(0, Colon);
    const std::string_view Number = Name.substr(Colon + 1, Name.find('.', Colon) - Colon - 1);
    if (Number.empty() || Number.size() > 5 || Number.find_first_not_of("0123456789") != std::string_view::npos)
        return "it is not the name of a display";
    if (!Host.empty() && Host != "unix") {
        const int Value = std::stoi(std::string(Number));
        if (Value > 65535 - XTcpPort)
            return "it is not the name of a display";
        return RemoteProblem(std::string(Host), Value);
    }
    const std::string Path = "/tmp/.X11-unix/X" + std::string(Number);
    // The X server listens on the abstract name first, as libxcb tries it first.
    if (Listening(Path, true, true) || Listening(Path, false, true))
        return {};
    return "no X server listens there";
}

bool XDisplayReachable(const char* Display)
{
    return XDisplayProblem(Display).empty();
}

void ReleaseProbe()
{
    Hold(-1);
}

std::string XConnectionProblem(std::string_view Written)
{
    // libxcb writes the server's reason for a refusal as it is, on a line of its own; Qt's own lines name their
    // logging category ("qt.qpa.xcb: ...").
    std::string Reason;
    while (!Written.empty()) {
        const std::size_t End = Written.find('\n');
        std::string_view Line = Written.substr(0, End);
        Written = End == std::string_view::npos ? std::string_view() : Written.substr(End + 1);
        while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' '))
            Line.remove_suffix(1);
        if (Line.empty() || Line.starts_with("qt.") || Line.starts_with("kvirbel"))
            continue;
        Reason = Line;
    }
    if (Reason.empty())
        return "the X server did not take the connection";
    return "the X server refused the connection: " + Reason;
}

std::string XScreenProblem(const char* Display)
{
    char* Host = nullptr;
    int Number = 0;
    int Screen = 0;
    if (!xcb_parse_display(Display, &Host, &Number, &Screen))
        return {};
    std::free(Host);
    // Not told which screen is wanted, libxcb takes the connection to a display whatever its screen.
    xcb_connection_t* C = xcb_connect(Display, nullptr);
    const int Screens = xcb_connection_has_error(C) == 0 ? xcb_setup_roots_length(xcb_get_setup(C)) : 0;
    xcb_disconnect(C);
    if (Screens == 0 || Screen < Screens)
        return {};
    return "the X server has no screen " + std::to_string(Screen) +
           (Screens == 1 ? ", only screen 0" : ", only screens 0 to " + std::to_string(Screens - 1));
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
    std::string XProblem;
    if (Displays.Requested.empty() || First == "xcb" || First.starts_with("wayland")) {
        if (!Displays.X.empty())
            XProblem = XDisplayProblem(std::getenv("DISPLAY"));
        Displays.XReachable = !Displays.X.empty() && XProblem.empty();
        Displays.XProblem = XProblem;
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
