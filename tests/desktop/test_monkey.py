"""A bounded monkey test of the built program on a real X server under icewm: thousands of random clicks, keys,
window-manager closes, minimisations and switches to another program, weighted so that the quiz moves on and
often reaches the bonus and result windows. The program's event trace (kvirbel.events) tells what each action
did; the test checks, all the way through, that the program never crashes, that every way it ends has status 0,
that the result window's score stays within 0 and the highest a quiz can reach, that the bonus is claimed at most
once per showing of its window, and that windows are activated only for what the monkey does: a few OnActivate
runs per action at most, and none in a quiet second once the monkey stops for a moment. Whenever the program ends the test starts it
again and goes on. The same runs, shorter, under each of the other window managers.

KVIRBEL_MONKEY_SEED chooses another sequence of actions; the seed is printed at the end with what was done."""

import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from designed import BONUS_QUESTIONS, HIGHEST_SCORE, QUESTION_COUNT
from xsession import PROGRAM, XSession, XTestCase

SEED = int(os.environ.get("KVIRBEL_MONKEY_SEED", "20030501"))
ACTIONS = 5000  # at most
TIME_BUDGET = 120.0  # seconds for the whole test, the X session's start and the final ways out included
FINALE_RESERVE = 20.0  # of which these are kept for the final ways out
BATCH = 20  # actions per xdotool run
SILENCE = 10.0  # seconds without a word from a running program that is being acted on: it hangs
# A pause in the input now and then: the window layer's own follow-ups to the last actions end within 0.6 s, and
# then no window may be activated for a second.
PAUSE_EVERY = 8.0  # seconds of actions
GRACE = 0.7
QUIET = 1.0
# One action activates two windows at most (the last answer shows the result window, then the bonus window), and
# few actions activate any: a batch of actions, each of them a click on another window, gives one per action.
ACTIVATIONS_PER_ACTION = 2
ACTIVATIONS_PER_BATCH = lambda count: count + ACTIVATIONS_PER_ACTION

LAYOUTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "layouts")
MAIN_FORM = "Form1"
MAIN_CLIENT_HEIGHT = 480  # the main window's area below its menu bar

TRACE_ENV = {
    "QT_LOGGING_RULES": "kvirbel.events.debug=true;kvirbel.activation.debug=true",
    "QT_MESSAGE_PATTERN": "%{type} %{category}: %{message}",
}

# Keys and how often each is typed, relative to each other. Alt+X ends the program and Alt+F4 closes the active
# window (the main window's close ends the program too), so both are rare, or the quiz would seldom reach its end.
KEYS = [("Return", 12), ("space", 8), ("Tab", 8), ("shift+Tab", 3), ("Escape", 4), ("alt+n", 10), ("alt+i", 12),
        ("alt+h", 3), ("Down", 3), ("Up", 2), ("Left", 1), ("Right", 1), ("a", 1), ("j", 1), ("k", 1),
        ("alt+F4", 0.4), ("alt+x", 0.1)]


def read_layouts():
    """Each window's layout as the program compiles it in, by form name: (caption, buttons), the buttons as
    (name, left, top, width, height) in its client area (the main window's: below its menu bar)."""
    layouts = {}
    for file in sorted(os.listdir(LAYOUTS)):
        with open(os.path.join(LAYOUTS, file), encoding="utf-8") as layout:
            text = layout.read()
        form = re.match(r"object (\w+): \w+\n", text).group(1)
        own = text[:text.find("\n  object ")]  # the window's own properties come before its controls
        caption = re.search(r"^  Caption = '((?:[^']|'')*)'$", own, re.M).group(1).replace("''", "'")
        buttons = []
        for match in re.finditer(r"object (\w+): (TButton|TBitBtn)\n(.*?)\n\s*end", text, re.S):
            values = {key: int(value) for key, value in re.findall(r"^\s*(Left|Top|Width|Height) = (-?\d+)$",
                                                                   match.group(3), re.M)}
            buttons.append((match.group(1), values["Left"], values["Top"], values["Width"], values["Height"]))
        layouts[form] = (caption, buttons)
    return layouts


LAYOUTS_READ = read_layouts()
TITLES = {form: caption for form, (caption, _) in LAYOUTS_READ.items()}
FORMS = {title: form for form, title in TITLES.items()}


