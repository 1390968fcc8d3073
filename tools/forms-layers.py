#!/usr/bin/env python3
"""The window layer (forms/) is a one-way stack: a file may include the headers of its own module and of the
modules on lower levels, never of a higher one, and of another module on its own level only where ALLOWED says
why. It is also split by platform: forms/ itself is the part that is the same everywhere, and each folder of
BACKENDS is one platform's. A backend may include the common part and its own files, never another backend's;
the common part includes no backend, but for the steps of the split that PENDING still lists, and no header of a
platform's toolkit (Qt's, Win32's, X11's). What only one window system needs (X11's focus rules, its key-repeat
filter) is named for it and stands with its backend (WINDOW_SYSTEMS). This reads the #include lines of forms/*.h and forms/*.cpp and of the
backends' files and keeps it so.

    tools/forms-layers.py --check   fails naming each file and include that points the wrong way
    tools/forms-layers.py --graph   prints the modules level by level, with what each includes
"""

import argparse
import pathlib
import re
import sys

# Bottom first. A module is the files whose names start with one of its stems.
LEVELS = [
    (
        "modules that know no other part of the layer",
        {
            "ActivationModel": ["ActivationModel"],
            "Dpi": ["Dpi"],
            "EnumNames": ["EnumNames"],
            "EventTrace": ["EventTrace"],
            "Exception": ["Exception"],
            "FocusKeys": ["FocusKeys"],
            "Graphics": ["FontFaces", "FontStyles", "Geometry", "Graphics"],
            "Layout": ["Layout."],
            "Page": ["Page"],
            "Platform": ["Platform"],
            "ProgramFiles": ["ProgramFiles"],
            "Reports": ["Reports"],
            "TopWindows": ["TopWindows"],
            "Unicode": ["Unicode"],
            "X11": ["X11."],
            "X11Connection": ["X11Connection"],
            "X11FocusRules": ["X11FocusRules"],
            "X11Input": ["X11Input"],
            "X11KeyRepeats": ["X11KeyRepeats"],
            "X11Stacking": ["X11Stacking"],
        },
    ),
    (
        "a window and its controls, which share its font and colour",
        {
            "Form": [
                "Backend",
                "Button",
                "Component",
                "Controls",
                "ControlStyles",
                "Dispatch",
                "Form",
                "Frame",
                "Image",
                "Label",
                "Menu",
                "Peers",
                "Published",
                "Text",
                "TitleBar",
                "Wayland",
            ]
        },
    ),
    (
        "what reads a window's layout, and what screen readers are told about it",
        {
            "LayoutReader": ["LayoutClasses", "LayoutReader", "LayoutResource", "LayoutSetters", "LayoutValues"],
            "Accessibility": ["Accessibility"],
        },
    ),
    ("the bridge from the activation model to the real windows", {"WindowSystem": ["WindowSystem"]}),
    ("the application object", {"Application": ["Application"]}),
]

# Includes between two modules of the same level, with the reason each is allowed.
ALLOWED = {
    ("Layout", "Exception"): "a layout that does not parse raises an Exception",
    ("Graphics", "EnumNames"): "a font's styles and character sets are named beside their enumerations",
    ("Graphics", "Unicode"): "a font's face name goes to Windows in UTF-16",
    ("Page", "Graphics"): "the page's elements take the layouts' places, colours, fonts and pictures",
    ("Graphics", "ProgramFiles"): "the web's pictures are read from notes among the program's own files",
    ("X11", "X11Connection"): "every request to the X server goes through the one connection helper and atom cache",
    ("X11Input", "X11Connection"): "every request to the X server goes through the one connection helper and atom cache",
    ("X11Stacking", "X11Connection"): "every request to the X server goes through the one connection helper and atom cache",
    ("X11Input", "X11FocusRules"): "the input watch feeds the focus rules what the server reports",
    ("X11Input", "X11KeyRepeats"): "the input watch drops the server's repeats of a key held down",
}

# The backends, each a folder of forms/.
BACKENDS = ("qt", "win32", "web")

# What only one window system needs is named for it and stands with the backend on it: a reader sees from the file
# name which code is X11's.
WINDOW_SYSTEMS = {"X11": "qt", "Wayland": "qt"}

# Includes of a backend from the common part that the split has not yet removed, with what is left to do.
PENDING: dict[tuple[str, str], str] = {}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")

# The headers of the platforms' toolkits, which only a backend includes: Qt's classes and modules, Win32's, and
# the X server's libraries.
PLATFORM_HEADER = re.compile(
    r"^(Q\w*|Qt\w*/.*|X11/.*|xcb/.*"
    r"|(?i:(windows|windowsx|winuser|wingdi|commctrl|commdlg|shellapi|shlobj|objbase|uxtheme|dwmapi)\.h))$"
)


