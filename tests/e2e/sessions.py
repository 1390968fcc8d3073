"""Desktop sessions of other kinds for tests of the built program: weston with Xwayland nested in an Xvfb of its
own, the X session manager xsm, and the program's event trace read as it comes. Everything started here is
stopped by stop(), also when a test fails."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from xsession import XSession

# The program writes one line per handler, showing and closing of a window and new label text on stderr; the
# window layer one line per window that gains the keyboard, among others.
TRACE = {"QT_LOGGING_RULES": "kvirbel.events.debug=true;kvirbel.activation.debug=true"}
WAIT = 20  # seconds for anything a session does; generous, as the tests share a loaded machine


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
        layer reports them: a compositor hands the keyboard to a window some time after it was shown or another
        one closed, and keys typed before that go nowhere."""
        activated = re.compile(r'^kvirbel\.activation: OnActivate "(.*)"$')
        focused = re.compile(r'^kvirbel\.activation: focus "(.*)" depth')
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                window, keyboard = None, None
                for line in self.lines:
                    if match := activated.match(line):
                        window, keyboard = match.group(1), None
                    elif match := focused.match(line):
                        keyboard = match.group(1)
                if window is not None and keyboard == window:
                    return
                left = deadline - time.monotonic()
                if left <= 0 or self.ended:
                    tail = "\n".join(self.lines[-12:])
                    raise AssertionError(f"'{window}' does not get the keyboard; the last lines:\n{tail}")
                self.changed.wait(left)

    def text(self):
        self.reader.join(WAIT)
        with self.changed:
            return "\n".join(self.lines)


def free_display_number():
    """A display number that no X server uses now."""
    number = 90
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


class Weston:
    """weston with Xwayland, nested in an Xvfb of its own (no window manager there): the keys typed into the outer
    X server reach weston's seat as a person's would. display is Xwayland's, socket the Wayland display's name."""

    def __init__(self, size="1280x1024"):
        width, height = size.split("x")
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

    def xwayland_windows(self, pid):
        out = subprocess.run(["xdotool", "search", "--pid", str(pid)], env=self.x_env(),
                             capture_output=True, text=True, timeout=WAIT).stdout
        return [int(w) for w in out.split()]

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


# The X session manager's protocol from the client's side, for a tiny client that asks xsm to end the session the
# way the Shutdown of its window does: a save of every client, with shutdown, then "die".
SmSaveBoth = 2
SmInteractStyleAny = 2
SmProcCallback = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p)
SaveYourselfProc = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                    ctypes.c_int)


class SmcCallbacks(ctypes.Structure):
    _fields_ = [("save_yourself", SaveYourselfProc), ("save_yourself_data", ctypes.c_void_p),
                ("die", SmProcCallback), ("die_data", ctypes.c_void_p),
                ("save_complete", SmProcCallback), ("save_complete_data", ctypes.c_void_p),
                ("shutdown_cancelled", SmProcCallback), ("shutdown_cancelled_data", ctypes.c_void_p)]


def end_session(session_manager, authority, timeout=WAIT):
    """Asks the session manager at that address to end the session, from a client of its own with the cookies of
    that authority file (libICE reads the file's name once per process); what the client said, and whether it was
    told to die."""
    result = subprocess.run(["python3", os.path.abspath(__file__), session_manager], capture_output=True, text=True,
                            env=dict(os.environ, ICEAUTHORITY=authority), timeout=timeout + 10)
    return result.returncode == 0, result.stdout + result.stderr


