"""The program on a high-DPI screen: played once at 96 dots per inch, once at 192 (Qt finds the scale
factor 2 itself, from the Xft.dpi resource that desktops set) and once at Qt's scale factor 1.5 set by
QT_SCALE_FACTOR, with a screenshot of every window. Each window, its place, its text and its pictures
must be the 96 DPI one enlarged evenly: the same size times the factor, the same picture when shrunk
back, lines broken where they break at 96, the background picture smoothed rather than blown up, the
text drawn sharp."""

import os
import shutil
import sys
import tempfile
import time
import unittest

from images import Image
from session import Session, wait_for

PROGRAM = os.environ.get("KVIRBEL_PROGRAM", "")

# Name: scale factor, the program's environment, the screen's dots per inch as Xvfb and the Xft.dpi
# resource announce them (what a desktop's settings set, and what Qt takes its own factor from).
SCALES = {
    "Xft.dpi 192": (2, {}, 192),
    "QT_SCALE_FACTOR=1.5": (1.5, {"QT_SCALE_FACTOR": "1.5"}, None),
}

# The windows as one run shows them, with the caption to find each by.
WINDOWS = {"main-intro": "Kvirbel", "help": "Help:", "about": "Kvirbel 3.0 About:", "main-question": "Kvirbel",
           "main-second-question": "Kvirbel", "bonus": "BONUS!", "result": "Eredmény"}

# Text boxes at 96 DPI (left, top, width, height in the client area below any menu) whose background is
# one colour, so that the text in them can be found line by line.
TEXT_BOXES = {
    "main-question": (72, 56, 497, 105),
    "main-second-question": (72, 56, 497, 105),
    "help": (0, 0, 389, 150),
    "about": (0, 0, 362, 135),
    "bonus": (29, 79, 372, 58),
    "result": (37, 95, 356, 66),
}

# A stretch of the main window's background picture with nothing drawn over it.
PICTURE = (20, 190, 120, 100)

MAIN_CLIENT = (640, 480)


