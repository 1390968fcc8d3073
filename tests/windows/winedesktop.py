"""Windows programs in the Wine session of the Windows tests (wine-session): started, found, driven with keys and
clicks through xdotool and photographed, all in Wine's virtual desktop on the session's own X display."""

import os
import pathlib
import re
import subprocess
import threading
import time

SESSION = pathlib.Path(__file__).resolve().parent / "wine-session"


def display():
    return subprocess.run([SESSION, "display"], check=True, capture_output=True, text=True).stdout.strip()


def x(*command, **options):
    """Runs an X client on the session's display."""
    return subprocess.run(command, env=os.environ | {"DISPLAY": display()}, capture_output=True, text=True,
                          **options)


class Program:
    """One run of a Windows program; stop() ends it if it is still there."""

    def __init__(self, path, *arguments):
        self.process = subprocess.Popen([SESSION, "run", str(path), *arguments], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()

    def output_after(self, count, timeout=10):
        """The lines of standard output after the first count, once there are any more."""
        with self.changed:
            self.changed.wait_for(lambda: len(self.lines) > count, timeout)
            return self.lines[count:]

    def wait(self, timeout=15):
        """The exit status, once the program has ended."""
        return self.process.wait(timeout)

    def ended_by(self, *names, attempts=5):
        """The exit status after the keys that end the program. A window that Wine has mapped may not have been
        activated yet, and keys typed before then are lost: they are typed again, as a person presses again when
        nothing happened, until the program has ended."""
        for _ in range(attempts):
            keys(*names)
            try:
                return self.process.wait(2)
            except subprocess.TimeoutExpired:
                continue
        return self.wait()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join(5)
        self.process.stdout.close()


def wait_for(check, timeout=10):
    """The first true value of check(), asked until timeout; the last value when there is none."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def windows(name, timeout=15):
    """The X windows that Wine made for the program's visible windows of that exact title, once there are any."""
    return wait_for(lambda: x("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$").stdout.split(),
                    timeout)


def geometry(window, timeout=5):
    """The window's outer rectangle on the virtual desktop, frame and title bar included: (x, y, width, height).
    Wine may map a window's X window before it has its place and size: the rectangle is taken once it has stayed
    the same for a moment."""
    def now():
        info = x("xwininfo", "-id", window).stdout
        return tuple(int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                     for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    deadline = time.monotonic() + timeout
    last = now()
    while time.monotonic() < deadline:
        time.sleep(0.3)
        current = now()
        if current == last:
            break
        last = current
    return last


def keys(*names):
    """Keys typed into the virtual desktop, which passes them to the active window of Wine."""
    x("xdotool", "key", "--delay", "50", *names, check=True)


def click(left, top):
    """A click of the left button at that point of the virtual desktop."""
    x("xdotool", "mousemove", "--sync", str(left), str(top), "click", "1", check=True)


def end_session():
    """The end of the Windows session, as Windows' shutdown or log-off sends it to every program."""
    subprocess.run(["wine", "wineboot", "--end-session"], env=os.environ | {"DISPLAY": display()},
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                   timeout=60)


def screenshot(path):
    x("import", "-window", "root", str(path), check=True)


def texts(title, helper):
    """What the visible window of that exact title shows, as (class, text) of each visible child window, read by the
    helper program (win32_texts) as a screen reader reads it; None when there is no such window."""
    run = subprocess.run([SESSION, "run", str(helper), title], stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=30)
    if run.returncode != 0:
        return None
    lines = run.stdout.decode("utf-8", "replace").splitlines()
    return [tuple(line.split("\t", 1)) for line in lines if "\t" in line]


def pixel(picture, left, top):
    """The colour (r, g, b) of one pixel of a screenshot."""
    channels = " ".join(f"%[fx:int(255*p{{{left},{top}}}.{c}+0.5)]" for c in "rgb")
    out = subprocess.run(["convert", str(picture), "-format", channels, "info:"], check=True, capture_output=True,
                         text=True).stdout
    return tuple(int(n) for n in out.split())


def set_density(dpi):
    """The display's density as Windows' display settings give it (LogPixels), for the programs started from now
    on; None puts back the default, 96 dpi."""
    key = r"HKCU\Control Panel\Desktop"
    command = (["reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"] if dpi
               else ["reg", "delete", key, "/v", "LogPixels", "/f"])
    subprocess.run([SESSION, "run", *command], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
