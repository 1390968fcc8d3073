"""What kvirbel.exe needs of Windows, read from the file itself: every function it imports is in the table of
functions that Windows 7 has (windows7-imports.txt), and its header declares Windows 7 (6.1) as the version it
needs, for its subsystem and its operating system.

Wine cannot stand for Windows 7: it has every function of Windows 10, so a program that imports one loads under
Wine and fails only on the older systems. Hence this reading of the import table rather than a run."""

import os
import pathlib
import re
import subprocess
import unittest

PROGRAM = pathlib.Path(os.environ["KVIRBEL_PROGRAM"])
OBJDUMP = os.environ["KVIRBEL_OBJDUMP"]
TABLE = pathlib.Path(__file__).with_name("windows7-imports.txt")


def windows7_functions():
    """The table: a set of (DLL in capitals, function name)."""
    functions = set()
    dll = None
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            dll = line.strip("[]").upper()
        else:
            functions.add((dll, line))
    return functions


def private_headers():
    return subprocess.run([OBJDUMP, "-p", str(PROGRAM)], check=True, capture_output=True, text=True).stdout


def imports(headers):
    """The imports as (DLL in capitals, function name or None for one imported by its number alone)."""
    found = []
    dll = None
    for line in headers.splitlines():
        name = re.match(r"\s*DLL Name: (\S+)", line)
        if name:
            dll = name.group(1).upper()
            continue
        if line.strip() == "" or "Hint/Ord" in line:
            continue
        # An entry: its address, its hint or ordinal, then its name, or "<none>" for one imported by ordinal.
        entry = re.match(r"\t([0-9a-f]+)\t\s+(\d+)\s+(\S+)", line)
        if dll and entry:
            found.append((dll, None if entry.group(3) == "<none>" else entry.group(3)))
        elif dll and not line.startswith("\t"):
            dll = None
    return found


class ImportsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.headers = private_headers()

    def test_every_imported_function_exists_on_windows_7(self):
        allowed = windows7_functions()
        found = imports(self.headers)
        self.assertGreater(len(found), 100, "the import table was not read")
        for dll, function in found:
            with self.subTest(dll=dll, function=function):
                self.assertIsNotNone(function, f"{dll} imported by ordinal: its name cannot be checked")
                if (dll, function) not in allowed:
                    self.fail(f"{function} from {dll} is not in windows7-imports.txt: look it up when the program "
                              "starts unless Windows 7 has it")

    def test_header_declares_windows_7(self):
        fields = dict(re.findall(r"^(\w+Version)\s+(\d+)$", self.headers, re.MULTILINE))
        self.assertEqual((fields["MajorSubsystemVersion"], fields["MinorSubsystemVersion"]), ("6", "1"))
        self.assertEqual((fields["MajorOSystemVersion"], fields["MinorOSystemVersion"]), ("6", "1"))
        self.assertRegex(self.headers, r"Subsystem\s+00000002\s+\(Windows GUI\)")

    def test_a_newer_function_fails_by_its_name(self):
        # The reading itself: an import table with a function of Windows 10 is caught and named.
        table = ("\tDLL Name: USER32.dll\n\tvma:  Hint/Ord Member-Name Bound-To\n"
                 "\t796a8\t    4  AdjustWindowRectExForDpi\n\t796be\t   12  AppendMenuW\n\n")
        found = imports(table)
        self.assertEqual(found, [("USER32.DLL", "AdjustWindowRectExForDpi"), ("USER32.DLL", "AppendMenuW")])
        self.assertNotIn(found[0], windows7_functions())
        self.assertIn(found[1], windows7_functions())


if __name__ == "__main__":
    unittest.main()
