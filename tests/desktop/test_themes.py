"""The program's colours in dark desktop themes, under icewm: GNOME's dark GTK theme (which Qt's GTK platform
theme would bring), KDE's Breeze Dark scheme (which Qt reads from kdeglobals itself) and a GTK platform theme
asked for by name. Every window is looked at as one run shows it, and the menu and the error box too: the
window faces stay the light face the layouts were drawn on, and every text stands out from its background
by a contrast of at least 4.5 to 1 (WCAG's relative luminance), except where the layouts themselves put a
coloured text on a coloured face; those keep exactly their designed colours."""

import os
import subprocess
import time
import unittest

from xsession import AQUA, BLACK, BTN_FACE, GRAY, PROGRAM, RED, TEAL, YELLOW, XTestCase

BROKEN_PROBE = os.environ.get("BROKEN_PROBE", "")

WAIT = 20
LEGIBLE = 4.5
MAIN_AREA_HEIGHT = 480

# The colours of KDE's Breeze Dark scheme, as kdeglobals holds them: its groups of keys.
BREEZE_DARK = {
    "General": {"ColorScheme": "BreezeDark"},
    "Colors:Button": {"BackgroundAlternate": "30,87,116", "BackgroundNormal": "49,54,59",
                      "ForegroundNormal": "239,240,241", "ForegroundInactive": "161,169,177"},
    "Colors:View": {"BackgroundAlternate": "35,38,41", "BackgroundNormal": "35,38,41",
                    "ForegroundNormal": "239,240,241", "ForegroundInactive": "161,169,177"},
    "Colors:Window": {"BackgroundAlternate": "49,54,59", "BackgroundNormal": "42,46,50",
                      "ForegroundNormal": "239,240,241", "ForegroundInactive": "161,169,177"},
    "Colors:Selection": {"BackgroundNormal": "61,174,233", "ForegroundNormal": "239,240,241"},
    "Colors:Tooltip": {"BackgroundNormal": "49,54,59", "ForegroundNormal": "239,240,241"},
    "WM": {"activeBackground": "49,54,59", "activeForeground": "239,240,241", "inactiveBackground": "42,46,50",
           "inactiveForeground": "161,169,177"},
}

