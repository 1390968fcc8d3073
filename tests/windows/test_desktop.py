"""Win32 programs in Wine's virtual desktop, driven as a person drives them. The floor of the start-up benchmark,
the main window made directly with Win32, shows that a program built here opens its window at the designed place,
takes keys and ends with status 0; the program's own runs join it as the Win32 window layer grows."""

import os
import pathlib
import unittest

import winedesktop

FLOOR = pathlib.Path(os.environ["KVIRBEL_FLOOR"])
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


if __name__ == "__main__":
    unittest.main()
