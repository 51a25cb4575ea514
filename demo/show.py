#!/usr/bin/env python3
"""Starts Parvel with the demo package in a window and saves a picture of its home screen.

The shell runs on the user's display, or under Xvfb when there is none. Once the home screen's first render
burst has ended, the frame tap's picture is copied to a fixed path, which is printed. Under Xvfb the shell is
then ended with a second start, `Parvel --close`; on a real display it stays open.

With --check (the end-to-end test) the shell runs on a copy of the device root under Xvfb (or headless without
it), and the run must show: a home page with its known colours at known points, second starts switching to the
lists and dialogs pages whose hand-overs complete, a second language that changes the heading, and `--close`
ending the shell with exit code 0.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

QUIET_SECONDS = 1.5
GUARD_SECONDS = 60.0

# Known points of the home screen (window pixels from the top left) and their colours, from the demo's movies.
HOME_POINTS = [
    ((472, 4), (44, 62, 96), "title bar"),
    ((470, 170), (236, 124, 40), "home banner"),
    ((28, 300), (52, 168, 96), "tile to the lists page"),
    ((452, 300), (132, 84, 180), "tile to the dialogs page"),
    ((240, 528), (18, 30, 54), "backdrop"),
]
# The home page's heading (window pixels: left, top, right, bottom).
HEADING = (20, 60, 372, 100)
TOLERANCE = 10


class CheckFailed(Exception):
    pass


def read_png(path):
    """Width, height and top-down RGBA rows of a PNG the frame tap wrote (8-bit RGBA, no filtering)."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CheckFailed(f"{path} is not a PNG file")
    position, width, height, compressed = 8, 0, 0, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        if raw[start] != 0:
            raise CheckFailed(f"{path}: filter {raw[start]} in row {y}")
        rows.append(raw[start + 1:start + 1 + stride])
    return width, height, rows


def pixel(picture, x, y):
    _, _, rows = picture
    return tuple(rows[y][x * 4:x * 4 + 3])


class Frames:
    """The frame tap's folder: one picture per render burst."""

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def pictures(self):
        return sorted(name for name in os.listdir(self.folder) if name.endswith(".png"))

    def wait_for_rest(self, shell, seen=0):
        """Waits for a burst after the first `seen` pictures and until no picture follows for a while; the
        last picture's path."""
        start = time.monotonic()
        while len(self.pictures()) <= seen:
            if shell.poll() is not None:
                raise CheckFailed(f"the shell ended with exit code {shell.returncode} before it drew")
            if time.monotonic() - start > GUARD_SECONDS:
                raise CheckFailed("the shell drew nothing")
            time.sleep(0.05)
        count, since = len(self.pictures()), time.monotonic()
        while time.monotonic() - since < QUIET_SECONDS:
            if time.monotonic() - start > GUARD_SECONDS:
                raise CheckFailed("the shell never came to rest")
            time.sleep(0.05)
            if len(self.pictures()) != count:
                count, since = len(self.pictures()), time.monotonic()
        return os.path.join(self.folder, self.pictures()[-1])


def start_xvfb():
    if shutil.which("Xvfb") is None:
        return None, None
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "640x640x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(500):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.01)
        if server.poll() is None:
            server.kill()
            server.wait()
    return None, None


