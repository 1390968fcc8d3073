"""tools/forms-layers.py on small trees: each case is one file added to a clean forms/ and what --check says."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[3] / "tools" / "forms-layers.py"

# A clean stack: the window below the window system below the application object.
BASE = {
    "Exception.h": "",
    "Layout.cpp": '#include "forms/Exception.h"\n',
    "Form.h": "",
    "Controls.cpp": '#include "forms/Form.h"\n',
    "LayoutReader.h": "",
    "WindowSystem.cpp": '#include "forms/Form.h"\n',
    "Application.cpp": '#include "forms/WindowSystem.h"\n#include "forms/LayoutReader.h"\n',
    "WindowSystem.h": "",
    "qt/X11.h": "",
    "qt/WindowSystem.h": "",
}

CASES = [
    # (name, file, text, the fault --check reports or None)
    ("upward", "FormEvents.cpp", '#include "forms/Form.h"\n#include "forms/WindowSystem.h"\n',
     'forms/FormEvents.cpp:2: #include "forms/WindowSystem.h": points upward, from Form (level 1) to '
     "WindowSystem (level 3)"),
    ("sideways on the bottom level", "Graphics.cpp", '#include "forms/Exception.h"\n',
     'forms/Graphics.cpp:1: #include "forms/Exception.h": points sideways, from Graphics to Exception on level 0'),
    ("sideways between the layout reader and accessibility", "Accessibility.cpp", '#include "forms/LayoutReader.h"\n',
     "points sideways, from Accessibility to LayoutReader on level 2"),
    ("out of the layer", "Published.cpp", '#include "core/Quiz.h"\n', "outside the window layer"),
    ("a file in no level", "Helpers.cpp", "", "forms/Helpers.cpp: in no level of the stack"),
    ("a piece of the layout reader", "LayoutReaderValues.cpp", '#include "forms/Form.h"\n', None),
    ("down and within a module", "Form.cpp", '#include "forms/Controls.h"\n#include "forms/Layout.h"\n', None),
    ("the common part into a backend", "Published.cpp", '#include "forms/qt/X11.h"\n',
     'forms/Published.cpp:1: #include "forms/qt/X11.h": from the part that is the same on every platform into the '
     "qt backend"),
    ("one backend into another", "win32/Form.cpp", '#include "forms/qt/X11.h"\n',
     'forms/win32/Form.cpp:1: #include "forms/qt/X11.h": from the win32 backend into the qt backend'),
    ("upward within a backend", "qt/Form.cpp", '#include "forms/qt/WindowSystem.h"\n',
     "points upward, from Form (level 1) to WindowSystem (level 3)"),
    ("a folder that is no backend", "Published.cpp", '#include "forms/gtk/Window.h"\n', "outside the window layer"),
    ("a backend file in no level", "win32/Helpers.cpp", "", "forms/win32/Helpers.cpp: in no level of the stack"),
    ("a backend down into the common part and its own", "win32/WindowSystem.cpp",
     '#include "forms/Form.h"\n#include "forms/ActivationModel.h"\n', None),
    ("Qt in the common part", "Form.h", "#include <vector>\n#include <QWidget>\n",
     "forms/Form.h:2: #include <QWidget>: a header of a platform's toolkit in the part that is the same on every "
     "platform"),
    ("a Qt module in the common part", "Controls.cpp", "#include <QtWidgets/QPushButton>\n",
     "forms/Controls.cpp:1: #include <QtWidgets/QPushButton>: a header of a platform's toolkit"),
    ("Win32 in the common part", "Controls.cpp", "#include <Windows.h>\n",
     "forms/Controls.cpp:1: #include <Windows.h>: a header of a platform's toolkit"),
    ("X11 in the common part", "Layout.cpp", "#include <xcb/xcb.h>\n",
     "forms/Layout.cpp:1: #include <xcb/xcb.h>: a header of a platform's toolkit"),
    ("the standard library in the common part", "Form.h", "#include <queue>\n#include <string_view>\n", None),
    ("each backend its own toolkit", "qt/Form.cpp", "#include <QWidget>\n", None),
    ("the Win32 backend its own toolkit", "win32/WindowSystem.cpp", "#include <windows.h>\n", None),
    ("X11's own beside the X11 backend", "qt/X11FocusRules.cpp", '#include "forms/qt/X11FocusRules.h"\n', None),
    ("X11's own in the common part", "X11FocusRules.h", "",
     "forms/X11FocusRules.h: X11's own, which stands with the qt backend in forms/qt/"),
    ("X11's own in another backend", "win32/X11KeyRepeats.cpp", "",
     "forms/win32/X11KeyRepeats.cpp: X11's own, which stands with the qt backend in forms/qt/"),
]


class FormsLayersTest(unittest.TestCase):
    def check(self, files):
        with tempfile.TemporaryDirectory() as root:
            forms = pathlib.Path(root) / "forms"
            forms.mkdir()
            for name, text in files.items():
                (forms / name).parent.mkdir(exist_ok=True)
                (forms / name).write_text(text)
            return subprocess.run([sys.executable, SCRIPT, "--check", "--root", root], capture_output=True,
                                  text=True)

    def test_cases(self):
        self.assertEqual(self.check(BASE).returncode, 0, "the clean stack")
        for name, file, text, fault in CASES:
            with self.subTest(name):
                result = self.check(BASE | {file: text})
                if fault is None:
                    self.assertEqual((result.returncode, result.stderr), (0, ""))
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(fault, result.stderr)


if __name__ == "__main__":
    unittest.main()
