// The choice of Qt's platform from the environment, and the probes of the displays it names.
#include "forms/qt/Platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// One environment and what must come of it. In each row exactly one of Platform and Problem is
// non-empty: either a platform is picked, or the message says which display is missing.
struct TCase {
    const char* Name;
    // Filled by position in the order given above the rows. Only XGoneForAReason gives the sixth
    // value, the reason why the X display did not answer, which the message then carries after a
    // colon.
    Platform::TDisplays Displays;
    // The options of a request survive when its platform is picked: "xcb:nograb" stays whole. A
    // request for wayland gives plain "xcb" when the X display answers as well.
    const char* Platform;
    const char* Problem;
};

class ChooseTest : public testing::TestWithParam<TCase> {};

TEST_P(ChooseTest, PicksThePlatformOrNamesTheMissingDisplay)
{
    const Platform::TChoice Choice = Platform::Choose(GetParam().Displays);
    EXPECT_EQ(Choice.Platform, GetParam().Platform);
    EXPECT_EQ(Choice.Problem, GetParam().Problem);
}

// Requested, DISPLAY, answers, WAYLAND_DISPLAY, answers.
INSTANTIATE_TEST_SUITE_P(
    Environments, ChooseTest,
    testing::Values(
        TCase{"XAlone", {"", ":0", true, "", false}, "xcb", ""},
        TCase{"XwaylandInAWaylandSession", {"", ":1", true, "wayland-0", true}, "xcb", ""},
        TCase{"WaylandAskedWithXwayland", {"wayland", ":1", true, "wayland-0", true}, "xcb", ""},
        TCase{"WaylandListAskedWithXwayland", {"wayland-egl;xcb", ":1", true, "wayland-0", true}, "xcb", ""},
        TCase{"XAskedWithOptions", {"xcb:nograb", ":0", true, "", false}, "xcb:nograb", ""},
        TCase{"WaylandAlone", {"", "", false, "wayland-0", true}, "wayland", ""},
        TCase{"WaylandAskedAlone", {"wayland:option", "", false, "wayland-0", true}, "wayland:option", ""},
        TCase{"XGoneWaylandThere", {"", ":5", false, "wayland-0", true}, "wayland", ""},
        TCase{"OffscreenWithADisplay", {"offscreen", ":0", true, "", false}, "offscreen", ""},
        TCase{"OffscreenWithoutDisplays",
              {"offscreen:configfile=/x", "", false, "", false},
              "offscreen:configfile=/x",
              ""},
        TCase{"Minimal", {"minimal", "", false, "", false}, "minimal", ""},
        TCase{"XGone", {"", ":5", false, "", false}, "", "cannot open the display \":5\" (DISPLAY)"},
        TCase{"XGoneForAReason",
              {"", ":5", false, "wayland-9", false, "no X server listens there"},
              "",
              "cannot open the display \":5\" (DISPLAY): no X server listens there; nor the Wayland display "
              "\"wayland-9\" (WAYLAND_DISPLAY)"},
        TCase{"XAskedButGone", {"xcb", ":5", false, "wayland-0", true}, "", "cannot open the display \":5\" (DISPLAY)"},
        TCase{"BothGone",
              {"", ":5", false, "wayland-9", false},
              "",
              "cannot open the display \":5\" (DISPLAY), nor the Wayland display \"wayland-9\" (WAYLAND_DISPLAY)"},
        TCase{"StaleWaylandAlone",
              {"", "", false, "wayland-9", false},
              "",
              "cannot reach the Wayland display \"wayland-9\" (WAYLAND_DISPLAY), and DISPLAY is not set"},
        TCase{"Nothing",
              {"", "", false, "", false},
              "",
              "there is no display to show the windows on (DISPLAY is not set)"},
        TCase{"XAskedWithoutDisplay",
              {"xcb", "", false, "wayland-0", true},
              "",
              "there is no display to show the windows on (DISPLAY is not set)"}),
    [](const testing::TestParamInfo<TCase>& Info) { return std::string(Info.param.Name); });

