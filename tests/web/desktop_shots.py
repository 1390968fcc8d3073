#!/usr/bin/env python3
"""The Linux program's windows at the moments of one run that the web's screenshot test shows too, each window's
client area (below its menu bar) cut out of a screenshot of Xvfb under icewm, at a device pixel ratio of 1 or 2 (2
as a desktop sets it, by Xft.dpi 192, from which Qt takes its scale factor).

    desktop_shots.py PROGRAM RATIO FOLDER     writes FOLDER/MOMENT.png for each moment of MOMENTS, and
                                              FOLDER/frames.json: each window's frame (left, right, top, bottom)
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from session import Session, wait_for  # noqa: E402

# The moments, in the order one run reaches them, with the caption of the window shown and the keys that lead from
# the moment before; None stands for the main window's coming back into front, which the keys after it wait for.
# The web's test (screenshots.test.js) plays the same run.
MOMENTS = [
    ("question", "Kvirbel", ["Return"]),                          # "Készen állok!": the first question
    ("help", "Help:", ["alt+h", "Return"]),                       # Help, the list's first item
    ("about", "Kvirbel 3.0 About:", ["Return", None, "alt+h", "Down", "Return"]),  # the help's Ok, then About
    # The about window's Ok; No to the eight questions before position 9, Yes there: the bonus window.
    ("bonus", "BONUS!", ["Return", None, *["alt+n"] * 8, "alt+i"]),
    # "Ez kimaradt!", which has the focus, declines; No to the 45 questions left: the result, whose score is that Yes.
    ("result", "Eredmény", ["Return", None, *["alt+n"] * 45]),
]


def shoot(program, ratio, folder):
    session = Session(size=f"{1024 * ratio}x{768 * ratio}", dpi=96 * ratio)
    try:
        if ratio != 1:
            session.set_resource("Xft.dpi", 96 * ratio)
        child = session.run([program])
        main = session.window("Kvirbel", pid=child.pid)
        frames = {}
        for name, caption, keys in MOMENTS:
            while keys:
                if keys[0] is None:
                    wait_for(lambda: session.tool("xdotool", "getactivewindow").strip() == str(main), 10,
                             "the main window did not come back")
                    keys = keys[1:]
                # The keys go one at a time at a quick typist's pace, each after the program has taken the one before.
                typed = keys[:keys.index(None)] if None in keys else keys
                subprocess.run(["xdotool", "key", "--delay", "100", *typed], env=session.env, check=True, timeout=60)
                keys = keys[len(typed):]
            window = session.window(caption, pid=child.pid)
            # The window is up; give the program a moment to paint it.
            time.sleep(0.4)
            x, y, width, height = session.client_geometry(window)
            screen = os.path.join(session.home, "screen.png")
            session.screenshot(screen)
            subprocess.run(["convert", screen, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
                            "PNG24:" + os.path.join(folder, name + ".png")], check=True, timeout=30)
            frames[name] = session.frame_extents(window)
        session.key("Return")  # the result's Ok ends the program
        if child.wait(10) != 0:
            raise SystemExit(f"the program ended with status {child.returncode}")
        with open(os.path.join(folder, "frames.json"), "w", encoding="utf-8") as out:
            json.dump(frames, out)
    finally:
        session.stop()


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    os.makedirs(sys.argv[3], exist_ok=True)
    shoot(sys.argv[1], int(sys.argv[2]), sys.argv[3])