class Play:
    """One run of the program through all its windows, with a screenshot of each as it appears."""

    def __init__(self, directory, name, scale, env, xft_dpi):
        self.name = name
        self.scale = scale
        self.shots = {}
        width, height = (int(1280 * scale), int(1024 * scale))
        session = Session(size=f"{width}x{height}", dpi=xft_dpi or 96)
        try:
            if xft_dpi:
                session.set_resource("Xft.dpi", xft_dpi)
            self.play(session, directory, env)
        finally:
            session.stop()

    def play(self, session, directory, env):
        program = session.run([PROGRAM], env=env)
        self.pid = program.pid
        main = session.window("Kvirbel", pid=program.pid)
        session.tool("xdotool", "windowactivate", "--sync", str(main))
        self.shoot(session, directory, "main-intro")
        session.key("alt+h", "Return")
        self.shoot(session, directory, "help")
        session.key("Return")
        session.key("alt+h", "Down", "Return")
        self.shoot(session, directory, "about")
        # Closing the about window gives the focus back to the start button, which Enter presses.
        session.key("Return")
        session.key("Return")
        self.shoot(session, directory, "main-question")
        session.key("alt+n")
        self.shoot(session, directory, "main-second-question")
        # No up to position 8, then Yes there: the bonus window.
        session.key(*["alt+n"] * 7, "alt+i")
        self.shoot(session, directory, "bonus")
        # "Ez kimaradt!" has the focus; after it the main window takes No to the 45 questions left.
        session.key("Return")
        session.key(*["alt+n"] * 45)
        self.shoot(session, directory, "result")
        session.key("Return")
        wait_for(lambda: program.poll() is not None, 10, "the result window's Ok did not end the program")
        self.status = program.returncode

    def shoot(self, session, directory, name):
        window = session.window(WINDOWS[name], pid=self.pid)
        # The text has changed or a window has opened; give the program a moment to paint it.
        time.sleep(0.5)
        path = os.path.join(directory, f"{self.name}-{len(self.shots)}-{name}.png")
        session.screenshot(path)
        self.shots[name] = (path, session.client_geometry(window), session.frame_extents(window))

    def client(self, name, *operations):
        """The window's client area, menu bar included, as a picture."""
        path, (x, y, width, height), _ = self.shots[name]
        return Image.read(path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", *operations)

    def client_shrunk(self, name, scale, *operations):
        """The client area shrunk by the scale factor, each pixel the mean of those it covers."""
        _, (_, _, width, height), _ = self.shots[name]
        return self.client(name, "-scale", f"{round(width / scale)}x{round(height / scale)}!", *operations)


class HighDpi(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp(prefix="kvirbel-dpi-")
        try:
            cls.base = Play(cls.directory, "96 DPI", 1, {}, None)
            cls.scaled = {name: Play(cls.directory, name, *settings) for name, settings in SCALES.items()}
        except BaseException:
            shutil.rmtree(cls.directory)
            raise

    @classmethod
    def tearDownClass(cls):
        # KVIRBEL_KEEP_SCREENSHOTS=DIR keeps the screenshots there, to be looked at.
        keep = os.environ.get("KVIRBEL_KEEP_SCREENSHOTS")
        if keep:
            shutil.copytree(cls.directory, keep, dirs_exist_ok=True)
        shutil.rmtree(cls.directory, ignore_errors=True)

    def each(self):
        """Every window of every scaled run, each to be checked in a subTest of its own."""
        return [(play, window) for play in self.scaled.values() for window in WINDOWS]

    def menu_height(self, play, window):
        """The main window's menu bar lies above the client area the layout describes."""
        if not window.startswith("main"):
            return 0
        return play.shots[window][1][3] - round(MAIN_CLIENT[1] * play.scale)

    def test_every_run_ends_with_status_0(self):
        for play in [self.base, *self.scaled.values()]:
            self.assertEqual(play.status, 0)

    def test_windows_are_the_96_dpi_ones_enlarged_by_the_factor(self):
        for play, window in self.each():
            with self.subTest(scale=play.name, window=window):
                _, (bx, by, bw, bh), (bl, br, bt, bb) = self.base.shots[window]
                _, (x, y, w, h), (left, right, top, bottom) = play.shots[window]
                s = play.scale
                if window in ("bonus", "result"):
                    # Their layouts give the outer size, frame included. The window manager's frame does not
                    # grow with the factor, and Qt rounds it to whole pixels of the layout, so the outer size
                    # may miss by a pixel or two.
                    self.assertAlmostEqual(w + left + right, (bw + bl + br) * s, delta=2)
                    self.assertAlmostEqual(h + top + bottom, (bh + bt + bb) * s, delta=2)
                else:
                    self.assertAlmostEqual(w, bw * s, delta=0 if s == int(s) else 1)
                    self.assertAlmostEqual(h, bh * s, delta=0 if s == int(s) else 1)
                # The layout places the outer top-left corner.
                self.assertAlmostEqual(x - left, (bx - bl) * s, delta=1 if s == int(s) else 2)
                self.assertAlmostEqual(y - top, (by - bt) * s, delta=1 if s == int(s) else 2)

    def test_windows_shrunk_back_look_like_the_96_dpi_ones(self):
        for play, window in self.each():
            with self.subTest(scale=play.name, window=window):
                # Softened a little, so that what is compared is the drawing, not how each resolution
                # antialiases the edges of letters.
                base = self.base.client(window, "-blur", "0x1")
                shrunk = play.client_shrunk(window, play.scale, "-blur", "0x1")
                # The outer-sized windows may be a pixel off (see above): compare what both show.
                width, height = min(base.width, shrunk.width), min(base.height, shrunk.height)
                difference = shrunk.crop(0, 0, width, height).mean_difference(base.crop(0, 0, width, height))
                # Text drawn at the finer resolution and smoothed pictures differ a little from the 96 DPI
                # drawing; a control out of place or a line broken elsewhere differs by far more.
                self.assertLess(difference, 7)

    def test_lines_break_where_they_break_at_96_dpi(self):
        for play, window in self.each():
            if window not in TEXT_BOXES:
                continue
            with self.subTest(scale=play.name, window=window):
                left, top, width, height = TEXT_BOXES[window]
                top += self.menu_height(self.base, window)
                # One pixel inside the box, clear of its edges, which smoothing blends with the window.
                left, top, width, height = left + 1, top + 1, width - 2, height - 2
                base = self.base.client(window).crop(left, top, width, height)
                shrunk = play.client_shrunk(window, play.scale).crop(left, top, width, height)
                background = base.most_common_colour()
                base_lines = text_lines(base.ink_extents(background))
                shrunk_lines = text_lines(shrunk.ink_extents(background))
                self.assertTrue(base_lines, "no text found")
                self.assertEqual(len(shrunk_lines), len(base_lines), f"{shrunk_lines} against {base_lines}")
                for at_96, scaled in zip(base_lines, shrunk_lines):
                    # A word that moved to another line shifts a line's end by a word's width.
                    for edge_96, edge in zip(at_96, scaled):
                        self.assertLessEqual(abs(edge_96 - edge), 3, f"line {scaled} against {at_96}")

    def test_picture_is_smoothed_and_text_is_sharp_at_factor_2(self):
        for name, play in self.scaled.items():
            if play.scale != 2:
                continue
            with self.subTest(scale=name):
                client = play.client("main-question")
                menu = self.menu_height(play, "main-question")
                # Blown up unsmoothed, the picture would be made of 2 by 2 blocks of one colour; smoothed,
                # most pixels differ from the top-left one of their block.
                left, top, width, height = PICTURE
                picture = client.crop(left * 2, top * 2 + menu, width * 2, height * 2)
                self.assertGreater(picture.share_differing(blocks_of_2(picture), 0), 0.25)
                # Text drawn at 96 DPI and blown up would be blocks too; drawn at the screen's resolution
                # its edges fall between them.
                left, top, width, height = TEXT_BOXES["main-question"]
                text = client.crop(left * 2, top * 2 + menu, width * 2, 40 * 2)
                self.assertGreater(text.share_differing(blocks_of_2(text), 0), 0.02)


def text_lines(rows):
    """The lines of text in a box, from the ink of each row: top, bottom, left and right of each. Rows
    apart by a gap of two rows or less belong to one line (an accent above its letter)."""
    lines = []
    for y, extent in enumerate(rows):
        if extent is None:
            continue
        if lines and y - lines[-1][1] <= 3:
            top, _, left, right = lines[-1]
            lines[-1] = (top, y, min(left, extent[0]), max(right, extent[1]))
        else:
            lines.append((y, y, extent[0], extent[1]))
    return lines

def blocks_of_2(image):
    """The picture with each 2 by 2 block replaced by its top-left pixel."""
    rows = []
    for y in range(image.height):
        source = (y // 2 * 2) * image.width * 3
        row = bytearray()
        for x in range(0, image.width, 2):
            pixel = image.data[source + x * 3:source + x * 3 + 3]
            row += pixel * min(2, image.width - x)
        rows.append(bytes(row))
    return Image(image.width, image.height, b"".join(rows))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
