"""Title bars under each window manager: the frame hints and window states the windows carry, what each manager
then offers, close requests on windows with and without a close button, and one taskbar entry on a second screen.
Checked with the layer's probe program, whose five windows are framed like the program's."""

import os
import re
import time
import unittest

from test_window_layer import ABOUT, BONUS, HELP, MAIN, RESULT, Probe
from xsession import XSession, XTestCase

PROBE = os.environ.get("PROBE", "")
SECONDARIES = (HELP, ABOUT, RESULT, BONUS)

# The Motif window manager hints: the functions and the decorations fields.
RESIZE, MOVE, MINIMIZE, MAXIMIZE, CLOSE = 2, 4, 8, 16, 32
BORDER, HANDLE, TITLE, MENU, MIN_BUTTON, MAX_BUTTON = 2, 4, 8, 16, 32, 64
HINTS = {
    MAIN: (MOVE | MINIMIZE | CLOSE, BORDER | TITLE | MENU | MIN_BUTTON),
    HELP: (MOVE, BORDER | TITLE),
    ABOUT: (MOVE, BORDER | TITLE),
    RESULT: (MOVE | RESIZE, BORDER | HANDLE | TITLE),
    BONUS: (MOVE | RESIZE | MINIMIZE | MAXIMIZE | CLOSE, BORDER | HANDLE | TITLE | MENU | MIN_BUTTON | MAX_BUTTON),
}
SKIP_STATES = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_KDE_NET_WM_STATE_SKIP_SWITCHER"}

