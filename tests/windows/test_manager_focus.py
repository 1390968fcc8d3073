"""kvirbel.exe under Wine without its virtual desktop, on an X window manager (openbox) as a player's Wine runs it:
the main window has the keyboard at the start, and again after a bonus window is closed by the mouse.

Wine makes a window that another owns transient for its owner's X window and leaves it out of the taskbar; the
program's application window, of no size, has none on the screen. Owned from the start, the main window got no
X focus from openbox (Enter went to openbox's own window), and after a bonus window closed, openbox gave the
focus to its own window, as it hands it back only to windows of the taskbar. The program copes under Wine
(forms/win32/TopWindows.cpp); this shows it.

The program runs in a Wine desktop of its own without a size, which Wine shows on the X server itself, on a display
of this test's own with openbox on it: the virtual desktop of the other tests is left alone. The program and the
helper that reads its windows are copies under their own names, as Wine chooses a program's desktop by its file
name (AppDefaults)."""

import os
import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from winedesktop import wait_for

PROGRAM = pathlib.Path(os.environ["KVIRBEL_PROGRAM"])
TEXTS = pathlib.Path(os.environ["KVIRBEL_WIN32_TEXTS"])
DESKTOP = "Managed"


class ManagerFocusTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="kvirbel-managed-"))
        cls.program = cls.folder / "kvirbel-managed.exe"
        cls.texts = cls.folder / "texts-managed.exe"
        shutil.copy(PROGRAM, cls.program)
        shutil.copy(TEXTS, cls.texts)
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                     "tcp", "-noreset"], pass_fds=(write,), stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        with os.fdopen(read) as displayfd:
            cls.display = ":" + displayfd.readline().strip()
        cls.env = os.environ | {"DISPLAY": cls.display}
        cls.manager = subprocess.Popen(["openbox"], env=cls.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, start_new_session=True)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in cls.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        for name in (cls.program.name, cls.texts.name):
            subprocess.run(["wine", "reg", "add", rf"HKCU\Software\Wine\AppDefaults\{name}\Explorer", "/v", "Desktop",
                            "/d", DESKTOP, "/f"], env=cls.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        for process in (cls.manager, cls.xvfb):
            process.send_signal(signal.SIGTERM)
            process.wait(10)
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def x(cls, *command):
        return subprocess.run(command, env=cls.env, capture_output=True, text=True, timeout=30).stdout

    def key(self, *names):
        self.x("xdotool", "key", "--delay", "50", *names)

    def window(self, title):
        found = wait_for(lambda: self.x("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$")
                         .split())
        self.assertTrue(found, f"no window {title}")
        return int(found[0])

    def focus(self):
        return int(self.x("xdotool", "getwindowfocus").strip() or 0)

    def statics(self, title):
        run = subprocess.run(["wine", str(self.texts), title], env=self.env, stdin=subprocess.DEVNULL,
                             capture_output=True, timeout=30)
        lines = run.stdout.decode("utf-8", "replace").splitlines()
        return [line.split("\t", 1)[1] for line in lines if line.lower().startswith("static\t")]

    def test_main_window_has_the_keyboard_at_the_start_and_after_a_bonus_window_closes_by_the_mouse(self):
        program = subprocess.Popen(["wine", str(self.program)], env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: program.poll() is None and (program.kill(), program.wait()))
        main = self.window("Kvirbel")
        self.assertTrue(wait_for(lambda: self.focus() == main, timeout=5), "openbox gave the main window no focus")
        # Enter on the focused start button, typed once: a key lost to the manager would leave the board as it is.
        self.key("Return")
        first = wait_for(lambda: self.statics("Kvirbel")[:1], timeout=5)
        self.assertEqual(first, ["Nevettél-e valaha más ember balszerencséjén?"], "Enter started the quiz")
        self.key(*["alt+n"] * 8, "alt+i")
        bonus = self.window("BONUS!")
        # "Ez kimaradt!", left 40, top 203, 105 by 30 in the client area, which under a manager is the X window.
        info = self.x("xwininfo", "-id", str(bonus))
        left, top = (int(re.search(rf"Absolute upper-left {axis}:\s+(-?\d+)", info).group(1)) for axis in "XY")
        self.x("xdotool", "mousemove", "--sync", str(left + 92), str(top + 218), "click", "1")
        self.assertTrue(wait_for(lambda: not self.x("xdotool", "search", "--onlyvisible", "--name", "^BONUS!$")),
                        "the bonus window closed by the click")
        self.assertTrue(wait_for(lambda: self.focus() == main, timeout=5), "the keyboard went elsewhere")
        question = self.statics("Kvirbel")[:1]
        self.key("alt+n")
        self.assertTrue(wait_for(lambda: self.statics("Kvirbel")[:1] not in ([], question), timeout=5),
                        "Alt+N answered the next question")
        self.key("alt+x")
        self.assertEqual(program.wait(15), 0)


if __name__ == "__main__":
    unittest.main()
