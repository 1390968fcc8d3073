#!/usr/bin/env python3
"""The designed questionnaire of tests/designed.py as JSON, for the browser tests: the questions with their weights
in position order, the bonus remarks by position and the bonus points.

    designed_json.py OUT.json
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import designed  # noqa: E402

if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8") as out:
        json.dump({"questions": designed.QUESTIONS,
                   "bonus_remarks": {str(k): v for k, v in designed.BONUS_REMARKS.items()},
                   "bonus_points": designed.BONUS_POINTS}, out, ensure_ascii=False)
