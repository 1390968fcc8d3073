// Starts a command and measures how long it takes until its first top-level window is on the screen and
// painted, and how much memory the command used at its peak. Prints one line of JSON.
//
//   startup_probe [--settle-ms N] [--timeout-ms N] [--label NAME] [--screenshot FILE] [--trace] -- COMMAND [ARG...]
//
// A top-level window is a child of the root that the window manager reparents into its frame. Every new child
// of the root is watched with DAMAGE from its creation on; the window counts as painted at the last damage it
// receives before it stays quiet for the settle time. The time reported is when that last damage was received,
// measured from just before the command was started; the settle wait itself is not counted. --trace writes
// what happens to the window to the standard error, with the times.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TOptions {
    int SettleMs = 300;
    int TimeoutMs = 20000;
    std::string Label;
    std::string Screenshot;
    bool Trace = false;
    std::vector<char*> Command;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: startup_probe [--settle-ms N] [--timeout-ms N] [--label NAME] [--screenshot FILE] "
                         "[--trace] -- COMMAND [ARG...]\n");
    std::exit(2);
}

TOptions ParseOptions(int Argc, char** Argv)
{
    TOptions Options;
    int At = 1;
    for (; At < Argc; ++At) {
        const std::string_view Arg = Argv[At];
        const auto Value = [&]() -> const char* {
            if (At + 1 >= Argc)
                Usage();
            return Argv[++At];
        };
        if (Arg == "--") {
            ++At;
            break;
        } else if (Arg == "--settle-ms") {
            Options.SettleMs = std::atoi(Value());
        } else if (Arg == "--timeout-ms") {
            Options.TimeoutMs = std::atoi(Value());
        } else if (Arg == "--label") {
            Options.Label = Value();
        } else if (Arg == "--screenshot") {
            Options.Screenshot = Value();
        } else if (Arg == "--trace") {
            Options.Trace = true;
        } else {
            Usage();
        }
    }
    for (; At < Argc; ++At)
        Options.Command.push_back(Argv[At]);
    if (Options.Command.empty() || Options.SettleMs <= 0 || Options.TimeoutMs <= 0)
        Usage();
    Options.Command.push_back(nullptr);
    return Options;
}

double NowMs()
{
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return static_cast<double>(Now.tv_sec) * 1e3 + static_cast<double>(Now.tv_nsec) / 1e6;
}

std::string JsonString(std::string_view Text)
{
    std::string Out = "\"";
    for (const char C : Text) {
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (static_cast<unsigned char>(C) < 0x20) {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\u%04x", C);
            Out += Escape;
        } else {
            Out += C;
        }
    }
    return Out + "\"";
}

// What is known of one child of the root.
struct TWatched {
    xcb_damage_damage_t Damage = 0;
    bool Reparented = false;
    bool Mapped = false;
};

// The first client window and the times of what happened to it, in milliseconds from the start.
struct TClient {
    xcb_window_t Window = 0;
    std::optional<double> MappedMs;
    std::optional<double> FirstDamageMs;
    std::optional<double> LastDamageMs;
    long DamageEvents = 0;
};

class TProbe {
public:
    explicit TProbe(const TOptions& Options) : Options_(Options) {}

    int Run();

private:
    bool Connect();
    void Launch();
    // Reads the X events until the client window has been quiet for the settle time, the command has ended, or
    // the time-out has passed.
    void Watch();
    void Handle(xcb_generic_event_t* Event, double ReceivedMs);
    void Watch(xcb_window_t Window);
    void Finish();
    void TakeScreenshot();

    const TOptions& Options_;
    xcb_connection_t* X_ = nullptr;
    xcb_window_t Root_ = 0;
    std::uint8_t DamageEventBase_ = 0;
    std::map<xcb_window_t, TWatched> Watched_;
    TClient Client_;
    double StartMs_ = 0;
    pid_t Child_ = -1;
    bool ChildEnded_ = false;
    int ChildStatus_ = 0;
    rusage ChildUsage_{};
    std::string Failure_;
};

