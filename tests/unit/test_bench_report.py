"""bench/report.py: the report's findings follow from the run's figures, and it names the cores the run had."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "report.py")
PROGRAMS = ["kvirbel", "floor", "xmessage", "zenity", "kvirbel-plain", "kvirbel-gnome", "floor-gnome"]


ONE_ANSWER_RUN = [{"target": "answer_latency", "result": {"median_ms": 1.0, "worst_ms": 3.0}}]


def report(startup, allowed, cores=15, inprocess_runs=ONE_ANSWER_RUN):
    """The report written from one round of the start-up times given, in ms, the same memory for all, and the
    in-process benchmarks' results given."""
    folder = tempfile.mkdtemp(prefix="kvirbel-report-")
    paths = {name: os.path.join(folder, name) for name in ("results", "inprocess", "machine", "output")}
    with open(paths["results"], "w") as results:
        for name in PROGRAMS:
            results.write(json.dumps({"label": name, "ok": True, "startup_ms": startup[name], "mapped_ms": 1,
                                      "first_damage_ms": 1, "maxrss_kb": 30000}) + "\n")
    with open(paths["inprocess"], "w") as inprocess:
        for entry in inprocess_runs:
            inprocess.write(json.dumps(entry) + "\n")
    with open(paths["machine"], "w") as machine:
        json.dump({"cpu": "a CPU", "cores": cores, "allowed_cores": allowed, "display": "", "window_manager": "IceWM",
                   "ram_gib": 8, "kernel": "6", "debian": "12", "qt": "6.4", "icewm": "3", "xvfb": "21", "zenity": "3",
                   "gtk_theme": "6.4", "load": ["0", "0", "0"], "date": "today", "build_type": "Release"}, machine)
    subprocess.run([sys.executable, REPORT, "--results", paths["results"], "--inprocess", paths["inprocess"],
                    "--machine", paths["machine"], "--rounds", "1", "--settle-ms", "300", "--output", paths["output"]],
                   check=True, capture_output=True)
    with open(paths["output"], encoding="utf-8") as written:
        text = " ".join(written.read().split())
    subprocess.run(["rm", "-rf", folder], check=True)
    return text


class ReportTests(unittest.TestCase):

    def test_what_gnomes_environment_costs_is_said_as_measured(self):
        times = {"kvirbel": 70, "floor": 68, "xmessage": 70, "zenity": 200, "kvirbel-plain": 70, "floor-gnome": 130}
        for gnome, said, not_said in ((70.5, "no cost beyond what the rounds vary by", "a cost that the run"),
                                      (77.0, "a cost that the run can tell apart from its noise", "no cost")):
            with self.subTest(gnome=gnome):
                text = report(dict(times, **{"kvirbel-gnome": gnome}), list(range(15)))
                self.assertIn(said, text)
                self.assertNotIn(not_said, text)
                self.assertNotIn("costs it nothing", text)

    def test_the_cores_the_run_was_allowed_are_named(self):
        times = dict.fromkeys(PROGRAMS, 70)
        self.assertIn("15 cores, of which the run was allowed 4 (2-4, 9)", report(times, [2, 3, 4, 9]))
        self.assertIn("`taskset -c 2-4,9 bench/run", report(times, [2, 3, 4, 9]))
        self.assertIn("15 cores, all of them allowed to the run", report(times, list(range(15))))

    def test_the_answers_goal_is_judged_on_the_median_of_the_runs(self):
        times = dict.fromkeys(PROGRAMS, 70)

        def answers(*worsts):
            return [{"target": "answer_latency", "result": {"median_ms": 1.5, "worst_ms": worst}} for worst in worsts]

        for runs, said in ((answers(3.0, 9.0, 3.5), "| 1.50 / 3.50 ms | met |"),
                           (answers(5.0, 3.0, 6.0), "| 1.50 / 5.00 ms | NOT met |"),
                           (answers(3.0) + [{"target": "answer_latency", "result": None}], "1 of its 2 runs failed"),
                           ([{"target": "answer_latency", "result": None}], "| n/a / n/a ms | n/a |")):
            with self.subTest(runs=runs):
                self.assertIn(said, report(times, list(range(15)), inprocess_runs=runs))

    def test_the_press_is_reported_beside_the_answer_and_never_as_it(self):
        times = dict.fromkeys(PROGRAMS, 70)
        runs = [{"target": "answer_latency", "result": {"median_ms": 0.9, "worst_ms": 2.5, "press_median_ms": 1.2,
                                                        "press_worst_ms": 9.0}}]
        text = report(times, list(range(15)), inprocess_runs=runs)
        self.assertIn("| 0.90 / 2.50 ms | met |", text)
        self.assertIn("button's pressed look handed to the X server: median 1.20 ms, worst 9.00 ms", text)

    def test_the_counts_are_the_runs(self):
        times = dict.fromkeys(PROGRAMS, 70)
        runs = ONE_ANSWER_RUN + [{"target": "help_window_memory", "result": {"showings": 2500, "growth_bytes": 2048}}]
        text = report(times, list(range(15)), inprocess_runs=runs)
        self.assertIn("RSS growth over 2,500 showings ≤ 1 MB | 2 KiB | met", text)
        self.assertIn("Each program is started once by", text)


if __name__ == "__main__":
    unittest.main()
