#!/usr/bin/env python3
"""The site's service worker: the template with the list of the site's files and a version named after their
contents written in, so that a changed site replaces what the players' browsers keep.

    service-worker.py OUT.js TEMPLATE.js SITE FILE...   the FILEs by their paths under the folder SITE
"""

import hashlib
import json
import pathlib
import sys

if __name__ == "__main__":
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    out, template, site = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    names = sorted(pathlib.Path(f).relative_to(site).as_posix() for f in sys.argv[4:])
    digest = hashlib.sha256()
    for name in names:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    # The page itself is the folder's address as well as index.html.
    files = ["./"] + names
    head = (f"const SITE_FILES = {json.dumps(files)};\n"
            f"const SITE_VERSION = {json.dumps(digest.hexdigest()[:16])};\n")
    pathlib.Path(out).write_text(head + template.read_text(encoding="utf-8"), encoding="utf-8")
