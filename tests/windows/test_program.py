"""The Windows program, kvirbel.exe, in Wine's virtual desktop, driven by keys and clicks as a person plays it: the
main window as designed, a whole quiz with a bonus claimed and one declined, the help and about windows, every way
out with status 0, and the error box of a broken layout. What a window shows is read as a screen reader reads it
(win32_texts); what it looks like is photographed.

Wine's virtual desktop has no taskbar, so the one taskbar button is not seen here: forms_win32_tests checks that
the application window owns every window, which is what gives Windows' taskbar one button. The title-bar buttons
show as letters in the virtual desktop (WINDOWS-NOTES.md); the close button is the right-most."""

import os
import pathlib
import shutil
import sys
import tempfile
import unittest

import winedesktop
from winedesktop import wait_for

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import designed  # noqa: E402

PROGRAM = pathlib.Path(os.environ["KVIRBEL_PROGRAM"])
TEXTS = pathlib.Path(os.environ["KVIRBEL_WIN32_TEXTS"])
PICTURES = pathlib.Path(os.environ.get("KVIRBEL_WINDOWS_SCREENSHOTS", "."))

FIRST_QUESTION = designed.QUESTIONS[0][0]


def shown(title):
    """The texts of the visible window of that title, or None."""
    return winedesktop.texts(title, TEXTS)


def photograph(name):
    """The virtual desktop as it is now, kept with the build's screenshots."""
    PICTURES.mkdir(parents=True, exist_ok=True)
    winedesktop.screenshot(PICTURES / name)


def statics(title):
    found = shown(title)
    return [text for kind, text in found if kind.lower() == "static"] if found else None


