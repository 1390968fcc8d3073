"""Checks shared by the tests of the installed program: the files that an installation into a root
directory must hold, and the validators that desktops and software centres apply to them."""

import gzip
import os
import re
import runpy
import shutil
import struct
import subprocess
import types

BUILD_DIR = os.environ.get("KVIRBEL_BUILD_DIR", "")
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP_ID = "io.github.kvirbel.Kvirbel"

DESKTOP_ENTRY = f"usr/share/applications/{APP_ID}.desktop"
METAINFO = f"usr/share/metainfo/{APP_ID}.metainfo.xml"
ICON = "usr/share/icons/hicolor/32x32/apps/kvirbel.png"
# The application icon in every size: whole-pixel scalings of the 32 by 32 original, the sizes drawn by hand for
# themselves, and the scalable one.
ICON_SIZES = (32, 64, 128, 256)
DRAWN_ICON_SIZES = (16, 22, 24, 48)
ICONS = {f"usr/share/icons/hicolor/{size}x{size}/apps/kvirbel.png" for size in ICON_SIZES + DRAWN_ICON_SIZES}
SCALABLE_ICON = "usr/share/icons/hicolor/scalable/apps/kvirbel.svg"
MANPAGE = "usr/share/man/man6/kvirbel.6.gz"
# Where Debian's policy for games puts a game; /usr/games is on Debian's default PATH.
EXECUTABLE = "usr/games/kvirbel"
COPYRIGHT = "usr/share/doc/kvirbel/copyright"
CHANGELOG = "usr/share/doc/kvirbel/changelog.gz"
DEBIAN_PATH = "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"

# Every file an installation into /usr holds, and nothing else.
FILES = {EXECUTABLE, DESKTOP_ENTRY, METAINFO, MANPAGE, COPYRIGHT, CHANGELOG, SCALABLE_ICON} | ICONS

KEYS = ("Alt+N", "Alt+I", "Alt+H", "Alt+X", "Enter", "Tab")


def load_icon_tool():
    """tools/make-icons.py, which made the icons and reads them."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make-icons.py")
    return types.SimpleNamespace(**runpy.run_path(path, run_name="make_icons"))


ICON_TOOL = load_icon_tool()


def installed_path(root):
    """Debian's default PATH, each of its folders under root."""
    return ":".join(os.path.join(root, folder.lstrip("/")) for folder in DEBIAN_PATH.split(":"))


def run(*argv, **kwargs):
    """Runs a tool to its end; a tool that is not installed is a failure, not a skip, because a
    check left out would let a faulty file through."""
    if shutil.which(argv[0]) is None:
        raise AssertionError(f"{argv[0]} is not installed")
    return subprocess.run(argv, capture_output=True, text=True, timeout=120, **kwargs)


def files_under(root):
    """The regular files below root, as paths relative to it."""
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def desktop_entry(path):
    """The keys of the [Desktop Entry] group."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as entry:
        for line in entry:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def png_size(path):
    """Width and height from a PNG file's header chunk."""
    with open(path, "rb") as picture:
        header = picture.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG file")
    return struct.unpack(">II", header[16:24])


