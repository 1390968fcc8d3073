"""The built program in the desktop sessions it meets besides a plain X server: a Wayland session with Xwayland
(weston), a Wayland session alone, an X session manager that ends the session (xsm), an X server that goes away,
a display that is not there, a closed stderr and a limited address space. Every way out ends with status 0, except
where there is no display or no memory to run, which ends with one line that says why and status 1."""

import os
import re
import resource
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from designed import BONUS_QUESTIONS, QUESTION_COUNT
from sessions import TRACE, WAIT, Trace, Weston, XsmSession, free_display_number
from xsession import PROGRAM, XSession

ANSWER = "handler Form1.ButtoniClick"
ANSWER_NO = "handler Form1.ButtonnClick"
BONUS_ANSWER = "handler Form5.Button"
# The bonus window's designed place and outer size: the top-left corner of its frame, and the frame's size.
BONUS_OUTER = (333, 171, 435, 300)
# The light greys of weston's frames, from the border's to the title bar's white.
FRAME_GREY = 200
# Under Wayland alone the program draws its windows' frames itself: the left ends of a title bar's shading, lit (an
# active window's) and unlit, and the bar's height. The main window's client area is 640 pixels wide,
# the result and the bonus windows' frames 435 with a border of 4 on each side (tests/DesignedWindows.h).
LIT_TITLE = (10, 36, 106)
UNLIT_TITLE = (128, 128, 128)
TITLE_HEIGHT = 18
MAIN_CLIENT_WIDTH = 640
SIZEABLE_TITLE_WIDTH = 435 - 2 * 4
TEAL = (0, 128, 128)


def needs_program(cls):
    return unittest.skipUnless(PROGRAM, "KVIRBEL names no program")(cls)


class Running:
    """The program started with the event trace on; its stderr read as it comes."""

    def __init__(self, env, stderr=subprocess.PIPE):
        self.child = subprocess.Popen([PROGRAM], env=dict(env, **TRACE), stdout=subprocess.DEVNULL, stderr=stderr,
                                      text=True)
        self.trace = Trace(self.child.stderr) if stderr == subprocess.PIPE else None

    def end(self, timeout=WAIT):
        """The exit status, once the program has ended by itself; it is killed if it does not."""
        try:
            return self.child.wait(timeout)
        except subprocess.TimeoutExpired:
            self.child.kill()
            self.child.wait()
            raise AssertionError("the program did not end; the last lines:\n" +
                                 ("\n".join(self.trace.lines[-12:]) if self.trace else ""))

    def kill(self):
        if self.child.poll() is None:
            self.child.kill()
            self.child.wait()


def untraced(text):
    """What stderr holds besides the program's own trace. In the sanitized build Qt's X event reader writes
    "[heap] N" notes of its own once the process has torn down the logging set-up that the trace turned on."""
    return [line for line in text.splitlines()
            if not line.startswith(("kvirbel.events:", "kvirbel.activation:"))
            and not re.fullmatch(r"\[heap\]\s+\d+", line)]


def title_bars(screen, colour):
    """The title bars that the screen shows whose shading begins in colour, each as its top-left corner and its
    width: a column TITLE_HEIGHT pixels high of that colour with none of it on its left, the bar reaching right as far
    as its shading goes (every row of a bar is shaded alike: its top row, above the buttons, gives the shading)."""
    found = []
    wanted = bytes(colour)
    at = screen.rgb.find(wanted)
    while at >= 0:
        if at % 3 == 0:
            x, y = screen.left + at // 3 % screen.width, screen.top + at // 3 // screen.width
            starts = not screen.contains(x - 1, y) or screen.pixel(x - 1, y) != colour
            above = screen.contains(x, y - 1) and screen.pixel(x, y - 1) == colour
            if starts and not above and all(screen.contains(x, y + row) and screen.pixel(x, y + row) == colour
                                            for row in range(TITLE_HEIGHT)):
                right = x
                while screen.contains(right + 1, y) and shading(screen.pixel(right, y), screen.pixel(right + 1, y)):
                    right += 1
                found.append((x, y, right - x + 1))
        at = screen.rgb.find(wanted, at + 1)
    return found


def shading(colour, next_colour):
    """Whether next_colour follows colour in a title bar's shading, which brightens from left to right by a level
    at most per pixel, towards a light blue or a light grey."""
    return all(0 <= b - a <= 1 for a, b in zip(colour, next_colour))


def title_buttons(screen, bar):
    """The buttons in a lit title bar from left to right, each as its left edge and what its glyph shows: every
    column of a button differs from the bar's shading in the same rows, from two below the bar's top edge to two
    above its bottom edge, which the icon's and the caption's columns do not; a button's right edge, its shadow, is
    a column of one colour, where the next button may begin."""
    left, top, width = bar
    rows = range(2, TITLE_HEIGHT - 2)
    face = [row in rows for row in range(TITLE_HEIGHT)]
    columns = [[screen.pixel(x, top + row) != screen.pixel(x, top) for row in range(TITLE_HEIGHT)] == face
               for x in range(left, left + width)]
    buttons, x = [], 0
    while x < width:
        if not columns[x]:
            x += 1
            continue
        start = x
        while x < width and columns[x]:
            x += 1
            if len({screen.pixel(left + x - 1, top + row) for row in rows}) == 1:
                break
        buttons.append((left + start, glyph(screen, left + start, top + rows.start, x - start, len(rows))))
    return buttons