def request_shutdown(session_manager, timeout=WAIT):
    """Connects to the session manager at that address and asks it to end the session, answering its save request
    like any client; returns once the manager has told this client to die, or raises."""
    sm = ctypes.CDLL("libSM.so.6")
    ice = ctypes.CDLL("libICE.so.6")
    sm.SmcOpenConnection.restype = ctypes.c_void_p
    sm.SmcOpenConnection.argtypes = [ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_ulong,
                                     ctypes.POINTER(SmcCallbacks), ctypes.c_char_p,
                                     ctypes.POINTER(ctypes.c_char_p), ctypes.c_int, ctypes.c_char_p]
    sm.SmcGetIceConnection.restype = ctypes.c_void_p
    sm.SmcGetIceConnection.argtypes = [ctypes.c_void_p]
    sm.SmcRequestSaveYourself.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int]
    sm.SmcSaveYourselfDone.argtypes = [ctypes.c_void_p, ctypes.c_int]
    sm.SmcCloseConnection.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
    ice.IceProcessMessages.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
    ice.IceConnectionNumber.argtypes = [ctypes.c_void_p]

    state = {"died": False, "cancelled": False}
    connection = ctypes.c_void_p()

    def save_yourself(conn, data, save_type, shutdown, interact_style, fast):
        sm.SmcSaveYourselfDone(conn, 1)

    def die(conn, data):
        state["died"] = True

    def nothing(conn, data):
        pass

    def cancelled(conn, data):
        state["cancelled"] = True

    callbacks = SmcCallbacks(SaveYourselfProc(save_yourself), None, SmProcCallback(die), None,
                             SmProcCallback(nothing), None, SmProcCallback(cancelled), None)
    client_id = ctypes.c_char_p()
    error = ctypes.create_string_buffer(256)
    mask = 0xF  # all four callbacks
    connection = sm.SmcOpenConnection(session_manager.encode(), None, 1, 0, mask, ctypes.byref(callbacks), None,
                                      ctypes.byref(client_id), len(error), error)
    if not connection:
        raise RuntimeError(f"cannot connect to the session manager: {error.value.decode(errors='replace')}")
    ice_connection = sm.SmcGetIceConnection(connection)
    descriptor = ice.IceConnectionNumber(ice_connection)
    sm.SmcRequestSaveYourself(connection, SmSaveBoth, 1, SmInteractStyleAny, 0, 1)
    deadline = time.monotonic() + timeout
    import select
    while not state["died"] and not state["cancelled"]:
        if time.monotonic() > deadline:
            raise AssertionError("the session manager did not end the session")
        readable, _, _ = select.select([descriptor], [], [], 0.2)
        if readable and ice.IceProcessMessages(ice_connection, None, None) != 0:
            break  # the manager closed the connection
    if state["cancelled"]:
        raise AssertionError("the session manager called the shutdown off")
    if not state["died"]:
        raise AssertionError("the session manager closed the connection without a word")
    return True


# xsm hands the cookies of its clients to iceauth, which Debian 12 no longer packages; this stand-in writes them to
# ~/.ICEauthority the way iceauth would: each entry as five strings, each a big-endian 16-bit length and its bytes.
ICEAUTH = """#!/usr/bin/env python3
import os, struct, sys
def field(data):
    return struct.pack(">H", len(data)) + data
if len(sys.argv) == 3 and sys.argv[1] == "source":
    path = os.environ.get("ICEAUTHORITY") or os.path.join(os.environ["HOME"], ".ICEauthority")
    with open(sys.argv[2]) as commands, open(path, "ab") as authority:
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
        windows, whose layout xsm fixes."""
        left, top, _, _ = self.x.client_geometry(self.x.window("xsm: Default"))
        before = set(self.x.windows())
        self.x.tool("xdotool", "mousemove", "--sync", str(left + 137), str(top + 35), "mousedown", "1")
        time.sleep(0.5)  # the menu pops up under the button
        self.x.tool("xdotool", "mousemove", "--sync", str(left + 147), str(top + 54))
        time.sleep(0.3)
        self.x.tool("xdotool", "mouseup", "1")
        def dialog():
            for window in set(self.x.windows()) - before:
                geometry = self.x.client_geometry(window)
                if geometry[2] > 200 and geometry[3] > 100:
                    return geometry
            return None
        self.x.wait_for(dialog, WAIT, "xsm opened no shutdown dialog")
        time.sleep(0.5)  # the window manager frames and places it
        left, top, _, _ = dialog()
        # The session is saved under a name.
        self.x.tool("xdotool", "mousemove", "--sync", str(left + 164), str(top + 18), "click", "1")
        self.x.tool("xdotool", "type", "kvirbel")
        self.x.tool("xdotool", "mousemove", "--sync", str(left + 35), str(top + 113), "click", "1")

    def read(self, name):
        try:
            with open(os.path.join(self.files, name)) as file:
                return file.read().strip()
        except FileNotFoundError:
            return ""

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


if __name__ == "__main__":
    import sys
    request_shutdown(sys.argv[1])