# What the window manager should offer in _NET_WM_ALLOWED_ACTIONS (without the prefix _NET_WM_ACTION_), and
# what it must not: each title-bar button and its action go together. The main window is fixed in size and must
# not be maximised. Maximising the resizable result window by other ways than a button is the manager's affair.
OFFERED = {
    MAIN: {"MOVE", "MINIMIZE", "CLOSE"},
    HELP: {"MOVE"},
    ABOUT: {"MOVE"},
    RESULT: {"MOVE", "RESIZE"},
    BONUS: {"MOVE", "RESIZE", "MINIMIZE", "CLOSE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"},
}
NO_BUTTONS = {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
REFUSED = {
    MAIN: {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"},
    HELP: NO_BUTTONS | {"RESIZE"},
    ABOUT: NO_BUTTONS | {"RESIZE"},
    RESULT: {"CLOSE", "MINIMIZE"},
    BONUS: set(),
}


def motif_hints(x, window):
    """The functions and decorations fields, or None where a field is not set."""
    numbers = [int(n, 16) for n in re.findall(r"0x[0-9a-f]+", x.prop(window, "_MOTIF_WM_HINTS"))]
    if len(numbers) < 3:
        return None
    flags, functions, decorations = numbers[:3]
    return (functions if flags & 1 else None, decorations if flags & 2 else None)


def start_probe(test):
    """The probe, once its main window is up; it must end with status 0 when the test is done with it."""
    probe = Probe(test.x)
    test.addCleanup(lambda: test.assertEqual(probe.end(), 0, "the probe's exit status"))
    test.addCleanup(probe.write, "exit")
    probe.expect("activate 1", 20)
    return probe


def atoms(x, window, name):
    value = x.prop(window, name)
    return set(re.findall(r"[A-Z_]+", value.split("=", 1)[1])) if "=" in value else set()


def allowed_actions(x, window):
    return {a.removeprefix("_NET_WM_ACTION_") for a in atoms(x, window, "_NET_WM_ALLOWED_ACTIONS")}


def shown(x, probe, n):
    """Window n once it is on the screen, or None. While a manager maps a window, xdotool may list it twice."""
    found = set(x.windows(f"Probe {n}"))
    return found.pop() if len(found) == 1 else None


def states(x, window):
    return atoms(x, window, "_NET_WM_STATE")


class AsWritten(unittest.TestCase):
    """With no window manager nobody rewrites a window's properties: what the program writes stays there, through
    every showing."""

    @classmethod
    def setUpClass(cls):
        if not PROBE:
            raise unittest.SkipTest("PROBE names no program")
        cls.x = XSession(None)

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def test_hints_and_skip_states_on_every_showing(self):
        probe = start_probe(self)
        for showing in range(2):
            probe.send("show 2 3 4 5")
            for n in range(1, 6):
                with self.subTest(showing=showing, window=n):
                    window = self.x.wait_for(lambda: shown(self.x, probe, n), 10, f"window {n} is not shown")
                    self.assertEqual(motif_hints(self.x, window), HINTS[n])
                    if n == MAIN:
                        self.assertFalse(states(self.x, window) & SKIP_STATES)
                    else:
                        self.assertLessEqual(SKIP_STATES, states(self.x, window))
            self.assertTrue(self.x.fixed_size(probe.window(MAIN)))
            self.assertTrue(self.x.fixed_size(probe.window(HELP)))
            self.assertFalse(self.x.fixed_size(probe.window(RESULT)))
            probe.send("close 2 3 4 5")
            self.x.wait_for(lambda: probe.visible() == ["Probe 1"], 10, "the secondary windows stay on the screen")


class Manager(XTestCase):
    """One window manager; the subclasses name it and the policies of it that no hint overrides."""

    wm = None
    program_variable = "PROBE"
    # Actions the manager offers every window whatever its hints say.
    offered_always = set()
    # Actions the manager never offers a window that keeps off the taskbar.
    refused_to_secondaries = set()
    # Whether the manager passes a close request (wmctrl -c) on to a window that has no close button.
    closes_without_button = True
    # The window states the manager keeps of those the program sets; the others it drops once it manages the
    # window, as it rewrites _NET_WM_STATE with the states it knows.
    kept_states = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}

    def probe(self):
        probe = start_probe(self)
        return probe

    def test_hints_states_and_offered_actions(self):
        probe = start_probe(self)
        probe.send("show 2 3 4 5")
        windows = {n: self.x.wait_for(lambda: shown(self.x, probe, n), 10, f"window {n} is not shown") for n in HINTS}
        # The manager sets its actions once it has framed the window.
        self.x.wait_for(lambda: all(allowed_actions(self.x, w) for w in windows.values()), 10,
                        "the manager sets no allowed actions")
        for n, window in windows.items():
            with self.subTest(window=n):
                self.assertEqual(motif_hints(self.x, window), HINTS[n])
                skip = states(self.x, window) & SKIP_STATES
                self.assertEqual(skip, set() if n == MAIN else self.kept_states)
                actions = allowed_actions(self.x, window)
                refused = self.refused_to_secondaries if n != MAIN else set()
                self.assertLessEqual(OFFERED[n] - refused, actions)
                self.assertFalse(actions & (REFUSED[n] - self.offered_always), sorted(actions))
                self.assertFalse(actions & refused)

    def test_close_request_on_windows_with_and_without_a_close_button(self):
        probe = start_probe(self)
        probe.send("show 2 5")
        help_window = self.x.wait_for(lambda: shown(self.x, probe, HELP), 10, "the help window is not shown")
        bonus = self.x.wait_for(lambda: shown(self.x, probe, BONUS), 10, "the bonus window is not shown")
        # A window with a close button is hidden, not destroyed: the same window comes back on the next showing.
        self.x.tool("wmctrl", "-i", "-c", hex(bonus))
        self.x.wait_for(lambda: "Probe 5" not in probe.visible(), 10, "a close request leaves the bonus window")
        probe.send("show 5")
        self.assertEqual(self.x.wait_for(lambda: shown(self.x, probe, BONUS), 10, "the bonus window is not shown"), bonus)

        self.x.tool("wmctrl", "-i", "-c", hex(help_window))
        if self.closes_without_button:
            self.x.wait_for(lambda: "Probe 2" not in probe.visible(), 10, "the close request never arrived")
        else:
            time.sleep(1)  # a refusal leaves nothing to wait for
            self.assertIn("Probe 2", probe.visible())
        # Either way the program goes on as before: the window comes back and goes when the program says so.
        probe.send("show 2")
        self.assertEqual(self.x.wait_for(lambda: shown(self.x, probe, HELP), 10, "the help window is not shown"),
                         help_window)
        probe.send("close 2 5")
        self.x.wait_for(lambda: probe.visible() == ["Probe 1"], 10, "the secondary windows stay on the screen")
        self.assertEqual(motif_hints(self.x, probe.window(MAIN)), HINTS[MAIN])


class IcewmTests(Manager):
    wm = "icewm"
    # icewm draws exactly the buttons the decorations ask for, with two additions of its own: a title bar brings
    # its depth (lower) button, and a minimise button brings its roll-up and hide buttons. The help, about and
    # result windows show the depth button alone; without a title bar they would have none to move them by.


class OpenboxTests(Manager):
    wm = "openbox"
    # openbox draws the buttons of its theme's layout on every window and offers closing and minimising whatever
    # the hints say; it takes only moving and resizing from them. Measured: help, about and result, with the
    # functions field set to move (and resize) and the decorations to border and title, draw minimise, maximise
    # and close buttons and list CLOSE and MINIMIZE in their allowed actions, and it passes their close requests
    # on. The main window's maximise button stays drawn, but the window lists neither RESIZE nor MAXIMIZE.
    offered_always = {"CLOSE", "MINIMIZE"}


class FluxboxTests(Manager):
    wm = "fluxbox"
    # fluxbox takes the minimise, maximise and menu buttons from the decorations, but draws its close button on
    # every window with a title bar, and a click on it closes the help window as a close request does, although
    # the window lists no CLOSE in its allowed actions. The Blackbox attributes' decoration (tool, or a mask of
    # title bar and border) change nothing.


class Xfwm4Tests(Manager):
    wm = "xfwm4"
    # xfwm4 lists CLOSE in the allowed actions of every window, the help window with the functions field set to
    # move alone included; it draws no close button on it. Like metacity it refuses to minimise a window that
    # keeps off the taskbar: the bonus window lacks MINIMIZE and its title bar the minimise button.
    offered_always = {"CLOSE"}
    refused_to_secondaries = {"MINIMIZE"}


class MetacityTests(Manager):
    wm = "metacity"
    # metacity, like mutter, refuses to minimise a window that keeps off the taskbar: the bonus window, whose
    # hints ask for minimising, lacks MINIMIZE in its allowed actions. Its default button layout is GNOME's
    # (appmenu:close): the main and bonus windows show the close button alone, the others none.
    refused_to_secondaries = {"MINIMIZE"}


class MutterTests(Manager):
    wm = "mutter"
    # As metacity. GNOME's button layout (appmenu:close) draws the close button alone on the windows that have
    # one, whatever the hints ask for besides.
    refused_to_secondaries = {"MINIMIZE"}


class KwinTests(Manager):
    wm = "kwin"
    # kwin offers minimising every window whatever the hints say (and draws the button; a resizable window gets
    # a maximise button too, and every window the icon with its window menu), and refuses a close request on a
    # window without a close button. It keeps its own switcher state, which keeps the secondary windows out of
    # Alt+Tab.
    offered_always = {"MINIMIZE"}
    closes_without_button = False
    kept_states = SKIP_STATES


class SecondScreenTests(XTestCase):
    """On a display of two screens, the program on the second: the secondary windows stay off the taskbar."""

    wm = "icewm"
    program_variable = "PROBE"

    @classmethod
    def setUpClass(cls):
        if not PROBE:
            raise unittest.SkipTest("PROBE names no program")
        cls.x = XSession(cls.wm, size="1280x1024", screens=2)

    def test_one_taskbar_entry(self):
        self.assertTrue(self.x.display.endswith(".1"))
        probe = start_probe(self)
        self.x.wait_for(lambda: len(self.x.taskbar_entries()) == 1, 10, "the taskbar does not list the program")
        left, top, width, height = self.x.client_geometry(probe.window(MAIN))
        for n in (BONUS, RESULT):
            with self.subTest(window=n):
                # icewm turns the raises that come with a showing into requests for attention, which show the
                # window, flashing, in the taskbar until they are withdrawn; and then once more after the user
                # has clicked the main window in between.
                for step in ("show", "click"):
                    if step == "show":
                        probe.send(f"show {n}")
                    else:
                        self.x.click(left + width - 20, top + height - 20)
                    time.sleep(0.5)  # an entry that shows up does so within a few milliseconds
                    attention = [self.x.title(w) for w in self.x.windows(pid=probe.process.pid)
                                 if "_NET_WM_STATE_DEMANDS_ATTENTION" in states(self.x, w)]
                    self.assertEqual(attention, [], step)
                    self.assertEqual(len(self.x.taskbar_entries()), 1, step)