def glyph(screen, left, top, width, height):
    """What a title-bar button's black glyph shows, by its shape: "minimise", a bar low in the face; "maximise", a
    box whose top edge is one stroke; "close", two strokes that start apart at the top and cross in the middle."""
    ink = {(x - left, y - top) for x in range(left, left + width) for y in range(top, top + height)
           if screen.pixel(x, y) == (0, 0, 0)}
    if not ink:
        return "blank"
    rows = sorted({y for _, y in ink})
    runs = lambda y: len([x for x in range(width) if (x, y) in ink and (x - 1, y) not in ink])
    first, middle = rows[0], rows[len(rows) // 2]
    if first >= height // 2 and all(runs(y) == 1 for y in rows):
        return "minimise"
    if runs(first) == 1 and runs(middle) == 2:
        return "maximise"
    if runs(first) == 2 and runs(middle) == 1:
        return "close"
    return "unknown"


def first_key(press, trace, key, text):
    """The first key to a program just shown, typed again until it arrives: the compositor gives the new window
    the keyboard a moment after the program has shown it, and the program cannot tell when."""
    for _ in range(40):
        press(key)
        try:
            trace.wait(text, timeout=0.5)
            return
        except AssertionError:
            pass
    trace.wait(text, timeout=0)


def play_the_whole_quiz(press, trace, at_result=None):
    """Every question answered Yes; every bonus declined with Return on the focused "Ez kimaradt!", the last one
    claimed with Tab and Return; then Return on the result's "Ok". Each key is waited for in the trace, so a key
    that does not arrive (the first one after a bonus window closes, say) fails the run where it is lost. After a
    window opens or closes the next key waits, as a person's eyes do, until the compositor has given the keyboard
    to the window the program activated: weston moves it on its own time (traced: the program's OnActivate and
    its request, then "focus none" and only later the window), and a key typed in between reaches no window.
    at_result, if given, looks at the result window once it has the keyboard, before its "Ok"."""
    first_key(press, trace, "Return", "handler Form1.Button1Click")
    bonuses = 0
    for position in range(QUESTION_COUNT):
        press("alt+i")
        trace.wait(ANSWER, position + 1)
        if position not in BONUS_QUESTIONS:
            continue
        bonuses += 1
        trace.wait("show Form5", bonuses)
        trace.wait("handler Form5.FormActivate", bonuses)
        trace.wait_for_keyboard()
        if position == QUESTION_COUNT - 1:
            break
        press("Return")
        trace.wait(BONUS_ANSWER, bonuses)
        trace.wait("handler Form1.FormActivate", bonuses + 1)
        trace.wait_for_keyboard()
    trace.wait("show Form4")
    press("Tab", "Return")
    trace.wait(BONUS_ANSWER, bonuses)
    trace.wait("handler Form4.FormActivate")
    trace.wait_for_keyboard()
    if at_result:
        at_result()
    press("Return")
    trace.wait("handler Form4.Button1Click")


@needs_program
class WestonTestCase(unittest.TestCase):
    """weston with Xwayland, as GNOME and KDE run their Wayland sessions: the desktop exports WAYLAND_DISPLAY and
    QT_QPA_PLATFORM=wayland, and DISPLAY names Xwayland."""

    @classmethod
    def setUpClass(cls):
        cls.weston = Weston()

    @classmethod
    def tearDownClass(cls):
        cls.weston.stop()

    def start(self, env):
        run = Running(env)
        self.addCleanup(run.kill)
        run.trace.wait("handler Form1.FormActivate")
        if "DISPLAY" in env:
            self.weston.wait_for_keyboard(run.child.pid)
        return run

    def assert_clean_end(self, run):
        status = run.end()
        noise = untraced(run.trace.text())
        self.assertEqual((status, noise), (0, []), "status and what stderr says besides the trace")

    def start_with_the_first_bonus(self, env=None):
        """The program on Xwayland (or in env), its quiz started and answered No up to the first bonus position, Yes
        there: the bonus window up, with the keyboard."""
        run = self.start(env or self.weston.x_env())
        press, trace = self.weston.press, run.trace
        first_key(press, trace, "Return", "handler Form1.Button1Click")
        bonus = min(BONUS_QUESTIONS)
        for position in range(bonus + 1):
            press("alt+i" if position == bonus else "alt+n")
            trace.wait(ANSWER if position == bonus else ANSWER_NO, 1 if position == bonus else position + 1)
        trace.wait("handler Form5.FormActivate")
        trace.wait_for_keyboard()
        return run

    def lit_title_bar(self, width, at=None):
        """The screen and the one lit title bar that it shows, once that bar is width wide (and at x, y when at is
        given) on two looks in a row: the program's own frames under Wayland alone, drawn a moment after the window
        is shown or moved; weston fades a window that has gone, so that a program ended just before shows its own
        for a moment."""
        seen = []

        def one_lit():
            screen = self.weston.outer.grab()
            before = seen[1] if seen else None
            seen[:] = [screen, title_bars(screen, LIT_TITLE)]
            bars = seen[1]
            return (len(bars) == 1 and bars == before and bars[0][2] == width and
                    (at is None or bars[0][:2] == at))

        try:
            self.weston.outer.wait_for(one_lit, WAIT)
        except AssertionError:
            path = seen[0].save(os.path.join(self.weston.outer.home, "lit.png")) if seen else None
            raise self.failureException(f"the lit title bars (left, top, width): {seen[1] if seen else None}, "
                                        f"wanted one {width} wide at {at}; the screen is in {path}") from None
        return seen[0], seen[1][0]


class WaylandSessionTests(WestonTestCase):
    """The program's windows and ways out in a Wayland session."""

    def test_the_windows_are_x11_windows_on_xwayland(self):
        run = self.start(self.weston.x_env())
        self.assertEqual(len(self.weston.xwayland_windows(run.child.pid)), 1, "no window of the program on Xwayland")
        first_key(self.weston.press, run.trace, "alt+x", "handler Form1.Exit1Click")
        self.assert_clean_end(run)

    def test_every_way_out_on_xwayland(self):
        """The ways out that corrupted the heap at exit here: Exit at the start, and the end of the session's
        signals with and without the help window open."""
        press = self.weston.press
        help_open = self.open_help
        mid_quiz = lambda run: (first_key(press, run.trace, "Return", "handler Form1.Button1Click"), press("alt+n"),
                                run.trace.wait(ANSWER_NO))
        exit_key = lambda run: first_key(press, run.trace, "alt+x", "handler Form1.Exit1Click")
        ways = [("Alt+X at the start", None, exit_key),
                ("SIGTERM at the start", None, lambda run: run.child.send_signal(signal.SIGTERM)),
                ("SIGTERM with the help open", help_open, lambda run: run.child.send_signal(signal.SIGTERM)),
                ("SIGHUP mid-quiz", mid_quiz, lambda run: run.child.send_signal(signal.SIGHUP))]
        for name, prepare, leave in ways:
            with self.subTest(way=name):
                run = self.start(self.weston.x_env())
                if prepare:
                    prepare(run)
                leave(run)
                self.assert_clean_end(run)

    def test_a_window_the_compositor_focuses_on_its_own_hands_the_keyboard_back(self):
        """weston gives the keyboard to a window of the program that is mapped, also when it is not the active one:
        the result and the last bonus window, shown together, come up in either order. Here the main window, behind
        the first bonus window, is mapped anew from outside; the keyboard goes back to the bonus window."""
        run = self.start_with_the_first_bonus()
        press, trace = self.weston.press, run.trace
        main = self.weston.xwayland_window("Kvirbel")
        focused = trace.count('focus "Kvirbel"')
        subprocess.run(["xdotool", "windowunmap", "--sync", str(main), "windowmap", "--sync", str(main)],
                       env=self.weston.x_env(), check=True, timeout=WAIT)
        trace.wait('focus "Kvirbel"', focused + 1)
        trace.wait_for_keyboard()
        press("Return")
        trace.wait(BONUS_ANSWER)
        first_key(press, trace, "alt+x", "handler Form1.Exit1Click")
        self.assert_clean_end(run)

    def test_the_bonus_window_has_its_designed_place_and_outer_size_on_the_screen(self):
        """weston's X window manager tells a window nothing of its frame, and its frame window holds the frame's
        shadow as well: the frame that the screen shows has the designed size, the client area within it what the
        frame leaves."""
        run = self.start_with_the_first_bonus()
        press, trace = self.weston.press, run.trace
        window = self.weston.xwayland_window("BONUS!")
        seen = []

        def framed_as_designed():
            seen[:] = [self.drawn_frame(window)]
            return seen[0] == BONUS_OUTER

        try:
            self.weston.outer.wait_for(framed_as_designed, WAIT)
        except AssertionError:
            raise self.failureException(f"the screen shows the bonus window's frame at {seen[0]}, designed "
                                        f"{BONUS_OUTER}") from None
        press("Return")
        trace.wait(BONUS_ANSWER)
        first_key(press, trace, "alt+x", "handler Form1.Exit1Click")
        self.assert_clean_end(run)

    def drawn_frame(self, window):
        """The frame around a window as the screen shows it (x, y, width, height): from the client area's edges
        outwards as far as the frame's light greys go, which the frame's shadow, darkest next to it, ends. The top
        is looked for a quarter of the way in, where the title bar holds neither the icon nor the title nor its
        buttons."""
        out = subprocess.run(["xwininfo", "-id", str(window)], env=self.weston.x_env(), capture_output=True,
                             text=True, timeout=WAIT).stdout
        get = lambda key: int(re.search(key + r":\s+(-?\d+)", out).group(1))
        x, y = get("Absolute upper-left X"), get("Absolute upper-left Y")
        width, height = get("Width"), get("Height")
        # weston's output fills the outer X server's screen from its top-left corner.
        reach = 80
        left, top = max(x - reach, 0), max(y - reach, 0)
        screen = self.weston.outer.grab(left, top, width + 2 * reach, height + 2 * reach)

        def frame(px, py):
            if not screen.contains(px, py):
                return False
            r, g, b = screen.pixel(px, py)
            return r == g == b >= FRAME_GREY

        def edge(px, py, dx, dy):
            while frame(px + dx, py + dy):
                px, py = px + dx, py + dy
            return px, py

        middle_x, middle_y = x + width // 2, y + height // 2
        outer_left = edge(x, middle_y, -1, 0)[0]
        outer_right = edge(x + width - 1, middle_y, 1, 0)[0]
        outer_top = edge(x + width // 4, y, 0, -1)[1]
        outer_bottom = edge(middle_x, y + height - 1, 0, 1)[1]
        return outer_left, outer_top, outer_right - outer_left + 1, outer_bottom - outer_top + 1

    def open_help(self, run):
        """Alt+H opens the Help menu, Return takes its first item."""
        self.weston.wait_for_keyboard(run.child.pid)
        self.weston.press("alt+h")
        time.sleep(0.3)  # the menu opens without a trace line
        self.weston.press("Return")
        run.trace.wait("show Form2")


@needs_program
class WaylandAloneTests(WestonTestCase):
    """Without X the program draws its windows' frames itself. Not in the sanitized run: at the end of the process
    Qt's Wayland platform leaves objects of libwayland-client and of Mesa's EGL, which LeakSanitizer reports."""

    def test_the_main_windows_title_bar_offers_minimise_and_close_and_moves_the_window(self):
        """The frame lies around the client area; the main window's title bar, lit while the window is active,
        offers minimise and close and no maximise; dragged, it moves the window, and a double click does nothing;
        its close button is a close request, which ends the program."""
        run = self.start(self.weston.wayland_env())
        screen, bar = self.lit_title_bar(MAIN_CLIENT_WIDTH)
        left, top, width = bar
        self.assertEqual([shown for _, shown in title_buttons(screen, bar)], ["minimise", "close"])

        # By the caption's part of the bar, away from the icon and the buttons, and away from the output's nearer
        # edges, so that the whole window stays in the output and below weston's panel.
        dx, dy = -100 if left > 200 else 100, -50 if top > 100 else 50
        self.weston.drag(left + width // 3, top + TITLE_HEIGHT // 2, dx, dy)
        screen, bar = self.lit_title_bar(MAIN_CLIENT_WIDTH, at=(left + dx, top + dy))
        # A double click on the bar of a window that cannot be maximised leaves it as it is. A change of its state
        # is traced as the window takes it, before the click on the close button that follows is handled.
        self.weston.point(bar[0] + width // 3, bar[1] + TITLE_HEIGHT // 2)
        self.weston.outer.tool("xdotool", "click", "--repeat", "2", "--delay", "100", "1")
        close = title_buttons(screen, bar)[-1][0]
        self.weston.click(close + 8, bar[1] + TITLE_HEIGHT // 2)
        run.trace.wait("close request Form1")
        self.assertEqual(run.trace.count('state "Kvirbel"'), 0, "the double click changed the window's state")
        self.assert_clean_end(run)

    def test_a_minimised_program_comes_back_with_all_its_windows(self):
        """The bonus window's minimise takes the program's windows off the screen together. The compositor tells no
        window of its being minimised or brought back; when it gives the main window back with the keyboard
        (weston's switcher, Super+Tab, lists only the main window), the bonus window comes back too, in front, and
        takes the keys again."""
        run = self.start_with_the_first_bonus(self.weston.wayland_env())
        screen, bar = self.lit_title_bar(SIZEABLE_TITLE_WIDTH)
        buttons = title_buttons(screen, bar)
        self.assertEqual([shown for _, shown in buttons], ["minimise", "maximise", "close"])
        self.weston.click(buttons[0][0] + 8, bar[1] + TITLE_HEIGHT // 2)

        def off_the_screen():
            screen = self.weston.outer.grab()
            return not title_bars(screen, LIT_TITLE) and not [bar for bar in title_bars(screen, UNLIT_TITLE)
                                                               if bar[2] == MAIN_CLIENT_WIDTH]

        self.weston.outer.wait_for(off_the_screen, WAIT, "the program's windows stay on the screen")
        self.weston.press("super+Tab")
        run.trace.wait("brings the minimised program back")
        self.lit_title_bar(SIZEABLE_TITLE_WIDTH)
        run.trace.wait_for_keyboard()
        self.weston.press("Return")
        run.trace.wait(BONUS_ANSWER)
        first_key(self.weston.press, run.trace, "alt+x", "handler Form1.Exit1Click")
        self.assert_clean_end(run)


@needs_program
class WaylandWholeRunTests(WestonTestCase):
    """Whole quizzes in a Wayland session, by the keyboard alone."""

    def test_a_whole_run_on_xwayland(self):
        run = self.start(self.weston.x_env())
        play_the_whole_quiz(self.weston.press, run.trace)
        self.assert_clean_end(run)

    def test_a_whole_run_on_wayland_alone(self):
        """The result window's title bar, drawn by the program, offers no button: its "Ok" is the only way on. It is
        the one lit bar, over the teal client area."""
        run = self.start(self.weston.wayland_env())

        def result_offers_no_button():
            screen, bar = self.lit_title_bar(SIZEABLE_TITLE_WIDTH)
            left, top, _ = bar
            self.assertEqual(title_buttons(screen, bar), [])
            self.assertEqual(screen.pixel(left + 4, top + TITLE_HEIGHT + 6), TEAL)

        play_the_whole_quiz(self.weston.press, run.trace, result_offers_no_button)
        self.assert_clean_end(run)


class EndOfSessionTests(unittest.TestCase):
    """The session ends whatever windows are open: xsm's shutdown, and the X server going away."""

    def open_windows(self, press, trace, which):
        """Brings up the help window, a bonus window, or the result window (with the last bonus in front)."""
        if which == "help":
            press("alt+h", "Return")
            trace.wait("show Form2")
            return
        press("Return")
        trace.wait("handler Form1.Button1Click")
        last = min(BONUS_QUESTIONS) if which == "bonus" else QUESTION_COUNT - 1
        for position in range(last + 1):
            press("alt+i" if position == last else "alt+n")
            trace.wait(ANSWER if position == last else ANSWER_NO, 1 if position == last else position + 1)
        trace.wait("show Form5")
        if which == "result":
            trace.wait("show Form4")

    def test_the_session_managers_shutdown_ends_the_program(self):
        for which in ("main window alone", "help", "bonus", "result"):
            with self.subTest(open=which):
                session = XsmSession(PROGRAM, TRACE)
                self.addCleanup(session.stop)
                stderr = os.path.join(session.files, "stderr")
                trace = FileTrace(stderr)
                trace.wait("handler Form1.FormActivate")
                x = session.x
                press = lambda *keys: x.tool("xdotool", "key", "--clearmodifiers", *keys)
                if which != "main window alone":
                    # xsm's own window may take the focus as it appears; a person clicks the program's window.
                    main = x.window("Kvirbel")
                    x.tool("xdotool", "windowactivate", "--sync", str(main), check=False)
                    x.wait_for(lambda: x.active_window() == main, WAIT, "the main window did not become active")
                    self.open_windows(press, trace, which)
                session.shutdown()
                self.assertEqual(session.status(), 0, "the program's status at the end of the session")
                with open(stderr) as err:
                    self.assertEqual(untraced(err.read()), [])
                # The program asked not to be restarted (restart style "never"), so the saved session, which xsm
                # writes under the name given at the shutdown, does not start it again at the next login.
                with open(os.path.join(session.x.home, ".XSM-kvirbel"), encoding="utf-8", errors="replace") as saved:
                    self.assertNotIn(PROGRAM, saved.read())
                session.stop()

    def test_the_x_server_going_away_ends_the_program_with_status_0(self):
        for which in ("main window alone", "help", "bonus"):
            with self.subTest(open=which):
                x = XSession("icewm")
                self.addCleanup(x.stop)
                run = Running(x.env)
                self.addCleanup(run.kill)
                run.trace.wait("handler Form1.FormActivate")
                main = x.window("Kvirbel")
                x.wait_for(lambda: x.active_window() == main, WAIT, "the main window did not become active")
                press = lambda *keys: x.tool("xdotool", "key", "--clearmodifiers", *keys)
                if which != "main window alone":
                    self.open_windows(press, run.trace, which)
                x.xvfb.kill()
                x.xvfb.wait()
                self.assertEqual(run.end(), 0)
                # One line of the program's own, in place of Qt's "The X11 connection broke ..." and Xlib's "XIO:
                # fatal IO error ...".
                self.assertEqual(untraced(run.trace.text()),
                                 [f'kvirbel: the connection to the display "{x.display}" (DISPLAY) was lost'])
                x.stop()


@needs_program
class SecondScreenTests(unittest.TestCase):
    """A display of two screens with a window manager on each, the program on the second. When a window of the
    program hides, the focus goes to no window, and the manager of the other screen may take it up onto a window
    of its own (openbox its check window, in 7 of 16 whole runs; icewm one that it names no client for) while this
    screen's manager still holds the main window active: the keys that follow were lost until a click."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession("icewm", screens=2)
        cls.first_screen = dict(cls.x.env, DISPLAY=cls.x.display.rsplit(".", 1)[0] + ".0")
        cls.other = subprocess.Popen(["icewm", "--replace"], env=cls.first_screen, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        cls.other_manager = cls.x.wait_for(cls.first_screens_manager, WAIT, "icewm did not start on the first screen")

    @classmethod
    def first_screens_manager(cls):
        """icewm's window on the first screen that it gives the focus when none of its clients has it."""
        children = subprocess.run(["xwininfo", "-root", "-children"], env=cls.first_screen, capture_output=True,
                                  text=True, timeout=WAIT).stdout
        match = re.search(r'(0x[0-9a-f]+) "IceTopWin"', children)
        return match and match.group(1)

    @classmethod
    def tearDownClass(cls):
        os.killpg(cls.other.pid, signal.SIGTERM)
        cls.other.wait()
        cls.x.stop()

    def test_the_keys_after_a_bonus_window_closed_by_the_mouse_reach_the_main_window(self):
        """Each bonus window closed with a click, then the first screen's manager takes the focus, as it does in a
        race with this screen's manager after the hide; then keys."""
        x = self.x
        run = Running(x.env)
        self.addCleanup(run.kill)
        run.trace.wait("handler Form1.FormActivate")
        main = x.window("Kvirbel")
        x.wait_for(lambda: x.active_window() == main and x.focus() == main, WAIT, "the main window has no keyboard")
        x.press("Return")
        run.trace.wait("handler Form1.Button1Click")
        bonuses = sorted(BONUS_QUESTIONS)[:2]
        for position in range(bonuses[-1] + 2):
            yes = position in bonuses
            x.press("alt+i" if yes else "alt+n")
            run.trace.wait(ANSWER if yes else ANSWER_NO,
                           bonuses.index(position) + 1 if yes else position + 1 - sum(b < position for b in bonuses))
            if not yes:
                continue
            shown = bonuses.index(position) + 1
            run.trace.wait("handler Form5.FormActivate", shown)
            bonus = x.window("BONUS!")
            x.wait_managed(bonus)
            left, top = x.client_geometry(bonus)[:2]
            # "Ez kimaradt!", at 40, 203 in the window's client area, 105 by 30. The pointer starts on the first
            # screen, and xdotool moves it on the screen it is on unless told; the server moves it before the press
            # (xdotool's --sync waits seconds for a move to another screen).
            x.tool("xdotool", "mousemove", "--screen", "1", str(left + 92), str(top + 218), "click", "1")
            run.trace.wait(BONUS_ANSWER, shown)
            run.trace.wait("handler Form1.FormActivate", shown + 1)
            run.trace.wait_for_keyboard()
            lost = run.trace.count('focus "none"')
            subprocess.run(["xdotool", "windowfocus", self.other_manager], env=self.first_screen, check=True,
                           timeout=WAIT)
            run.trace.wait('focus "none"', lost + 1)
            run.trace.wait_for_keyboard()
        x.press("alt+x")
        self.assertEqual(run.end(), 0)


class FileTrace(Trace):
    """The trace of a program whose stderr goes to a file: the file read as it grows, a line once it is whole (the
    program may be halfway through writing one when the reader reaches the end of the file)."""

    def __init__(self, path):
        self.path = path
        super().__init__(None)

    def read(self, stream):
        deadline = time.monotonic() + 5 * WAIT
        while not os.path.exists(self.path) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(self.path) as file:
            line = ""
            while time.monotonic() < deadline:
                line += file.readline()
                if not line.endswith("\n"):
                    time.sleep(0.02)
                    continue
                with self.changed:
                    self.lines.append(line[:-1])
                    self.changed.notify_all()
                line = ""
        with self.changed:
            self.ended = True
            self.changed.notify_all()


@needs_program
class StartTests(unittest.TestCase):
    """What the environment may hold that is not a display the program can use."""

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="kvirbel-start-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", self.home]))
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        # A socket file that nothing listens on, as a crashed compositor leaves it.
        stale = os.path.join(runtime, "wayland-stale")
        listener = socket.socket(socket.AF_UNIX)
        listener.bind(stale)
        listener.close()
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=runtime)

    def refusing_display(self):
        """An X server that wants a login the program does not have: its cookie is in a file of the server's own."""
        cookie = os.path.join(self.home, "server-cookie")
        subprocess.run(["xauth", "-f", cookie, "add", ":0", ".", os.urandom(16).hex()], check=True,
                       capture_output=True)
        # The server picks a free display itself: other tests start theirs at the same time.
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-auth", cookie, "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_fd,))
        os.close(write_fd)
        self.addCleanup(lambda: (server.kill(), server.wait()))
        with os.fdopen(read_fd) as announced:
            number = announced.readline().strip()
        self.assertTrue(number.isdigit(), "the refusing X server did not start")
        return f":{number}"

    def test_a_screen_that_the_server_has_not_is_named(self):
        read_fd, write_fd = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_fd,))
        os.close(write_fd)
        self.addCleanup(lambda: (server.kill(), server.wait()))
        with os.fdopen(read_fd) as announced:
            number = announced.readline().strip()
        self.assertTrue(number.isdigit(), "the X server did not start")
        for platform in ({}, {"QT_QPA_PLATFORM": "xcb"}):
            with self.subTest(platform=platform):
                result = subprocess.run([PROGRAM], env=dict(self.env, DISPLAY=f":{number}.7", **platform),
                                        capture_output=True, text=True, timeout=WAIT)
                self.assertEqual((result.returncode, result.stderr),
                                 (1, f'kvirbel: cannot open the display ":{number}.7" (DISPLAY): the X server has no '
                                     'screen 7, only screen 0\n'))

    def test_no_usable_display_gives_one_line_naming_it_and_status_1(self):
        refusing = self.refusing_display()
        # Far above the numbers that the other tests' servers take while this one runs.
        gone = f":{free_display_number(900)}"
        # A stale `ssh -X`: its display is a TCP port on this machine where nothing listens any more.
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        stale = f"localhost:{port - 6000}"
        cases = [
            ({"DISPLAY": gone}, f'cannot open the display "{gone}" (DISPLAY): no X server listens there'),
            ({"DISPLAY": gone, "QT_QPA_PLATFORM": "xcb"}, f'cannot open the display "{gone}" (DISPLAY)'),
            ({"DISPLAY": stale}, f'cannot open the display "{stale}" (DISPLAY): no X server listens there: '
                                 f'"localhost" refused the connection to port {port}'),
            ({"DISPLAY": "nohost.invalid:0"},
             'cannot open the display "nohost.invalid:0" (DISPLAY): the host "nohost.invalid" is not known'),
            ({"DISPLAY": refusing, "XAUTHORITY": os.path.join(self.home, "no-cookies")},
             f'cannot open the display "{refusing}" (DISPLAY): the X server refused the connection: '
             "Authorization required"),
            ({"WAYLAND_DISPLAY": "wayland-stale"}, 'cannot reach the Wayland display "wayland-stale"'),
            ({"WAYLAND_DISPLAY": "wayland-stale", "QT_QPA_PLATFORM": "wayland"},
             'cannot reach the Wayland display "wayland-stale"'),
            ({"DISPLAY": gone, "WAYLAND_DISPLAY": "wayland-stale"},
             f'cannot open the display "{gone}" (DISPLAY): no X server listens there; nor the Wayland display '
             '"wayland-stale"'),
            ({}, "there is no display to show the windows on"),
        ]
        for variables, message in cases:
            with self.subTest(environment=variables):
                result = subprocess.run([PROGRAM], env=dict(self.env, **variables), capture_output=True, text=True,
                                        timeout=WAIT)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(message, lines[0])
                self.assertTrue(lines[0].startswith("kvirbel: "), lines[0])
                self.assertNotIn("Reinstall", lines[0])