// A folder of its own with a listening Unix socket, as a compositor makes one in XDG_RUNTIME_DIR.
class WaylandSocketTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, since mkdtemp writes the folder's real name
        // over the six X's.
        char Template[] = "/tmp/kvirbel-wayland-XXXXXX";
        ASSERT_NE(::mkdtemp(Template), nullptr);
        Folder_ = Template;
    }

    void TearDown() override
    {
        // Below zero there is nothing to close: the test never listened, or Listen has closed the
        // socket itself.
        if (Socket_ >= 0)
            ::close(Socket_);
        std::filesystem::remove_all(Folder_);
    }

    // Makes the socket file Name in the folder. Without KeepListening the file remains but no
    // process listens at it, so a connection to it is refused.
    void Listen(const std::string& Name, bool KeepListening)
    {
        Socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(Socket_, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const std::string Path = Folder_ + "/" + Name;
        // copy adds no terminator. The last byte is left out of the copy and stays zero from the
        // initialisation above, which ends the path.
        Path.copy(Address.sun_path, sizeof(Address.sun_path) - 1);
        ASSERT_EQ(::bind(Socket_, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)), 0);
        // The tests accept no connection here: for a Unix socket, connect succeeds as soon as the
        // connection is queued.
        ASSERT_EQ(::listen(Socket_, 1), 0);
        if (!KeepListening) {
            // The socket file stays behind, as it does when a compositor has crashed.
            ::close(Socket_);
            // Keeps TearDown from closing the same number again, which could by then belong to
            // another descriptor.
            Socket_ = -1;
        }
    }

    std::string Folder_;
    int Socket_ = -1;
};

TEST_F(WaylandSocketTest, ACompositorListeningAnswers)
{
    Listen("wayland-7", true);
    EXPECT_TRUE(Platform::WaylandDisplayReachable("wayland-7", Folder_.c_str()));
    // An absolute path names the socket by itself, so no runtime folder is needed.
    EXPECT_TRUE(Platform::WaylandDisplayReachable((Folder_ + "/wayland-7").c_str(), nullptr));
}

TEST_F(WaylandSocketTest, AStaleOrMissingSocketDoesNot)
{
    Listen("wayland-7", false);
    // The file exists but nobody listens; the next name has no file at all.
    EXPECT_FALSE(Platform::WaylandDisplayReachable("wayland-7", Folder_.c_str()));
    EXPECT_FALSE(Platform::WaylandDisplayReachable("wayland-8", Folder_.c_str()));
    // A relative name without a runtime folder leads nowhere.
    EXPECT_FALSE(Platform::WaylandDisplayReachable("wayland-7", nullptr));
    EXPECT_FALSE(Platform::WaylandDisplayReachable("", Folder_.c_str()));
    // 200 characters do not fit into sun_path, which holds 108 bytes on Linux: the answer must be
    // no, not a cut name.
    EXPECT_FALSE(Platform::WaylandDisplayReachable(std::string(200, 'w').c_str(), Folder_.c_str()));
}

TEST(XDisplayTest, ADisplayThatIsNotThereDoesNotAnswer)
{
    EXPECT_FALSE(Platform::XDisplayReachable(nullptr));
    EXPECT_FALSE(Platform::XDisplayReachable(""));
    EXPECT_FALSE(Platform::XDisplayReachable(":65000"));
    EXPECT_FALSE(Platform::XDisplayReachable("not a display"));
    EXPECT_FALSE(Platform::XDisplayReachable(":x"));
    EXPECT_FALSE(Platform::XDisplayReachable("unix:65000.0"));
    EXPECT_EQ(Platform::XDisplayProblem(":65000"), "no X server listens there");
    EXPECT_EQ(Platform::XDisplayProblem(":x"), "it is not the name of a display");
    // The number is beyond 32 bits, so the name itself is at fault and the host is not what the
    // message complains of.
    EXPECT_EQ(Platform::XDisplayProblem("otherhost:99999999999"), "it is not the name of a display");
    // rfind from position 0 compares only the start, which leaves open what follows it. Names
    // under .invalid are reserved and never resolve.
    EXPECT_EQ(Platform::XDisplayProblem("nohost.invalid:0").rfind("the host \"nohost.invalid\" is not known", 0), 0u);
}

// Whether the peer of a connection that the listener accepted has closed its end.
bool PeerClosed(int Connection)
{
    char Byte;
    // A result of 0 means the end of the stream. An open connection with nothing to read gives -1
    // at once, because of MSG_DONTWAIT, and so counts as not closed.
    return ::recv(Connection, &Byte, 1, MSG_DONTWAIT) == 0;
}

