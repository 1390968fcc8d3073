"""Installs the Debian package into this machine with dpkg, starts the installed program under Xvfb,
ends it from the keyboard, and removes the package again: nothing of it may stay behind. It changes
the system, so it runs only as root and only on request (KVIRBEL_TEST_DEB_INSTALL=ON)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import installed
from session import Session, wait_for


def package_state():
    query = subprocess.run(["dpkg-query", "-W", "-f", "${db:Status-Status}", "kvirbel"],
                           capture_output=True, text=True)
    return query.stdout.strip() if query.returncode == 0 else "not-installed"


def owners(path):
    """The packages other than kvirbel that hold path."""
    query = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    if query.returncode != 0:
        return set()
    names = set()
    for line in query.stdout.splitlines():
        names.update(name.strip() for name in line.split(":", 1)[0].split(","))
    return names - {"kvirbel"}


class InstallAndRemove(unittest.TestCase):

    def setUp(self):
        if os.geteuid() != 0:
            self.fail("dpkg -i needs root")
        if package_state() not in ("not-installed", "config-files"):
            self.fail("a kvirbel package is installed already; this test would replace and remove it")
        self.work = tempfile.mkdtemp(prefix="kvirbel-dpkg-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        made = subprocess.run([os.environ["KVIRBEL_CPACK"], "-G", "DEB", "-B", self.work, "--config",
                               os.path.join(installed.BUILD_DIR, "CPackConfig.cmake")],
                              capture_output=True, text=True, timeout=300)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        arch = installed.run("dpkg", "--print-architecture").stdout.strip()
        self.deb = os.path.join(self.work, f"kvirbel_3.0_{arch}.deb")

    def dpkg(self, *args):
        result = installed.run("dpkg", *args)
        self.assertEqual(result.returncode, 0, f"dpkg {' '.join(args)}:\n{result.stdout}{result.stderr}")
        return result.stdout

    def test_installs_runs_and_leaves_nothing_behind(self):
        self.addCleanup(lambda: package_state() != "not-installed" and installed.run("dpkg", "--purge", "kvirbel"))
        self.dpkg("-i", self.deb)
        self.assertEqual(package_state(), "installed")
        listed = [line for line in self.dpkg("-L", "kvirbel").splitlines() if line not in ("/.", "")]
        self.assertEqual({path[1:] for path in listed if not os.path.isdir(path)}, installed.FILES)
        self.assertEqual(installed.run("man", "-w", "6", "kvirbel").stdout.strip(), "/" + installed.MANPAGE)

        self.run_installed_program()

        self.dpkg("--purge", "kvirbel")
        self.assertEqual(package_state(), "not-installed")
        for path in listed:
            if os.path.isdir(path):
                # A directory stays only when another package holds it, or holds files of others.
                self.assertTrue(owners(path) or os.listdir(path), f"{path} was left behind")
            else:
                self.assertFalse(os.path.lexists(path), f"{path} was left behind")

    def run_installed_program(self):
        session = Session()
        self.addCleanup(session.stop)
        # A player types the name: Debian's default PATH finds the game in /usr/games.
        self.assertEqual(shutil.which("kvirbel", path=installed.DEBIAN_PATH), "/" + installed.EXECUTABLE)
        program = session.run(["/" + installed.EXECUTABLE])
        window = session.window("Kvirbel", pid=program.pid)
        self.assertIsNone(program.poll(), "the installed program ended by itself")
        # Docks and task switchers match the window to the menu entry, and so to its icon, by its class.
        entry = installed.desktop_entry("/" + installed.DESKTOP_ENTRY)
        self.assertIn(f'"{entry["StartupWMClass"]}"', session.tool("xprop", "-id", str(window), "WM_CLASS"))
        # Alt+X is the main menu's Exit: the program ends at once with status 0.
        session.tool("xdotool", "windowactivate", "--sync", str(window))
        session.tool("xdotool", "key", "--window", str(window), "alt+x")
        wait_for(lambda: program.poll() is not None, 10, "Alt+X did not end the program")
        self.assertEqual(program.returncode, 0, program.stderr.read())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
