"""The Python tests read the questionnaire from DesignedQuestionnaire.h through designed.py's reader. It must take
every row the header holds and refuse a header whose shape it does not know, rather than read part of it."""

import os
import re
import tempfile
import unittest

import designed


class TheReaderOfTheHeader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(designed.HEADER, encoding="utf-8") as header:
            cls.header = header.read()

    def read(self, header):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "DesignedQuestionnaire.h")
            with open(path, "w", encoding="utf-8") as file:
                file.write(header)
            return designed._read(path)

    def test_reads_every_row_with_its_lines(self):
        # A text's lines hold all of its characters but the single spaces at the breaks.
        self.assertEqual(len(designed.QUESTIONS), len(designed.QUESTION_LINES))
        texts = [text for text, _ in designed.QUESTIONS] + list(designed.BONUS_REMARKS.values())
        lines = list(designed.QUESTION_LINES) + list(designed.REMARK_LINES.values())
        for text, counts in zip(texts, lines, strict=True):
            with self.subTest(text):
                self.assertTrue(counts)
                self.assertEqual(sum(counts) + len(counts) - 1, len(text))
        self.assertGreater(designed.BONUS_POINTS, 0)

    def test_refuses_a_header_of_another_shape(self):
        # Each change is made to the first place that it fits, whatever the texts and weights are.
        changes = [
            ("a row without its lines", r", (\d+), \{[\d, ]+\}\},", r", \1},"),
            ("a row short of the array's size", r"std::array<TQuestion, (\d+)>", lambda m: f"{m[0][:-1]}1>"),
            ("a row out of order", r"/\*  1 \*/", "/*  7 */"),
            ("a renamed table", r"Bonuses\{\{", "Remarks{{"),
            ("an escaped quote", r'\{"', '{"\\\\"'),
            ("no bonus points", r"BonusPoints = ", "BonusPoint = "),
        ]
        for name, pattern, replacement in changes:
            with self.subTest(name):
                changed = re.sub(pattern, replacement, self.header, count=1)
                self.assertNotEqual(changed, self.header)
                with self.assertRaises(designed.HeaderShapeError):
                    self.read(changed)


if __name__ == "__main__":
    unittest.main()