class Shell:
    """Starts of Parvel sharing one environment; the first start is the shell, later ones forward their line."""

    def __init__(self, build, environment, log):
        self.parvel = os.path.join(build, "shell", "Parvel")
        self.environment = environment
        self.log = log

    def start(self):
        output = open(self.log, "ab") if self.log else subprocess.DEVNULL
        return subprocess.Popen([self.parvel], env=self.environment, stdout=output, stderr=output,
                                stdin=subprocess.DEVNULL)

    def send(self, *arguments):
        """A second start with the arguments; its exit code."""
        return subprocess.run([self.parvel, *arguments], env=self.environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=GUARD_SECONDS).returncode

    def close(self, shell):
        """Ends the shell with `--close`; the shell's exit code."""
        if self.send("--close") != 0:
            raise CheckFailed("Parvel --close did not exit with 0")
        try:
            return shell.wait(timeout=GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the shell did not end after --close")


def environment_for(device_root, runtime, frames, display, language=None):
    environment = {k: v for k, v in os.environ.items() if not k.startswith("PARVEL_") and k != "DISPLAY"}
    environment.update(PARVEL_DEVICE_ROOT=device_root, PARVEL_FRAME_TAP=frames)
    if runtime:
        environment["PARVEL_RUNTIME_DIR"] = runtime
    if display:
        environment["DISPLAY"] = display
    if language:
        for name in ("LC_ALL", "LC_MESSAGES"):
            environment.pop(name, None)
        environment["LANG"] = language
    # The shell terminates its display on the way out and Mesa unloads its driver, whose memory a leak checker
    # (in sanitizer builds) would count as the shell's.
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return environment


def count_lines(log, text):
    with open(log, "rb") as lines:
        return lines.read().count(text.encode())


def wait_for_line(log, text, seen=0, limit=GUARD_SECONDS):
    """Waits until the shell's output holds the text more than `seen` times."""
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if count_lines(log, text) > seen:
            return True
        time.sleep(0.05)
    return False


def check_home(picture):
    width, height, rows = picture
    if len({bytes(row) for row in rows}) == 1:
        raise CheckFailed("the home screen is blank")
    for (x, y), expected, what in HOME_POINTS:
        found = pixel(picture, x, y)
        if any(abs(a - b) > TOLERANCE for a, b in zip(found, expected)):
            raise CheckFailed(f"{what} at {x}, {y}: {found}, expected {expected}")


def heading(picture):
    left, top, right, bottom = HEADING
    return [pixel(picture, x, y) for y in range(top, bottom) for x in range(left, right)]


def home_screen_run(build, device_root, work, display, language, log):
    """One run of the shell on a copy of the device root, its output going to `log`: its home screen's picture,
    after the other pages were switched to and the shell closed."""
    frames = Frames(os.path.join(work, f"frames-{language}"))
    runtime = os.path.join(work, "run")
    shell = Shell(build, environment_for(device_root, runtime, frames.folder, display, language), log)
    running = shell.start()
    try:
        home = frames.wait_for_rest(running)
        if not wait_for_line(log, "Navigate in complete: Parvel://Home.page"):
            raise CheckFailed("the home page never completed its hand-over")
        # Every page hands over, so input comes back on: a page script that never completes holds it. The
        # shell is closed on the home page, whose clock timer is then still running.
        for page in ("Parvel://Lists.page", "Parvel://Dialogs.page", "Parvel://Home.page"):
            completed = count_lines(log, f"Navigate in complete: {page}")
            if shell.send("--switchtopage", page) != 0:
                raise CheckFailed(f"the second start with --switchtopage {page} did not exit with 0")
            if not wait_for_line(log, f"Navigate in complete: {page}", completed):
                raise CheckFailed(f"{page} never completed its hand-over")
        exit_code = shell.close(running)
        if exit_code != 0:
            raise CheckFailed(f"the shell ended with exit code {exit_code} after --close")
        return read_png(home)
    finally:
        if running.poll() is None:
            running.kill()
            running.wait()


def check(build, display):
    device_root = os.path.join(build, "shell", "device")
    work = tempfile.mkdtemp(prefix="parvel-demo-check-")
    log = None
    try:
        root = os.path.join(work, "device")
        shutil.copytree(device_root, root)
        log = os.path.join(work, "shell-en.log")
        english = home_screen_run(build, root, work, display, "en_US.UTF-8", log)
        check_home(english)
        log = os.path.join(work, "shell-ru.log")
        russian = home_screen_run(build, root, work, display, "ru_RU.UTF-8", log)
        check_home(russian)
        if heading(english) == heading(russian):
            raise CheckFailed("the second language did not change the heading")
        print("demo check passed")
        return 0
    except CheckFailed as failure:
        print(f"demo check failed: {failure}", file=sys.stderr)
        if log and os.path.exists(log):
            with open(log, "rb") as lines:
                sys.stderr.write(lines.read().decode(errors="replace")[-6000:])
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


def show(build, output, display, own_server):
    device_root = os.path.join(build, "shell", "device")
    frames = Frames(tempfile.mkdtemp(prefix="parvel-demo-frames-"))
    log = os.path.join(build, "demo-shell.log")
    if os.path.exists(log):
        os.remove(log)
    shell = Shell(build, environment_for(device_root, None, frames.folder, display), log)
    running = shell.start()
    try:
        picture = frames.wait_for_rest(running)
        os.makedirs(os.path.dirname(output), exist_ok=True)
        shutil.copyfile(picture, output)
        print(output)
        if own_server:
            exit_code = shell.close(running)
            if exit_code != 0:
                print(f"the shell ended with exit code {exit_code}; its output: {log}", file=sys.stderr)
            return exit_code
        print(f"Parvel stays open on {display}; `{shell.parvel} --close` ends it.", file=sys.stderr)
        return 0
    finally:
        if own_server and running.poll() is None:
            running.kill()
            running.wait()
        shutil.rmtree(frames.folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder holding shell/Parvel")
    parser.add_argument("--output", help="where the picture goes (default: <build>/demo-home.png)")
    parser.add_argument("--check", action="store_true", help="check the demo end to end instead")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)

    display = None if arguments.check else os.environ.get("DISPLAY")
    server = None
    if not display:
        server, display = start_xvfb()
        if not display and not arguments.check:
            print("no display and no Xvfb: run scripts/install-deps", file=sys.stderr)
            return 1
    try:
        if arguments.check:
            return check(build, display)
        output = os.path.abspath(arguments.output or os.path.join(build, "demo-home.png"))
        return show(build, output, display, server is not None)
    except CheckFailed as failure:
        print(f"demo: {failure}", file=sys.stderr)
        return 1
    finally:
        if server:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
