"""cmake --install of the build tree into a fresh root directory: the program, its desktop entry, icon,
AppStream metainfo and manual page land where desktops look for them, and each validates."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import installed


class InstallTree(installed.InstalledTreeChecks, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="kvirbel-install-")
        result = subprocess.run([os.environ["KVIRBEL_CMAKE"], "--install", installed.BUILD_DIR,
                                 "--prefix", os.path.join(cls.root, "usr")],
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            shutil.rmtree(cls.root)
            raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