class InstalledTreeChecks:
    """Test cases for a root directory that holds an installation; a subclass sets self.root."""

    root = ""

    def path(self, relative):
        return os.path.join(self.root, relative)

    def test_holds_exactly_the_program_files(self):
        self.assertEqual(files_under(self.root), FILES)

    def test_executable_is_a_program(self):
        executable = self.path(EXECUTABLE)
        self.assertTrue(os.access(executable, os.X_OK), f"{executable} is not executable")
        with open(executable, "rb") as binary:
            self.assertEqual(binary.read(4), b"\x7fELF")

    def test_desktop_entry_validates(self):
        result = run("desktop-file-validate", self.path(DESKTOP_ENTRY))
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))

    def test_desktop_entry_starts_the_installed_program_with_its_icon(self):
        keys = desktop_entry(self.path(DESKTOP_ENTRY))
        self.assertEqual(keys.get("Type"), "Application")
        self.assertEqual(keys.get("Name"), "Kvirbel")
        self.assertEqual(keys.get("Exec"), "kvirbel", "the program takes no arguments")
        self.assertEqual(keys.get("Icon"), "kvirbel")
        self.assertIn("Game", keys.get("Categories", "").split(";"))
        # Menus show the English texts where no Hungarian is asked for, and the Hungarian ones in a Hungarian session.
        for key in ("GenericName", "Comment", "Keywords"):
            english, hungarian = keys.get(key, ""), keys.get(f"{key}[hu]", "")
            self.assertTrue(english and hungarian, f"{key} and {key}[hu]: {english!r}, {hungarian!r}")
            self.assertTrue(english.isascii() and english != hungarian, f"{key} is not English: {english!r}")
        self.assertEqual(shutil.which(keys["Exec"], path=installed_path(self.root)), self.path(EXECUTABLE))
        self.assertEqual(os.path.basename(ICON), keys["Icon"] + ".png")

    def test_icons_are_drawn_without_blurring(self):
        # Each PNG is of its folder's size and the 32 by 32 original with every pixel made a square of whole pixels.
        original = ICON_TOOL.read_xpm(ICON_TOOL.ORIGINAL)
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/kvirbel.png")
                self.assertEqual(png_size(path), (size, size))
                with open(path, "rb") as picture:
                    pixels = ICON_TOOL.read_png(picture.read())
                self.assertEqual(pixels, ICON_TOOL.scaled(original, size // 32))
        # The small sizes that menus, panels and title bars ask for, and 48, are their own drawings, not a scaling.
        for size in DRAWN_ICON_SIZES:
            with self.subTest(size=size):
                path = self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/kvirbel.png")
                self.assertEqual(png_size(path), (size, size))
                with open(path, "rb") as picture:
                    pixels = ICON_TOOL.read_png(picture.read())
                self.assertEqual(pixels, ICON_TOOL.read_xpm(ICON_TOOL.drawing(size)))
        # The scalable one is the same pixels as squares of one unit, never smoothed.
        with open(self.path(SCALABLE_ICON), encoding="ascii") as svg:
            text = svg.read()
        self.assertIn('viewBox="0 0 32 32"', text)
        self.assertIn('shape-rendering="crispEdges"', text)
        drawn = [[(0, 0, 0, 0)] * 32 for _ in range(32)]
        for x, y, width, colour in re.findall(r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#(\w{6})"/>',
                                               text):
            for column in range(int(x), int(x) + int(width)):
                drawn[int(y)][column] = tuple(bytes.fromhex(colour)) + (255,)
        self.assertEqual(drawn, original)

    def test_metainfo_validates_alone_and_with_the_desktop_entry(self):
        alone = run("appstreamcli", "validate", "--no-net", self.path(METAINFO))
        self.assertEqual(alone.returncode, 0, alone.stdout + alone.stderr)
        # validate-tree also checks the metainfo against the desktop entry it launches.
        tree = run("appstreamcli", "validate-tree", "--no-net", self.root)
        self.assertEqual(tree.returncode, 0, tree.stdout + tree.stderr)
        with open(self.path(METAINFO), encoding="utf-8") as metainfo:
            text = metainfo.read()
        self.assertIn(f"<id>{APP_ID}</id>", text)
        self.assertIn(f'<launchable type="desktop-id">{os.path.basename(DESKTOP_ENTRY)}</launchable>', text)
        self.assertIn("<binary>kvirbel</binary>", text)

    def test_copyright_and_changelog_are_as_debian_asks(self):
        # The machine-readable form, with every licence named in a Files paragraph stated in a paragraph of its own.
        with open(self.path(COPYRIGHT), encoding="utf-8") as copyright_file:
            text = copyright_file.read()
        self.assertTrue(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
        paragraphs = [p for p in text.split("\n\n") if p.strip()]
        files = [p for p in paragraphs if p.startswith("Files:")]
        stated = {re.match(r"License: (\S+)\n \S", p).group(1) for p in paragraphs
                  if re.match(r"License: (\S+)\n \S", p)}
        self.assertTrue(files)
        for paragraph in files:
            self.assertRegex(paragraph, r"(?m)^Copyright: \S")
            for licence in re.findall(r"(?m)^License: (.+)$", paragraph):
                for name in re.split(r" (?:and|or) ", licence):
                    self.assertIn(name, stated, f"the licence {name} has no text")
        # The whole program is under the MIT licence (Expat, in Debian's words) of LICENSE, with its copyright.
        with open(os.path.join(SOURCE_DIR, "LICENSE"), encoding="utf-8") as licence:
            copyright_line = re.search(r"(?m)^Copyright \(c\) (.+)$", licence.read()).group(1)
        self.assertIn(f"Files: *\nCopyright: {copyright_line}\nLicense: Expat\n", text)
        # A native package's changelog: its newest entry is this version, signed off by a maintainer.
        with gzip.open(self.path(CHANGELOG), "rt", encoding="utf-8") as changelog:
            entry = changelog.read()
        self.assertRegex(entry, r"^kvirbel \(3\.0\) \S+; urgency=\w+\n")
        self.assertRegex(entry, r"(?m)^ -- .+ <[^>]+>  \w{3}, \d\d \w{3} \d{4} \d\d:\d\d:\d\d [+-]\d{4}$")

    def test_manual_page_renders_without_warnings(self):
        with gzip.open(self.path(MANPAGE), "rt", encoding="ascii") as page:
            source = page.read()
        groff = run("groff", "-man", "-Tutf8", "-ww", "-z", input=source)
        self.assertEqual((groff.returncode, groff.stderr), (0, ""))
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        man = run("man", "--warnings", "-l", self.path(MANPAGE), env=env)
        self.assertEqual((man.returncode, man.stderr), (0, ""))
        self.assertIn("KVIRBEL(6)", man.stdout)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "EXIT STATUS"):
            self.assertRegex(man.stdout, rf"(?m)^{section}$")
        for key in KEYS:
            self.assertRegex(man.stdout, rf"(?m)^\s+{re.escape(key)}\s", f"the key {key} is not described")
        words = " ".join(man.stdout.split())
        self.assertIn("“Készen állok!”", words)
        self.assertIn("The exit status is 0 on every way out", words)
        # Exit is a command of the main window's menu; the other windows do not take its key.
        self.assertIn("In the main window, whose menu holds “Exit”", words)
        self.assertIn("In the help, about, bonus and result windows it does nothing", words)
