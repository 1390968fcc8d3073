"""The built program on a real X server, used as a person uses it: the keyboard for the quiz and the menus, the
mouse between windows and on title bars, the window manager for minimising and closing, signals for the end of
the session. The same tests run under each of the seven window managers of the desktops the program is used on;
what a manager does its own way is in MANAGERS. Under icewm, which honours the title-bar hints and has a
taskbar, what the windows show is also checked in screenshots at points taken from each window's client area
and the places of its controls."""

import collections
import dataclasses
import functools
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from designed import BONUS_POINTS, BONUS_QUESTIONS, QUESTION_COUNT, WEIGHT_OF_ALL
from xsession import AQUA, BTN_FACE, GRAY, PROGRAM, RED, TEAL, YELLOW, Picture, XTestCase

WAIT = 20  # seconds for anything the window system does; generous, as the tests share a loaded machine
# How long the window manager takes, at most, to list a window in its taskbar once the window is up.
SETTLE = 0.8

# Where the windows are designed to be: outer top-left corner, and client or outer size.
MAIN_POSITION, MAIN_AREA = (212, 164), (640, 480)
HELP_POSITION, HELP_CLIENT = (328, 296), (389, 202)
ABOUT_POSITION, ABOUT_CLIENT = (324, 325), (362, 220)
RESULT_POSITION, BONUS_POSITION, OUTER_SIZE = (366, 134), (333, 171), (435, 300)

# Controls as left, top, width, height in their window's client area (the main window's: below its menu bar).
INTRO_LABEL = (64, 48, 510, 128)      # grows to the height of its five lines, some 170 pixels
START_BUTTON = (222, 311, 211, 42)
QUESTION_LABEL = (72, 56, 497, 105)
SCORE_LABEL = (221, 47, 50, 21)       # takes the width of its text
SCORE_FONT_HEIGHT = 19
RESULT_OK = (176, 219, 75, 30)
HEADING_LABEL = (133, 23, 162, 42)    # takes the size of its text
REMARK_LABEL = (29, 79, 372, 58)

BACKGROUND = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "pictures",
                          "background.png")


TRACE_ENV = {
    "QT_LOGGING_RULES": "kvirbel.events.debug=true;kvirbel.activation.debug=true;kvirbel.input.debug=true",
    "QT_MESSAGE_PATTERN": "%{type} %{category}: %{message}",
}
TRACE_PREFIX = "debug kvirbel.events: "
# The window layer's own trace of the focus changes it sees and what it does about them, and of the user's presses
# and keys at the server: shown with the events where a test fails.
LAYER_PREFIXES = ("debug kvirbel.activation: ", "debug kvirbel.input: ")
# How long nothing may happen after the program has answered an action: the window layer's own follow-ups to an
# activation request end within 0.6 s, so a second more shows a loop.
QUIET = 1.0
STEP = 0.3  # the same between the steps of a test, where the next step would show what comes later