# Each theme is a test of its own, named test_ and its key here, with what the desktop puts in the environment:
# GNOME's dark GTK theme, KDE's Breeze Dark and the GTK platform theme asked for by name.
THEMES = {
    "gnome_dark": {"XDG_CURRENT_DESKTOP": "GNOME", "GTK_THEME": "Adwaita:dark"},
    "kde_breeze_dark": {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"},
    "platform_theme_gtk3_by_name": {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"},
}


def ini(groups):
    """The text of a KDE configuration file with these groups of keys."""
    return "\n".join(f"[{group}]\n" + "".join(f"{key}={value}\n" for key, value in keys.items())
                     for group, keys in groups.items())


# Texts as (what, left, top, width, height in the window's client area, the main window's below its menu bar,
# the background it is designed on or None for a button's or menu's face, and the designed text colour when
# the layout gives a coloured text on a coloured face, else None: then the contrast must be legible).
MAIN_AT_START = [
    ("intro", 64, 48, 510, 150, BTN_FACE, None),
    ("start button", 228, 317, 199, 30, None, None),
]
MAIN_IN_QUIZ = [
    ("question", 72, 56, 497, 105, GRAY, None),
    ("Nem", 70, 366, 101, 36, None, None),
    ("Igen", 454, 366, 101, 37, None, None),
]
HELP = [("help text", 21, 23, 327, 110, BTN_FACE, None), ("Ok", 164, 163, 49, 19, None, None)]
ABOUT = [
    ("about text", 24, 14, 318, 110, BTN_FACE, None),
    ("copyright", 277, 142, 62, 13, BTN_FACE, None),
    ("last line", 5, 198, 318, 13, BTN_FACE, None),
    ("Ok, Rokvan Király !", 116, 165, 121, 19, None, None),
]
BONUS = [
    ("BONUS!!!", 133, 23, 162, 42, BTN_FACE, AQUA),
    ("remark", 29, 79, 372, 58, TEAL, RED),
    ("Ez kimaradt!", 44, 206, 97, 24, None, None),
    ("Jaja, megvolt!", 260, 206, 121, 24, None, None),
]
RESULT = [
    ("Kiértékelés:", 149, 15, 135, 31, TEAL, BLACK),
    ("the score", 221, 47, 20, 21, TEAL, YELLOW),
    ("verdict", 37, 95, 356, 66, TEAL, BLACK),
    ("Ok", 180, 222, 67, 24, None, None),
]


def luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    a, b = luminance(one), luminance(other)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


class ThemeTests(XTestCase):
    wm = "icewm"

    def start_in(self, theme, program=PROGRAM, **popen):
        env = dict(self.x.env, **THEMES[theme])
        config = os.path.join(self.x.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w") as kdeglobals:
            kdeglobals.write(ini(BREEZE_DARK))
        self.x.wait_gone_windows_released()
        child = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 **popen)
        self.x.children.append(child)
        self.addCleanup(lambda: child.poll() is None and (child.kill(), child.wait()))
        return child

    def wait_active(self, window, what):
        self.x.wait_for(lambda: self.x.active_window() == window, WAIT, f"{what} did not become active")

    def settled(self, rect):
        """A picture of a rectangle of the screen once two grabs in a row agree."""
        previous = self.x.grab(*rect)
        deadline = time.monotonic() + WAIT
        while True:
            time.sleep(0.05)
            current = self.x.grab(*rect)
            if current.rgb == previous.rgb or time.monotonic() > deadline:
                return current
            previous = current

    def check_texts(self, where, origin, texts):
        for what, left, top, width, height, background, colour in texts:
            with self.subTest(window=where, text=what):
                rect = (origin[0] + left, origin[1] + top, width, height)
                self.check_text(f"{where}: {what}", self.settled(rect), background, colour)

    def check_text(self, what, picture, background, colour):
        pixels = picture.pixels(picture.left, picture.top, picture.width, picture.height)
        counts = {}
        for pixel in pixels:
            counts[pixel] = counts.get(pixel, 0) + 1
        face = max(counts, key=counts.get)
        if background is not None:
            self.assertEqual(face, background, f"{what}: the face is {face}, designed {background}")
        if colour is not None:
            self.assertIn(colour, counts, f"{what}: no pixel of the designed text colour {colour}")
            return
        ink = max(counts, key=lambda pixel: contrast(pixel, face))
        self.assertGreaterEqual(contrast(ink, face), LEGIBLE,
                                f"{what}: text {ink} on {face}, a contrast of {contrast(ink, face):.2f}")

    def main_area(self, main):
        x, y, width, height = self.x.client_geometry(main)
        return x, y + height - MAIN_AREA_HEIGHT

    def answer(self, main, key, count=1):
        for _ in range(count):
            self.x.press(key)
            self.x.wait_for(lambda: self.x.active_window() == main, WAIT, "the main window lost the focus")
            time.sleep(0.1)  # the pressed look of the button goes after its click

    def open_window(self, keys, title):
        self.x.press(*keys)
        window = self.x.window(title, WAIT)
        self.wait_active(window, title)
        return window

    def play(self, theme):
        """One run through every window of the program."""
        child = self.start_in(theme)
        main = self.x.window("Kvirbel", WAIT)
        self.wait_active(main, "the main window")
        x, y, width, _ = self.x.client_geometry(main)
        self.check_texts("main", self.main_area(main), MAIN_AT_START)
        menu_bar = self.main_area(main)[1] - y
        self.check_texts("main", (x, y), [("menu bar", 0, 0, 100, menu_bar, None, None)])

        self.x.press("alt+h")
        menus = self.x.wait_for(lambda: self.x.popup_menus(child.pid), WAIT, "Alt+H opened no menu")
        self.check_texts("the Help menu", self.x.client_geometry(menus[0])[:2],
                         [("items", 0, 0, *self.x.client_geometry(menus[0])[2:], None, None)])
        self.x.press("Escape", "Escape")
        self.x.wait_for(lambda: not self.x.popup_menus(child.pid), WAIT, "the menu did not close")

        help_window = self.open_window(["alt+h", "Return"], "Help:")
        self.check_texts("help", self.x.client_geometry(help_window)[:2], HELP)
        self.x.press("Return")
        self.wait_active(main, "the main window")
        about = self.open_window(["alt+h", "Down", "Return"], "Kvirbel 3.0 About:")
        self.check_texts("about", self.x.client_geometry(about)[:2], ABOUT)
        self.x.press("Return")
        self.wait_active(main, "the main window")

        self.answer(main, "Return")  # "Készen állok!"
        self.check_texts("main", self.main_area(main), MAIN_IN_QUIZ)
        self.answer(main, "alt+n", 8)
        bonus = self.open_window(["alt+i"], "BONUS!")  # a Yes at position 8
        self.check_texts("bonus", self.x.client_geometry(bonus)[:2], BONUS)
        self.x.press("Return")  # "Ez kimaradt!"
        self.wait_active(main, "the main window")
        self.answer(main, "alt+n", 44)
        result = self.open_window(["alt+n"], "Eredmény")  # the last answer
        self.check_texts("result", self.x.client_geometry(result)[:2], RESULT)
        self.x.press("Return")
        self.assertEqual(child.wait(WAIT), 0)

    def error_box(self, theme):
        child = self.start_in(theme, BROKEN_PROBE, stdin=subprocess.PIPE)
        box = self.x.window("Project1", WAIT)
        x, y, width, height = self.x.client_geometry(box)
        self.check_texts("the error box", (x, y), [("message", 0, 0, width, height, BTN_FACE, None)])
        self.x.key(box, "Return")
        child.stdin.close()
        self.assertEqual(child.wait(WAIT), 0)


def theme_test(theme):
    """One run through every window of the program in the theme, then the error box."""
    def test(self):
        self.play(theme)
        self.error_box(theme)
    return test


for name in THEMES:
    setattr(ThemeTests, "test_" + name, theme_test(name))


if __name__ == "__main__":
    unittest.main()