@needs_program
class HarshProcessTests(unittest.TestCase):
    """A stderr nobody reads any more, and a limited address space."""

    @classmethod
    def setUpClass(cls):
        cls.x = XSession("icewm")

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def press(self, *keys):
        self.x.tool("xdotool", "key", "--clearmodifiers", *keys)

    def test_a_closed_stderr_does_not_end_the_program(self):
        # Without XDG_RUNTIME_DIR Qt warns as it starts, before the program's windows exist: the reader may be gone
        # by then already, as in `kvirbel 2>&1 | true`.
        without_runtime = {key: value for key, value in self.x.env.items() if key != "XDG_RUNTIME_DIR"}
        for when, env in (("while it runs", self.x.env), ("before it starts", without_runtime)):
            with self.subTest(closed=when):
                reading, writing = os.pipe()
                if when == "before it starts":
                    os.close(reading)
                run = Running(env, stderr=writing)
                self.addCleanup(run.kill)
                os.close(writing)
                self.x.window("Kvirbel")
                if when == "while it runs":
                    os.close(reading)
                # Every key below makes the program write its trace to the pipe that nobody reads.
                self.press("Return")
                for _ in range(3):
                    self.press("alt+n")
                self.assertIsNone(run.child.poll(), f"the program ended with {run.child.returncode}")
                self.press("alt+x")
                self.assertEqual(run.end(), 0)
                self.x.wait_for(lambda: not self.x.windows("Kvirbel"), WAIT, "the window stayed")

    def test_closed_standard_streams_neither_hang_nor_end_the_program(self):
        """Launchers and service managers may start a program with its standard streams closed. Each closed one is
        taken by the first file that the program opens unless it is opened on /dev/null first: X connections on
        descriptors 1 and 2 took Qt's warnings as requests, and the program waited for ever. The window shows, and
        Alt+X ends it with status 0; where stderr is open it holds nothing but the trace, also outside a desktop
        session (no XDG_RUNTIME_DIR), where Qt warns unless told otherwise."""
        without_runtime = {key: value for key, value in self.x.env.items() if key != "XDG_RUNTIME_DIR"}
        cases = [(closed, runtime, traced)
                 for closed in ((0,), (1,), (2,), (1, 2), (0, 1, 2))
                 for runtime in ("with XDG_RUNTIME_DIR", "without XDG_RUNTIME_DIR")
                 for traced in (False, True)]
        for closed, runtime, traced in cases:
            with self.subTest(closed=closed, runtime=runtime, trace=traced):
                env = dict(self.x.env if runtime.startswith("with ") else without_runtime, **(TRACE if traced else {}))
                # The shell closes the descriptors and replaces itself with the program.
                closing = " ".join(f"{fd}<&-" for fd in closed)
                child = subprocess.Popen(["sh", "-c", f'exec "$0" {closing}', PROGRAM], env=env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                         text=True)
                self.addCleanup(lambda c=child: c.poll() is None and (c.kill(), c.wait()))
                trace = Trace(child.stderr)
                self.addCleanup(child.stderr.close)
                main = self.x.window("Kvirbel", WAIT)
                self.x.wait_for(lambda: self.x.active_window() == main and self.x.focus() == main, WAIT,
                                "the main window did not get the keyboard")
                self.press("alt+x")
                self.assertEqual(child.wait(WAIT), 0)
                self.x.wait_for(lambda: not self.x.windows("Kvirbel"), WAIT, "the window stayed")
                self.assertEqual(untraced(trace.text()), [])
                if 2 not in closed:
                    self.assertEqual(bool(trace.text()), traced, "the trace")

    def own_font_cache(self):
        """The environment of a program whose fontconfig writes its cache into a folder of the test's own. Short of
        memory, fontconfig fails to read the fonts of a folder and may write its cache as an empty one: as root,
        into the system's cache, which then leaves every later program of the machine without those fonts (seen
        with DejaVu's folder, after which the window managers drew their title bars in another font)."""
        folder = tempfile.mkdtemp(prefix="kvirbel-fonts-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        config = os.path.join(folder, "fonts.conf")
        with open(config, "w", encoding="utf-8") as file:
            # The first cache folder that can be written is the one written; the system's caches are still read.
            file.write(f"<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>{folder}/cache</cachedir>\n"
                       "  <include>/etc/fonts/fonts.conf</include>\n</fontconfig>\n")
        return {"FONTCONFIG_FILE": config}

    # AddressSanitizer reserves far more address space than any of these limits leaves before the program runs.
    @unittest.skipIf(os.environ.get("KVIRBEL_SANITIZED") == "1", "the sanitized program cannot start under the limit")
    def test_under_a_memory_limit_it_runs_or_says_why(self):
        """Each limit: the program either comes up, starts the quiz and ends on Alt+X or SIGTERM with status 0, or
        ends by itself with a message and status 1; it never freezes, never aborts. Between about 87 000 and 95 000
        KiB the toolkit ran short as it started, in places that move with the number of cores: it aborted on a
        std::bad_alloc, crashed in fontconfig, froze without its X event reader or drew no window."""
        plain = ((250_000, "alt+x"), (150_000, "SIGTERM"), (95_000, "alt+x"), (94_000, "SIGTERM"), (92_000, "SIGTERM"),
                 (91_000, "alt+x"), (89_000, "alt+x"), (88_000, "alt+x"), (87_000, "alt+x"), (80_000, "alt+x"))
        # A platform theme named in the environment is loaded whatever the program asks; GTK's needs more memory, and
        # GLib ends the process when an allocation fails. Between about 105 000 and 111 000 KiB it crashed, aborted
        # or trapped, and just above that the windows came up unpainted.
        gtk = {"QT_QPA_PLATFORMTHEME": "gtk3", "XDG_CURRENT_DESKTOP": "GNOME"}
        gtk_alone = {"QT_QPA_PLATFORMTHEME": "gtk3"}
        themed = ((gtk, 250_000, "alt+x"), (gtk, 130_000, "SIGTERM"), (gtk, 125_000, "alt+x"), (gtk, 117_000, "alt+x"),
                  (gtk, 111_000, "alt+x"), (gtk, 108_000, "alt+x"), (gtk, 106_000, "alt+x"), (gtk, 105_000, "alt+x"),
                  (gtk, 100_000, "alt+x"), (gtk_alone, 125_000, "alt+x"), (gtk_alone, 118_000, "alt+x"))
        for theme, kib, end in tuple(({}, kib, end) for kib, end in plain) + themed:
            with self.subTest(limit_kib=kib, end=end, theme=theme):
                limit = kib * 1024
                child = subprocess.Popen(
                    [PROGRAM], env=dict(self.x.env, **TRACE, **theme, **self.own_font_cache()), stdout=subprocess.DEVNULL,
                    stderr=subprocess.PIPE,
                    text=True, preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
                self.addCleanup(lambda c=child: c.poll() is None and (c.kill(), c.wait()))
                trace = Trace(child.stderr)
                try:
                    trace.wait("handler Form1.FormActivate", timeout=WAIT)
                except AssertionError:
                    status = child.wait(WAIT)
                    self.assertEqual(status, 1, trace.text())
                    self.assertTrue(any(line.startswith("kvirbel: ") for line in trace.text().splitlines()),
                                    trace.text())
                    continue
                first_key(self.press, trace, "Return", "handler Form1.Button1Click")
                self.press("alt+n")
                trace.wait(ANSWER_NO)
                if end == "SIGTERM":
                    child.terminate()
                else:
                    self.press(end)
                self.assertEqual(child.wait(WAIT), 0)
                # The windows were painted: a picture that could not be made leaves its painter inactive.
                self.assertNotIn("Painter not active", trace.text())


if __name__ == "__main__":
    unittest.main()
