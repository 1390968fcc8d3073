"""kvirbel-licences.txt, which goes beside kvirbel.exe: the program's licence word for word, and the licences of the
run-time libraries that the static link puts into the program, in lines that Notepad shows on every Windows."""

import os
import unittest

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Licences(unittest.TestCase):

    def test_names_the_licence_of_everything_in_the_program(self):
        program = os.environ["KVIRBEL_PROGRAM"]
        with open(os.path.join(os.path.dirname(program), "kvirbel-licences.txt"), "rb") as shipped:
            data = shipped.read()
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"), "a line does not end in CR LF")
        text = data.decode("utf-8").replace("\r\n", "\n")
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as licence:
            self.assertIn(licence.read(), text)
        # GCC's run-time libraries, mingw-w64's C run time and its threads, with the texts that Debian lists for them.
        for needed in ("GCC Runtime Library Exception", "License: ZPL-2.1", "Files: mingw-w64-libraries/winpthreads/*",
                       "Noto Color Emoji"):
            self.assertIn(needed, text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
