"""The window layer on a real X server: frames, placement, taskbar, activation, error box and ways out,
checked with the layer's probe program (five windows like the program's, reporting their activations)."""

import os
import re
import signal
import subprocess
import threading
import time
import unittest

from xsession import XTestCase

PROBE = os.environ.get("PROBE", "")
BROKEN_PROBE = os.environ.get("BROKEN_PROBE", "")

# Window n's title, designed outer position and client or outer size.
MAIN, HELP, ABOUT, RESULT, BONUS = 1, 2, 3, 4, 5
DESIGN = {
    MAIN: dict(pos=(212, 164), client=(640, 480)),
    HELP: dict(pos=(328, 296), client=(389, 202)),
    ABOUT: dict(pos=(324, 325), client=(362, 220)),
    RESULT: dict(pos=(366, 134), outer=(435, 300)),
    BONUS: dict(pos=(333, 171), outer=(435, 300)),
}


def wait_designed(test, n, window):
    """Waits for window n to stand at its designed place, with its designed client or outer size."""
    design = DESIGN[n]
    x = test.x
    x.wait_for(lambda: x.outer_geometry(window)[:2] == design["pos"], 5, f"window {n} at {x.outer_geometry(window)}")
    if "client" in design:
        test.assertEqual(x.client_geometry(window)[2:], design["client"])
    else:
        x.wait_for(lambda: x.outer_geometry(window)[2:] == design["outer"], 5,
                   f"window {n} is {x.outer_geometry(window)}")


