"""The Debian package that cpack -G DEB makes: its control fields, above all the Depends a fresh
Debian 12 needs to run the program, and its contents, which must be the installation checked in
test_install.py and validate the same way."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import installed

# The run-time packages the program cannot start or draw its layouts without: dpkg-shlibdeps finds
# the linked libraries; the fonts are named by hand in the package rules, Liberation 2 by the name of
# Debian 13 and of Debian 12.
REQUIRED_DEPENDS = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libxcb1", "fonts-liberation2")
FONT_PACKAGES = {"fonts-liberation", "fonts-liberation2"}


def depends_names(field):
    """The package names of a Depends field, without versions or alternatives."""
    names = set()
    for clause in field.split(","):
        for alternative in clause.split("|"):
            names.add(re.sub(r"\s*\(.*\)", "", alternative).strip())
    return names


def owner(path):
    """The package that holds a file of this machine, which may be listed under /usr or, merged there, under /."""
    for candidate in (path, re.sub(r"^/usr/", "/", path), os.path.realpath(path)):
        query = installed.run("dpkg-query", "-S", candidate)
        if query.returncode == 0:
            return query.stdout.split(":", 1)[0]
    raise AssertionError(f"no package holds {path}")


def linked_packages(program):
    """The packages of the shared libraries that the program names itself (DT_NEEDED)."""
    needed = re.findall(r"(?m)^\s*NEEDED\s+(\S+)$", installed.run("objdump", "-p", program).stdout)
    paths = dict(re.findall(r"(?m)^\s*(\S+) => (/\S+)", installed.run("ldd", program).stdout))
    return {owner(paths[name]) for name in needed}


def satisfied(relation):
    """Whether an installed package meets one relation such as 'libc6 (>= 2.34)'."""
    match = re.fullmatch(r"\s*([^\s(]+)\s*(?:\((<<|<=|=|>=|>>)\s*([^)]+)\))?\s*", relation)
    if not match:
        raise AssertionError(f"cannot read the relation '{relation}'")
    name, operator, version = match.groups()
    query = installed.run("dpkg-query", "-W", "-f", "${Status} ${Version}", name)
    status = query.stdout.split()
    if query.returncode != 0 or status[:3] != ["install", "ok", "installed"]:
        return False
    if operator is None:
        return True
    operators = {"<<": "lt", "<=": "le", "=": "eq", ">=": "ge", ">>": "gt"}
    return installed.run("dpkg", "--compare-versions", status[3], operators[operator], version).returncode == 0


class DebianPackage(installed.InstalledTreeChecks, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="kvirbel-deb-")
        try:
            result = subprocess.run(
                [os.environ["KVIRBEL_CPACK"], "-G", "DEB", "-B", cls.work,
                 "--config", os.path.join(installed.BUILD_DIR, "CPackConfig.cmake")],
                capture_output=True, text=True, timeout=300)
            if result.returncode != 0:
                raise AssertionError("cpack failed:\n" + result.stdout + result.stderr)
            arch = installed.run("dpkg", "--print-architecture").stdout.strip()
            cls.deb = os.path.join(cls.work, f"kvirbel_3.0_{arch}.deb")
            if not os.path.isfile(cls.deb):
                raise AssertionError(f"no {cls.deb}; cpack made: {os.listdir(cls.work)}")
            cls.root = os.path.join(cls.work, "root")
            subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True)
        except BaseException:
            shutil.rmtree(cls.work)
            raise

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return installed.run("dpkg-deb", "-f", self.deb, name).stdout.strip()

    def test_names_the_package_and_its_version(self):
        self.assertEqual(self.field("Package"), "kvirbel")
        self.assertEqual(self.field("Version"), "3.0")
        self.assertEqual(self.field("Section"), "games")
        self.assertEqual(self.field("Architecture"), installed.run("dpkg", "--print-architecture").stdout.strip())

    def test_depends_on_the_qt_runtime_and_the_fonts(self):
        depends = depends_names(self.field("Depends"))
        for package in REQUIRED_DEPENDS:
            self.assertIn(package, depends)

    def test_depends_on_what_the_program_loads_and_nothing_else(self):
        # Each library the program links is depended on, and each dependency is such a library or the fonts: a
        # package kept for nothing makes every player install it.
        depends = depends_names(self.field("Depends"))
        linked = linked_packages(os.path.join(self.root, installed.EXECUTABLE))
        self.assertEqual(depends - FONT_PACKAGES, linked)
        # Qt loads its X11 platform plugin at run time, from the package of its Gui library.
        plugins = installed.run("dpkg-query", "-S", "*/qt6/plugins/platforms/libqxcb.so").stdout
        self.assertIn(plugins.split(":", 1)[0], depends)

    def test_depends_are_met_by_this_machine(self):
        # The build machine runs the program, so it must satisfy every clause: a misspelt name or
        # a version no Debian 12 has would make the package uninstallable.
        for clause in self.field("Depends").split(","):
            self.assertTrue(any(satisfied(alternative) for alternative in clause.split("|")),
                            f"'{clause.strip()}' is not met here")

    def test_description_has_a_summary_and_a_body(self):
        summary, *body = self.field("Description").splitlines()
        self.assertEqual(summary, "humorous Hungarian yes/no questionnaire")
        self.assertTrue(body)
        self.assertTrue(all(line.startswith(" ") and len(line) < 80 for line in body), body)

    def test_lintian_finds_nothing_to_mend(self):
        # Errors and warnings, with the checks of Debian's stricter reviewers too. The one tag that may stay is the
        # placeholder address of a build that was given no maintainer (KVIRBEL_PACKAGE_MAINTAINER).
        result = installed.run("lintian", "--pedantic", "--display-info", "--suppress-tags",
                               "bogus-mail-host,bogus-mail-host-in-debian-changelog", self.deb)
        tags = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
        self.assertEqual(tags, [], result.stdout + result.stderr)
        if "@invalid>" not in self.field("Maintainer"):
            plain = installed.run("lintian", self.deb)
            self.assertNotIn("bogus-mail-host", plain.stdout)

    def test_the_program_is_stripped(self):
        program = os.path.join(self.root, installed.EXECUTABLE)
        self.assertNotIn("not stripped", installed.run("file", "-b", program).stdout)

    def test_files_belong_to_root(self):
        listing = installed.run("dpkg-deb", "-c", self.deb).stdout.splitlines()
        self.assertTrue(listing)
        for line in listing:
            self.assertEqual(line.split()[1], "root/root", line)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
