#!/usr/bin/env python3
"""The designed questionnaire of tests/DesignedQuestionnaire.h, read by tests/designed.py, as JSON, for the browser tests: the questions with their weights
in position order, the bonus remarks by position and the bonus points; and the labels' text boxes of
tests/DesignedTextBoxes.h, the table that every platform is held to, with the tolerance of their widths.

    designed_json.py OUT.json
"""

import json
import pathlib
import re
import sys

ROW = re.compile(r'\{"(Form\d\.Label\d)", TSource::(\w+), (-?\d+), \{(\d+), (\d+)\}, \{([\d, ]*)\}\}')
TOLERANCE = re.compile(r"WidthTolerance = (\d+);")


def text_boxes(header):
    """The table's rows as label, source, index, size and the characters of each line."""
    text = header.read_text(encoding="utf-8")
    rows = [{"label": m[1], "source": m[2], "index": int(m[3]), "size": [int(m[4]), int(m[5])],
             "lines": [int(n) for n in m[6].split(",")]} for m in ROW.finditer(text)]
    if not rows:
        raise SystemExit(f"{header}: no rows of text boxes")
    # The questions' and the remarks' rows are made from their lines in DesignedQuestionnaire.h, in the size of the
    # label that shows them, as the C++ table makes them.
    size = {row["label"]: row["size"] for row in rows if row["source"] == "Layout"}
    rows += [{"label": "Form1.Label1", "source": "Question", "index": index, "size": size["Form1.Label1"],
              "lines": list(lines)} for index, lines in enumerate(designed.QUESTION_LINES)]
    rows += [{"label": "Form5.Label2", "source": "Remark", "index": index, "size": size["Form5.Label2"],
              "lines": list(lines)} for index, lines in enumerate(designed.REMARK_LINES.values())]
    return rows, int(TOLERANCE.search(text)[1])

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import designed  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    boxes, tolerance = text_boxes(pathlib.Path(__file__).resolve().parent.parent / "DesignedTextBoxes.h")
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        json.dump({"text_boxes": boxes, "width_tolerance": tolerance,
                   "questions": designed.QUESTIONS,
                   "bonus_remarks": {str(k): v for k, v in designed.BONUS_REMARKS.items()},
                   "bonus_points": designed.BONUS_POINTS}, out, ensure_ascii=False)
