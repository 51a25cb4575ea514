#!/usr/bin/env python3
"""Shell start-up benchmark: a cold start of Parvel to its first presented frame, and the CPU it uses over the
idle seconds that follow, headless (pbuffer) and on an Xvfb window.

Usage: bench/shell_start/shell_start.py [--build build/release] [--runs 3] [--idle 10] [--demo]
Needs the targets Parvel and shell_start_fixture built in that build folder (with --demo: Parvel and demo, and
each run starts on a copy of the demo package), and Xvfb for the window runs.
A frame is taken as presented when the frame tap has written it (every frame is tapped), so each first frame
includes one read-back and one PNG file.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def wait_for_frame(folder, process, limit=30.0):
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if any(name.endswith(".png") for name in os.listdir(folder)):
            return True
        if process.poll() is not None:
            return False
        time.sleep(0.001)
    return False


def wait_until_quiet(folder, quiet=1.0, limit=30.0):
    """Waits until the tap has written no frame for `quiet` seconds: the burst is over."""
    start = time.monotonic()
    last_count, last_change = -1, time.monotonic()
    while time.monotonic() - start < limit:
        count = len(os.listdir(folder))
        if count != last_count:
            last_count, last_change = count, time.monotonic()
        elif time.monotonic() - last_change >= quiet:
            return
        time.sleep(0.02)


def one_run(build, display, idle, demo):
    work = tempfile.mkdtemp(prefix="parvel-bench-")
    try:
        root, frames, runtime = (os.path.join(work, name) for name in ("device", "frames", "run"))
        os.makedirs(frames)
        if demo:
            shutil.copytree(os.path.join(build, "shell", "device"), root)
        else:
            subprocess.run([os.path.join(build, "bench", "shell_start_fixture"), root], check=True)
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY" and not k.startswith("PARVEL_")}
        env.update(PARVEL_DEVICE_ROOT=root, PARVEL_RUNTIME_DIR=runtime, PARVEL_FRAME_TAP=frames,
                   PARVEL_FRAME_TAP_EACH="1")
        if display:
            env["DISPLAY"] = display
        parvel = os.path.join(build, "shell", "Parvel")
        start = time.monotonic()
        shell = subprocess.Popen([parvel], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            if not wait_for_frame(frames, shell):
                raise RuntimeError("the shell presented no frame")
            first_frame = time.monotonic() - start
            wait_until_quiet(frames)
            before = cpu_seconds(shell.pid)
            time.sleep(idle)
            used = cpu_seconds(shell.pid) - before
            subprocess.run([parvel, "--close"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=30)
            shell.wait(timeout=30)
        finally:
            if shell.poll() is None:
                shell.kill()
                shell.wait()
        return first_frame, used / idle
    finally:
        shutil.rmtree(work, ignore_errors=True)


def start_xvfb():
    if shutil.which("Xvfb") is None:
        return None, None
    for number in range(90, 120):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "640x640x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(500):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return server, f":{number}"
                time.sleep(0.01)
            server.kill()
    return None, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--demo", action="store_true", help="start on the demo package instead of the fixture")
    arguments = parser.parse_args()

    modes = [("pbuffer", None)]
    server, display = start_xvfb()
    if display:
        modes.append(("Xvfb window", display))
    else:
        print("Xvfb not available: window runs skipped", file=sys.stderr)
    try:
        for name, mode_display in modes:
            results = [one_run(arguments.build, mode_display, arguments.idle, arguments.demo) for _ in range(arguments.runs)]
            firsts = [first for first, _ in results]
            cpus = [cpu for _, cpu in results]
            print(f"{name}: first frame median {statistics.median(firsts) * 1000:.0f} ms "
                  f"(min {min(firsts) * 1000:.0f}, max {max(firsts) * 1000:.0f}); "
                  f"idle CPU median {statistics.median(cpus) * 100:.2f} % of a core over {arguments.idle:g} s "
                  f"(max {max(cpus) * 100:.2f} %)")
    finally:
        if server:
            server.kill()
            server.wait()


if __name__ == "__main__":
    main()
