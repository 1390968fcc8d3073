"""Runs a command in a private X session like the tests' (Xvfb and icewm, started and stopped around it), with
DISPLAY set to it: python3 bench/inprocess/in_x_session.py build/bench/inprocess/answer_latency"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "desktop"))
from xsession import XSession  # noqa: E402

if len(sys.argv) < 2:
    sys.exit(__doc__)
session = XSession("icewm")
try:
    sys.exit(subprocess.run(sys.argv[1:], env=session.env).returncode)
finally:
    session.stop()
