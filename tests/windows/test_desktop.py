"""Win32 programs in Wine's virtual desktop, driven as a person drives them. The floor of the start-up benchmark,
the main window made directly with Win32, shows that a program built here opens its window at the designed place,
takes keys and ends with status 0. The probe, a program of the Win32 backend's window system alone, shows its
activation and its ways out as a person meets them. The program's own runs are in test_program.py."""

import os
import pathlib
import unittest

import winedesktop

FLOOR = pathlib.Path(os.environ["KVIRBEL_FLOOR"])
PROBE = pathlib.Path(os.environ["KVIRBEL_WIN32_PROBE"])
PICTURES = pathlib.Path(os.environ.get("KVIRBEL_WINDOWS_SCREENSHOTS", "."))


class FloorTests(unittest.TestCase):
    def setUp(self):
        self.program = winedesktop.Program(FLOOR)
        self.addCleanup(self.program.stop)
        found = winedesktop.windows("Kvirbel")
        self.assertEqual(len(found), 1, "one window, titled Kvirbel")
        self.window = found[0]

    def test_main_window_at_its_place_with_its_client_size(self):
        left, top, width, height = winedesktop.geometry(self.window)
        self.assertEqual((left, top), (212, 164), f"{width} by {height}")
        # A fixed frame on both sides, the title bar and the menu bar above the 640 by 480 client.
        frame = (width - 640) // 2
        self.assertGreater(frame, 0)
        self.assertEqual(width, 640 + 2 * frame)
        self.assertGreater(height - 480 - 2 * frame, 0)
        PICTURES.mkdir(parents=True, exist_ok=True)
        winedesktop.screenshot(PICTURES / "floor.png")

    def test_ways_out_end_with_status_zero(self):
        # "E&xit" from the menu bar, by its mnemonic.
        self.assertEqual(self.program.ended_by("alt+x"), 0)

    def test_close_command_ends_with_status_zero(self):
        self.assertEqual(self.program.ended_by("alt+F4"), 0)


class ProbeTests(unittest.TestCase):
    """The probe's main window (Form1, 100,100 to 500,400) has a button "&Second" that shows Form2 (420,150 to
    720,350) in front of it; it writes "activate FormN" at each activation. Wine's virtual desktop has no
    taskbar: that the program has one button there rests on the application window owning every other, which
    forms_win32_tests checks."""

    def setUp(self):
        self.program = winedesktop.Program(PROBE)
        self.addCleanup(self.program.stop)
        self.assertEqual(self.program.output_after(0), ["activate Form1"], "the first showing activates")
        self.assertEqual(len(winedesktop.windows("Form1")), 1)

    def show_second(self):
        seen = len(self.program.lines)
        for _ in range(5):
            winedesktop.keys("alt+s")
            if self.program.output_after(seen, timeout=2):
                break
        self.assertEqual(self.program.output_after(seen), ["activate Form2"])

    def test_click_into_the_other_window_activates_it(self):
        self.show_second()
        seen = len(self.program.lines)
        winedesktop.click(150, 380)
        self.assertEqual(self.program.output_after(seen), ["activate Form1"])

    def test_closing_the_second_window_activates_the_main_window(self):
        self.show_second()
        seen = len(self.program.lines)
        winedesktop.keys("alt+F4")
        self.assertEqual(self.program.output_after(seen), ["activate Form1"])
        self.assertEqual(winedesktop.windows("Form2", timeout=1), [], "hidden")
        self.assertIsNone(self.program.process.poll())

    def test_closing_the_main_window_ends_with_status_zero(self):
        self.show_second()
        winedesktop.click(150, 380)
        self.assertEqual(self.program.ended_by("alt+F4"), 0)

    def test_end_of_session_ends_with_status_zero(self):
        self.show_second()
        winedesktop.end_session()
        self.assertEqual(self.program.wait(), 0)


if __name__ == "__main__":
    unittest.main()
