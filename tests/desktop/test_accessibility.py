"""The program as a screen reader meets it: over AT-SPI, with a session bus and the accessibility
registry of the test's own, the windows, labels and buttons have their roles and texts, and a quiz can
be started and answered through the buttons' actions alone."""

import os
import sys
import unittest
import warnings

from session import Session, wait_for

# The questions as designed live at the top of the tests, beside their C++ transcription.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from designed import QUESTIONS  # noqa: E402

PROGRAM = os.environ.get("KVIRBEL_PROGRAM", "")

# The first three questions: the one on screen after the start, then after a Yes, then after a No.
HEARD = tuple(text for text, _ in QUESTIONS[:3])


class ScreenReader(unittest.TestCase):
    """One session for all tests, since the AT-SPI client stays on the bus it first connected to; each
    test starts the program afresh in it and reads it through pyatspi."""

    @classmethod
    def setUpClass(cls):
        # The GObject bindings and pyatspi warn about their own machinery, which is not the program's.
        warnings.filterwarnings("ignore", category=ImportWarning)
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.session = Session(accessibility=True)
        # The AT-SPI client library connects to the bus named in the environment when it is first used.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            os.environ[name] = cls.session.env[name]
        try:
            import pyatspi
            from gi.repository import GLib
        except ImportError:
            cls.session.stop()
            raise
        cls.atspi = pyatspi
        cls.events = GLib.MainContext.default()

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def setUp(self):
        self.program = self.session.run([PROGRAM])
        self.addCleanup(self.end_program)
        self.session.window("Kvirbel", pid=self.program.pid)
        self.frame = wait_for(self.main_frame, 15, "no accessible frame named 'Kvirbel'")

    def end_program(self):
        if self.program.poll() is None:
            self.program.terminate()
            self.program.wait(10)
        self.program.stdout.close()
        self.program.stderr.close()

    def until(self, condition, message):
        """Waits for condition, handing the AT-SPI events that have come in to their listeners."""
        def pumped():
            while self.events.pending():
                self.events.iteration(False)
            return condition()
        return wait_for(pumped, 10, message)

    def listen(self, kind):
        """Collects the roles of the sources of the AT-SPI events of this kind from now on."""
        heard = []
        def collect(event):
            heard.append(event.source.getRole())
        self.atspi.Registry.registerEventListener(collect, kind)
        self.addCleanup(self.atspi.Registry.deregisterEventListener, collect, kind)
        return heard

    def main_frame(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.program.pid:
                for window in app:
                    if window.getRole() == self.atspi.ROLE_FRAME and window.name == "Kvirbel":
                        return window
        return None

    def find(self, role, name=None):
        """The one descendant of the main window with this role, and with this name if one is given."""
        found = self.atspi.findAllDescendants(
            self.frame, lambda a: a.getRole() == role and (name is None or a.name == name))
        self.assertEqual(len(found), 1, f"{len(found)} of role {role} named {name!r}")
        return found[0]

    def showing(self, accessible):
        return accessible.getState().contains(self.atspi.STATE_SHOWING)

    def press(self, button):
        """Presses a button through its AT-SPI action, as a screen reader's user does."""
        actions = button.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        self.assertIn("Press", names, f"{button.name!r} offers no press action")
        actions.doAction(names.index("Press"))

    def shown_labels(self):
        """The names of the labels showing in the main window: one at a time, the intro, then the question, and
        for a moment none, while the one is hidden and the other not yet reported shown."""
        return [label.name for label in self.atspi.findAllDescendants(
            self.frame, lambda a: a.getRole() == self.atspi.ROLE_LABEL) if self.showing(label)]

    def shown_label(self):
        labels = self.shown_labels()
        self.assertEqual(len(labels), 1, labels)
        return labels[0]

    def test_start_screen_reads_as_window_intro_and_start_button(self):
        start = self.find(self.atspi.ROLE_PUSH_BUTTON, "Készen állok!")
        self.assertTrue(self.showing(start))
        intro = self.shown_label()
        self.assertTrue(intro.startswith("     Kvirbel 3.0   "), repr(intro))
        menu = self.find(self.atspi.ROLE_MENU_BAR)
        self.assertEqual([item.name for item in menu], ["Help", "Exit"])
        for hidden in ("Igen", "Nem"):
            self.assertFalse(self.showing(self.find(self.atspi.ROLE_PUSH_BUTTON, hidden)))

    def test_questions_are_heard_and_answered_through_the_buttons(self):
        renamed = self.listen("object:property-change:accessible-name")
        self.press(self.find(self.atspi.ROLE_PUSH_BUTTON, "Készen állok!"))
        self.until(lambda: self.shown_labels() == [HEARD[0]],
                   f"the question label does not read {HEARD[0]!r}")
        self.assertFalse(self.showing(self.find(self.atspi.ROLE_PUSH_BUTTON, "Készen állok!")))
        yes = self.find(self.atspi.ROLE_PUSH_BUTTON, "Igen")
        no = self.find(self.atspi.ROLE_PUSH_BUTTON, "Nem")
        self.assertTrue(self.showing(yes) and self.showing(no))

        self.press(yes)
        self.until(lambda: self.shown_labels() == [HEARD[1]], "Yes did not move on to the next question")
        self.press(no)
        self.until(lambda: self.shown_labels() == [HEARD[2]], "No did not move on to the next question")
        # A screen reader learns of each new question from the label's name-changed event, without polling.
        self.until(lambda: renamed.count(self.atspi.ROLE_LABEL) >= len(HEARD),
                   f"not one name-changed event per question; heard {renamed}")
        self.assertIsNone(self.program.poll())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