class Probe:
    """The probe program: its commands, and the lines it reports."""

    def __init__(self, x, program=PROBE):
        self.x = x
        x.wait_gone_windows_released()
        self.process = subprocess.Popen([program], env=x.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, bufsize=1)
        x.children.append(self.process)
        self.log = []
        self.changed = threading.Condition()
        self.expected = 0   # lines up to here have been matched by expect()
        self.counted = 0    # activations up to here have been returned by activations()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.log.append(line.strip())
                self.changed.notify_all()

    def write(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def send(self, command):
        self.write(command)
        self.expect("done " + command)

    def expect(self, line, timeout=10):
        with self.changed:
            found = self.changed.wait_for(lambda: line in self.log[self.expected:], timeout)
            if not found:
                raise AssertionError(f"the probe never said '{line}'; it said {self.log}")
            self.expected += self.log[self.expected:].index(line) + 1

    def activations(self, settle=0.6):
        """The activations reported since the last call, once the window system has settled."""
        time.sleep(settle)
        with self.changed:
            lines, self.counted = self.log[self.counted:], len(self.log)
        return [int(line.split()[1]) for line in lines if line.startswith("activate ")]

    def window(self, n):
        """Window n of this probe; a window of an ended one may still be on its way off the screen."""
        def mine():
            return set(self.x.windows(f"Probe {n}")) & set(self.x.windows(pid=self.process.pid))
        found = list(self.x.wait_for(mine, 10, f"no window {n}"))
        assert len(found) == 1, f"{len(found)} windows {n}"
        return found[0]

    def visible(self):
        return sorted(self.x.title(w) for w in self.x.windows(pid=self.process.pid))

    def on_screen(self):
        """The visible windows less the minimised ones, which mutter keeps mapped."""
        return sorted(self.x.title(w) for w in self.x.windows(pid=self.process.pid)
                      if "Iconic" not in self.x.prop(w, "WM_STATE"))

    def end(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the probe did not end")


class LayerTests(XTestCase):
    """Run under each window manager."""

    wm = None
    program_variable = "PROBE"

    def setUp(self):
        self.probe = Probe(self.x)
        self.addCleanup(self.stop_probe)
        self.probe.expect("activate 1")
        self.main = self.probe.window(MAIN)
        self.x.wait_for(lambda: self.x.active_window() == self.main, 5, "the main window is not active")
        self.assertEqual(self.probe.activations(), [MAIN], "the first showing activates the main window once")

    def stop_probe(self):
        if self.probe.process.poll() is None:
            self.probe.process.kill()
            self.probe.process.wait()

    def show(self, n):
        self.probe.send(f"show {n}")
        window = self.probe.window(n)
        self.wait_active(window)
        time.sleep(0.7)  # as a person would take a moment before the next click
        return window

    def wait_active(self, window):
        self.x.wait_for(lambda: self.x.active_window() == window, 5,
                        f"window {window:#x} did not become active; active is {self.x.active_window():#x}")

    def click(self, window):
        """A click where the window shows: the main window's lower left corner, which the others leave
        free, or the middle of a secondary window's title bar."""
        if window == self.main:
            x, y, w, h = self.x.client_geometry(window)
            self.x.click(x + 20, y + h - 20)
        else:
            self.click_title_bar(window)

    def click_title_bar(self, window):
        x, y, w, h = self.x.outer_geometry(window)
        top = self.x.frame_extents(window)[2]
        self.x.click(x + w // 2, y + max(top // 2, 3))

    def click_button(self, window):
        """A click on the window's button, at the top left of its client area."""
        x, y, w, h = self.x.client_geometry(window)
        self.x.click(x + 40, y + 30)

    def front_most(self, windows):
        """Which of the windows the server stacks in front: the one whose frame is highest among the root
        window's children (fluxbox does not keep _NET_CLIENT_LIST_STACKING up to date)."""
        def frame(window):
            while True:
                parent = re.search(r"Parent window id: (0x[0-9a-f]+)(.*)",
                                   self.x.tool("xwininfo", "-children", "-id", str(window)))
                if "(the root window)" in parent.group(2):
                    return window
                window = int(parent.group(1), 16)
        order = [int(w, 16) for w in re.findall(r"^\s+(0x[0-9a-f]+)", self.x.tool("xwininfo", "-root", "-children"),
                                                 re.MULTILINE)]
        frames = {frame(window): window for window in windows}
        return [frames[w] for w in order if w in frames][0]

    def assert_quiet(self, window):
        """Once the input has stopped the window stays active and nothing more is activated."""
        self.assertEqual(self.probe.activations(settle=1.0), [], "activations went on without input")
        self.assertEqual(self.x.active_window(), window)

    def assert_keys_reach(self, n):
        """Enter presses the button of window n, the one the program has activated."""
        self.x.press("Return")
        self.probe.expect(f"click {n}")
        self.assertEqual([line for line in self.probe.log if line.startswith("click ")][-1:], [f"click {n}"])

    # Activation, as the program's handlers rely on it.

    def test_show_and_close_activate_in_order(self):
        help_window = self.show(HELP)
        self.show(BONUS)
        self.assertEqual(self.probe.activations(), [HELP, BONUS])
        self.probe.send(f"show {HELP}")            # visible, not active: to the front, activated again
        self.wait_active(help_window)
        self.probe.send(f"show {HELP}")            # already active: nothing
        self.assertEqual(self.probe.activations(), [HELP])
        self.probe.send(f"close {HELP}")           # the front-most other window takes over
        self.wait_active(self.probe.window(BONUS))
        self.probe.send(f"close {BONUS}")
        self.wait_active(self.main)
        self.assertEqual(self.probe.activations(), [BONUS, MAIN])
        self.assertEqual(self.probe.visible(), ["Probe 1"])

    def test_front_most_window_wins_over_the_most_recent(self):
        # As after a Yes to the last question: the result window, then the bonus window in front of it, in one
        # handler. The result window never had the window manager's focus, the main window did.
        self.probe.send(f"show {RESULT} {BONUS}")
        bonus = self.probe.window(BONUS)
        self.wait_active(bonus)
        self.assertEqual(self.probe.activations(), [RESULT, BONUS])
        self.assert_quiet(bonus)
        self.assertEqual(self.front_most([self.main, self.probe.window(RESULT), bonus]), bonus)
        self.probe.send(f"close {BONUS}")
        self.wait_active(self.probe.window(RESULT))
        self.assertEqual(self.probe.activations(), [RESULT])

    def test_user_clicks_between_windows(self):
        result = self.show(RESULT)   # its title bar stays clear of the main window
        self.click(self.main)
        self.wait_active(self.main)
        self.click(result)
        self.wait_active(result)
        self.assertEqual(self.probe.activations(), [RESULT, MAIN, RESULT])

    def test_a_quick_click_into_a_window_is_the_users(self):
        # Right after the layer showed a window the window manager's own focus changes are overridden, but a
        # press into another window of the program is the user's.
        self.probe.send(f"show {BONUS}")
        self.wait_active(self.probe.window(BONUS))
        self.click(self.main)
        self.wait_active(self.main)
        self.assertEqual(self.probe.activations(), [BONUS, MAIN])

    def test_click_into_the_main_window_in_front_of_others_keeps_it_active(self):
        # With the help and the bonus window open, a click on the main window's button, as on "Nem": the main
        # window comes to the front with the focus, keeps it, and the keys go to it.
        self.show(HELP)
        self.show(BONUS)
        self.click_button(self.main)
        self.probe.expect("click 1")
        self.wait_active(self.main)
        self.assertEqual(self.probe.activations(), [HELP, BONUS, MAIN])
        self.assert_quiet(self.main)
        self.assertEqual(self.front_most([self.main, self.probe.window(HELP), self.probe.window(BONUS)]), self.main)
        self.assert_keys_reach(MAIN)

    def test_clicks_between_windows_end_in_quiet(self):
        # The help window stays open behind the other two, which take turns in front.
        self.show(HELP)
        result = self.show(RESULT)   # its title bar stays clear of the main window
        self.assertEqual(self.probe.activations(), [HELP, RESULT])
        for window, n in ((self.main, MAIN), (result, RESULT), (self.main, MAIN)):
            with self.subTest(window=n):
                self.click(window)
                self.wait_active(window)
                self.assertEqual(self.probe.activations(), [n])
                self.assert_quiet(window)
        self.assert_keys_reach(MAIN)

    def test_title_bar_click_right_after_a_window_was_shown_is_honoured(self):
        result = self.show(RESULT)
        self.probe.send(f"show {BONUS}")
        self.wait_active(self.probe.window(BONUS))
        self.click_title_bar(result)      # at once, as a quick person or the manager's switcher would
        self.wait_active(result)
        self.assertEqual(self.probe.activations(), [RESULT, BONUS, RESULT])
        self.assert_quiet(result)
        self.assert_keys_reach(RESULT)

    def test_a_window_behind_another_is_reached_by_its_title_bar(self):
        # As the result window's "Ok" behind the help window.
        result = self.show(RESULT)
        self.show(HELP)
        self.click_title_bar(result)
        self.wait_active(result)
        self.assertEqual(self.probe.activations(), [RESULT, HELP, RESULT])
        self.assert_keys_reach(RESULT)

    def test_the_managers_choice_after_a_hide_is_overridden_and_the_keys_follow(self):
        help_window = self.show(HELP)
        self.show(BONUS)
        self.click(self.main)             # the manager's most recent window is now the main window
        self.wait_active(self.main)
        self.probe.send(f"show {BONUS}")  # the bonus window to the front; the help window next behind it
        self.probe.send(f"show {HELP}")
        self.wait_active(help_window)
        self.probe.send(f"close {HELP}")
        bonus = self.probe.window(BONUS)
        self.wait_active(bonus)
        self.assertEqual(self.probe.activations(), [HELP, BONUS, MAIN, BONUS, HELP, BONUS])
        self.assert_quiet(bonus)
        self.assert_keys_reach(BONUS)

    def test_another_program_and_back_runs_nothing(self):
        bonus = self.show(BONUS)
        other, stranger = self.x.other_program(900, 700)
        self.addCleanup(other.kill)
        self.x.tool("xdotool", "windowactivate", "--sync", str(stranger), check=False)
        self.x.wait_for(lambda: self.x.active_window() == stranger, 5, "xmessage did not become active")
        self.x.tool("xdotool", "windowactivate", "--sync", str(bonus), check=False)
        self.wait_active(bonus)
        self.assertEqual(self.probe.activations(), [BONUS])

    def test_error_box_returns_to_the_active_window(self):
        self.show(BONUS)
        self.probe.send(f"fail {HELP}")
        self.probe.write(f"show {HELP}")
        box = self.x.window("probe")
        self.assertEqual(self.x.title(box), "probe")
        self.x.key(box, "Return")
        self.probe.expect(f"done show {HELP}")
        # The failure skipped the rest of the request; the window that was active before the box is again.
        help_window = self.probe.window(HELP)
        self.wait_active(help_window)
        self.assertEqual(self.probe.activations(), [BONUS, HELP])

    def test_minimise_and_restore_together(self):
        self.show(HELP)
        bonus = self.show(BONUS)
        self.x.tool("xdotool", "windowminimize", "--sync", str(self.main), check=False)
        self.x.wait_for(lambda: self.probe.on_screen() == [], 5, "windows stayed on screen")
        self.x.tool("wmctrl", "-i", "-a", hex(self.main))
        self.x.wait_for(lambda: self.probe.on_screen() == ["Probe 1", "Probe 2", "Probe 5"], 5,
                        "the windows did not come back together")
        self.wait_active(bonus)
        self.assertEqual(self.probe.activations(), [HELP, BONUS])

    # Ways out.

    def test_closing_the_main_window_ends_with_status_0(self):
        self.show(HELP)
        self.x.tool("wmctrl", "-i", "-c", hex(self.main))
        self.assertEqual(self.probe.end(), 0)

    def test_exit_inside_a_handler_ends_with_status_0(self):
        self.show(BONUS)
        self.probe.write("exit")
        self.assertEqual(self.probe.end(), 0)
        self.assertEqual(self.probe.process.stderr.read(), "")

    def test_session_signals_end_with_status_0(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                if self.probe.process.poll() is not None:
                    self.setUp()
                self.show(HELP)
                self.probe.process.send_signal(sig)
                self.assertEqual(self.probe.end(), 0)
                self.x.wait_for(lambda: self.x.windows(name="Probe 1") == [], 5, "a window stayed")


class IcewmTests(LayerTests):
    wm = "icewm"

    def test_exactly_the_main_window_at_start_where_designed(self):
        self.assertEqual(self.probe.visible(), ["Probe 1"])
        x, y, w, h = self.x.outer_geometry(self.main)
        self.assertEqual((x, y), DESIGN[MAIN]["pos"])
        self.assertEqual(self.x.client_geometry(self.main)[2:], DESIGN[MAIN]["client"])

    def test_frames_positions_and_sizes(self):
        for n in (HELP, ABOUT, RESULT, BONUS):
            with self.subTest(window=n):
                wait_designed(self, n, self.show(n))

    def test_title_bar_buttons(self):
        expected = {
            MAIN: {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"},
            HELP: set(), ABOUT: set(), RESULT: set(),
            BONUS: {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                    "_NET_WM_ACTION_MAXIMIZE_VERT"},
        }
        buttons = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                   "_NET_WM_ACTION_MAXIMIZE_VERT"}
        resizable = {MAIN: False, HELP: False, ABOUT: False, RESULT: True, BONUS: True}
        for n in expected:
            with self.subTest(window=n):
                window = self.main if n == MAIN else self.show(n)
                actions = self.x.atoms(window, "_NET_WM_ALLOWED_ACTIONS")
                self.assertEqual(actions & buttons, expected[n])
                self.assertEqual(self.x.fixed_size(window), not resizable[n])

    def test_one_taskbar_entry(self):
        for n in (HELP, ABOUT, RESULT, BONUS):
            self.show(n)
        for n in (MAIN, HELP, ABOUT, RESULT, BONUS):
            with self.subTest(window=n):
                state = self.x.atoms(self.probe.window(n), "_NET_WM_STATE")
                self.assertEqual("_NET_WM_STATE_SKIP_TASKBAR" in state, n != MAIN)

    def test_a_layout_that_does_not_load_gives_one_error_box_and_status_0(self):
        broken = Probe(self.x, BROKEN_PROBE)
        box = self.x.window("Project1")
        self.assertEqual(self.x.windows(pid=broken.process.pid), [box])
        self.x.key(box, "Return")
        self.assertEqual(broken.end(), 0)
        self.assertEqual(broken.activations(settle=0), [])


class OpenboxTests(LayerTests):
    wm = "openbox"


class FluxboxTests(LayerTests):
    wm = "fluxbox"


class Xfwm4Tests(LayerTests):
    """Gives the focus to any window that a program raises."""
    wm = "xfwm4"


class MetacityTests(LayerTests):
    wm = "metacity"


class MutterTests(LayerTests):
    wm = "mutter"


class KwinTests(LayerTests):
    wm = "kwin"


class LateFrameTests(XTestCase):
    """A manager that frames a window at once, but gives the frame its full size and the window its
    _NET_FRAME_EXTENTS only a moment later, as mutter now and then does: until then the frame that the window tree
    shows ends above the window's lower edge. Each window still comes out at its designed place and size."""

    wm = "lateframe"
    program_variable = "PROBE"

    def test_frames_positions_and_sizes(self):
        probe = Probe(self.x)
        self.addCleanup(lambda: probe.process.poll() is None and (probe.process.kill(), probe.process.wait()))
        probe.expect("activate 1")
        for n in (MAIN, HELP, ABOUT, RESULT, BONUS):
            with self.subTest(window=n):
                if n != MAIN:
                    probe.send(f"show {n}")
                wait_designed(self, n, probe.window(n))


if __name__ == "__main__":
    unittest.main()