bool TProbe::Connect()
{
    int ScreenNumber = 0;
    X_ = xcb_connect(nullptr, &ScreenNumber);
    if (xcb_connection_has_error(X_)) {
        Failure_ = "cannot connect to the X server";
        return false;
    }
    const xcb_query_extension_reply_t* Damage = xcb_get_extension_data(X_, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        Failure_ = "the X server has no DAMAGE extension";
        return false;
    }
    DamageEventBase_ = Damage->first_event;
    // The version must be negotiated before the extension's requests are accepted.
    std::free(xcb_damage_query_version_reply(X_, xcb_damage_query_version(X_, 1, 1), nullptr));

    xcb_screen_iterator_t Screens = xcb_setup_roots_iterator(xcb_get_setup(X_));
    for (int I = 0; I < ScreenNumber; ++I)
        xcb_screen_next(&Screens);
    Root_ = Screens.data->root;
    const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t Selected = xcb_change_window_attributes_checked(X_, Root_, XCB_CW_EVENT_MASK, &Mask);
    if (xcb_generic_error_t* Error = xcb_request_check(X_, Selected)) {
        std::free(Error);
        Failure_ = "cannot watch the root window";
        return false;
    }
    return true;
}

void TProbe::Launch()
{
    StartMs_ = NowMs();
    Child_ = fork();
    if (Child_ == 0) {
        close(xcb_get_file_descriptor(X_));
        execvp(Options_.Command[0], Options_.Command.data());
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", Options_.Command[0], std::strerror(errno));
        _exit(127);
    }
    if (Child_ < 0)
        Failure_ = std::string("fork failed: ") + std::strerror(errno);
}