// The probe's connection, taken at Socket, stays open until the probe is released.
void ExpectProbeHeldUntilReleased(int Socket)
{
    // The caller has probed the display before this, so the connection is already queued and
    // accept does not wait.
    const int Probe = ::accept(Socket, nullptr, nullptr);
    ASSERT_GE(Probe, 0);
    EXPECT_FALSE(PeerClosed(Probe));
    Platform::ReleaseProbe();
    EXPECT_TRUE(PeerClosed(Probe));
    ::close(Probe);
}

// An X server with no client yet resets when the last connection closes, and drops a connection still waiting for
// its answer: the probe's stays open until the toolkit has connected.
TEST(XDisplayTest, TheProbesConnectionStaysOpenUntilTheToolkitHasItsOwn)
{
    const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(Socket, 0);
    // Starts at a number taken from the process id, so that runs side by side seldom meet: process
    // 12345 begins at display 53345. A number in use leads to the next one, while any other error
    // ends the test.
    int Number = 50000 + static_cast<int>(::getpid() % 9000);
    for (;; ++Number) {
        // The abstract name that an X server listens on, which leaves no file behind.
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const std::string Name = "/tmp/.X11-unix/X" + std::to_string(Number);
        // The first byte of sun_path stays zero, which is what makes the name abstract on Linux;
        // the name is written after it.
        Name.copy(Address.sun_path + 1, sizeof(Address.sun_path) - 2);
        // In an abstract name every byte within the length counts, trailing zeros too. The length
        // therefore ends with the name: for X53345 that is the offset of sun_path, the zero byte
        // and 21 characters.
        const auto Length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
        if (::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), Length) == 0)
            break;
        ASSERT_EQ(errno, EADDRINUSE);
    }
    ASSERT_EQ(::listen(Socket, 1), 0);
    // An empty problem means that the display answered. The call also leaves its connection open,
    // which the next step takes from the queue.
    EXPECT_EQ(Platform::XDisplayProblem((":" + std::to_string(Number)).c_str()), "");
    ExpectProbeHeldUntilReleased(Socket);
    ::close(Socket);
}

TEST(XDisplayTest, ADisplayAtAPathIsLeftToTheToolkit)
{
    // Nothing listens at this path, yet the answer is yes: such a name is not judged here.
    EXPECT_TRUE(Platform::XDisplayReachable("/private/tmp/launch/org.xquartz:0"));
}

// A display on another host, as ssh -X names one: "localhost:10" is TCP port 6010 of this machine.
TEST(XDisplayTest, ADisplayElsewhereAnswersWhileItsPortTakesConnections)
{
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(Socket, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero, so the system picks a free one, and getsockname below reads which.
    ASSERT_EQ(::bind(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)), 0);
    ASSERT_EQ(::listen(Socket, 1), 0);
    socklen_t Length = sizeof(Address);
    ASSERT_EQ(::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
    const int Port = ntohs(Address.sin_port);
    ASSERT_GT(Port, 6000);
    const std::string Display = "127.0.0.1:" + std::to_string(Port - 6000) + ".0";
    EXPECT_EQ(Platform::XDisplayProblem(Display.c_str()), "");
    ExpectProbeHeldUntilReleased(Socket);
    // The ssh connection has gone: nothing listens at the port any more.
    ::close(Socket);
    // The same name is asked again, so only the closed listener can change the answer. The message
    // gives the port, not the display's number.
    EXPECT_EQ(Platform::XDisplayProblem(Display.c_str()),
              "no X server listens there: \"127.0.0.1\" refused the connection to port " + std::to_string(Port));
}

// What libxcb and Qt write when the server will not take the connection, and the reason told from it.
TEST(XDisplayTest, TheServersReasonForARefusalIsTold)
{
    // The line before Qt's own is the reason; the blank line and the lines beginning with "qt.qpa"
    // are left out of it.
    EXPECT_EQ(Platform::XConnectionProblem("Authorization required, but no authorization protocol specified\n\n"
                                           "qt.qpa.xcb: could not connect to display :5\n"
                                           "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\"\n"),
              "the X server refused the connection: Authorization required, but no authorization protocol specified");
    // With Qt's line alone no reason is known, and the message says only that the connection
    // failed.
    EXPECT_EQ(Platform::XConnectionProblem("qt.qpa.xcb: could not connect to display :5\n"),
              "the X server did not take the connection");
}

} // namespace
