"""Desktop sessions of other kinds for tests of the built program: weston with Xwayland nested in an Xvfb of its
own, the X session manager xsm, and the program's event trace read as it comes. Everything started here is
stopped by stop(), also when a test fails."""

import os
import re
import signal
import subprocess
import threading
import time

from xsession import XSession

# The program writes one line per handler, showing and closing of a window and new label text on stderr; the
# window layer one line per window that gains the keyboard, among others.
TRACE = {"QT_LOGGING_RULES": "kvirbel.events.debug=true;kvirbel.activation.debug=true"}
WAIT = 20  # seconds for anything a session does; generous, as the tests share a loaded machine
# How long the keyboard stays on a window before a key is typed: weston focuses the windows that the program maps
# together one after another, in either order, and the window layer maps its active window anew 150 ms after weston
# left the keyboard on another of the program's windows.
SETTLE = 0.3


class Trace:
    """The lines a running program writes on stderr, collected by a thread as they come."""

    def __init__(self, stream):
        self.lines = []
        self.ended = False
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.reader.start()

    def read(self, stream):
        for line in stream:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    def count(self, text):
        with self.changed:
            return sum(text in line for line in self.lines)

    def wait(self, text, count=1, timeout=WAIT):
        """Waits until at least count lines hold text; the lines so far in the message when they do not."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while sum(text in line for line in self.lines) < count:
                left = deadline - time.monotonic()
                if left <= 0 or self.ended:
                    tail = "\n".join(self.lines[-12:])
                    raise AssertionError(f"no {count}. line with '{text}'; the last lines:\n{tail}")
                self.changed.wait(left)

    def wait_for_keyboard(self, timeout=WAIT):
        """Waits until the window the program activated last is the one that has the keyboard, as the window
        layer reports them, and has kept it for SETTLE seconds: a compositor hands the keyboard to a window some
        time after it was shown or another one closed, and keys typed before that go nowhere."""
        activated = re.compile(r'^kvirbel\.activation: OnActivate "(.*)"$')
        focused = re.compile(r'^kvirbel\.activation: focus "(.*)" depth .* decision (\w+)$')
        deadline = time.monotonic() + timeout
        settled = None
        with self.changed:
            while True:
                window, keyboard, chosen = None, None, None
                for line in self.lines:
                    if match := activated.match(line):
                        # The activation that the user's focus change made (on Wayland alone every change of the
                        # compositor's counts as the user's) comes after the focus it follows: that window has
                        # the keyboard already.
                        window = match.group(1)
                        keyboard = window if chosen == window else None
                        chosen = None
                    elif match := focused.match(line):
                        keyboard = match.group(1)
                        chosen = keyboard if match.group(2) == "user" else None
                now = time.monotonic()
                if window is not None and keyboard == window:
                    settled = settled or now + SETTLE
                    if now >= settled:
                        return
                    self.changed.wait(settled - now)
                    continue
                settled = None
                left = deadline - now
                if left <= 0 or self.ended:
                    tail = "\n".join(self.lines[-12:])
                    raise AssertionError(f"'{window}' does not get the keyboard; the last lines:\n{tail}")
                self.changed.wait(left)

    def text(self):
        self.reader.join(WAIT)
        with self.changed:
            return "\n".join(self.lines)


def free_display_number(number=90):
    """A display number that no X server uses now, the first from number on."""
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


class Weston:
    """weston with Xwayland, nested in an Xvfb of its own (no window manager there): the keys typed into the outer
    X server reach weston's seat as a person's would. display is Xwayland's, socket the Wayland display's name."""

    def __init__(self, size="1280x1024"):
        width, height = size.split("x")
        self.size = size
        self.outer = XSession(None, size)
        self.env = dict(self.outer.env)
        self.socket = "wayland-kvirbel"
        self.log = os.path.join(self.outer.home, "weston.log")
        try:
            self.weston = subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland", "--socket=" + self.socket,
                 f"--width={width}", f"--height={height}", "--idle-time=0", "--log=" + self.log],
                env=self.outer.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            self.display = self.outer.wait_for(self.xwayland_display, WAIT, "weston started no Xwayland")
            self.outer.wait_for(lambda: os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], self.socket)),
                                WAIT, "weston made no Wayland socket")
            # Xwayland starts on the first client; until then its display only listens.
            self.outer.wait_for(lambda: subprocess.run(["xprop", "-root"], env=self.x_env(), capture_output=True,
                                                       timeout=WAIT).returncode == 0, WAIT, "Xwayland does not answer")
            # weston's output window has the outer server's keyboard focus, as it would in front of a person: keys
            # then go to the window that has weston's focus.
            output = self.outer.wait_for(self.output_window, WAIT, "weston shows no output window")
            self.outer.tool("xdotool", "windowfocus", "--sync", output)
        except BaseException:
            self.stop()
            raise

    def output_window(self):
        """weston's window on the outer server (xdotool does not find it by its name)."""
        tree = self.outer.tool("xwininfo", "-root", "-children", check=False)
        match = re.search(r"(0x[0-9a-f]+) \"Weston Compositor", tree)
        return match.group(1) if match else None

    def xwayland_display(self):
        try:
            with open(self.log) as log:
                match = re.search(r"xserver listening on display (:\d+)", log.read())
        except FileNotFoundError:
            return None
        return match.group(1) if match else None

    def x_env(self):
        """What a program on Xwayland inside a Wayland session sees: both displays, the desktop asking for Wayland."""
        return dict(self.env, DISPLAY=self.display, WAYLAND_DISPLAY=self.socket, QT_QPA_PLATFORM="wayland",
                    XDG_SESSION_TYPE="wayland")

    def wayland_env(self):
        """A Wayland session without Xwayland."""
        env = dict(self.env, WAYLAND_DISPLAY=self.socket, XDG_SESSION_TYPE="wayland")
        env.pop("DISPLAY")
        return env

    def press(self, *keys):
        """Keys typed on the keyboard of weston's seat."""
        self.outer.tool("xdotool", "key", "--clearmodifiers", *keys)

    def point(self, x, y):
        """Puts the pointer of weston's seat at x, y of its output. weston's X11 backend moves its pointer by each
        move's distance on the outer X server, from where its own pointer is: it is first pushed into the output's
        top-left corner, where both pointers then are."""
        width, height = (int(n) for n in self.size.split("x"))
        for px, py in ((width - 1, height - 1), (0, 0), (x, y)):
            self.outer.tool("xdotool", "mousemove", "--sync", str(px), str(py))

    def drag(self, x, y, dx, dy, steps=10):
        """A press at x, y of the output, a move by dx, dy in steps, as a hand moves, and the release."""
        self.point(x, y)
        self.outer.tool("xdotool", "mousedown", "1")
        for step in range(1, steps + 1):
            self.outer.tool("xdotool", "mousemove", str(x + dx * step // steps), str(y + dy * step // steps))
        self.outer.tool("xdotool", "mouseup", "1")

    def click(self, x, y):
        self.point(x, y)
        self.outer.tool("xdotool", "click", "1")

    def xwayland_windows(self, pid):
        """The mapped windows of the process on Xwayland; its hidden windows have native windows too, made ready for
        their first showing."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=self.x_env(),
                             capture_output=True, text=True, timeout=WAIT).stdout
        return [int(w) for w in out.split()]

    def xwayland_window(self, name):
        """The one mapped window on Xwayland whose name is name."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"], env=self.x_env(),
                             capture_output=True, text=True, timeout=WAIT).stdout.split()
        assert len(out) == 1, f"{len(out)} windows named '{name}' on Xwayland"
        return int(out[0])

    def wait_for_keyboard(self, pid):
        """Waits until a window of the program on Xwayland has the keyboard."""
        def focused():
            out = subprocess.run(["xdotool", "getwindowfocus"], env=self.x_env(), capture_output=True, text=True,
                                 timeout=WAIT).stdout.split()
            return out and int(out[0]) in self.xwayland_windows(pid)
        XSession.wait_for(self.outer, focused, WAIT, "no window of the program has the keyboard")

    def stop(self):
        weston = getattr(self, "weston", None)
        if weston and weston.poll() is None:
            # weston's own helpers (its shell, keyboard and Xwayland) are in its process group.
            os.killpg(weston.pid, signal.SIGTERM)
            try:
                weston.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(weston.pid, signal.SIGKILL)
                weston.wait()
        self.outer.stop()


