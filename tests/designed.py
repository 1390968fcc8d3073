"""The questionnaire as it was designed, for the Python tests: every question letter for letter with its weight,
the bonus positions with their remarks, and the totals that follow from them. A test that needs a text, a weight or
a score takes it from here. It is read from DesignedQuestionnaire.h, the one description that the C++ tests read
too, by a strict reader that fails at import if the header's tables no longer have the shape it knows, rather than
let a test check something that the header does not say."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "DesignedQuestionnaire.h")

_TEXT = r'"([^"\\]*)"'
_LINES = r"\{([\d, ]*)\}"
_QUESTION = re.compile(r"/\*\s*(\d+)\s*\*/\s*\{" + _TEXT + r",\s*(\d+),\s*" + _LINES + r"\},")
_BONUS = re.compile(r"\{(\d+),\s*" + _TEXT + r",\s*" + _LINES + r"\},")


class HeaderShapeError(RuntimeError):
    """DesignedQuestionnaire.h no longer reads as this reader expects; mend the reader with the header."""


def _table(header, element, name, row):
    """The rows of `std::array<element, N> name{{ ... }};`, every character of the table accounted for."""
    match = re.search(rf"std::array<{element}, (\d+)> {name}\{{\{{(.*?)\}}\}};", header, re.S)
    if not match:
        raise HeaderShapeError(f"no table {name} of {element} in {HEADER}")
    rows = list(row.finditer(match.group(2)))
    rest = row.sub("", match.group(2)).strip()
    if rest:
        raise HeaderShapeError(f"{name}: unread text {rest[:60]!r}")
    if len(rows) != int(match.group(1)):
        raise HeaderShapeError(f"{name}: {len(rows)} rows read where the array holds {match.group(1)}")
    return [row.groups() for row in rows]


def _lines(text):
    return tuple(int(count) for count in text.split(",") if count.strip())


def _read(path):
    with open(path, encoding="utf-8") as file:
        header = file.read()
    questions, question_lines = [], []
    for index, (position, text, weight, lines) in enumerate(_table(header, "TQuestion", "Questions", _QUESTION)):
        if int(position) != index:
            raise HeaderShapeError(f"Questions: row {index} is marked {position}")
        questions.append((text, int(weight)))
        question_lines.append(_lines(lines))
    bonuses = _table(header, "TBonus", "Bonuses", _BONUS)
    points = re.findall(r"\bBonusPoints = (\d+);", header)
    if len(points) != 1:
        raise HeaderShapeError("BonusPoints is not given once")
    return (
        tuple(questions),
        tuple(question_lines),
        {int(position): remark for position, remark, _ in bonuses},
        {int(position): _lines(lines) for position, _, lines in bonuses},
        int(points[0]),
    )


# (text, weight) in position order, the odd spacing and the typing errors of the originals kept; beside them the
# characters of each line of the question's box, and likewise for each remark, keyed by its bonus position.
QUESTIONS, QUESTION_LINES, BONUS_REMARKS, REMARK_LINES, BONUS_POINTS = _read(HEADER)

QUESTION_COUNT = len(QUESTIONS)

# The questions whose Yes brings up the bonus window.
BONUS_QUESTIONS = frozenset(position - 1 for position in BONUS_REMARKS)


def weight_of(positions):
    """What a Yes to each question at the given positions adds to the score."""
    return sum(QUESTIONS[position][1] for position in positions)


WEIGHT_OF_ALL = weight_of(range(QUESTION_COUNT))
# Every question answered Yes and every bonus claimed.
HIGHEST_SCORE = WEIGHT_OF_ALL + len(BONUS_REMARKS) * BONUS_POINTS