def module_of(name):
    """The module and level of a file in forms/, by its file name; None for a file in no level."""
    # The longest stem wins, so that Layout. and LayoutReader are told apart.
    best = None
    for level, (_, modules) in enumerate(LEVELS):
        for module, stems in modules.items():
            for stem in stems:
                if name.startswith(stem) and (best is None or len(stem) > best[0]):
                    best = (len(stem), module, level)
    return None if best is None else (best[1], best[2])


def includes(path):
    """(line number, included path) for every quoted include of the file."""
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def system_includes(path):
    """(line number, included header) for every include in angle brackets of the file."""
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            match = SYSTEM_INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def sources(forms):
    """Every file of the layer as (its path under forms/, the path itself): the common part's, then each backend's."""
    folders = [forms] + [forms / backend for backend in BACKENDS if (forms / backend).is_dir()]
    return [(p.relative_to(forms).as_posix(), p) for folder in folders for p in sorted(folder.iterdir())
            if p.suffix in (".h", ".cpp")]


def backend_of(relative):
    """The backend that a path under forms/ belongs to; None for the common part and for any other folder."""
    folder, _, _ = relative.rpartition("/")
    return folder if folder in BACKENDS else None


def faults_and_edges(root):
    """What points the wrong way, as messages, and every include between modules, as (from, to) pairs."""
    forms = root / "forms"
    faults = []
    edges = set()
    for relative, path in sources(forms):
        where = module_of(path.name)
        if where is None:
            faults.append(f"forms/{relative}: in no level of the stack; add it to LEVELS in tools/forms-layers.py")
            continue
        module, level = where
        backend = backend_of(relative)
        for system, home in WINDOW_SYSTEMS.items():
            if path.name.startswith(system) and backend != home:
                faults.append(f"forms/{relative}: {system}'s own, which stands with the {home} backend in forms/{home}/")
        if backend is None:
            for number, header in system_includes(path):
                if PLATFORM_HEADER.match(header):
                    faults.append(f"forms/{relative}:{number}: #include <{header}>: a header of a platform's toolkit "
                                  "in the part that is the same on every platform")
        for number, included in includes(path):
            at = f"forms/{relative}:{number}: #include \"{included}\""
            target = included.removeprefix("forms/")
            folder, _, name = target.rpartition("/")
            if (folder and folder not in BACKENDS) or (target == included and not (forms / target).exists()):
                faults.append(f"{at}: outside the window layer, which knows nothing of the program above it")
                continue
            if folder and folder != backend:
                if backend is not None:
                    faults.append(f"{at}: from the {backend} backend into the {folder} backend")
                    continue
                if (relative, target) not in PENDING:
                    faults.append(f"{at}: from the part that is the same on every platform into the {folder} backend")
                    continue
            other = module_of(name)
            if other is None:
                faults.append(f"{at}: forms/{target} is in no level of the stack")
                continue
            other_module, other_level = other
            if other_module == module:
                continue
            edges.add((module, other_module))
            if other_level > level:
                faults.append(
                    f"{at}: points upward, from {module} (level {level}) to {other_module} (level {other_level})"
                )
            elif other_level == level and (module, other_module) not in ALLOWED:
                faults.append(
                    f"{at}: points sideways, from {module} to {other_module} on level {level}, which ALLOWED "
                    "does not permit"
                )
    return faults, edges


def graph(root):
    """The modules from the top level down, each with the modules it includes; upward ones marked."""
    _, edges = faults_and_edges(root)
    level_of = {module: level for level, (_, modules) in enumerate(LEVELS) for module in modules}
    lines = []
    for level in reversed(range(len(LEVELS))):
        title, modules = LEVELS[level]
        lines.append(f"level {level}: {title}")
        for module in modules:
            used = sorted((to for frm, to in edges if frm == module), key=lambda m: (-level_of[m], m))
            marked = [f"{m} (UP, level {level_of[m]})" if level_of[m] > level else m for m in used]
            lines.append(f"  {module:<16}-> {', '.join(marked) if marked else '(nothing of the layer)'}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    mode = parser.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", action="store_true", help="fail on an include that points the wrong way")
    mode.add_argument("--graph", action="store_true", help="print the modules level by level")
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the source tree (default: the one this script is in)")
    arguments = parser.parse_args()
    if arguments.graph:
        print(graph(arguments.root))
        return 0
    faults, _ = faults_and_edges(arguments.root)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