# xsm hands the cookies of its clients to iceauth, which Debian 12 no longer packages. This stand-in appends them to
# the file that libICE itself names (its clients read $XDG_RUNTIME_DIR/ICEauthority when that is set, not
# ~/.ICEauthority), in libICE's format: each entry five fields (protocol, protocol data, network id, auth name,
# auth data), each a big-endian 16-bit length and its bytes. xsm's "remove" lines at the end are left alone.
ICEAUTH = """#!/usr/bin/env python3
import ctypes, struct, sys
def field(data):
    return struct.pack(">H", len(data)) + data
ice = ctypes.CDLL("libICE.so.6")
ice.IceAuthFileName.restype = ctypes.c_char_p
if len(sys.argv) == 3 and sys.argv[1] == "source":
    with open(sys.argv[2]) as commands, open(ice.IceAuthFileName(), "ab") as authority:
        for line in commands:
            words = line.split()
            if len(words) == 6 and words[0] == "add":
                protocol, _, network, name, cookie = words[1:]
                authority.write(field(protocol.encode()) + field(b"") + field(network.encode()) +
                                field(name.encode()) + field(bytes.fromhex(cookie)))
"""


class XsmSession:
    """Xvfb with xsm as its session manager; ~/.xsmstartup starts icewm and the program under a small shell that
    records the program's process id, its exit status and its stderr, and the session manager's address."""

    def __init__(self, program, env=None):
        self.x = XSession(None)
        self.files = os.path.join(self.x.home, "program")
        os.mkdir(self.files)
        # The program runs under a script that records what the test needs.
        runner = os.path.join(self.files, "run")
        with open(runner, "w") as script:
            script.write("#!/bin/sh\n" + "".join(f"export {key}='{value}'\n" for key, value in (env or {}).items()) +
                         f"cd '{self.files}'\n"
                         "echo \"$SESSION_MANAGER\" > manager\n"
                         f"'{program}' 2> stderr &\n"
                         "echo $! > pid\n"
                         "wait $!\n"
                         "echo $? > status\n")
        # Its lines are commands that xsm starts itself, one each.
        with open(os.path.join(self.x.home, ".xsmstartup"), "w") as startup:
            startup.write(f"icewm --replace\n{runner}\n")
        os.chmod(runner, 0o755)
        tools = os.path.join(self.x.home, "bin")
        os.mkdir(tools)
        with open(os.path.join(tools, "iceauth"), "w") as script:
            script.write(ICEAUTH)
        os.chmod(os.path.join(tools, "iceauth"), 0o755)
        self.x.env["PATH"] = tools + os.pathsep + self.x.env.get("PATH", "")
        # With no session saved, xsm starts its default one, which runs ~/.xsmstartup.
        self.xsm = subprocess.Popen(["xsm"], env=self.x.env, cwd=self.x.home, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            self.pid = int(self.x.wait_for(lambda: self.read("pid"), WAIT, "xsm did not start the program"))
            self.manager = self.x.wait_for(lambda: self.read("manager"), WAIT, "xsm gave no address")
        except BaseException:
            self.stop()
            raise

    def shutdown(self):
        """Shutdown, "With Checkpoint", in xsm's window, then the Shutdown button of the dialog that it opens (save
        type Both, interaction Any, as xsm proposes): what a person does to log out. Points are offsets in xsm's
        windows, whose layout xsm fixes; each is taken only once the window manager has placed the window."""
        x = self.x
        left, top = self.placed(x.window("xsm: Default"))
        before = self.top_windows()
        x.tool("xdotool", "mousemove", "--sync", str(left + 137), str(top + 35), "mousedown", "1")
        # The menu of the button, "With Checkpoint" above "Immediately", pops up as a window of its own.
        menu = x.wait_for(lambda: self.popup(before), WAIT, "xsm's Shutdown menu did not open")
        menu_left, menu_top, width, height = menu
        x.tool("xdotool", "mousemove", "--sync", str(menu_left + width // 2), str(menu_top + height // 4 + 1))
        x.tool("xdotool", "mousemove", "--sync", str(menu_left + width // 2), str(menu_top + height // 4))
        x.tool("xdotool", "mouseup", "1")
        dialog = x.window("Shutdown", WAIT)
        left, top = self.placed(dialog)
        # The session is saved under a name.
        x.tool("xdotool", "mousemove", "--sync", str(left + 164), str(top + 18), "click", "1")
        x.tool("xdotool", "type", "kvirbel")
        x.tool("xdotool", "mousemove", "--sync", str(left + 35), str(top + 113), "click", "1")
        x.wait_for(lambda: not x.windows("Shutdown"), WAIT, "xsm's shutdown dialog stayed open")

    def placed(self, window):
        """The window's client position once the window manager has framed it and it has stayed put a moment."""
        def settled():
            if not self.x.prop(window, "_NET_FRAME_EXTENTS").count(","):
                return None
            first = self.x.client_geometry(window)
            time.sleep(0.2)
            return first[:2] if self.x.client_geometry(window) == first else None
        return self.x.wait_for(settled, WAIT, "the window manager did not place the window")

    def top_windows(self):
        """The lines of the root's children, each with its id and absolute geometry."""
        return set(self.x.tool("xwininfo", "-root", "-children").splitlines())

    def popup(self, before):
        """The geometry of a window that has appeared among the root's children and is viewable."""
        for line in self.top_windows() - before:
            match = re.search(r"(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", line)
            if match and "IsViewable" in self.x.tool("xwininfo", "-id", match.group(1), check=False):
                width, height, left, top = (int(group) for group in match.groups()[1:])
                return left, top, width, height
        return None

    def read(self, name):
        """The line that the runner wrote to the file; nothing while it is still writing it."""
        try:
            with open(os.path.join(self.files, name)) as file:
                text = file.read()
        except FileNotFoundError:
            return ""
        return text.strip() if text.endswith("\n") else ""

    def status(self, timeout=WAIT):
        """The program's exit status once it has ended; None when it has not within the time."""
        try:
            return int(self.x.wait_for(lambda: self.read("status"), timeout))
        except AssertionError:
            return None

    def stop(self):
        if self.xsm.poll() is None:
            try:
                os.killpg(self.xsm.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.xsm.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.xsm.pid, signal.SIGKILL)
                self.xsm.wait()
        pid = self.read("pid")
        if pid and not self.read("status"):
            try:
                os.kill(int(pid), signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.x.stop()

