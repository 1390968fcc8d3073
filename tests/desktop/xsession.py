"""A private X session for tests of the built program: Xvfb on a free display, a window manager, and
helpers to look at windows the way a person (and the window manager) sees them."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from waiting import wait_for

PROGRAM = os.environ.get("KVIRBEL", "")

# The colours of the class library's names that the layouts use. clBtnFace is a system colour: with no desktop
# theme it is Qt's light button face, which the program keeps in every theme.
BTN_FACE = (239, 239, 239)
GRAY = (128, 128, 128)
TEAL = (0, 128, 128)
BLACK = (0, 0, 0)
AQUA = (0, 255, 255)
YELLOW = (255, 255, 0)
RED = (255, 0, 0)

# How many levels a colour channel on the screen may lie off a window's own pixels for the window to be drawn.
SHADE = 8

# The window managers of the desktops the program is used on, as each is started in a session of its own:
# icewm and openbox, fluxbox, Xfce's xfwm4, metacity, GNOME's mutter and KDE Plasma's kwin.
WINDOW_MANAGERS = {
    "icewm": ["icewm", "--replace"],
    "openbox": ["openbox", "--replace"],
    "fluxbox": ["fluxbox"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off"],
    "metacity": ["metacity", "--replace"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
    # Not a desktop's: the tests' own, which frames a window at once and gives the frame its full size and the
    # window its _NET_FRAME_EXTENTS only 0.3 s later, as mutter now and then does (tests/desktop/lateframe).
    "lateframe": [os.environ.get("LATE_FRAME_MANAGER", "lateframe"), "300"],
}


class XSession:
    """Starts Xvfb and a window manager; stop() ends both and everything started through run(). With several
    screens, the session (the manager, the programs and the tools) runs on the last one."""

    def __init__(self, wm="icewm", size="1280x1024", screens=1):
        self.home = tempfile.mkdtemp(prefix="kvirbel-x-")
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.env["XDG_RUNTIME_DIR"] = os.path.join(self.home, "runtime")
        os.mkdir(self.env["XDG_RUNTIME_DIR"], 0o700)
        for var in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                    "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "KDE_SESSION_VERSION", "GTK_THEME",
                    "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(var, None)
        self.children = []
        read_fd, write_fd = os.pipe()
        screen_options = [option for n in range(screens) for option in ("-screen", str(n), size + "x24")]
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), *screen_options, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.xvfb.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number + (f".{screens - 1}" if screens > 1 else "")
        self.env["DISPLAY"] = self.display
        self.bus = None
        self.wm_name = wm
        self.wm = None
        try:
            # Without a bus of its own, the first D-Bus client (the desktops' managers are ones) would start
            # one through X11 autolaunch, which forks away from this session and outlives it.
            self.start_bus()
            if wm:
                self.start_wm(wm)
        except BaseException:
            self.stop()
            raise

    def start_bus(self):
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                                    env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_wm(self, wm):
        command = WINDOW_MANAGERS[wm]
        if wm == "icewm":
            # A plain theme-independent set-up: no start-up programs, a taskbar at the bottom.
            config = os.path.join(self.home, ".icewm")
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "preferences"), "w") as prefs:
                prefs.write("TaskBarShowClock=0\nTaskBarShowMailboxStatus=0\nTaskBarShowCPUStatus=0\n"
                            "TaskBarShowNetStatus=0\nTaskBarShowMEMStatus=0\nShowThemesMenu=0\n"
                            "TaskBarShowWorkspaces=0\nTaskBarShowTray=0\nTaskBarShowStartMenu=0\n"
                            "TaskBarShowWindowListMenu=0\nTaskBarShowShowDesktopButton=0\n"
                            "FocusRequestFlashTime=0\nLimitByDockLayer=1\n")
        self.wm = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop("-root"), 20,
                      wm + " did not start")
        time.sleep(0.3)

    def stop(self):
        for child in self.children:
            if child.poll() is None:
                child.kill()
                child.wait()
        if self.wm and self.wm.poll() is None:
            # The desktops' managers start helpers of their own (kwin its shortcut daemon): the whole group goes.
            try:
                os.killpg(self.wm.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in (self.wm, self.bus, self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    # Running things.

    def run(self, argv, env=None):
        self.wait_gone_windows_released()
        child = subprocess.Popen(argv, env=dict(self.env, **(env or {})), stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        self.children.append(child)
        return child

    def wait_gone_windows_released(self, timeout=20):
        """Waits until the window manager lists no window that is gone, as before a person starts the next program
        the windows of the last one have left the screen and the taskbar. The server hands the ids of a program
        that has ended to the next one; a manager that lets go of a window late then cleans the next program's
        window of the same id instead (mutter deletes its _NET_WM_STATE, and with it the skip-taskbar states that
        the program has just set)."""
        def released():
            listed = re.findall(r"0x[0-9a-f]+", self.xprop("-root", "_NET_CLIENT_LIST"))
            gone = [w for w in listed if not self.tool("xwininfo", "-id", w, check=False)]
            return not gone
        self.wait_for(released, timeout, "the window manager still lists windows that are gone")

    def tool(self, *argv, check=True):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise RuntimeError(f"{argv} failed: {result.stderr.strip()}")
        return result.stdout

    def wait_for(self, condition, timeout=10, message="condition not met"):
        return wait_for(condition, timeout, message)

    # Looking at windows.

    def xprop(self, *args):
        return self.tool("xprop", *args, check=False)

    def windows(self, name=None, pid=None):
        """The ids of the mapped client windows, optionally by exact title or by process."""
        args = ["xdotool", "search", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        if name is not None:
            args += ["--name", "^" + re.escape(name) + "$"]
        else:
            args += ["--name", ".*"] if pid is None else []
        out = self.tool(*args, check=False)
        # xdotool walks the tree level by level: a window that the manager puts into its frame meanwhile is found
        # twice, as the root window's child and as the frame's (under fluxbox, loaded, in 2 of 160 showings).
        return list(dict.fromkeys(int(w) for w in out.split()))

    def window(self, name, timeout=10):
        """The one mapped window of that title, once only one is there; two that stay fail."""
        found = []

        def one():
            found[:] = self.windows(name)
            return len(found) == 1

        try:
            self.wait_for(one, timeout)
        except AssertionError:
            raise AssertionError(f"{len(found)} windows named '{name}'" if found else f"no window '{name}'") from None
        return found[0]

    def prop(self, window, name):
        return self.xprop("-id", str(window), name)

    def atoms(self, window, name):
        value = self.prop(window, name)
        return set(re.findall(r"_NET_WM_[A-Z_]+", value.split("=", 1)[1])) if "=" in value else set()

    def icons(self, window):
        """_NET_WM_ICON: each picture's (width, height) and its pixels, row by row, as ARGB numbers."""
        value = self.xprop("-id", str(window), "-notype", "32c", "_NET_WM_ICON")
        numbers = [int(n) for n in re.findall(r"\d+", value.split("=", 1)[1])] if "=" in value else []
        pictures, at = {}, 0
        while at + 2 <= len(numbers):
            width, height = numbers[at], numbers[at + 1]
            pictures[(width, height)] = numbers[at + 2:at + 2 + width * height]
            at += 2 + width * height
        return pictures

    def frame_extents(self, window):
        value = self.prop(window, "_NET_FRAME_EXTENTS")
        numbers = [int(n) for n in re.findall(r"-?\d+", value.split("=", 1)[1])] if "=" in value else []
        return tuple(numbers) if len(numbers) == 4 else (0, 0, 0, 0)

    def client_geometry(self, window):
        """The client area's absolute position and size."""
        out = self.tool("xwininfo", "-id", str(window))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        return get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height")

    def outer_geometry(self, window):
        """The frame's absolute position and size, from the client and the frame extents."""
        x, y, w, h = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def fixed_size(self, window):
        """Whether the window asks for one size only (the same minimum and maximum size)."""
        hints = self.prop(window, "WM_NORMAL_HINTS")
        minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
        maximum = re.search(r"maximum size: (\d+) by (\d+)", hints)
        return bool(minimum and maximum and minimum.groups() == maximum.groups())

    def active_window(self):
        value = self.xprop("-root", "_NET_ACTIVE_WINDOW")
        match = re.search(r"window id # (0x[0-9a-f]+)", value)
        return int(match.group(1), 16) if match else 0

    def stacking(self):
        """Client windows bottom to top, as the server stacks their frames among the root window's children
        (fluxbox does not keep _NET_CLIENT_LIST_STACKING up to date, icewm not after a click)."""
        clients = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.xprop("-root", "_NET_CLIENT_LIST"))]
        frames = {}
        for client in clients:
            frame = self.frame_of(client)
            if frame:
                frames[frame] = client
        # xwininfo lists the children front to back.
        order = [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", self.tool("xwininfo", "-root", "-children"),
                                                 re.MULTILINE)]
        return [frames[w] for w in reversed(order) if w in frames]

    def frame_of(self, window):
        """The root window's child that holds the window (its frame, or itself when it is not framed); 0 when
        the window has gone."""
        while True:
            out = self.tool("xwininfo", "-children", "-id", str(window), check=False)
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)(.*)", out)
            if not parent:
                return 0
            if "(the root window)" in parent.group(2):
                return window
            window = int(parent.group(1), 16)

    def title(self, window):
        value = self.prop(window, "_NET_WM_NAME")
        match = re.search(r'= "(.*)"', value)
        if not match:
            return ""
        # xprop writes the bytes that the locale cannot show as octal escapes; in a UTF-8 locale it writes the
        # characters themselves.
        try:
            return match.group(1).encode("latin-1", "backslashreplace").decode("unicode_escape").encode(
                "latin-1").decode("utf-8")
        except UnicodeError:
            return match.group(1)

    def screenshot(self, path):
        self.tool("import", "-window", "root", path)
        return path

    def pixel(self, path, x, y):
        out = self.tool("convert", path, "-format", f"%[pixel:p{{{x},{y}}}]", "info:")
        numbers = [int(n) for n in re.findall(r"\d+", out)[:3]]
        return tuple(numbers)

    def key(self, window, *keys):
        self.tool("xdotool", "windowactivate", "--sync", str(window), check=False)
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def click(self, x, y):
        # mousemove --sync waits for the pointer to move, for seconds when it is there already.
        where = re.search(r"x:(-?\d+) y:(-?\d+)", self.tool("xdotool", "getmouselocation"))
        if where and (int(where.group(1)), int(where.group(2))) == (x, y):
            self.tool("xdotool", "click", "1")
        else:
            self.tool("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def press(self, *keys):
        """Keys typed as a person types them: to whichever window has the focus now."""
        self.tool("xdotool", "key", "--clearmodifiers", *keys)

    def grab(self, x=0, y=0, width=None, height=None):
        """What the screen shows in a rectangle (all of it by default), as a Picture."""
        args = ["import", "-silent", "-window", "root"]
        if width is not None:
            args += ["-crop", f"{width}x{height}+{x}+{y}", "+repage"]
        result = subprocess.run(args + ["-depth", "8", "ppm:-"], env=self.env, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError(f"import failed: {result.stderr.decode(errors='replace').strip()}")
        return Picture.from_ppm(result.stdout, x, y)

    def own_pixels(self, window, x, y, width, height):
        """What a window itself holds in a rectangle of the screen, as a Picture: under a compositing manager the
        contents of its frame (the root window's child that holds it) as drawn off the screen, which the
        compositor then puts on the screen; under any other, the same as the screen."""
        frame = self.frame_of(window)
        out = self.tool("xwininfo", "-id", str(frame))
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        # xwininfo places a window by the outer corner of its border (fluxbox's frames have one); the window's own
        # pixels begin inside it.
        border = get("Border width")
        left, top = get("Absolute upper-left X") + border, get("Absolute upper-left Y") + border
        args = ["import", "-silent", "-window", str(frame), "-crop", f"{width}x{height}+{x - left}+{y - top}",
                "+repage"]
        result = subprocess.run(args + ["-depth", "8", "ppm:-"], env=self.env, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError(f"import failed: {result.stderr.decode(errors='replace').strip()}")
        return Picture.from_ppm(result.stdout, x, y)

    def drawn(self, window, x, y, width=1, height=1):
        """Whether the screen shows the window's own pixels in a rectangle where it lies in front: mutter fades
        and grows a window that it has just mapped into its place for a quarter of a second and more, and until
        then the screen shows what lies below, or the window blended with it. The shadow that mutter casts around
        a window in front darkens them by a few levels, which the eye does not tell apart. Not for kwin's title
        bars, which its compositor draws itself, outside the frame's own pixels."""
        own = self.own_pixels(window, x, y, width, height)
        if (own.width, own.height) != (width, height):
            return False
        return all(abs(a - b) <= SHADE for a, b in zip(self.grab(x, y, width, height).rgb, own.rgb))

    def focus(self):
        """The window that holds the X input focus; 0 for none."""
        out = self.tool("xdotool", "getwindowfocus", check=False).split()
        return int(out[0]) if out else 0

    def holds_focus(self, window):
        """Whether the X input focus is on the window or on a window inside it."""
        focus = self.focus()
        while focus and focus != window:
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                               self.tool("xwininfo", "-children", "-id", str(focus), check=False))
            focus = int(parent.group(1), 16) if parent else 0
        return bool(focus)

    def wait_managed(self, window, focused=True, timeout=20):
        """Waits until the window manager is done with a window that a program has just mapped, as a person's eyes
        wait for it: framed and listed, active with the X input focus on it when focused (each of the seven
        managers focuses a new window that takes the focus, also right after input to another program, and does so
        before it has drawn the window), and drawn in its place."""
        def framed():
            clients = {int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.xprop("-root", "_NET_CLIENT_LIST"))}
            return window in clients and "=" in self.prop(window, "_NET_FRAME_EXTENTS")

        self.wait_for(framed, timeout, f"the window manager does not frame {window:#x}")
        if focused:
            self.wait_for(lambda: self.active_window() == window and self.focus() == window, timeout,
                          f"{window:#x} did not get the focus; the active window is {self.active_window():#x}, the X "
                          f"input focus on {self.focus():#x}")
        x, y, width, height = self.client_geometry(window)
        self.wait_for(lambda: self.drawn(window, x, y, width, height), timeout,
                      f"the screen does not show {window:#x} as it is drawn")

    def other_program(self, x, y, focused=True, timeout=20):
        """Another program's window with its top-left corner at x, y, once the window manager is done with it (see
        wait_managed); xmessage, told to take the focus, which Xt's programs do not unless asked. Its process and
        its window."""
        process = self.run(["xmessage", "-xrm", "*input: true", "-buttons", "", "-geometry", f"+{x}+{y}",
                            "another program"])
        # It sets no _NET_WM_PID, and under fluxbox two windows have its name: the one asked for is where it was
        # asked to be.
        at_place = lambda: [w for w in self.windows("xmessage")
                            if all(got >= asked for got, asked in zip(self.client_geometry(w)[:2], (x, y)))]
        window = self.wait_for(at_place, timeout, "xmessage shows no window")[0]
        self.wait_managed(window, focused, timeout)
        return process, window

    def icon_name(self, window):
        """The name that the taskbar shows: _NET_WM_ICON_NAME, else the older WM_ICON_NAME."""
        for prop in ("_NET_WM_ICON_NAME", "WM_ICON_NAME"):
            match = re.search(r'= "(.*)"', self.prop(window, prop))
            if match:
                return match.group(1)
        return None

    def popup_menus(self, pid):
        """The program's menus that are open: its windows on the screen that the window manager does not manage
        (Qt marks only some of them as menus)."""
        return [window for window in self.windows(pid=pid)
                if "Override Redirect State: yes" in self.tool("xwininfo", "-id", str(window), check=False)]

    def taskbar_entries(self):
        """The buttons that icewm's taskbar shows, one per window that it lists."""
        tree = self.tool("xwininfo", "-root", "-tree")
        pane = re.search(r"(0x[0-9a-f]+) \"TaskPane\"", tree)
        if not pane:
            raise RuntimeError("icewm shows no taskbar")
        children = re.findall(r"^\s+(0x[0-9a-f]+) ", self.tool("xwininfo", "-children", "-id", pane.group(1)),
                              re.MULTILINE)
        return [int(child, 16) for child in children
                if "IsViewable" in self.tool("xwininfo", "-id", child, check=False)]


class Picture:
    """Pixels of the screen; x and y are screen coordinates, the picture's top-left corner at left, top."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height, self.rgb = left, top, width, height, rgb

    @classmethod
    def from_ppm(cls, data, left=0, top=0):
        """From a binary 8-bit PPM as ImageMagick writes it (no comments)."""
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise ValueError(f"not an 8-bit binary PPM: {data[:20]!r}")
        width, height = int(header.group(1)), int(header.group(2))
        rgb = data[header.end():header.end() + 3 * width * height]
        if len(rgb) != 3 * width * height:
            raise ValueError(f"a PPM of {width}x{height} with {len(rgb)} bytes of pixels")
        return cls(left, top, width, height, rgb)

    @classmethod
    def from_file(cls, path, left=0, top=0):
        result = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError(f"convert {path} failed: {result.stderr.decode(errors='replace').strip()}")
        return cls.from_ppm(result.stdout, left, top)

    def contains(self, x, y):
        return self.left <= x < self.left + self.width and self.top <= y < self.top + self.height

    def pixel(self, x, y):
        if not self.contains(x, y):
            raise IndexError(f"{x},{y} is outside the picture at {self.left},{self.top} {self.width}x{self.height}")
        offset = 3 * ((y - self.top) * self.width + (x - self.left))
        return tuple(self.rgb[offset:offset + 3])

    def pixels(self, x, y, width, height):
        """The pixels of a rectangle, row by row."""
        return [self.pixel(px, py) for py in range(y, y + height) for px in range(x, x + width)]

    def colours(self):
        """The colours that the picture shows."""
        return {tuple(self.rgb[i:i + 3]) for i in range(0, len(self.rgb), 3)}

    def save(self, path):
        """Saves the picture as PNG (or in whatever format the file name asks ImageMagick for)."""
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        subprocess.run(["convert", "ppm:-", path], input=header + self.rgb, check=True, timeout=20)
        return path


class XTestCase(unittest.TestCase):
    """One X session per test class, under the window manager wm, for the program that the environment
    variable program_variable names."""

    wm = "icewm"
    program_variable = "KVIRBEL"

    @classmethod
    def setUpClass(cls):
        if not cls.wm:
            raise unittest.SkipTest("no window manager named")
        if not os.environ.get(cls.program_variable):
            raise unittest.SkipTest(cls.program_variable + " names no program")
        cls.x = XSession(cls.wm)

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def start(self, program=PROGRAM, env=None, args=()):
        child = self.x.run([program, *args], env)
        self.addCleanup(lambda: child.poll() is None and (child.kill(), child.wait()))
        return child

    def finish(self, child, timeout=10):
        try:
            child.wait(timeout)
        except subprocess.TimeoutExpired:
            child.kill()
            out, err = child.communicate()
            self.fail(f"the program did not end; stderr: {err}")
        return child.returncode

    def main_window(self, child):
        return self.x.window("Kvirbel")
