"""A private desktop session for tests of the built or installed program: Xvfb on a free display,
icewm, a D-Bus session bus, and on request the AT-SPI accessibility bus and registry. Everything it
starts runs in process groups of its own and is stopped by stop(), also when a test fails."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from waiting import wait_for

ATSPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PR_SET_CHILD_SUBREAPER = 36


def adopt_orphans():
    """Makes this process the parent of the processes its children leave behind (the accessibility
    bus and registry outlive their launcher for a moment), so that stop() can reap them rather than
    leave them to an init that may never do so."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_orphans():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


class Session:
    """Xvfb (with the given screen size and dots per inch), icewm, a session bus, and optionally the
    accessibility registry. run() starts programs in it; stop() ends all of them."""

    def __init__(self, size="1280x1024", dpi=96, accessibility=False):
        adopt_orphans()
        self.groups = []
        self.home = tempfile.mkdtemp(prefix="kvirbel-session-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "DBUS_", "AT_SPI_", "WAYLAND_", "XDG_"))}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"), LC_ALL="C.UTF-8")
        try:
            self.start_x(size, dpi)
            # Without a bus of its own, the first D-Bus client would start one through X11
            # autolaunch, which forks away from this session and outlives it.
            self.start_bus()
            self.start_icewm()
            if accessibility:
                self.start_accessibility()
        except BaseException:
            self.stop()
            raise

    def spawn(self, argv, **kwargs):
        """Starts a process in a new process group, remembered for stop()."""
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), start_new_session=True, **kwargs)
        self.groups.append(process)
        return process

    def start_x(self, size, dpi):
        read_fd, write_fd = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24", "-dpi", str(dpi),
                    "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def start_icewm(self):
        # A plain set-up: no start-up programs, nothing on the taskbar but the window buttons.
        config = os.path.join(self.home, ".icewm")
        os.makedirs(config)
        with open(os.path.join(config, "preferences"), "w") as prefs:
            prefs.write("TaskBarShowClock=0\nTaskBarShowMailboxStatus=0\nTaskBarShowCPUStatus=0\n"
                        "TaskBarShowNetStatus=0\nTaskBarShowMEMStatus=0\nTaskBarShowWorkspaces=0\n"
                        "TaskBarShowTray=0\nTaskBarShowStartMenu=0\nTaskBarShowWindowListMenu=0\n"
                        "TaskBarShowShowDesktopButton=0\nShowThemesMenu=0\n")
        self.spawn(["icewm", "--replace"])
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.tool("xprop", "-root"), 10,
                 "icewm did not start")

    def start_bus(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility(self):
        # The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus, on
        # which the registry is started on demand. With accessibility switched on there, Qt's
        # bridge exposes the program's widgets as it would for a screen reader.
        self.spawn([ATSPI_BUS_LAUNCHER, "--launch-immediately", "--a11y=1", "--screen-reader=1"])
        wait_for(lambda: "org.a11y.Bus" in self.tool(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.ListNames"), 10, "the accessibility bus did not start")

    def run(self, argv, env=None):
        """Starts a program in the session, with its output kept for the test to read."""
        return self.spawn(argv, env=dict(self.env, **(env or {})), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)

    def tool(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=30).stdout

    def window(self, name, pid=None, timeout=15):
        """The id of the one visible window with exactly this title (xdotool's search ignores case)."""
        args = ["xdotool", "search", "--onlyvisible"] + (["--pid", str(pid)] if pid else [])
        args += ["--name", "^" + re.escape(name) + "$"]

        def matching():
            return [int(w) for w in self.tool(*args).split()
                    if self.tool("xdotool", "getwindowname", w).rstrip("\n") == name]

        found = wait_for(matching, timeout, f"no window '{name}'")
        if len(found) != 1:
            raise AssertionError(f"{len(found)} windows named '{name}'")
        return found[0]

    def client_geometry(self, window):
        """The client area's absolute position and size, in the screen's pixels."""
        out = self.tool("xwininfo", "-id", str(window))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def frame_extents(self, window):
        """The window manager's frame around a window: left, right, top, bottom."""
        value = self.tool("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        numbers = [int(n) for n in re.findall(r"\d+", value.split("=", 1)[-1])] if "=" in value else []
        return tuple(numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def key(self, *keys):
        """Types keys into the focused window, one at a time, as a person would."""
        subprocess.run(["xdotool", "key", "--delay", "200", *keys], env=self.env, check=True, timeout=120)

    def set_resource(self, name, value):
        """Sets an X resource, such as Xft.dpi, the way a desktop's settings daemon does."""
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        f"{name}:\t{value}\n"], env=self.env, check=True, timeout=30)

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True, timeout=30)

    def stop(self):
        """Ends every process group started here, the programs first and Xvfb last."""
        for process in reversed(self.groups):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            for stream in (process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.groups = []
        time.sleep(0.1)
        reap_orphans()
        shutil.rmtree(self.home, ignore_errors=True)
