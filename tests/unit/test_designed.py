"""The questionnaire as designed is written down twice, for the C++ tests and for these: the two must agree
entry for entry, or a test on one side would check what the other no longer expects."""

import os
import re
import unittest

import designed

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "DesignedQuestionnaire.h")


class BothTranscriptionsAgree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(HEADER, encoding="utf-8") as header:
            cls.header = header.read()

    def test_questions(self):
        rows = re.findall(r'/\* *\d+ \*/\s*\{"([^"]*)", (\d+)\},$', self.header, re.M)
        self.assertEqual([(text, int(weight)) for text, weight in rows], list(designed.QUESTIONS))

    def test_bonus_remarks(self):
        rows = re.findall(r'^\s*\{(\d+), "([^"]*)"\},$', self.header, re.M)
        self.assertEqual({int(position): remark for position, remark in rows}, designed.BONUS_REMARKS)

    def test_bonus_points(self):
        self.assertRegex(self.header, rf"\bBonusPoints = {designed.BONUS_POINTS};")


if __name__ == "__main__":
    unittest.main()