def buttons_of_layouts():
    """The push buttons of each window, by form name."""
    return {form: buttons for form, (_, buttons) in LAYOUTS_READ.items()}


# Qt 6.4's X11 window warns when it is shown again before the server has told it of its unmapping (a hide and a show
# within one pass of the event loop, as the window layer maps a window anew for weston): the window state that it
# would set before the mapping is left as it is. That is Qt's own bookkeeping, not a fault of the program.
QT_BOOKKEEPING = re.compile(r"qt\.qpa\.xcb: .*setNetWmStateOnUnmappedWindow\(\) called on mapped window")


class Trace:
    """Reads one run's stderr as the program writes it and checks the invariants line by line. What the trace
    says of the program's state (started, answers, windows shown) steers the monkey's aim."""

    def __init__(self, child, number):
        self.child, self.number = child, number
        self.lock = threading.Lock()
        self.lines = []
        self.faults = []
        self.last_heard = time.monotonic()
        self.started = False
        self.answers = 0
        self.shown = set()  # the secondary windows shown, by form name
        self.claims = 0
        self.score = None
        self.reached = set()  # "bonus", "result"
        self.reader_notes = 0
        self.activations = 0  # OnActivate runs
        self.keyboard = None  # the title of the window that Qt gave the keyboard last, as the window layer reports it
        self.too_many = False  # reported once a run
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        # Read to the end whatever comes, or the program would block on a full pipe.
        for raw in self.child.stderr.buffer:
            with self.lock:
                self.last_heard = time.monotonic()
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.check(self.lines[-1])

    def fault(self, what):
        context = "\n    ".join(self.lines[-25:])
        self.faults.append(f"run {self.number}: {what}; the trace before it:\n    {context}")

    def check(self, line):
        match = re.match(r"(debug|info|warning|critical|fatal) ([\w.-]+): (.*)$", line)
        if not match and re.fullmatch(r"\[heap\]\s+\d+", line):
            # Qt's X event reader thread goes on reading while the process ends, and once the logging set-up
            # has been torn down its own debug messages about a long queue come out unfiltered. They only count.
            self.reader_notes += 1
            return
        if not match:
            # Not a message of Qt's: a sanitizer's report, or something the program should not write.
            self.fault(f"unexpected output on stderr: {line!r}")
            return
        kind, category, message = match.groups()
        if kind in ("critical", "fatal"):
            self.fault(f"a {kind} message: {line!r}")
            return
        if kind == "warning" and QT_BOOKKEEPING.fullmatch(f"{category}: {message}"):
            return
        if kind == "warning" and not category.startswith("kvirbel."):
            self.fault(f"a warning from Qt: {line!r}")
            return
        if category == "kvirbel.activation" and (focus := re.match(r'focus (?:"(.*)"|none) depth', message)):
            self.keyboard = focus.group(1)
        if category != "kvirbel.events":
            return
        if message.startswith("handler "):
            self.handler(message[len("handler "):])
        elif message.startswith("show "):
            form = message[len("show "):]
            if form != MAIN_FORM:
                self.shown.add(form)
            self.reached.add({"Form4": "result", "Form5": "bonus"}.get(form, ""))
        elif message.startswith("close request "):
            self.shown.discard(message[len("close request "):])
        elif message.startswith("close "):
            self.shown.discard(message[len("close "):])
        elif message.startswith("caption Form4.Label4 '"):
            self.score_shown(message[len("caption Form4.Label4 '"):-1])

    def handler(self, name):
        if name.endswith(".FormActivate"):
            self.activations += 1
        if name == "Form1.Button1Click":
            if self.started:
                self.fault("the start button ran twice")
            self.started = True
        elif name in ("Form1.ButtoniClick", "Form1.ButtonnClick"):
            if not self.started or self.answers >= QUESTION_COUNT:
                self.fault(f"{name} with the answer buttons hidden (after {self.answers} answers)")
            self.answers += 1
        elif name == "Form5.Button2Click":
            # Each claim closes the bonus window; only a new showing allows another.
            if "Form5" not in self.shown:
                self.fault("the bonus was claimed with its window hidden: a second claim for one showing")
            self.claims += 1
        elif name.split(".")[0] in TITLES and name.split(".")[0] != MAIN_FORM and not name.endswith("FormActivate"):
            if name.split(".")[0] not in self.shown:
                self.fault(f"{name} ran while its window was hidden")

    def score_shown(self, text):
        if text == "Label4":
            return  # the design text, before the window is first shown
        try:
            score = int(text)
        except ValueError:
            self.fault(f"the result window shows the score {text!r}")
            return
        if not 0 <= score <= HIGHEST_SCORE:
            self.fault(f"the result window shows the score {score}, outside 0 to {HIGHEST_SCORE}")
        if self.score is not None and score < self.score:
            self.fault(f"the score went down from {self.score} to {score}")
        self.score = score

    def finish(self, timeout=10):
        self.thread.join(timeout)
        with self.lock:
            return list(self.faults)

    def snapshot(self):
        with self.lock:
            return self.started, self.answers, set(self.shown), self.last_heard

    def activation_count(self):
        with self.lock:
            return self.activations

    def keyboard_window(self):
        with self.lock:
            return self.keyboard


