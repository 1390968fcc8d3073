#!/usr/bin/env python3
"""Records what the window layer's focus rules are fed, and what the layer decides, under a real window manager:
the layer's probe on Xvfb through a few steps in which the manager and the user both move the focus. Prints the
layer's trace, or with --row the same cut to the rules' events and decisions as a row of the table that
tests/unit/forms/qt/X11FocusRulesRecorded.inc holds.

    tools/record-focus-events.py [--row] WM PROBE    WM one of icewm openbox fluxbox xfwm4 metacity mutter kwin;
                                                     PROBE the built tests/desktop/probe
"""

import os
import re
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))

from test_window_layer import BONUS, HELP, MAIN, Probe  # noqa: E402
from xsession import XSession  # noqa: E402


def row(wm, lines):
    """The trace as a row of the table: one step of the rules per line, the recorder's steps as comments."""
    steps = []
    active = -1
    for line in lines:
        if line.startswith("== "):
            steps.append("// " + line[3:])
        elif m := re.fullmatch(r"raw (\d+) (\d+) (\d+)", line):
            kind, detail, time = (int(v) for v in m.groups())
            # 13 is a key's raw press, 15 a button's; buttons 4 to 7 are the wheel's.
            if kind == 13 or (kind == 15 and not 4 <= detail <= 7):
                steps.append(f'"raw {time}"')
        elif m := re.fullmatch(r"(key|stamp|pager) (\d+)", line):
            steps.append(f'"{m.group(1)} {m.group(2)}"')
        elif m := re.match(r"focus in (\d+) ", line):
            steps.append(f'"focus in {m.group(1)}"')
        elif m := re.fullmatch(r'OnActivate "Probe (\d)"', line):
            active = int(m.group(1)) - 1
            steps.append(f'"active {active}"')
        elif m := re.fullmatch(r'focus ".*" depth (\d+) window (\d+) (-?\d+) active (-?\d+) decision (\w+)', line):
            depth, window, id_, was, decision = m.groups()
            if int(was) != active:
                active = int(was)
                steps.append(f'"active {active}"')
            steps.append(f'"focus {window} {id_} -> {decision}' + (' changing"' if int(depth) else '"'))
        elif m := re.fullmatch(r"(recover|left) -> (\w+) facts (\w+) (\w+) (\w+) (\w+)", line):
            asked, recovery, iconic, weston, no_window, holds = m.groups()
            facts = [word for word, fact in (("iconic", iconic), ("weston", weston), ("holds", holds)) if fact == "true"]
            if no_window != "true":
                facts.append("focused")
            steps.append(f'"{asked} -> {" ".join([recovery, *facts])}"')
        elif line == "input acted on":
            steps.append('"acted on"')
    body = "".join(f"      {step}\n" if step.startswith("//") else f"      {step},\n" for step in steps)
    return f'    {{"{wm.capitalize()}",\n     {{\n{body}     }}}},'


def main():
    as_row = sys.argv[1] == "--row"
    wm, program = sys.argv[1 + as_row], sys.argv[2 + as_row]
    x = XSession(wm)
    lines = []
    try:
        x.env["QT_LOGGING_RULES"] = "kvirbel.activation.debug=true;kvirbel.input.debug=true"
        x.env["QT_MESSAGE_PATTERN"] = "%{message}"
        probe = Probe(x, program)
        threading.Thread(target=lambda: lines.extend(line.rstrip() for line in probe.process.stderr),
                         daemon=True).start()

        def step(name):
            time.sleep(0.8)  # the manager has settled, as a person takes a moment
            lines.append("== " + name)

        def active(window):
            x.wait_for(lambda: x.active_window() == window, 5, f"{window:#x} did not become active")

        probe.expect("activate 1")
        main_window = probe.window(MAIN)
        active(main_window)
        step("show the help window")
        probe.send(f"show {HELP}")
        active(probe.window(HELP))
        step("show the bonus window")
        probe.send(f"show {BONUS}")
        active(probe.window(BONUS))
        step("a click into the main window")
        left, top, width, height = x.client_geometry(main_window)
        x.click(left + 20, top + height - 20)
        active(main_window)
        step("show the bonus and the help window; close the help window")
        probe.send(f"show {BONUS}")
        probe.send(f"show {HELP}")
        active(probe.window(HELP))
        probe.send(f"close {HELP}")
        active(probe.window(BONUS))
        step("a click on the main window's title bar")
        left, top, width, height = x.outer_geometry(main_window)
        x.click(left + 80, top + max(x.frame_extents(main_window)[2] // 2, 3))
        active(main_window)
        step("end")
        probe.process.kill()
        probe.process.wait()
    finally:
        x.stop()
    print(row(wm, lines) if as_row else "\n".join(lines))


if __name__ == "__main__":
    main()
