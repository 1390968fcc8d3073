"""Screenshots of the five windows of the real program, as README.md shows them: the start, a question, the
help and about windows, the bonus window and the result. They are written to KVIRBEL_SCREENSHOTS (by default
a folder of the build); scripts/screenshots writes them to docs/."""

import os
import tempfile
import unittest

from xsession import XSession

PROGRAM = os.environ.get("KVIRBEL", "")
OUT = os.environ.get("KVIRBEL_SCREENSHOTS", "")


class Screenshots(unittest.TestCase):

    def setUp(self):
        if not PROGRAM:
            self.skipTest("KVIRBEL names no program")
        self.out = OUT or tempfile.mkdtemp(prefix="kvirbel-screenshots-")
        os.makedirs(self.out, exist_ok=True)
        self.x = XSession("icewm", size="1024x768")
        self.addCleanup(self.x.stop)
        self.program = self.x.run([PROGRAM])
        self.main = self.x.window("Kvirbel")
        self.wait_active(self.main)

    def wait_active(self, window):
        self.x.wait_for(lambda: self.x.active_window() == window, 10, f"window {window:#x} is not active")

    def shoot(self, name, window):
        """The window with its frame, cut out of a picture of the whole screen."""
        screen = self.x.screenshot(os.path.join(self.x.home, "screen.png"))
        x, y, w, h = self.x.outer_geometry(window)
        path = os.path.join(self.out, name + ".png")
        self.x.tool("convert", screen, "-crop", f"{w}x{h}+{x}+{y}", "+repage", path)
        return path

    def key(self, *keys):
        self.x.tool("xdotool", "key", "--clearmodifiers", *keys)

    def answer(self, key, count=1):
        for _ in range(count):
            self.key(key)
            self.x.wait_for(lambda: self.x.active_window() == self.main, 10, "the main window lost the focus")
            self.x.tool("sleep", "0.15")  # the button's pressed look goes after its click

    def test_the_five_windows(self):
        self.x.tool("sleep", "0.3")
        self.shoot("1-start", self.main)
        self.key("Return")                        # "Készen állok!"
        self.x.tool("sleep", "0.3")
        self.shoot("2-question", self.main)
        self.key("alt+h", "Return")               # Help
        help_window = self.x.window("Help:")
        self.wait_active(help_window)
        self.shoot("3-help", help_window)
        self.key("Return")
        self.wait_active(self.main)
        self.key("alt+h", "Down", "Return")       # About, below the separator
        about = self.x.window("Kvirbel 3.0 About:")
        self.wait_active(about)
        self.shoot("4-about", about)
        self.key("Return")
        self.wait_active(self.main)
        self.answer("alt+n", 8)
        self.key("alt+i")                         # a Yes at position 8 opens the bonus window
        bonus = self.x.window("BONUS!")
        self.wait_active(bonus)
        self.x.tool("sleep", "0.2")
        self.shoot("5-bonus", bonus)
        self.key("Tab", "Return")                 # "Jaja, megvolt!"
        self.wait_active(self.main)
        self.answer("alt+i", 4)
        self.key("alt+i")                         # position 13: the bonus window again
        bonus = self.x.window("BONUS!")
        self.wait_active(bonus)
        self.key("Tab", "Return")                 # back from "Jaja, megvolt!", where the focus was: "Ez kimaradt!"
        self.wait_active(self.main)
        self.answer("alt+n", 39)
        self.key("alt+n")                         # the last answer
        result = self.x.window("Eredmény")
        self.wait_active(result)
        self.x.tool("sleep", "0.2")
        self.shoot("6-result", result)
        self.key("Return")                        # "Ok" ends the program
        self.assertEqual(self.program.wait(10), 0)
        for name in ("1-start", "2-question", "3-help", "4-about", "5-bonus", "6-result"):
            self.assertTrue(os.path.getsize(os.path.join(self.out, name + ".png")) > 0, name)


if __name__ == "__main__":
    unittest.main()
