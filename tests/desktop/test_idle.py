"""The built program at rest on a real X server under icewm: once its windows are up and the window layer's
short timers after a showing have run out, no thread of it runs again until something happens. Checked from
outside, in the kernel's accounting of every thread: the CPU time used and the number of times it was switched
to (each wake-up, whatever woke it, is one)."""

import glob
import os
import time
import unittest

import test_program
from xsession import XTestCase

# The layer upholds an activation request for 600 ms and insists after 40 ms; well past both, nothing of the
# program's own should be pending.
SETTLE = 1.5
QUIET = 10  # seconds of rest that are watched


def threads(pid):
    """Every thread of the process: its name, the CPU time it has used (clock ticks, user and system) and how
    often it has been switched to (voluntary and involuntary context switches)."""
    found = {}
    for task in glob.glob(f"/proc/{pid}/task/*"):
        try:
            with open(os.path.join(task, "stat")) as stat_file:
                stat = stat_file.read()
            with open(os.path.join(task, "status")) as status_file:
                status = status_file.read()
        except FileNotFoundError:
            continue  # the thread ended meanwhile
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        # The fields after the name, starting with the state: utime and stime are the 14th and 15th of stat.
        fields = stat[stat.rindex(")") + 2:].split()
        cpu = int(fields[11]) + int(fields[12])
        switches = sum(int(line.split()[1]) for line in status.splitlines()
                       if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))
        found[os.path.basename(task)] = (name, cpu, switches)
    return found


class IdleTests(XTestCase):
    wm = "icewm"

    # The runs are played with the keyboard as the program's own tests play them.
    launch = test_program.ProgramTests.launch
    window_of = test_program.ProgramTests.window_of
    wait_active = test_program.ProgramTests.wait_active
    wait_in_front = test_program.ProgramTests.wait_in_front
    main_area = test_program.ProgramTests.main_area
    at = staticmethod(test_program.ProgramTests.at)
    settled = test_program.ProgramTests.settled
    start_quiz = test_program.ProgramTests.start_quiz
    question = test_program.ProgramTests.question
    answer = test_program.ProgramTests.answer

    def setUp(self):
        self.shots = []

    def assert_idle(self, run, what):
        time.sleep(SETTLE)
        before = threads(run.pid)
        time.sleep(QUIET)
        after = threads(run.pid)
        self.assertIsNone(run.child.poll(), f"{what}: the program ended")
        busy = []
        for tid, (name, cpu, switches) in sorted(after.items()):
            old = before.get(tid)
            if old is None:
                busy.append(f"thread {tid} '{name}' was started")
            elif (cpu, switches) != old[1:]:
                busy.append(f"thread {tid} '{name}' used {cpu - old[1]} ticks of CPU time and woke "
                            f"{switches - old[2]} times")
        busy += [f"thread {tid} '{name}' ended" for tid, (name, _, _) in before.items() if tid not in after]
        if busy:
            self.fail(f"{what}, in {QUIET} s of rest: " + "; ".join(busy))

    def test_at_rest_with_the_main_window(self):
        run = self.launch()
        self.settled("start", self.x.client_geometry(run.main))
        self.assert_idle(run, "the main window at start")

    def test_at_rest_with_the_result_and_the_bonus_window(self):
        """Every question answered No but the last, whose Yes brings up the result window and then the bonus
        window in front of it."""
        run = self.launch()
        question = self.start_quiz(run)
        for _ in range(test_program.QUESTION_COUNT - 1):
            question = self.answer(run, "alt+n", question)
        self.x.press("alt+i")
        result = self.window_of(run.pid, "Eredmény")
        bonus = self.window_of(run.pid, "BONUS!")
        self.wait_active(bonus, "the bonus window after the last question")
        self.wait_in_front(bonus, "the bonus window after the last question")
        self.assertIn(result, self.x.windows(pid=run.pid))
        self.settled("bonus", self.x.client_geometry(bonus))
        self.assert_idle(run, "the result and the bonus window up")


if __name__ == "__main__":
    unittest.main()