class ProgramTests(unittest.TestCase):
    def start(self, program=PROGRAM):
        self.program = winedesktop.Program(program)
        self.addCleanup(self.program.stop)

    def start_main(self):
        self.start()
        found = winedesktop.windows("Kvirbel")
        self.assertEqual(len(found), 1, "one window titled Kvirbel")
        return found[0]

    def press_until(self, keys, check, attempts=5):
        """Keys typed until check() holds: a window that Wine has mapped may not be active yet, and keys typed
        before then are lost. Only for keys that do nothing once they have done their part."""
        for _ in range(attempts):
            winedesktop.keys(*keys)
            value = wait_for(check, timeout=2)
            if value:
                return value
        self.fail(f"{keys} did not take effect")

    def test_main_window_is_drawn_as_designed(self):
        window = self.start_main()
        self.assertIn("     Kvirbel 3.0   Írta: Rokvan Király.", wait_for(lambda: " ".join(statics("Kvirbel") or [])))
        left, top, width, height = winedesktop.geometry(window)
        self.assertEqual((left, top), (212, 164))
        frame = (width - 640) // 2
        self.assertEqual(width, 640 + 2 * frame)
        self.assertGreater(height - 480 - 2 * frame, 20, "a title bar and a menu bar above the client area")
        photograph("kvirbel-main.png")
        picture = PICTURES / "kvirbel-main.png"
        client_left, client_top = left + frame, top + height - frame - 480
        face = winedesktop.pixel(picture, client_left + 65, client_top + 49)
        self.assertEqual(winedesktop.pixel(picture, client_left + 639, client_top + 479), face,
                         "the client area's last pixel is the window's colour, the intro label's face")
        self.assertNotEqual(winedesktop.pixel(picture, client_left + 40, client_top + 440), face, "the picture")
        buttons = [text for kind, text in shown("Kvirbel") if kind.lower() == "button"]
        self.assertEqual(buttons, ["Készen állok!"], "only the start button is visible")
        for title in ("Help:", "Kvirbel 3.0 About:", "Eredmény", "BONUS!"):
            self.assertIsNone(shown(title), f"{title} is hidden")

    def test_main_window_at_150_percent_is_scaled_evenly(self):
        # The program is aware of the display's density and scales its windows itself: place, client area, picture
        # and fonts one and a half times the designed ones. Wine's virtual desktop here is 1024 by 768, too small
        # for the window at its designed place scaled (318, 246): it is moved left and up into the desktop, as far
        # as it must and no further than the desktop's top-left corner.
        winedesktop.set_density(144)
        self.addCleanup(winedesktop.set_density, None)
        window = self.start_main()
        left, top, width, height = winedesktop.geometry(window)
        self.assertEqual((left, top), (min(318, 1024 - width), max(0, min(246, 768 - height))))
        frame = (width - 960) // 2
        self.assertGreater(frame, 0)
        self.assertEqual(width, 960 + 2 * frame)
        self.assertGreater(height - 720 - 2 * frame, 20, "a title bar and a menu bar above the client area")
        self.assertEqual(self.program.ended_by("alt+x"), 0)

    def answer(self, keys, count):
        for _ in range(count):
            winedesktop.keys(keys)

    def test_whole_quiz_by_keys_with_a_bonus_claimed_and_one_declined(self):
        self.start_main()
        # The start button has the focus.
        self.press_until(["Return"], lambda: FIRST_QUESTION in (statics("Kvirbel") or []))
        self.answer("alt+n", 8)
        self.assertIn(designed.QUESTIONS[8][0], wait_for(lambda: statics("Kvirbel")))
        winedesktop.keys("alt+i")
        self.assertIn(designed.BONUS_REMARKS[9], wait_for(lambda: statics("BONUS!")))
        photograph("kvirbel-bonus.png")
        # "Ez kimaradt!" has the focus; Tab goes to "Jaja, megvolt!", which claims.
        winedesktop.keys("Tab", "Return")
        self.assertTrue(wait_for(lambda: shown("BONUS!") is None, timeout=3), "claimed, and hidden")
        self.answer("alt+n", 4)
        winedesktop.keys("alt+i")
        self.assertIn(designed.BONUS_REMARKS[14], wait_for(lambda: statics("BONUS!")))
        # The focus is back on "Jaja, megvolt!", which had it: Shift+Tab to "Ez kimaradt!", which declines.
        winedesktop.keys("shift+Tab", "Return")
        self.answer("alt+n", 40)
        result = wait_for(lambda: statics("Eredmény"))
        self.assertIsNotNone(result, "the result window after the 54th answer")
        photograph("kvirbel-result.png")
        # The questions at positions 8 and 13 answered Yes, the first bonus claimed.
        self.assertIn(str(designed.weight_of([8, 13]) + designed.BONUS_POINTS), result)
        self.assertIn("A te züllöttséged értéke:", result)
        self.assertEqual(statics("Kvirbel")[0:1], [""], "the question label is blank at the end")
        self.assertIsNone(shown("BONUS!"), "declined")
        self.assertEqual(self.program.ended_by("Return"), 0, "the result's Ok")

    def test_exit_ends_with_status_zero(self):
        self.start_main()
        self.assertEqual(self.program.ended_by("alt+x"), 0)

    def test_close_button_of_the_main_window_ends_with_status_zero(self):
        window = self.start_main()
        left, top, width, _ = winedesktop.geometry(window)
        frame = (width - 640) // 2
        winedesktop.click(left + width - frame - 8, top + frame + 9)
        self.assertEqual(self.program.wait(10), 0)

    def test_end_of_session_ends_with_status_zero(self):
        self.start_main()
        self.press_until(["alt+h", "Return"], lambda: shown("Help:"))
        winedesktop.end_session()
        self.assertEqual(self.program.wait(), 0)

    def test_help_and_about_open_at_their_places_and_close_by_their_buttons(self):
        self.start_main()
        self.press_until(["alt+h", "Return"], lambda: shown("Help:"))
        self.assertTrue(any(text.startswith("Kvirbel 3.0 Ez a program egy egyszerü teszt program")
                            for text in statics("Help:")))
        photograph("kvirbel-help.png")
        help_window = winedesktop.windows("Help:")[0]
        self.assertEqual(winedesktop.geometry(help_window)[:2], (328, 296))
        winedesktop.keys("Return")
        self.assertTrue(wait_for(lambda: shown("Help:") is None, timeout=3), "hidden by its Ok")
        winedesktop.keys("alt+h", "Down", "Return")
        about = wait_for(lambda: shown("Kvirbel 3.0 About:"))
        self.assertIn(("Button", "Ok, Rokvan Király !"), about)
        photograph("kvirbel-about.png")
        self.assertIn("Ha tudnám miért ilyen hülyeségeket írogatok a szakdogám helyett...",
                      [text for _, text in about])
        self.assertEqual(winedesktop.geometry(winedesktop.windows("Kvirbel 3.0 About:")[0])[:2], (324, 325))
        winedesktop.keys("Return")
        self.assertTrue(wait_for(lambda: shown("Kvirbel 3.0 About:") is None, timeout=3))
        self.assertIsNone(self.program.process.poll(), "still running")
        self.assertEqual(self.program.ended_by("alt+x"), 0)

    def test_broken_layout_shows_the_error_box_and_ends_with_status_zero(self):
        # A copy of the program whose about window's layout names a property that no window has.
        folder = pathlib.Path(tempfile.mkdtemp(dir=PROGRAM.parent))
        self.addCleanup(shutil.rmtree, folder, True)
        broken = folder / "Project1.exe"
        image = PROGRAM.read_bytes()
        good = b"  Caption = 'Kvirbel 3.0 About:'"
        self.assertEqual(image.count(good), 1)
        broken.write_bytes(image.replace(good, b"  Captoin = 'Kvirbel 3.0 About:'"))
        self.start(broken)
        box = wait_for(lambda: shown("Project1"))
        self.assertIsNotNone(box, "the error box, captioned with the title from the file's name")
        message = " ".join(text for _, text in box)
        self.assertIn("TFORM3", message)
        self.assertIn("Captoin", message)
        self.assertIsNone(shown("Kvirbel"), "no window is shown")
        self.assertEqual(self.program.ended_by("Return"), 0)


if __name__ == "__main__":
    unittest.main()
