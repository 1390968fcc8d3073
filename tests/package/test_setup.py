"""scripts/setup, which scripts/run and scripts/test start with, as a user who is neither root nor has sudo on a
machine that lacks the packages: before anything is installed or built it says in one line what to install as root,
and ends with status 1."""

import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

import installed

SETUP = os.path.join(installed.SOURCE_DIR, "scripts", "setup")
# What the script calls before it installs anything.
COMMANDS = ("bash", "dirname", "grep", "id")


def write_script(path, text):
    with open(path, "w", encoding="ascii") as script:
        script.write(text)
    os.chmod(path, 0o755)


class WithoutRootOrSudo(unittest.TestCase):

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="kvirbel-setup-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        # A PATH of the few commands the script needs and no sudo; a dpkg-query that finds nothing installed; an
        # apt-get that leaves a mark if it is run.
        self.bin = os.path.join(self.work, "bin")
        os.mkdir(self.bin)
        for command in COMMANDS:
            os.symlink(shutil.which(command), os.path.join(self.bin, command))
        write_script(os.path.join(self.bin, "dpkg-query"), "#!/bin/sh\nexit 1\n")
        self.mark = os.path.join(self.work, "apt-get-ran")
        write_script(os.path.join(self.bin, "apt-get"), f"#!/bin/sh\n: > {self.mark}\nexit 1\n")
        os.chmod(self.work, os.stat(self.work).st_mode | stat.S_IRWXO | stat.S_IRWXG)
        os.chmod(self.bin, 0o755)
        # The script runs from a copy, since the user nobody may not reach the checkout (under /root, say); it needs
        # nothing else of the tree before it installs.
        self.setup_copy = os.path.join(self.work, "tree", "scripts", "setup")
        os.makedirs(os.path.dirname(self.setup_copy))
        shutil.copy(SETUP, self.setup_copy)
        for folder in (os.path.join(self.work, "tree"), os.path.dirname(self.setup_copy)):
            os.chmod(folder, 0o755)

    def setup(self, *options):
        # As root the script runs as the user nobody, which is what it meets on a machine without sudo.
        user = {"user": 65534, "group": 65534, "extra_groups": []} if os.geteuid() == 0 else {}
        return subprocess.run([self.setup_copy, *options], env={"PATH": self.bin, "HOME": self.work, "LC_ALL": "C.UTF-8"},
                              capture_output=True, text=True, timeout=60, cwd=self.work, **user)

    def test_names_the_command_to_run_as_root_and_stops(self):
        # scripts/run's set-up installs without recommendations; scripts/test's installs most with them and the rest
        # without, so its line has two commands.
        cases = ((("--program",), r"apt-get install --no-install-recommends (?P<bare>[^&]+)", ("qt6-base-dev",)),
                 ((), r"apt-get install (?P<full>[^&]+) && apt-get install --no-install-recommends (?P<bare>[^&]+)",
                  ("qt6-base-dev", "xvfb", "mutter")))
        for options, commands, some_packages in cases:
            with self.subTest(options=options):
                result = self.setup(*options)
                self.assertEqual((result.returncode, result.stdout), (1, ""), result.stderr)
                match = re.fullmatch(r"scripts/setup: installing the missing packages needs root, and there is no "
                                     rf"sudo; as root, run: {commands}\n", result.stderr)
                self.assertIsNotNone(match, result.stderr)
                listed = " ".join(match.groups()).split()
                for package in some_packages:
                    self.assertIn(package, listed)
                self.assertFalse(os.path.exists(self.mark), "apt-get was run")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
