"""cmake --install of the build tree into a fresh root directory: the program, its desktop entry, icon,
AppStream metainfo, manual page, copyright and changelog land where desktops look for them, and each validates.
The program goes where Debian puts games under /usr and /usr/local, and where the user's PATH finds it under any
other prefix; --strip strips it."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import installed


def install(root, prefix, *options):
    """cmake --install of the build tree with the prefix, staged under root as a package build stages it."""
    result = subprocess.run([os.environ["KVIRBEL_CMAKE"], "--install", installed.BUILD_DIR, "--prefix", prefix,
                             *options], env=dict(os.environ, DESTDIR=root), capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)


def stripped(path):
    return "not stripped" not in installed.run("file", "-b", path).stdout


class InstallTree(installed.InstalledTreeChecks, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="kvirbel-install-")
        try:
            install(cls.root, "/usr")
        except BaseException:
            shutil.rmtree(cls.root)
            raise

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)


class InstallPrefixes(unittest.TestCase):

    def test_the_program_lands_on_the_path_of_its_prefix(self):
        home = tempfile.mkdtemp(prefix="kvirbel-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        cases = (("/usr", "usr/games/kvirbel"), ("/usr/local", "usr/local/games/kvirbel"),
                 (f"{home}/.local", f"{home.lstrip('/')}/.local/bin/kvirbel"))
        for prefix, program in cases:
            with self.subTest(prefix=prefix):
                root = tempfile.mkdtemp(prefix="kvirbel-install-")
                self.addCleanup(shutil.rmtree, root, ignore_errors=True)
                install(root, prefix)
                self.assertTrue(os.access(os.path.join(root, program), os.X_OK), installed.files_under(root))
                self.assertEqual(sum(name.endswith("/kvirbel") for name in installed.files_under(root)), 1)

    def test_strip_gives_a_stripped_program_that_runs(self):
        root = tempfile.mkdtemp(prefix="kvirbel-install-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        install(root, "/usr", "--strip")
        program = os.path.join(root, installed.EXECUTABLE)
        self.assertTrue(stripped(program), installed.run("file", "-b", program).stdout)
        # It still starts: with no display to show its windows on, it says so and ends with status 1.
        result = subprocess.run([program], env={"PATH": installed.DEBIAN_PATH}, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual((result.returncode, result.stderr),
                         (1, "kvirbel: there is no display to show the windows on (DISPLAY is not set)\n"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