# What the title bar of each window allows: (the actions the window manager must offer, those it must not),
# as the window set gives the buttons and frames: main a fixed size with minimise and close; help and about a
# fixed size without buttons; result resizable without buttons; bonus resizable with every button.
BUTTONLESS = {"MINIMIZE", "CLOSE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
ACTIONS = {
    "Kvirbel": ({"MOVE", "MINIMIZE", "CLOSE"}, {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}),
    "Help:": ({"MOVE"}, BUTTONLESS | {"RESIZE"}),
    "Kvirbel 3.0 About:": ({"MOVE"}, BUTTONLESS | {"RESIZE"}),
    "Eredmény": ({"MOVE", "RESIZE"}, BUTTONLESS),
    "BONUS!": ({"MOVE", "RESIZE"} | BUTTONLESS, set()),
}
FIXED_SIZE = {"Kvirbel", "Help:", "Kvirbel 3.0 About:"}


@dataclasses.dataclass(frozen=True)
class Manager:
    """What a window manager does its own way, where the tests see it."""

    frame: tuple  # the frame extents of a fixed-size window: left, right, top, bottom
    adds: frozenset = frozenset()  # actions it offers on every window, whatever the hints ask
    resizes_fixed: bool = False  # it offers RESIZE on a window of one fixed size too
    maximises_resizable: bool = False  # it offers MAXIMIZE on every resizable window
    minimises_skip_taskbar: bool = True  # it minimises a window that has no taskbar entry
    closes_buttonless: bool = True  # it passes a close request on to a window without a close button
    # It fades a window that it maps into its place and loses a press that comes before the screen shows it there;
    # its frames hold their title bars' pixels (kwin's compositor draws its title bars itself).
    fades_in: bool = False
    # It stamps the focus change that answers an activation request with the server's time when it gets to it, so
    # that a click that came before it answered, on a loaded machine, is ignored by the server as older.
    answers_late: bool = False


# Each fact as measured under Xvfb with the program (Debian 12's packages): _NET_WM_ALLOWED_ACTIONS and
# _NET_FRAME_EXTENTS read with xprop; close requests sent with wmctrl -c and Alt+F4 and looked for in the
# program's event trace. The result window asks for moving and resizing only (_MOTIF_WM_HINTS functions 0x6).
MANAGERS = {
    # icewm 3.3.1 offers RESIZE (and FULLSCREEN) on the main, help and about windows, although their
    # WM_NORMAL_HINTS give one size.
    # A fixed-size window asks for a border without resize handles, which icewm draws 2 pixels wide.
    "icewm": Manager((2, 2, 21, 2), resizes_fixed=True),
    # openbox 3.6.1 draws every button whatever the hints say: it offers CLOSE and MINIMIZE on the help, about
    # and result windows too, and MAXIMIZE on the result window; only a fixed size takes resizing and
    # maximising away.
    "openbox": Manager((1, 1, 20, 1), adds=frozenset({"CLOSE", "MINIMIZE"}), maximises_resizable=True),
    # fluxbox 1.3.5 offers MAXIMIZE on the result window.
    "fluxbox": Manager((1, 1, 20, 1), maximises_resizable=True),
    # xfwm4 4.18 offers CLOSE on the help, about and result windows, which have no close button, and passes the
    # request on. It offers no MINIMIZE on a skip-taskbar window: the bonus window, with all of its buttons asked
    # for, gets none, and its window menu has no minimise entry; a window without a taskbar entry could not be
    # brought back, so xfwm4 neither hides it nor offers to.
    "xfwm4": Manager((5, 5, 29, 5), adds=frozenset({"CLOSE"}), minimises_skip_taskbar=False),
    # metacity 3.46 and mutter 43 offer no MINIMIZE on a skip-taskbar window: the bonus window, with all of its
    # buttons asked for, gets none, and under mutter xdotool windowminimize on the help window leaves it
    # mapped, its _NET_WM_STATE unchanged. GNOME's button layout (gsettings org.gnome.desktop.wm.preferences
    # button-layout) is 'appmenu:close': no minimise button is drawn, but the main window's MINIMIZE is
    # offered, as its window menu and a taskbar use it.
    "metacity": Manager((0, 0, 37, 0), minimises_skip_taskbar=False),
    "mutter": Manager((0, 0, 37, 0), minimises_skip_taskbar=False, fades_in=True),
    # kwin 5.27.5 offers MINIMIZE on every window whatever the hints say, and MAXIMIZE on the result window. It
    # refuses a close request on a window without a close button: after wmctrl -c, and after Alt+F4, on the
    # help window the program's trace shows no close request and the window stays.
    # Under kwin a taskbar's request held back until after a click on another window's title bar (kwin stopped
    # with SIGSTOP meanwhile) leaves the focus on the window asked for, whether the request is stamped with the
    # server's time before the click or with CurrentTime, in 3 runs of 3 each (metacity, mutter and openbox let
    # the click win over a request stamped before it).
    "kwin": Manager((0, 0, 41, 0), adds=frozenset({"MINIMIZE"}), maximises_resizable=True,
                    closes_buttonless=False, answers_late=True),
}


class Events:
    """The program's event trace, read from its stderr as it comes; whatever else it writes is kept apart."""

    def __init__(self, child):
        self.lock = threading.Lock()
        self.lines, self.other = [], []
        self.both = []  # the events and the layer's trace together, in the order the program wrote them
        self.thread = threading.Thread(target=self.read, args=(child.stderr,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            line = line.rstrip("\n")
            with self.lock:
                if line.startswith(TRACE_PREFIX):
                    self.lines.append(line[len(TRACE_PREFIX):])
                    self.both.append(line[len(TRACE_PREFIX):])
                elif line.startswith(LAYER_PREFIXES):
                    self.both.append("  " + line.split(" ", 1)[1])
                elif not re.fullmatch(r"\[heap\]\s+\d+", line):
                    # Those are Qt's X event reader's own debug notes, which come out unfiltered once the process
                    # has torn down the logging set-up that the trace turned on.
                    self.other.append(line)

    def mark(self):
        with self.lock:
            return len(self.lines)

    def recent(self, count):
        """The last lines of the events and the layer's trace together."""
        with self.lock:
            return self.both[-count:]

    def since(self, mark=0):
        with self.lock:
            return self.lines[mark:]

    def handlers(self, name, mark=0):
        """How often the handler (as "Form1.ButtonnClick") has run since the mark."""
        return sum(line == "handler " + name for line in self.since(mark))

    def activations(self, mark=0):
        """The windows whose OnActivate ran since the mark, in order, by form name."""
        return [line.split()[1].split(".")[0] for line in self.since(mark)
                if line.startswith("handler ") and line.endswith(".FormActivate")]

    def finish(self, timeout=10):
        """What the program wrote besides its trace, once it has ended."""
        self.thread.join(timeout)
        with self.lock:
            return "".join(line + "\n" for line in self.other)


class Run:
    """One running copy of the program and its main window, and its event trace if it writes one."""

    def __init__(self, child, main, events=None):
        self.child, self.main, self.events = child, main, events

    @property
    def pid(self):
        return self.child.pid


class ProgramTestCase(XTestCase):
    """Running the program and looking at its windows; no tests of its own."""

    wm = None

    def setUp(self):
        self.shots = collections.deque(maxlen=16)  # the latest, kept for a failure
        self.clicks = 0
        self.traced = []

    def tearDown(self):
        if self.failed():
            self.keep_shots()
            for run in self.traced:
                status = run.child.poll()
                print(f"\nthe trace of the program (pid {run.pid}, {'running' if status is None else status}) "
                      f"ends:\n    " + "\n    ".join(run.events.recent(60)), file=sys.stderr)

    def failed(self):
        """Whether this test (or one of its subtests) has failed so far; unittest reports each at once."""
        result = getattr(getattr(self, "_outcome", None), "result", None)
        reports = (getattr(result, "failures", []) + getattr(result, "errors", [])) if result else []
        return any(test is self or getattr(test, "test_case", None) is self for test, _ in reports)

    # Screenshots.

    def shoot(self, name, x=0, y=0, width=None, height=None):
        picture = self.x.grab(x, y, width, height)
        self.shots.append((name, picture))
        return picture

    def keep_shots(self):
        folder = tempfile.mkdtemp(prefix="kvirbel-shots-")
        try:
            self.x.grab().save(os.path.join(folder, "screen-at-failure.png"))
        except (RuntimeError, subprocess.SubprocessError) as error:
            print(f"no screenshot at the failure: {error}", file=sys.stderr)
        for number, (name, picture) in enumerate(self.shots):
            picture.save(os.path.join(folder, f"{number:02d}-{name}.png"))
        print(f"\nscreenshots of {self.id()} are in {folder}", file=sys.stderr)

    def settled(self, name, rect):
        """A screenshot of a rectangle once two grabs in a row agree: the windows have finished painting."""
        previous = self.x.grab(*rect)
        deadline = time.monotonic() + WAIT
        while True:
            time.sleep(0.05)
            current = self.x.grab(*rect)
            if current.rgb == previous.rgb or time.monotonic() > deadline:
                self.shots.append((name, current))
                return current
            previous = current

    def assert_colours(self, picture, name, expected):
        """expected: (what, x, y, colour) at screen points."""
        wrong = [f"{what} at {x},{y} is {picture.pixel(x, y)}, not {colour}"
                 for what, x, y, colour in expected if picture.pixel(x, y) != colour]
        if wrong:
            self.fail(f"{name}: " + "; ".join(wrong))

    def count(self, picture, colour, rect=None):
        x, y, width, height = rect or (picture.left, picture.top, picture.width, picture.height)
        return sum(1 for pixel in picture.pixels(x, y, width, height) if pixel == colour)

    # Running the program.

    def launch(self, program=PROGRAM, args=(), trace=False, env=None):
        child = self.start(program, env={**(TRACE_ENV if trace else {}), **(env or {})}, args=args)
        events = Events(child) if trace else None
        main = self.window_of(child.pid, "Kvirbel")
        self.wait_active(main, "the main window")
        # The manager names the window it chooses a moment before the keys go there.
        self.x.wait_for(lambda: self.x.holds_focus(main), WAIT,
                        f"the main window does not get the keyboard; the X input focus is on {self.x.focus():#x}")
        manager = MANAGERS.get(self.wm)
        if manager and manager.fades_in:
            # mutter grows a window that it maps from half its size about its centre, for a quarter of a second and
            # more on a loaded machine, and gives a press to the window whose picture lies under the pointer on its
            # own stage: a click near the main window's edge while it still grows reaches no window, and mutter
            # focuses nothing (its focus trace, MUTTER_VERBOSE=1 MUTTER_DEBUG=focus, shows no "Focusing ... due to
            # button 1 press" for it, the layer's trace the press at the server). A person clicks on the window
            # once it stands in its place: so do the tests.
            x, y, width, height = self.client(main)
            self.x.wait_for(lambda: self.x.drawn(main, x, y, width, height), WAIT,
                            "the screen does not show the main window in its place")
        run = Run(child, main, events)
        if trace:
            self.traced.append(run)
        return run

    def window_of(self, pid, title):
        found = self.x.wait_for(lambda: set(self.x.windows(title)) & set(self.x.windows(pid=pid)), WAIT,
                                f"the program shows no window '{title}'")
        self.assertEqual(len(found), 1, f"{len(found)} windows '{title}'")
        return found.pop()

    def wait_active(self, window, what):
        try:
            self.x.wait_for(lambda: self.x.active_window() == window, WAIT)
        except AssertionError:
            active = self.x.active_window()
            # The trace as it stands now: printed with the test's end, it would hold what came later.
            trace = "".join(f"\n    {line}" for line in self.traced[-1].events.recent(40)) if self.traced else ""
            raise self.failureException(f"{what} ({window:#x}) did not become active; the active window is "
                                        f"{active:#x} '{self.x.title(active)}'{trace}") from None

    def wait_in_front(self, window, what):
        try:
            self.x.wait_for(lambda: self.x.stacking()[-1:] == [window], WAIT)
        except AssertionError:
            self.fail(f"{what} is not in front; bottom to top: {[self.x.title(w) for w in self.x.stacking()]}")

    def end(self, run):
        """Waits for the program to end; its exit status and what it wrote to stderr (besides its trace)."""
        if run.events:
            try:
                run.child.wait(WAIT)
            except subprocess.TimeoutExpired:
                run.child.kill()
                run.child.wait()
                self.fail(f"the program did not end; stderr: {run.events.finish()}")
            return run.child.returncode, run.events.finish()
        try:
            _, err = run.child.communicate(timeout=WAIT)
        except subprocess.TimeoutExpired:
            run.child.kill()
            _, err = run.child.communicate()
            self.fail(f"the program did not end; stderr: {err}")
        return run.child.returncode, err

    def assert_ends_cleanly(self, run):
        status, err = self.end(run)
        if (status, err) != (0, ""):
            self.fail(f"the program ended with status {status}; on stderr:\n{err}")
        self.assertEqual(self.x.windows(pid=run.pid), [], "a window of the program stayed on the screen")

    def assert_listed(self, window, listed, what):
        """Whether the window asks for a taskbar entry of its own (the main window does, no other does)."""
        skip = lambda: "_NET_WM_STATE_SKIP_TASKBAR" in self.x.atoms(window, "_NET_WM_STATE")
        self.x.wait_for(lambda: skip() != listed, WAIT,
                        f"{what}: _NET_WM_STATE is {self.x.prop(window, '_NET_WM_STATE').strip()}")

    # Geometry.

    def main_area(self, run):
        """The main window's area below its menu bar, and the menu bar's height."""
        x, y, width, height = self.x.client_geometry(run.main)
        menu_bar = height - MAIN_AREA[1]
        return (x, y + menu_bar, width, MAIN_AREA[1]), menu_bar

    def client(self, window):
        return self.x.client_geometry(window)

    @staticmethod
    def at(area, rect):
        """A control's rectangle on the screen."""
        return (area[0] + rect[0], area[1] + rect[1], rect[2], rect[3])

    # Doing things as a person does them.

    def choose(self, run, item):
        """Alt+H opens the Help menu; Return takes its first item, Down and Return the one after the line."""
        self.x.press("alt+h")
        self.x.wait_for(lambda: self.x.popup_menus(run.pid), WAIT, "Alt+H opened no menu")
        if item == "About":
            self.x.press("Down")
        self.x.press("Return")
        title = {"Help": "Help:", "About": "Kvirbel 3.0 About:"}[item]
        window = self.window_of(run.pid, title)
        self.wait_active(window, f"the window of '{item}'")
        return window

    def click_main(self, run):
        """A click on the main window's lower left corner, where no control lies and no other window is; never
        twice on the same point, which Qt would take for a double-click."""
        area, _ = self.main_area(run)
        self.clicks += 1
        offset = 20 + 20 * (self.clicks % 2)
        self.x.click(area[0] + offset, area[1] + area[3] - offset)
        self.wait_active(run.main, "the main window, clicked")

    def start_quiz(self, run):
        """Return on "Készen állok!", which has the focus at start; the grey question box appears."""
        self.x.press("Return")
        return self.question(run, "Return on the start button did not bring up the question box")

    def question(self, run, message="the question box is not painted"):
        """The question box once it is painted whole, its bottom row below the text all grey: the main window
        repaints it after its answers and when another window leaves it."""
        left, top, width, height = box = self.at(self.main_area(run)[0], QUESTION_LABEL)
        self.x.wait_for(lambda: self.x.grab(left, top + height - 1, width, 1).colours() == {GRAY}, WAIT, message)
        return self.settled("question", box)

    def answer(self, run, key, question):
        """Alt+N or Alt+I on the main window and the next question on screen, waited for."""
        box = (question.left, question.top, question.width, question.height)
        self.x.press(key)
        self.x.wait_for(lambda: self.x.grab(*box).rgb != question.rgb, WAIT, f"{key} did not move the quiz on")
        return self.question(run)

    # The event trace: what ran in the program, for the tests that launch it with trace=True.

    def wait_handler(self, run, name, count, mark=0):
        self.x.wait_for(lambda: run.events.handlers(name, mark) >= count, WAIT,
                        f"{name} did not run {count} times; the trace ends {run.events.since(mark)[-8:]}")

    def answered(self, run):
        return run.events.handlers("Form1.ButtoniClick") + run.events.handlers("Form1.ButtonnClick")

    def start_traced(self, run):
        """Return on "Készen állok!", which has the focus at start, and the quiz is on."""
        self.x.press("Return")
        self.wait_handler(run, "Form1.Button1Click", 1)

    def answer_no_to(self, run, position):
        """Alt+N on the main window until the quiz stands at the position (0 for the first question)."""
        while self.answered(run) < position:
            count = self.answered(run) + 1
            self.x.press("alt+n")
            self.x.wait_for(lambda: self.answered(run) >= count, WAIT, f"Alt+N did not give answer {count}")

    def show_bonus(self, run):
        """Alt+I on a bonus position: the bonus window, active, and its OnActivate run once (after the result
        window's on the last question)."""
        expected = ["Form4", "Form5"] if self.answered(run) == QUESTION_COUNT - 1 else ["Form5"]
        mark = run.events.mark()
        self.x.press("alt+i")
        bonus = self.window_of(run.pid, "BONUS!")
        self.wait_active(bonus, "the bonus window")
        self.settle(run, mark, expected, "the bonus window shown", quiet=0)
        return bonus

    def settle(self, run, mark, expected, what, quiet=QUIET):
        """The OnActivate runs since the mark are the expected ones, and no more come in a quiet time. Between
        steps of one test a short one will do: an activation that comes late shows in the next step's."""
        try:
            self.x.wait_for(lambda: len(run.events.activations(mark)) >= len(expected), WAIT)
        except AssertionError:
            pass
        time.sleep(quiet)
        self.assertEqual(run.events.activations(mark), expected,
                         f"{what}: the OnActivate runs; the trace since: {run.events.since(mark)}")

    # Places to click.

    def title_bar(self, window, across=None):
        """A point on the window's title bar: across pixels from its left edge (by default a third of its width),
        half way down; never twice the same, which the window manager would take for a double-click."""
        x, y, width, _ = self.x.outer_geometry(window)
        _, _, top, _ = self.x.frame_extents(window)
        self.clicks += 1
        return x + (across if across is not None else width // 3) + 6 * (self.clicks % 3), y + top // 2

    def main_title_bar(self, run):
        """80 pixels in: past the window-menu button, and left of the other windows, which all lie in front of the
        main window further right."""
        return self.title_bar(run.main, 80)

    def in_client(self, window, cx, cy):
        x, y, _, _ = self.client(window)
        self.clicks += 1
        return x + cx + 3 * (self.clicks % 2), y + cy

    def allowed_actions(self, window):
        value = self.x.prop(window, "_NET_WM_ALLOWED_ACTIONS")
        return set(re.findall(r"_NET_WM_ACTION_([A-Z_]+)", value))

    def expected_actions(self, title):
        """The actions that the window manager must offer on the window titled so, and those it must not, with
        what the manager does its own way taken out."""
        must, must_not = (set(actions) for actions in ACTIONS[title])
        must_not -= self.manager.adds
        if self.manager.resizes_fixed and title in FIXED_SIZE:
            must_not.discard("RESIZE")
        if self.manager.maximises_resizable and title not in FIXED_SIZE:
            must_not -= {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
        if not self.manager.minimises_skip_taskbar and title != "Kvirbel":
            must.discard("MINIMIZE")
            must_not.add("MINIMIZE")
        return must, must_not

    @property
    def manager(self):
        return MANAGERS[self.wm]

    def other_program(self):
        """Another program's window, out of the way of the program's windows, once the window manager is done with
        it (framed, focused and drawn; mutter would otherwise focus it after the next click): the centre of its
        client area."""
        other, window = self.x.other_program(900, 720, timeout=WAIT)
        self.addCleanup(lambda: other.poll() is None and (other.kill(), other.wait()))
        x, y, width, height = self.client(window)
        return x + width // 2, y + height // 2

    def client_list(self):
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", self.x.xprop("-root", "_NET_CLIENT_LIST"))]

    def wait_other_active(self, run):
        """The active window is another program's."""
        self.x.wait_for(lambda: self.x.active_window() not in (0, *self.x.windows(pid=run.pid)), WAIT,
                        f"the other program did not become active; the active window is "
                        f"'{self.x.title(self.x.active_window())}'")


class ProgramTests(ProgramTestCase):
    """What the program does under any window manager; a subclass per manager names it."""

    wm = None

    def test_each_window_at_its_designed_place_with_its_title_bar_actions_and_no_taskbar_entry(self):
        """The main window is listed by the window manager and asks for its taskbar and pager entries; each
        secondary window asks for none, every time it is shown. The result window's place and actions are
        checked at the end of a whole run."""
        run = self.launch(trace=True)
        self.assertEqual(self.x.windows(pid=run.pid), [run.main], "more than one window at start")
        self.assertEqual(self.x.frame_extents(run.main), self.manager.frame, "the main window's frame")
        self.assert_entries(run, [])
        help_window = self.choose(run, "Help")
        self.assert_entries(run, [help_window])
        self.x.press("Return")  # its "Ok"
        self.wait_active(run.main, "the main window, after the help window's Ok")
        help_window = self.choose(run, "Help")
        self.assert_entries(run, [help_window])
        self.click_main(run)
        about = self.choose(run, "About")
        self.click_main(run)
        self.start_traced(run)
        self.answer_no_to(run, min(BONUS_QUESTIONS))
        bonus = self.show_bonus(run)
        self.assert_entries(run, [help_window, about, bonus])
        places = [(run.main, MAIN_POSITION, None, None), (help_window, HELP_POSITION, HELP_CLIENT, None),
                  (about, ABOUT_POSITION, ABOUT_CLIENT, None), (bonus, BONUS_POSITION, None, OUTER_SIZE)]
        for window, position, client, outer in places:
            with self.subTest(window=self.x.title(window)):
                geometry = self.x.outer_geometry(window)
                self.assertEqual(geometry[:2], position, "the outer top-left corner")
                if client:
                    self.assertEqual(self.client(window)[2:], client, "the client size")
                if outer:
                    self.assertEqual(geometry[2:], outer, "the outer size")
                self.assert_title_bar_actions(window)
        run.child.send_signal(signal.SIGTERM)
        self.assert_ends_cleanly(run)

    def assert_title_bar_actions(self, window):
        title = self.x.title(window)
        self.assertEqual(self.x.fixed_size(window), title in FIXED_SIZE, f"'{title}': one fixed size")
        offered = self.allowed_actions(window)
        must, must_not = self.expected_actions(title)
        self.assertEqual(must - offered, set(), f"'{title}': not offered; offered are {sorted(offered)}")
        self.assertEqual(must_not & offered, set(), f"'{title}': offered; offered are {sorted(offered)}")

    def assert_entries(self, run, secondaries):
        def wrong():
            found = []
            skips = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
            states = {window: self.x.atoms(window, "_NET_WM_STATE") for window in [run.main, *secondaries]}
            if states[run.main] & skips:
                found.append(f"the main window has {sorted(states[run.main] & skips)}")
            if run.main not in self.client_list():
                found.append("the main window is not in _NET_CLIENT_LIST")
            found += [f"{window:#x} '{self.x.title(window)}' lacks {sorted(skips - states[window])}"
                      for window in secondaries if skips - states[window]]
            return found

        try:
            self.x.wait_for(lambda: not wrong(), WAIT)
        except AssertionError:
            self.fail("; ".join(wrong()) + ("" if run.child.poll() is None else "; the program has ended"))

    def test_clicks_between_windows_and_on_title_bars_activate_them(self):
        """At the end of the quiz, with the result window and the bonus window up: the result window's title bar
        lies above the main window, so either of the two can be clicked whichever is in front. The first click
        comes the moment the two windows are up."""
        run = self.launch(trace=True)
        self.start_traced(run)
        self.answer_no_to(run, QUESTION_COUNT - 1)
        result_title_bar = (RESULT_POSITION[0] + 120, RESULT_POSITION[1] + self.manager.frame[2] // 2)
        self.click_right_after(run, "alt+i", "BONUS!", result_title_bar, "Eredmény", ["Form4", "Form5", "Form4"],
                               "the result and the bonus window")
        result = self.window_of(run.pid, "Eredmény")
        clicks = [
            ("the main window's title bar", lambda: self.main_title_bar(run), run.main, ["Form1"]),
            ("the result window's title bar", lambda: self.title_bar(result), result, ["Form4"]),
            ("the main window", lambda: self.in_client(run.main, 20, self.client(run.main)[3] - 20), run.main,
             ["Form1"]),
            ("the result window's title bar again", lambda: self.title_bar(result), result, ["Form4"]),
            ("the result window", lambda: self.in_client(result, 12, 12), result, []),
        ]
        for number, (what, point, window, expected) in enumerate(clicks):
            with self.subTest(click=what):
                mark = run.events.mark()
                self.x.click(*point())
                self.wait_active(window, f"the window clicked, {what}")
                self.wait_in_front(window, f"the window clicked, {what}")
                self.settle(run, mark, expected, what, QUIET if number == len(clicks) - 1 else STEP)
        # The result's "Ok" hides it; the bonus window is still up, behind the main window, so the main window
        # is the front-most one left: it becomes active and ends the program.
        self.x.press("Return")
        self.assert_ends_cleanly(run)

    def click_right_after(self, run, key, shown, point, clicked, expected, what):
        """The key brings up a window titled shown, and the person clicks at the point, on the title bar of the
        window titled clicked, the moment it is up: that window becomes active and stays so. The pointer waits
        there first; the click follows as soon as the new window is on the screen, some 10 to 100 ms later, and
        under mutter once the screen shows the window clicked under the pointer, some 0.3 to 0.5 s later."""
        self.x.tool("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]))
        mark = run.events.mark()
        self.x.press(key)
        self.x.wait_for(lambda: self.x.windows(shown), WAIT, f"{what} did not come up")
        came = time.monotonic()
        window = self.window_of(run.pid, clicked)
        # mutter 43 fades and grows a window that it has just mapped into its place, and a press that comes before
        # the screen shows the window under the pointer is lost. Measured on two loaded cores: 0.16 s after the
        # result and bonus windows came up, the screen at the result window's title bar still showed the desktop's
        # background, from 0.38 s on the title bar; a press there 0.11 s after they came up neither focused nor
        # raised the result window in 3 runs of 3, and the same press once the screen showed the title bar there,
        # 0.3 to 0.5 s after, did in every run. A person clicks what the screen shows, and so does the test: once
        # it shows the window's own pixels around the point.
        if self.manager.fades_in:
            self.x.wait_for(lambda: self.x.drawn(window, point[0] - 4, point[1] - 2, 9, 5), WAIT,
                            f"{what}: the screen does not show '{clicked}' under the pointer")
        if self.manager.answers_late:
            # Seen on two loaded cores, where the Help menu took 16 s to come up: the help window up, a click 0.15
            # to 0.2 s later on the main window's title bar reached the server before kwin focused the help window
            # for the program's request, and the focus stayed there. A person sees the new window's title bar lit
            # once the manager has answered; the click follows that.
            self.wait_active(self.window_of(run.pid, shown), f"{what}: the window shown")
        self.x.tool("xdotool", "click", "1")
        what = f"a click {time.monotonic() - came:.2f} s after {what} came up"
        self.wait_active(window, f"the window clicked, {what}")
        self.settle(run, mark, expected, what)
        self.assertEqual(self.x.active_window(), window,
                         f"{what}: the focus went on to '{self.x.title(self.x.active_window())}'")
        self.wait_in_front(window, f"the window clicked, {what}")

    def test_a_click_on_a_title_bar_right_after_a_window_is_shown_stands(self):
        run = self.launch(trace=True)
        self.start_traced(run)
        for what, key, shown, expected in (("the help window", "Return", "Help:", ["Form1"]),
                                           ("the bonus window", "alt+i", "BONUS!", ["Form5", "Form1"])):
            with self.subTest(shown=what):
                if self.x.active_window() != run.main:
                    self.x.click(*self.main_title_bar(run))
                    self.wait_active(run.main, "the main window, clicked")
                # The pointer goes to its place before the menu opens: leaving the menu would unselect its item.
                point = self.main_title_bar(run)
                self.x.tool("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]))
                if key == "Return":
                    self.open_menu(run)
                else:
                    self.answer_no_to(run, min(BONUS_QUESTIONS))
                self.click_right_after(run, key, shown, point, "Kvirbel", expected, what)
        run.child.send_signal(signal.SIGTERM)
        self.assert_ends_cleanly(run)

    def open_menu(self, run):
        self.x.press("alt+h")
        self.x.wait_for(lambda: self.x.popup_menus(run.pid), WAIT, "Alt+H opened no menu")

    def test_minimising_the_main_window_takes_all_windows_away_and_back(self):
        run = self.launch(trace=True)
        help_window = self.choose(run, "Help")
        self.click_main(run)
        self.start_traced(run)
        self.answer_no_to(run, min(BONUS_QUESTIONS))
        bonus = self.show_bonus(run)
        mark = run.events.mark()
        self.click_main(run)
        # The minimise comes once the program has answered the click, as a person's would. On a loaded machine
        # xfwm4 may pass the focus to the bonus window after the click, and the layer takes it back for the main
        # window (no OnActivate runs); that activation request, reaching xfwm4 after a minimise, brings the main
        # window back (seen 1 run in 6 with the load of fifteen test processes).
        self.settle(run, mark, ["Form1"], "a click on the main window")
        up = {run.main, help_window, bonus}
        mark = run.events.mark()
        self.x.tool("xdotool", "windowminimize", str(run.main))
        # mutter keeps a minimised window mapped, and marks it hidden.
        on_screen = lambda: {window for window in self.x.windows(pid=run.pid)
                             if "_NET_WM_STATE_HIDDEN" not in self.x.atoms(window, "_NET_WM_STATE")}
        shown = lambda: sorted(self.x.title(window) for window in on_screen())
        untouched = lambda: "window state: Normal" in self.x.xprop("-id", hex(run.main), "WM_STATE")
        try:
            self.x.wait_for(lambda: not on_screen(), 3)
        except AssertionError:
            # On a loaded machine xfwm4 now and then does not act on the request at all: the main window's WM_STATE
            # stays normal, and the window layer's trace shows no change of state and nothing else after it (seen
            # in 1 run of 6 with fifteen test processes on the machine). A person clicks again; so does the test,
            # once, and only then.
            if on_screen() == up and untouched():
                self.x.tool("xdotool", "windowminimize", str(run.main))
            try:
                self.x.wait_for(lambda: not on_screen(), WAIT)
            except AssertionError:
                self.fail(f"minimised, the program still shows {shown()}")
        # As a taskbar restores a window: _NET_ACTIVE_WINDOW.
        self.x.tool("wmctrl", "-i", "-a", hex(run.main))
        try:
            self.x.wait_for(lambda: on_screen() == up, WAIT)
        except AssertionError:
            self.fail(f"restored, the program shows {shown()}")
        self.wait_active(run.main, "the main window, restored")
        self.wait_in_front(run.main, "the main window, restored")
        self.settle(run, mark, [], "minimised and restored")
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_close_requests_hide_the_secondary_windows(self):
        """By wmctrl -c (_NET_CLOSE_WINDOW, as a taskbar's close) and by Alt+F4, the managers' close key."""
        run = self.launch(trace=True)
        help_window = self.choose(run, "Help")
        mark = run.events.mark()
        self.x.tool("wmctrl", "-i", "-c", hex(help_window))
        if self.manager.closes_buttonless:
            self.x.wait_for(lambda: help_window not in self.x.windows(pid=run.pid), WAIT,
                            "a close request did not hide the help window")
            self.wait_active(run.main, "the main window, after the help window's close")
            self.settle(run, mark, ["Form1"], "the help window closed by the window manager", STEP)
        else:
            time.sleep(STEP)
            self.assertEqual(run.events.since(mark), [], "the refused close request reached the program")
            self.assertIn(help_window, self.x.windows(pid=run.pid))
            self.x.press("Return")  # its "Ok"
            self.wait_active(run.main, "the main window, after the help window's Ok")
        self.start_traced(run)
        for position, how in zip(sorted(BONUS_QUESTIONS), ("wmctrl -c", "Alt+F4")):
            with self.subTest(close=how):
                self.answer_no_to(run, position)
                bonus = self.show_bonus(run)
                mark = run.events.mark()
                if how == "Alt+F4":
                    self.x.press("alt+F4")
                else:
                    self.x.tool("wmctrl", "-i", "-c", hex(bonus))
                self.x.wait_for(lambda: bonus not in self.x.windows(pid=run.pid), WAIT,
                                f"{how} did not hide the bonus window")
                self.wait_active(run.main, f"the main window, after {how} on the bonus window")
                self.settle(run, mark, ["Form1"], f"{how} on the bonus window", QUIET if how == "Alt+F4" else STEP)
                self.assertIn("close request Form5", run.events.since(mark))
                self.assertEqual(run.events.handlers("Form5.Button2Click", mark), 0, "the close claimed the bonus")
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_another_program_and_back_runs_no_OnActivate(self):
        run = self.launch(trace=True)
        other = self.other_program()
        self.x.click(*self.main_title_bar(run))
        self.wait_active(run.main, "the main window, clicked with the other program up")
        self.start_traced(run)
        self.answer_no_to(run, min(BONUS_QUESTIONS))
        bonus = self.show_bonus(run)
        backs = [
            ("a click on the main window's title bar", lambda: self.x.click(*self.main_title_bar(run)), ["Form1"]),
            ("a click on the window that had the focus", lambda: self.x.click(*self.main_title_bar(run)), []),
            ("the window manager's activation", lambda: self.x.tool("wmctrl", "-i", "-a", hex(run.main)), []),
        ]
        for number, (what, back, expected) in enumerate(backs):
            with self.subTest(back=what):
                if number and self.x.active_window() != run.main:
                    # The rows after the first start from the main window.
                    self.x.click(*self.main_title_bar(run))
                    self.wait_active(run.main, "the main window, clicked")
                mark = run.events.mark()
                self.x.click(*other)
                self.wait_other_active(run)
                back()
                self.wait_active(run.main, f"the main window, back by {what}")
                self.settle(run, mark, expected, f"to the other program and back by {what}",
                            QUIET if number == len(backs) - 1 else STEP)
        self.assertIn(bonus, self.x.windows(pid=run.pid))
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_every_way_out_ends_with_status_0(self):
        """From a run with the help window open behind the main window; the result's "Ok" ends a whole run."""
        ways = {
            "the window manager's close request on the main window": lambda run: self.x.tool(
                "wmctrl", "-i", "-c", hex(run.main)),
            "Alt+F4 on the main window": lambda run: self.x.press("alt+F4"),
            "Alt+X": lambda run: self.x.press("alt+x"),
            "SIGTERM": lambda run: run.child.send_signal(signal.SIGTERM),
        }
        # Each way out also ends the toolkit's threads before the statics are destroyed (the sanitized build's
        # runtime must come first among the libraries, so it runs without the check).
        sanitized = os.environ.get("KVIRBEL_SANITIZED") == "1"
        threads_at_end = {} if sanitized else {"LD_PRELOAD": os.environ["THREADS_AT_END"]}
        for way, take in ways.items():
            with self.subTest(way=way):
                run = self.launch(env=threads_at_end)
                self.choose(run, "Help")
                self.click_main(run)
                take(run)
                self.assert_ends_cleanly(run)

    # Runs of each case of the test below; more where a manager was seen to get it wrong.
    runs_with_a_window_in_front = 1

    def test_the_results_ok_with_another_window_before_the_main_window_activates_that_window(self):
        """The result window's "Ok" while the help, about or bonus window stands between it and the main window:
        that window becomes the active one, stays so, and the program goes on; it ends once the main window is
        activated."""
        for between in ("Help", "About", "bonus"):
            for attempt in range(self.runs_with_a_window_in_front):
                with self.subTest(window=between, run=attempt + 1):
                    run = self.launch(trace=True)
                    self.start_traced(run)
                    self.answer_no_to(run, QUESTION_COUNT - 1)
                    if between == "bonus":
                        # A Yes to the last question, a bonus one: the result window, the bonus window in front.
                        window = self.show_bonus(run)
                        result = self.window_of(run.pid, "Eredmény")
                    else:
                        self.x.press("alt+n")
                        result = self.window_of(run.pid, "Eredmény")
                        self.wait_active(result, "the result window")
                        self.click_main(run)
                        window = self.choose(run, between)
                    point = self.title_bar(result)
                    if self.manager.fades_in:
                        # As in click_right_after: the result and bonus windows have just come up together, and
                        # mutter drops a press on a window that it still grows into its place.
                        self.x.wait_for(lambda: self.x.drawn(result, point[0] - 4, point[1] - 2, 9, 5), WAIT,
                                        "the screen does not show the result window's title bar")
                    self.x.click(*point)
                    self.wait_active(result, "the result window, clicked")
                    self.wait_in_front(result, "the result window, clicked")
                    mark = run.events.mark()
                    self.x.press("Return")  # "Ok", which has the focus
                    self.wait_handler(run, "Form4.Button1Click", 1, mark)
                    self.wait_active(window, f"the {between} window after the result's Ok")
                    time.sleep(QUIET)
                    self.assertEqual(self.x.active_window(), window,
                                     f"the {between} window stays active; the trace: {run.events.since(mark)}")
                    self.assertIsNone(run.child.poll(), "the program ended")
                    area, _ = self.main_area(run)
                    self.x.click(area[0] + 20, area[1] + area[3] - 20)  # the main window's activation ends it
                    self.assert_ends_cleanly(run)

    def test_a_whole_run_with_the_keyboard(self):
        """Every question answered Yes with Alt+I; every bonus declined with Return on the focused "Ez kimaradt!",
        except the last, claimed with Tab and Return; the result's "Ok" with Return ends the program."""
        run = self.launch(trace=True)
        self.start_traced(run)
        for position in range(QUESTION_COUNT):
            if position not in BONUS_QUESTIONS:
                count = self.answered(run) + 1
                self.x.press("alt+i")
                self.x.wait_for(lambda: self.answered(run) >= count, WAIT, f"Alt+I did not give answer {count}")
                continue
            bonus = self.show_bonus(run)
            self.assert_listed(bonus, False, f"the bonus window after question {position}")
            if position == QUESTION_COUNT - 1:
                break
            mark = run.events.mark()
            self.x.press("Return")
            self.wait_active(run.main, f"the main window after the bonus of question {position}")
            self.settle(run, mark, ["Form1"], f"the bonus of question {position} declined", quiet=0)

        # The last Yes showed the result window and then the bonus window in front of it.
        result = self.window_of(run.pid, "Eredmény")
        self.assertEqual(self.x.outer_geometry(result), (*RESULT_POSITION, *OUTER_SIZE))
        self.assert_listed(result, False, "the result window")
        self.assert_title_bar_actions(result)
        mark = run.events.mark()
        self.x.press("Tab", "Return")  # "Jaja, megvolt!"
        self.wait_active(result, "the result window after the last bonus")
        self.wait_in_front(result, "the result window after the last bonus")
        self.settle(run, mark, ["Form4"], "the last bonus claimed", quiet=0)
        self.assertEqual(run.events.handlers("Form5.Button2Click"), 1, "bonus claims")
        self.assertEqual([line for line in run.events.since() if line.startswith("caption Form4.Label4 ")][-1:],
                         [f"caption Form4.Label4 '{WEIGHT_OF_ALL + BONUS_POINTS}'"], "the score shown")
        self.x.press("Return")  # "Ok"
        self.assert_ends_cleanly(run)


class IcewmTests(ProgramTests):
    """Under icewm also what the windows show, its taskbar's buttons, and more ways through the program."""

    wm = "icewm"

    # At start.

    def test_at_start_one_window_at_its_place_with_its_picture(self):
        run = self.launch()
        self.assertEqual(self.x.windows(pid=run.pid), [run.main], "more than one window at start")
        self.assertEqual(self.x.title(run.main), "Kvirbel")
        self.assertEqual(self.x.outer_geometry(run.main)[:2], MAIN_POSITION)
        x, y, width, height = self.client(run.main)
        area, menu_bar = self.main_area(run)
        self.assertEqual(width, MAIN_AREA[0])
        self.assertTrue(10 <= menu_bar <= 40, f"the client window is {width}x{height}: a menu bar of {menu_bar}")

        screen = self.settled("start", (x, y, width, height))
        # The menu bar holds the dark captions "Help" and "Exit" at its left.
        captions = [p for p in screen.pixels(x, y, 100, menu_bar) if max(p) < 100]
        self.assertTrue(captions, "no menu captions above the picture")
        # Below it, the picture placed at -1,-1: client point (cx, cy) shows picture point (cx+1, cy+1), except
        # where the intro label and the start button lie over it.
        picture = Picture.from_file(BACKGROUND)
        covered = [grown(INTRO_LABEL, 4, 200), grown(START_BUTTON, 4)]
        inside = lambda cx, cy: any(l <= cx < l + w and t <= cy < t + h for l, t, w, h in covered)
        wrong = [(cx, cy) for cy in range(MAIN_AREA[1] - 1) for cx in range(MAIN_AREA[0] - 1)
                 if not inside(cx, cy) and screen.pixel(area[0] + cx, area[1] + cy) != picture.pixel(cx + 1, cy + 1)]
        self.assertEqual(len(wrong), 0, f"{len(wrong)} points differ from the picture, e.g. {wrong[:5]}")
        # It ends one pixel short: the right-most column and the bottom row show the window's colour.
        column = screen.pixels(area[0] + 639, area[1], 1, 480)
        row = screen.pixels(area[0], area[1] + 479, 640, 1)
        self.assertEqual({p for p in column if p != BTN_FACE}, set(), "the right-most column is not clBtnFace")
        self.assertEqual({p for p in row if p != BTN_FACE}, set(), "the bottom row is not clBtnFace")
        self.assertLess(sum(p == BTN_FACE for p in screen.pixels(area[0] + 638, area[1], 1, 479)), 479 // 2,
                        "the picture does not reach the column before the last")

    # The taskbar.

    def test_title_bars_get_the_window_icon_and_switchers_the_application_icon(self):
        """_NET_WM_ICON offers the 16 by 16 window icon, and at 22 the same on a larger black square, for title bars;
        for switchers and taskbars, which ask for 32 and more, the application icon with its pixels doubled and
        doubled again."""
        run = self.launch()
        icons = self.x.icons(run.main)
        self.assertEqual(sorted(icons), [(16, 16), (22, 22), (32, 32), (64, 64), (128, 128)])
        small, large = icons[(16, 16)], icons[(22, 22)]
        self.assertEqual(set(small), {0xFF000000, 0xFFFF0000}, "not red on black")
        self.assertEqual([large[(y + 3) * 22 + x + 3] for y in range(16) for x in range(16)], small)
        self.assertEqual({large[y * 22 + x] for y in range(22) for x in range(22) if not (3 <= x < 19 and 3 <= y < 19)},
                         {0xFF000000})
        program = icons[(32, 32)]
        self.assertIn(0xFFFFFF00, program, "the application icon is lit yellow at the foot")
        for size in (64, 128):
            factor = size // 32
            self.assertEqual(icons[(size, size)], [program[(y // factor) * 32 + x // factor]
                                                   for y in range(size) for x in range(size)])
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_one_taskbar_entry_titled_with_the_program_name(self):
        run = self.launch()
        self.assertEqual(self.x.icon_name(run.main), "kvirbel")
        self.assert_listed(run.main, True, "the main window")
        self.x.wait_for(lambda: len(self.x.taskbar_entries()) == 1, WAIT, "the taskbar does not list the program")

        help_window = self.choose(run, "Help")
        self.assert_listed(help_window, False, "the help window")
        self.x.press("Return")  # its "Ok"
        self.wait_active(run.main, "the main window, after the help window's Ok")
        help_window = self.choose(run, "Help")
        self.assert_listed(help_window, False, "the help window, shown a second time")
        self.click_main(run)
        about = self.choose(run, "About")
        self.assert_listed(about, False, "the about window")
        self.assert_listed(run.main, True, "the main window")

    def test_the_taskbar_shows_one_entry_whatever_windows_are_open(self):
        """What the person sees: icewm's taskbar lists the program once."""
        run = self.launch()
        self.x.wait_for(lambda: len(self.x.taskbar_entries()) == 1, WAIT, "the taskbar does not list the program")
        self.choose(run, "Help")
        self.click_main(run)
        self.choose(run, "About")
        time.sleep(SETTLE)
        entries = self.x.taskbar_entries()
        if len(entries) != 1:
            states = {self.x.title(w): self.x.prop(w, "_NET_WM_STATE").split("=")[-1].strip()
                      for w in self.x.windows(pid=run.pid)}
            self.shoot("taskbar")
            self.fail(f"the taskbar shows {len(entries)} entries; the windows' states: {states}")

    def test_a_copy_named_Project1_is_called_Project1(self):
        folder = tempfile.mkdtemp(prefix="kvirbel-copy-")
        self.addCleanup(shutil.rmtree, folder, True)
        copy = os.path.join(folder, "Project1")
        shutil.copy2(PROGRAM, copy)
        run = self.launch(copy)
        self.assertEqual(self.x.icon_name(run.main), "Project1")
        self.assertEqual(self.x.title(run.main), "Kvirbel")
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    # What the windows show.

    def test_the_question_box_is_grey_over_the_picture(self):
        run = self.launch()
        self.start_quiz(run)
        area, _ = self.main_area(run)
        screen = self.settled("questions", area)
        left, top, width, height = self.at(area, QUESTION_LABEL)
        right, bottom = left + width - 1, top + height - 1
        self.assert_colours(screen, "the question box", [
            ("top left", left, top, GRAY), ("top right", right, top, GRAY),
            ("bottom left", left, bottom, GRAY), ("bottom right", right, bottom, GRAY),
            ("middle of the bottom", left + width // 2, bottom - 2, GRAY)])
        text = [p for p in screen.pixels(left, top, width, height) if max(p) < 40]
        self.assertTrue(text, "the question box shows no text")
        # The start button has gone and the intro label with it: the picture shows where they were.
        picture = Picture.from_file(BACKGROUND)
        above_the_box = (*INTRO_LABEL[:3], QUESTION_LABEL[1] - INTRO_LABEL[1])
        for what, (cl, ct, cw, ch) in (("start button", START_BUTTON), ("intro label", above_the_box)):
            wrong = sum(screen.pixel(area[0] + cx, area[1] + cy) != picture.pixel(cx + 1, cy + 1)
                        for cy in range(ct, ct + ch) for cx in range(cl, cl + cw))
            self.assertEqual(wrong, 0, f"the {what} still shows ({wrong} points differ from the picture)")

    def test_help_and_about_windows_at_their_places_in_the_button_face(self):
        run = self.launch()
        for item, position, size in (("Help", HELP_POSITION, HELP_CLIENT), ("About", ABOUT_POSITION, ABOUT_CLIENT)):
            with self.subTest(window=item):
                window = self.choose(run, item)
                self.assertEqual(self.x.outer_geometry(window)[:2], position)
                x, y, width, height = self.client(window)
                self.assertEqual((width, height), size)
                self.wait_in_front(window, f"the window of '{item}'")
                screen = self.settled(item, (x, y, width, height))
                right, bottom = x + width - 5, y + height - 5
                self.assert_colours(screen, f"the window of '{item}'", [
                    ("top left", x + 4, y + 4, BTN_FACE), ("top right", right, y + 4, BTN_FACE),
                    ("bottom left", x + 4, bottom, BTN_FACE), ("bottom right", right, bottom, BTN_FACE),
                    ("left of the button", x + 60, y + 172, BTN_FACE),
                    ("right of the button", x + 300, y + 172, BTN_FACE)])
                self.click_main(run)

    def test_help_twice_gives_one_help_window_active_in_front(self):
        run = self.launch()
        first = self.choose(run, "Help")
        self.click_main(run)
        self.wait_in_front(run.main, "the main window, clicked")
        second = self.choose(run, "Help")
        self.assertEqual(second, first)
        self.wait_in_front(second, "the help window, chosen again")
        self.assertEqual(sorted(self.x.title(w) for w in self.x.windows(pid=run.pid)), ["Help:", "Kvirbel"])

    # A whole run.

    def test_a_whole_run_with_the_keyboard(self):
        """Every question answered Yes with Alt+I; every bonus declined with Return on the focused "Ez kimaradt!",
        except the last, claimed with Tab and Return; the result's "Ok" with Return ends the program."""
        run = self.launch()
        question = self.start_quiz(run)
        for position in range(QUESTION_COUNT):
            if position not in BONUS_QUESTIONS:
                question = self.answer(run, "alt+i", question)
                continue
            self.x.press("alt+i")
            bonus = self.window_of(run.pid, "BONUS!")
            self.wait_active(bonus, f"the bonus window after question {position}")
            self.wait_in_front(bonus, f"the bonus window after question {position}")
            self.assert_listed(bonus, False, f"the bonus window after question {position}")
            if position == min(BONUS_QUESTIONS):
                self.check_bonus_window(bonus)
            if position == QUESTION_COUNT - 1:
                break
            self.x.press("Return")
            self.wait_active(run.main, f"the main window after the bonus of question {position}")
            question = self.question(run)

        # The last Yes showed the result window and then the bonus window in front of it.
        result = self.window_of(run.pid, "Eredmény")
        self.assertEqual(self.x.outer_geometry(result), (*RESULT_POSITION, *OUTER_SIZE))
        self.assert_listed(result, False, "the result window")
        self.assert_title_bar_actions(result)
        self.x.press("Tab", "Return")  # "Jaja, megvolt!"
        self.wait_active(result, "the result window after the last bonus")
        self.wait_in_front(result, "the result window after the last bonus")
        self.check_result_window(result, WEIGHT_OF_ALL + BONUS_POINTS)
        self.x.press("Return")  # "Ok"
        self.assert_ends_cleanly(run)

    def check_bonus_window(self, bonus):
        self.assertEqual(self.x.outer_geometry(bonus), (*BONUS_POSITION, *OUTER_SIZE))
        x, y, width, height = client = self.client(bonus)
        screen = self.settled("bonus", client)
        heading = self.at(client, (HEADING_LABEL[0], HEADING_LABEL[1], 200, 50))
        self.assertGreater(self.count(screen, AQUA, heading), 50, "no aqua heading")
        self.assertEqual(self.count(screen, AQUA), self.count(screen, AQUA, heading), "aqua outside the heading")
        left, top, box_width, box_height = remark = self.at(client, REMARK_LABEL)
        right, bottom = left + box_width - 1, top + box_height - 1
        self.assert_colours(screen, "the bonus window", [
            ("remark box, top right", right, top, TEAL), ("remark box, bottom left", left, bottom, TEAL),
            ("remark box, bottom right", right, bottom, TEAL),
            ("left of the remark box", left - 1, top + 20, BTN_FACE),
            ("right of the remark box", right + 1, top + 20, BTN_FACE),
            ("above the remark box", left + 100, top - 1, BTN_FACE),
            ("below the remark box", left + 100, bottom + 1, BTN_FACE),
            ("window, top left", x + 4, y + 4, BTN_FACE), ("window, bottom right", x + width - 5, y + height - 5,
                                                          BTN_FACE)])
        self.assertGreater(self.count(screen, TEAL, remark), box_width * box_height // 2, "the remark box is not teal")
        self.assertGreater(self.count(screen, RED, remark), 20, "no red remark in the box")

    def check_result_window(self, result, score):
        x, y, width, height = client = self.client(result)
        screen = self.settled("result", client)
        self.assert_colours(screen, "the result window", [
            ("top left", x + 4, y + 4, TEAL), ("top right", x + width - 5, y + 4, TEAL),
            ("bottom left", x + 4, y + height - 5, TEAL), ("bottom right", x + width - 5, y + height - 5, TEAL),
            ("left of the Ok", x + RESULT_OK[0] - 20, y + RESULT_OK[1] + 15, TEAL)])
        digits = self.at(client, (SCORE_LABEL[0] - 2, SCORE_LABEL[1], 70, 26))
        self.assertGreater(self.count(screen, YELLOW, digits), 10, "no yellow score")
        self.assertEqual(self.count(screen, YELLOW), self.count(screen, YELLOW, digits), "yellow outside the score")
        self.assertEqual(read_number(screen, digits, YELLOW, TEAL, SCORE_FONT_HEIGHT), str(score))


    # Ways out.

    def test_exit_mid_quiz_with_the_help_window_open(self):
        run = self.launch()
        question = self.start_quiz(run)
        for _ in range(3):
            question = self.answer(run, "alt+n", question)
        help_window = self.choose(run, "Help")
        self.click_main(run)
        self.assertIn(help_window, self.x.windows(pid=run.pid))
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_closing_the_main_window_with_others_open_ends_the_program(self):
        run = self.launch()
        self.choose(run, "Help")
        self.click_main(run)
        self.choose(run, "About")
        self.click_main(run)
        question = self.start_quiz(run)
        for _ in range(min(BONUS_QUESTIONS)):
            question = self.answer(run, "alt+n", question)
        self.x.press("alt+i")
        self.wait_active(self.window_of(run.pid, "BONUS!"), "the bonus window")
        self.assertEqual(len(self.x.windows(pid=run.pid)), 4)
        self.x.tool("wmctrl", "-i", "-c", hex(run.main))
        self.assert_ends_cleanly(run)

    def test_the_end_of_the_session_ends_the_program(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                run = self.launch()
                self.choose(run, "Help")
                run.child.send_signal(sig)
                self.assert_ends_cleanly(run)

    def test_command_line_arguments_change_nothing(self):
        plain = self.launch()
        area = self.client(plain.main)
        expected = self.settled("without-arguments", area)
        self.x.press("alt+x")
        self.assert_ends_cleanly(plain)

        run = self.launch(args=["-platform", "offscreen", "-reverse", "-style", "Windows"])
        self.assertEqual(self.x.outer_geometry(run.main)[:2], MAIN_POSITION)
        self.assertEqual(self.client(run.main), area)
        shown = self.settled("with-arguments", area)
        wrong = sum(a != b for a, b in zip(shown.pixels(*area), expected.pixels(*area)))
        self.assertEqual(wrong, 0, f"with arguments, {wrong} points of the main window look different")
        self.x.press("alt+x")
        self.assert_ends_cleanly(run)

    def test_two_copies_at_once_each_end_on_its_own(self):
        first = self.launch()
        second = self.launch()
        self.assertNotEqual(first.main, second.main)
        self.x.tool("wmctrl", "-i", "-c", hex(first.main))
        self.assert_ends_cleanly(first)
        self.assertIsNone(second.child.poll(), "closing one copy ended the other")
        self.assertEqual(self.x.windows(pid=second.pid), [second.main])
        self.x.key(second.main, "alt+x")
        self.assert_ends_cleanly(second)


# Under the other window managers, the tests that any manager runs.
class OpenboxTests(ProgramTests):
    wm = "openbox"


class FluxboxTests(ProgramTests):
    wm = "fluxbox"


class Xfwm4Tests(ProgramTests):
    wm = "xfwm4"
    # xfwm4 was seen to leave the main window active after the result's "Ok" in two runs of three.
    runs_with_a_window_in_front = 3


class MetacityTests(ProgramTests):
    wm = "metacity"


class MutterTests(ProgramTests):
    wm = "mutter"


class KwinTests(ProgramTests):
    wm = "kwin"


def grown(rect, margin, height=None):
    """A control's rectangle with a margin around it (for focus frames), or with the height its text takes."""
    left, top, width, own_height = rect
    return (left - margin, top - margin, width + 2 * margin, (height or own_height) + 2 * margin)


# Reading a number that a label shows: the glyphs cut apart at the blank columns between them and each compared
# with the digits of the same face drawn by ImageMagick, which uses the same fontconfig and FreeType. The program
# places its digits at fractional advances, so two of them may touch ("6" and "0" in 260 share a column); as the
# face's digits all advance by half an em, a run of ink holds as many digits as the cells of that width it spans,
# and is cut into that many equal parts.

DIGIT_ADVANCE = 0.5  # of the pixel size, in Times New Roman and its metric twin Liberation Serif


def coverage(picture, rect, ink, paper):
    """How much of each pixel the ink covers, 0 to 1, row by row."""
    x, y, width, height = rect
    span = sum((i - p) ** 2 for i, p in zip(ink, paper))
    return [[max(0.0, min(1.0, sum((c - p) * (i - p) for c, i, p in zip(picture.pixel(px, py), ink, paper)) / span))
             for px in range(x, x + width)] for py in range(y, y + height)]


def inked(cells, column):
    return max(row[column] for row in cells) > 0.25


def trimmed(cells):
    """The cells within the bounding box of the ink."""
    rows = [r for r, row in enumerate(cells) if max(row) > 0.25]
    columns = [c for c in range(len(cells[0])) if inked(cells, c)] if rows else []
    if not rows or not columns:
        return [[0.0]]
    return [row[columns[0]:columns[-1] + 1] for row in cells[rows[0]:rows[-1] + 1]]


def runs(cells):
    """The ink cut into runs of columns that hold some, each with all the rows."""
    found, start = [], None
    for c, on in enumerate([inked(cells, c) for c in range(len(cells[0]))] + [False]):
        if on and start is None:
            start = c
        elif not on and start is not None:
            found.append([row[start:c] for row in cells])
            start = None
    return found


def difference(a, b):
    height, width = max(len(a), len(b)), max(len(a[0]), len(b[0]))
    cell = lambda g, r, c: g[r][c] if r < len(g) and c < len(g[0]) else 0.0
    return sum(abs(cell(a, r, c) - cell(b, r, c)) for r in range(height) for c in range(width))


def digits_in(width, pixel_size):
    """How many digits a run of ink so wide holds: each digit's ink is narrower than its cell and wider than half
    of it, so the run ends within the last cell that it reaches."""
    return max(1, math.ceil((width - 1) / (DIGIT_ADVANCE * pixel_size)))


def read_run(run, shapes, pixel_size):
    width = len(run[0])
    count = digits_in(width, pixel_size)
    cuts = [round(part * width / count) for part in range(count + 1)]
    pieces = [trimmed([row[left:right] for row in run]) for left, right in zip(cuts, cuts[1:])]
    return "".join(min(shapes, key=lambda digit: difference(piece, shapes[digit])) for piece in pieces)


def drawn(text, pixel_size):
    """The text in white on black, in the face that fontconfig gives for Times New Roman."""
    face = subprocess.run(["fc-match", "-f", "%{file}", "Times New Roman"], capture_output=True, text=True,
                          check=True).stdout
    return Picture.from_ppm(subprocess.run(
        ["convert", "-background", "black", "-fill", "white", "-font", face, "-density", "72", "-pointsize",
         str(pixel_size), f"label:{text}", "-depth", "8", "ppm:-"], capture_output=True, check=True, timeout=20).stdout)


@functools.lru_cache(maxsize=None)
def digit_shapes(pixel_size):
    shapes = {}
    for digit in "0123456789":
        picture = drawn(digit, pixel_size)
        shapes[digit] = trimmed(coverage(picture, (0, 0, picture.width, picture.height), (255, 255, 255), (0, 0, 0)))
    return shapes


def read_number(picture, rect, ink, paper, pixel_size):
    shapes = digit_shapes(pixel_size)
    return "".join(read_run(run, shapes, pixel_size) for run in runs(coverage(picture, rect, ink, paper)))


class ReadingAScore(unittest.TestCase):
    """The reader above, on a score as the program drew it and on numbers drawn in the same face."""

    PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")

    def test_reads_each_digit_also_where_two_touch(self):
        # The result window's score as the program showed it, its "6" and "0" sharing a column.
        picture = Picture.from_file(os.path.join(self.PICTURES, "score-260.png"))
        self.assertEqual(read_number(picture, (0, 0, picture.width, picture.height), YELLOW, TEAL,
                                     SCORE_FONT_HEIGHT), "260")
        for number in ("7", "11", "69", "191", "303", "1000"):
            with self.subTest(number=number):
                picture = drawn(number, SCORE_FONT_HEIGHT)
                self.assertEqual(read_number(picture, (0, 0, picture.width, picture.height), (255, 255, 255),
                                             (0, 0, 0), SCORE_FONT_HEIGHT), number)


if __name__ == "__main__":
    unittest.main()