void TProbe::Watch(xcb_window_t Window)
{
    TWatched& Watched = Watched_[Window];
    if (Watched.Damage)
        return;
    // Its own map and unmap come to the window itself once the window manager has moved it into a frame.
    const std::uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(X_, Window, XCB_CW_EVENT_MASK, &Mask);
    Watched.Damage = xcb_generate_id(X_);
    xcb_damage_create(X_, Watched.Damage, Window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(X_);
}

void TProbe::Handle(xcb_generic_event_t* Event, double ReceivedMs)
{
    const std::uint8_t Type = Event->response_type & 0x7F;
    const double At = ReceivedMs - StartMs_;
    if (Type == 0)
        return; // an error, usually a request for a window that is gone already
    if (Type == DamageEventBase_ + XCB_DAMAGE_NOTIFY) {
        const auto* Damage = reinterpret_cast<xcb_damage_notify_event_t*>(Event);
        if (Client_.Window && Damage->drawable == Client_.Window) {
            ++Client_.DamageEvents;
            if (Options_.Trace)
                std::fprintf(stderr, "%9.2f damage %dx%d+%d+%d\n", At, Damage->area.width, Damage->area.height,
                             Damage->area.x, Damage->area.y);
            if (!Client_.FirstDamageMs)
                Client_.FirstDamageMs = At;
            Client_.LastDamageMs = At;
        }
        return;
    }
    switch (Type) {
    case XCB_CREATE_NOTIFY: {
        const auto* Created = reinterpret_cast<xcb_create_notify_event_t*>(Event);
        if (Created->parent == Root_)
            Watch(Created->window);
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* Reparented = reinterpret_cast<xcb_reparent_notify_event_t*>(Event);
        const auto It = Watched_.find(Reparented->window);
        if (It != Watched_.end() && Reparented->parent != Root_) {
            It->second.Reparented = true;
            if (!Client_.Window) {
                Client_.Window = Reparented->window;
                if (Options_.Trace)
                    std::fprintf(stderr, "%9.2f reparented 0x%x\n", At, Reparented->window);
                if (It->second.Mapped)
                    Client_.MappedMs = At;
            }
        }
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto* Mapped = reinterpret_cast<xcb_map_notify_event_t*>(Event);
        const auto It = Watched_.find(Mapped->window);
        if (It != Watched_.end()) {
            It->second.Mapped = true;
            if (Mapped->window == Client_.Window && !Client_.MappedMs)
                Client_.MappedMs = At;
            if (Options_.Trace && Mapped->window == Client_.Window)
                std::fprintf(stderr, "%9.2f mapped\n", At);
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* Configured = reinterpret_cast<xcb_configure_notify_event_t*>(Event);
        if (Options_.Trace && Client_.Window && Configured->window == Client_.Window)
            std::fprintf(stderr, "%9.2f configured %dx%d+%d+%d\n", At, Configured->width, Configured->height,
                         Configured->x, Configured->y);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* Destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(Event);
        // The server frees the damage object with its window.
        if (Destroyed->window != Client_.Window)
            Watched_.erase(Destroyed->window);
        break;
    }
    default:
        break;
    }
}

void TProbe::Watch()
{
    const double DeadlineMs = StartMs_ + Options_.TimeoutMs;
    pollfd Fd{xcb_get_file_descriptor(X_), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(X_)) {
            Handle(Event, NowMs());
            std::free(Event);
        }
        if (xcb_connection_has_error(X_)) {
            Failure_ = "the connection to the X server broke";
            return;
        }
        const double Now = NowMs();
        const bool Painted = Client_.MappedMs && Client_.LastDamageMs;
        const double QuietUntil = Painted ? StartMs_ + *Client_.LastDamageMs + Options_.SettleMs : DeadlineMs;
        if (Painted && Now >= QuietUntil)
            return;
        if (Now >= DeadlineMs) {
            Failure_ = Client_.Window ? "the window did not stay quiet before the time-out"
                                      : "no window was mapped before the time-out";
            return;
        }
        if (!ChildEnded_ && waitpid(Child_, &ChildStatus_, WNOHANG) == Child_) {
            ChildEnded_ = true;
            getrusage(RUSAGE_CHILDREN, &ChildUsage_);
            Failure_ = "the command ended before its window was painted";
            return;
        }
        // Wakes for the child's end too: polling at most every 50 ms is enough for that rare case.
        const double Wait = std::min({QuietUntil, DeadlineMs, Now + 50.0}) - Now;
        poll(&Fd, 1, static_cast<int>(Wait) + 1);
    }
}

void TProbe::TakeScreenshot()
{
    const pid_t Shooter = fork();
    if (Shooter == 0) {
        execlp("import", "import", "-silent", "-window", "root", Options_.Screenshot.c_str(), nullptr);
        _exit(127);
    }
    if (Shooter > 0) {
        int Status = 0;
        waitpid(Shooter, &Status, 0);
    }
}

void TProbe::Finish()
{
    if (!ChildEnded_ && Child_ > 0) {
        kill(Child_, SIGTERM);
        // A command that ignores the request to end is ended after two seconds.
        for (int Waited = 0; Waited < 2000; Waited += 10) {
            if (wait4(Child_, &ChildStatus_, WNOHANG, &ChildUsage_) == Child_) {
                ChildEnded_ = true;
                break;
            }
            usleep(10000);
        }
        if (!ChildEnded_) {
            kill(Child_, SIGKILL);
            wait4(Child_, &ChildStatus_, 0, &ChildUsage_);
            ChildEnded_ = true;
        }
    }
}

int TProbe::Run()
{
    if (Connect()) {
        Launch();
        if (Failure_.empty())
            Watch();
        if (Failure_.empty() && !Options_.Screenshot.empty())
            TakeScreenshot();
    }
    Finish();

    std::string Command;
    for (char* const* Arg = Options_.Command.data(); *Arg; ++Arg)
        Command += (Command.empty() ? "" : " ") + std::string(*Arg);
    const auto Ms = [](const std::optional<double>& Value) {
        if (!Value)
            return std::string("null");
        char Text[32];
        std::snprintf(Text, sizeof Text, "%.2f", *Value);
        return std::string(Text);
    };
    // Linux's wait4 reports the larger of the command's own peak and that of the children it waited for.
    std::printf("{\"label\": %s, \"command\": %s, \"ok\": %s, \"startup_ms\": %s, \"mapped_ms\": %s, "
                "\"first_damage_ms\": %s, \"damage_events\": %ld, \"settle_ms\": %d, \"maxrss_kb\": %ld%s%s}\n",
                JsonString(Options_.Label).c_str(), JsonString(Command).c_str(), Failure_.empty() ? "true" : "false",
                Ms(Failure_.empty() ? Client_.LastDamageMs : std::nullopt).c_str(), Ms(Client_.MappedMs).c_str(),
                Ms(Client_.FirstDamageMs).c_str(), Client_.DamageEvents, Options_.SettleMs, ChildUsage_.ru_maxrss,
                Failure_.empty() ? "" : ", \"error\": ", Failure_.empty() ? "" : JsonString(Failure_).c_str());
    if (X_)
        xcb_disconnect(X_);
    return Failure_.empty() ? 0 : 1;
}

} // namespace

int main(int Argc, char** Argv)
{
    const TOptions Options = ParseOptions(Argc, Argv);
    return TProbe(Options).Run();
}