def wait_for_keyboard(x, window, trace):
    """Waits until the program's window holds the keyboard: the X input focus on it, and Qt having taken it, as the
    window layer's trace reports it. The window manager names the window in _NET_ACTIVE_WINDOW when it chooses it,
    a moment before either."""
    title = x.title(window)
    x.wait_for(lambda: x.holds_focus(window) and trace.keyboard_window() == title, 20,
               f"'{title}' does not get the keyboard: the X input focus is on {x.focus():#x}, the window layer "
               f"reports it on '{trace.keyboard_window()}'")


class MonkeyTests(XTestCase):
    wm = "icewm"
    time_budget = TIME_BUDGET
    finale_reserve = FINALE_RESERVE

    def test_random_actions_never_break_the_program(self):
        began = time.monotonic() - self.x_started_for
        deadline = began + self.time_budget - self.finale_reserve
        self.rng = random.Random(SEED)
        self.buttons = buttons_of_layouts()
        self.faults = []
        self.runs = 0
        self.ends = {}
        self.reached = {"bonus": 0, "result": 0}
        self.frames = {}
        self.other = None
        self.claims = 0
        self.reader_notes = 0
        self.quick_claims = 0  # double clicks aimed at the bonus claim
        self.claim_spot = next(b for b in self.buttons["Form5"] if b[0] == "Button2")[1:3]
        self.activations = 0
        self.most_in_a_batch = 0
        self.pauses = 0
        actions = 0
        self.launch()
        pause_at = time.monotonic() + PAUSE_EVERY
        last_batch = None
        try:
            while actions < ACTIONS and time.monotonic() < deadline:
                if self.child.poll() is not None:
                    self.ended()
                    self.launch()
                    continue
                batch, count = self.batch(min(BATCH, ACTIONS - actions))
                before = self.trace.activation_count()
                self.x.tool("xdotool", *batch, check=False)
                actions += count
                last_batch = (self.trace, before, count)
                self.check_alive()
                self.check_activations(before, count)
                if time.monotonic() > pause_at:
                    self.check_quiet(before, count)
                    pause_at = time.monotonic() + PAUSE_EVERY
            if last_batch and last_batch[0] is self.trace:
                self.check_quiet(*last_batch[1:])
            self.finale()
        finally:
            self.stop_other()
        elapsed = time.monotonic() - began
        print(f"\nmonkey: seed {SEED}, {actions} actions in {elapsed:.1f} s, {self.runs} runs "
              f"({self.runs - 1} restarts), {self.reached['bonus']} reached the bonus window and "
              f"{self.reached['result']} the result window; {self.claims} bonus claims, {self.quick_claims} quick "
              f"double clicks on the claim; {self.activations} OnActivate runs, at most {self.most_in_a_batch} "
              f"for a batch of {BATCH} actions, {self.pauses} quiet pauses; ended "
              f"{dict(sorted(self.ends.items()))}"
              + (f"; {self.reader_notes} lines of Qt's event reader at the end" if self.reader_notes else ""),
              file=sys.stderr)
        if self.activations > ACTIVATIONS_PER_ACTION * actions + self.runs:
            self.faults.append(f"{self.activations} OnActivate runs for {actions} actions in {self.runs} runs")
        if self.faults:
            self.fail(f"seed {SEED}: {len(self.faults)} faults; the first ones:\n\n" + "\n\n".join(self.faults[:5]))

    @classmethod
    def setUpClass(cls):
        started = time.monotonic()
        super().setUpClass()
        cls.x_started_for = time.monotonic() - started

    # The program's runs.

    def launch(self):
        self.runs += 1
        self.frames = {}  # by window id, which a new run may use again for another window
        self.child = self.x.run([PROGRAM], TRACE_ENV)
        self.addCleanup(lambda child=self.child: child.poll() is None and (child.kill(), child.wait()))
        self.trace = Trace(self.child, self.runs)
        self.main = self.x.wait_for(lambda: self.x.windows("Kvirbel") and
                                    set(self.x.windows("Kvirbel")) & set(self.x.windows(pid=self.child.pid)),
                                    20, "the program shows no main window").pop()

    def ended(self, how=None):
        """The run has ended: its status must be 0 and its trace free of faults."""
        try:
            status = self.child.wait(10)
        except subprocess.TimeoutExpired:
            self.child.kill()
            status = self.child.wait()
            self.trace.fault("the program did not end")
        faults = self.trace.finish()
        if status != 0:
            what = f"killed by signal {-status}" if status < 0 else f"exit status {status}"
            self.trace.fault(f"the program ended ({how or self.way_out()}) with {what}")
            faults = self.trace.faults
        if faults:
            faults[-1] += f"\n  (the whole trace of run {self.trace.number} is in {self.keep_trace()})"
        self.faults += faults
        way = how or self.way_out()
        self.ends[way] = self.ends.get(way, 0) + 1
        for goal in self.reached:
            self.reached[goal] += goal in self.trace.reached
        self.claims += self.trace.claims
        self.reader_notes += self.trace.reader_notes
        self.activations += self.trace.activations

    def keep_trace(self):
        if not getattr(self, "kept", None):
            self.kept = tempfile.mkdtemp(prefix="kvirbel-monkey-")
        path = os.path.join(self.kept, f"run-{self.trace.number}.log")
        with open(path, "w", encoding="utf-8") as log:
            log.write("\n".join(self.trace.lines) + "\n")
        return path

    def way_out(self):
        """How the monkey ended the run, from the end of its trace."""
        for line in reversed(self.trace.lines):
            if "handler Form1.Exit1Click" in line:
                return "Exit"
            if "close Form1" in line:
                return "main window closed"
            if "handler Form1.FormActivate" in line:
                return "quiz finished" if any("handler Form4.Button1Click" in l for l in self.trace.lines) else "?"
            if "handler " in line:
                break
        return "?"

    def check_activations(self, before, count):
        """A batch of actions activates windows at most once per action, and twice for one of them."""
        ran = self.trace.activation_count() - before
        self.most_in_a_batch = max(self.most_in_a_batch, ran)
        if ran > ACTIVATIONS_PER_BATCH(count) and not self.trace.too_many:
            self.trace.too_many = True
            self.trace.fault(f"{ran} OnActivate runs for a batch of {count} actions")

    def check_quiet(self, before, count):
        """The input stops for a moment: once the last batch of count actions has been answered (it ran from
        before OnActivate runs on), no window is activated for a second. Loops of activation, and activations
        that nothing asked for, show here."""
        if self.child.poll() is not None:
            return
        self.pauses += 1
        time.sleep(GRACE)
        answered = self.trace.activation_count()
        if answered - before > ACTIVATIONS_PER_ACTION * count:
            self.trace.fault(f"{answered - before} OnActivate runs for a batch of {count} actions")
        time.sleep(QUIET)
        if self.child.poll() is None and self.trace.activation_count() != answered:
            self.trace.fault(f"{self.trace.activation_count() - answered} OnActivate runs in a quiet second after "
                             f"the input stopped")

    def check_alive(self):
        """A running program answers the actions with trace lines; a long silence is a hang."""
        _, _, _, heard = self.trace.snapshot()
        if self.child.poll() is None and time.monotonic() - heard > SILENCE:
            self.trace.fault(f"no word from the program for {SILENCE} s: it hangs")
            self.child.send_signal(signal.SIGABRT)

    def finale(self):
        """Every way out once more, each from a fresh run: the main window's close, Alt+X and SIGTERM."""
        for how in ("main window closed", "Alt+X", "SIGTERM"):
            if self.child.poll() is not None:
                self.ended()
            else:
                self.end_run()
            self.launch()
            self.x.wait_for(lambda: self.x.active_window() == self.main, 20, "the new main window is not active")
            if how == "main window closed":
                self.x.tool("wmctrl", "-i", "-c", hex(self.main))
            elif how == "Alt+X":
                wait_for_keyboard(self.x, self.main, self.trace)
                self.x.press("alt+x")
            else:
                self.child.send_signal(signal.SIGTERM)
            self.ended(how)
            self.assertEqual(self.child.returncode, 0, f"the program ended by {how} with {self.child.returncode}")

    def end_run(self):
        """Ends the monkey's last run with a signal, as a way out like any other."""
        self.child.send_signal(signal.SIGTERM)
        self.ended("SIGTERM")

    # The other program.

    def other_program(self):
        """Another program's window, started when first wanted and again when it has ended, and the point that a
        click on it aims at: the centre of its client area, as a click on its frame may open the manager's window
        menu (icewm's and openbox's title bars have its button at their left), whose grab would take every key that
        follows."""
        if self.other is None or self.other.poll() is not None:
            # The program may take the focus back as the other program's window comes up.
            self.other, window = self.x.other_program(900, 720, focused=False)
            x, y, width, height = self.x.client_geometry(window)
            self.other_window, self.other_point = window, (x + width // 2, y + height // 2)
        return self.other_window

    def stop_other(self):
        if self.other is not None and self.other.poll() is None:
            self.other.kill()
            self.other.wait()

    # The actions.

    def windows(self):
        """The program's windows on the screen: form name to (id, client x, y, width, height, frame extents)."""
        ids = self.x.tool("xdotool", "search", "--onlyvisible", "--pid", str(self.child.pid), check=False).split()
        if not ids:
            return {}
        args = []
        for window in ids:
            args += ["getwindowname", window, "getwindowgeometry", window]
        out = self.x.tool("xdotool", *args, check=False)
        found = {}
        for title, window, x, y, width, height in re.findall(
                r"^(.*)\nWindow (\d+)\n\s+Position: (-?\d+),(-?\d+).*\n\s+Geometry: (\d+)x(\d+)", out, re.M):
            form, window = FORMS.get(title), int(window)
            if form:
                if window not in self.frames:
                    self.frames[window] = self.x.frame_extents(window)
                found[form] = (window, int(x), int(y), int(width), int(height), self.frames[window])
        return found

    def batch(self, count):
        """xdotool arguments for count random actions, aimed at the windows as they are now."""
        windows = self.windows()
        started, answers, shown, _ = self.trace.snapshot()
        args = []
        for _ in range(count):
            args += self.action(windows, started, answers, shown)
            if self.rng.random() < 0.85:
                # A moment for the program to answer, mostly; some actions follow each other at once.
                args += ["sleep", f"{self.rng.choice((0.005, 0.01, 0.015, 0.03)):.3f}"]
        return args, count

    def action(self, windows, started, answers, shown):
        roll = self.rng.random()
        if not windows:
            # Minimised, or between windows: bring the program back.
            return ["windowactivate", str(self.main)] if roll < 0.7 else self.key()
        if answers >= QUESTION_COUNT and "Form4" not in shown and "Form5" not in shown and roll < 0.05:
            # The result window was closed without its Ok: nothing is left to do in this run but to leave it.
            return ["key", "alt+x"] if self.rng.random() < 0.5 else ["exec", "--sync", "wmctrl", "-i", "-c",
                                                                     hex(self.main)]
        if roll < 0.50:
            return self.button_click(windows, started, answers)
        if roll < 0.65:
            return self.frame_click(windows)
        if roll < 0.82:
            return self.key()
        if roll < 0.86:
            return self.menu_click(windows)
        if roll < 0.90:
            return self.wm_close(windows)
        if roll < 0.93:
            window = self.rng.choice(list(windows.values()))[0]
            # Minimised, then restored a moment later or by a later action.
            restore = ["sleep", "0.05", "windowactivate", str(self.main)] if self.rng.random() < 0.6 else []
            return ["windowminimize", str(window)] + restore
        other = self.other_program()
        if self.rng.random() < 0.5:
            return ["windowactivate", str(other)]
        return ["mousemove", str(self.other_point[0]), str(self.other_point[1]), "click", "--delay", "0", "1"]

    def button_click(self, windows, started, answers):
        """A click on a button of a window on the screen, mostly the main window's answers."""
        names = list(windows)
        weights = [4 if name == "Form1" else 3 for name in names]
        form = self.rng.choices(names, weights)[0]
        _, x, y, width, height, _ = windows[form]
        buttons = self.buttons[form]
        if form == "Form1":
            y += height - MAIN_CLIENT_HEIGHT
            wanted = "Button1" if not started else self.rng.choices(["Buttoni", "Buttonn", "Button1"], [6, 4, 1])[0]
            buttons = [b for b in buttons if b[0] == wanted]
        elif form == "Form5":
            # The claim twice as often as any other button of the bonus window.
            buttons = self.rng.choices([[b] for b in buttons], [2 if b[0] == "Button2" else 1 for b in buttons])[0]
        _, left, top, bw, bh = self.rng.choice(buttons)
        px = x + left + self.rng.randint(2, bw - 3)
        py = y + top + self.rng.randint(2, bh - 3)
        click = ["click", "--delay", "0", "1"]
        if self.rng.random() < 0.12:
            # Two quick clicks, the second queued before the first one's window has gone.
            self.quick_claims += form == "Form5" and (left, top) == self.claim_spot
            click = ["click", "--repeat", str(self.rng.choice((2, 3))), "--delay", str(self.rng.choice((0, 1, 3))),
                     "1"]
        return ["mousemove", str(px), str(py)] + click

    def frame_click(self, windows):
        """A click anywhere on a window, its frame and title bar included, but for the title bar's icon, which
        opens the window manager's window menu."""
        _, x, y, width, height, (left, right, top, bottom) = self.rng.choice(list(windows.values()))
        while True:
            px = self.rng.randint(x - left, x + width + right - 1)
            py = self.rng.randint(y - top, y + height + bottom - 1)
            if not (py < y and px < x - left + 24):
                break
        return ["mousemove", str(px), str(py), "click", "--delay", "0", "1"]

    def menu_click(self, windows):
        """A click on the main window's menu bar, or into the Help menu below it."""
        if "Form1" not in windows:
            return self.key()
        _, x, y, _, _, _ = windows["Form1"]
        spots = [(20, 9), (30, 30), (30, 55), (58, 9)]  # Help, its Help and About, and Exit
        spot = self.rng.choices(spots, [4, 3, 3, 0.05])[0]
        return ["mousemove", str(x + spot[0]), str(y + spot[1]), "click", "--delay", "0", "1"]

    def wm_close(self, windows):
        names = list(windows)
        form = self.rng.choices(names, [0.05 if name == "Form1" else 1 for name in names])[0]
        return ["exec", "--sync", "wmctrl", "-i", "-c", hex(windows[form][0])]

    def key(self):
        keys, weights = zip(*KEYS)
        key = self.rng.choices(keys, weights)[0]
        if key in ("Return", "space") and self.rng.random() < 0.3:
            # The same key again at once, before the program has answered the first.
            return ["key", "--delay", "0", key, key]
        return ["key", "--delay", "5", key]


class FindingsTests(XTestCase):
    """What the monkey found, each played on purpose."""

    wm = "icewm"

    def launch(self):
        child = self.start(env=TRACE_ENV)
        trace = Trace(child, 1)
        main = self.main_window(child)
        self.x.wait_for(lambda: self.x.active_window() == main, 20, "the main window is not active")
        wait_for_keyboard(self.x, main, trace)
        return child, trace, main

    def wait_answers(self, trace, count):
        self.x.wait_for(lambda: trace.snapshot()[1] >= count, 10, f"the quiz did not reach {count} answers")

    def test_a_mnemonic_just_before_the_last_answers_click_answers_once(self):
        # Alt+I on the last question and, at once, a click on "Nem": the first of the two answers ends the quiz
        # and hides both answer buttons, so the second must do nothing.
        child, trace, main = self.launch()
        x, y, _, height = self.x.client_geometry(main)
        self.x.key(main, "Return")
        for answered in range(QUESTION_COUNT - 1):
            self.x.press("alt+n")
            self.wait_answers(trace, answered + 1)
        no = next(b for b in buttons_of_layouts()["Form1"] if b[0] == "Buttonn")
        click_x, click_y = x + no[1] + no[3] // 2, y + height - MAIN_CLIENT_HEIGHT + no[2] + no[4] // 2
        self.x.tool("xdotool", "key", "alt+i", "mousemove", str(click_x), str(click_y), "click", "--delay", "0", "1")
        self.wait_answers(trace, QUESTION_COUNT)
        time.sleep(0.5)  # longer than the press that Qt animates for a mnemonic
        child.send_signal(signal.SIGTERM)
        self.assertEqual(self.finish(child), 0)
        self.assertEqual(trace.finish(), [])
        self.assertEqual(trace.answers, QUESTION_COUNT)

    def test_a_key_held_down_answers_once(self):
        # The server repeats a key that is held down (after 660 ms, 25 times a second): Alt+N or Return held for
        # a second and a half is still one answer.
        for key in ("alt+n", "Return"):
            with self.subTest(key=key):
                child, trace, main = self.launch()
                self.x.key(main, "Return")
                self.x.wait_for(lambda: trace.snapshot()[0], 10, "the quiz did not start")
                if key == "Return":
                    self.x.press("Tab")  # to "Nem"
                self.x.tool("xdotool", "keydown", key, "sleep", "1.5", "keyup", key)
                self.wait_answers(trace, 1)
                time.sleep(0.5)
                child.send_signal(signal.SIGTERM)
                self.assertEqual(self.finish(child), 0)
                self.assertEqual(trace.finish(), [])
                self.assertEqual(trace.answers, 1)

    def test_the_end_of_the_session_with_the_help_menu_open_ends_with_status_0(self):
        child, trace, main = self.launch()
        self.x.key(main, "alt+h")
        self.x.wait_for(lambda: self.x.popup_menus(child.pid), 20, "Alt+H opened no menu")
        child.send_signal(signal.SIGTERM)
        self.assertEqual(self.finish(child), 0)
        self.assertEqual(trace.finish(), [])

    def test_the_claim_pressed_again_at_once_claims_once(self):
        # The second press is on its way before the first one's handler has hidden the window.
        claim = next(b for b in buttons_of_layouts()["Form5"] if b[0] == "Button2")
        manners = {
            "three quick clicks": lambda x, y: ["mousemove", str(x + claim[1] + claim[3] // 2),
                                                str(y + claim[2] + claim[4] // 2),
                                                "click", "--repeat", "3", "--delay", "1", "1"],
            "Tab and Return twice": lambda x, y: ["key", "--delay", "1", "Tab", "Return", "Return"],
            "Tab and Space twice": lambda x, y: ["key", "--delay", "1", "Tab", "space", "space"],
        }
        for manner, keys in manners.items():
            with self.subTest(manner):
                child, trace, main = self.launch()
                self.x.key(main, "Return")
                for answered in range(min(BONUS_QUESTIONS)):
                    self.x.press("alt+n")
                    self.wait_answers(trace, answered + 1)
                self.x.press("alt+i")
                bonus = self.x.window(TITLES["Form5"])
                self.x.wait_for(lambda: self.x.active_window() == bonus, 20, "the bonus window is not active")
                x, y, _, _ = self.x.client_geometry(bonus)
                self.x.tool("xdotool", *keys(x, y))
                self.x.wait_for(lambda: trace.claims, 10, "the bonus was not claimed")
                time.sleep(0.5)
                child.send_signal(signal.SIGTERM)
                self.assertEqual(self.finish(child), 0)
                self.assertEqual(trace.finish(), [])
                self.assertEqual(trace.claims, 1)


class ShorterMonkey:
    """Under the other window managers, a shorter run of the same monkey; its pauses and its final ways out are
    all there."""

    time_budget = 30.0
    finale_reserve = 8.0


class OpenboxMonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "openbox"


class FluxboxMonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "fluxbox"


class Xfwm4MonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "xfwm4"


class MetacityMonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "metacity"


class MutterMonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "mutter"


class KwinMonkeyTests(ShorterMonkey, MonkeyTests):
    wm = "kwin"


class SecondScreenMonkeyTests(ShorterMonkey, MonkeyTests):
    """The same monkey on the second screen of a display of two, icewm on both."""

    wm = "icewm"

    @classmethod
    def setUpClass(cls):
        if not os.environ.get(cls.program_variable):
            raise unittest.SkipTest(cls.program_variable + " names no program")
        started = time.monotonic()
        cls.x = XSession(cls.wm, screens=2)
        cls.x_started_for = time.monotonic() - started
