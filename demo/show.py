#!/usr/bin/env python3
"""Starts Parvel with the demo package in a window and saves a picture of the home screen and of every page.

Every run starts from a fresh copy of the device root the build wrote, with the forecast server of the demo
(on 127.0.0.1, its port chosen at start) named in the copy's settings. The shell runs on the user's display, or
under Xvfb when there is none. Once the home screen has come to rest, second starts with `--switchtopage` visit
every page (the dialogs page twice more, asked to open its question, then its colour menu, where the companion
program taps a colour); each visit's last picture of its render burst is copied beside the build, and every path
is printed.
Under Xvfb the shell is then ended with a second start, `Parvel --close`; on a real display it stays open, and
this program serves the forecasts until the shell ends (`Parvel --close` from anywhere, or Ctrl-C here, which
the shell takes as a close too). The server and the temporary device root go with it.

With --check (the end-to-end test) the shell runs under its own Xvfb (or headless without one), and every page
must show its known colours at known points, texts in its list rows and write the line that shows its service
answered; the dialogs page, asked to, must show its question, then its colour menu, which a tap on a colour
must close with the page's swatch in that colour; the music page must report the audio program playing (the companion program then stops it, so the
page comes to rest at 0:00); a launcher page item must bring the shell to its page; a Wi-Fi switch sent by the
companion program must change the status page; the ticker page must show the ticker's entry on the device,
then the next one its program (the companion program's ticker mode, which the shell starts through the demo's
launch map) publishes when this program asks it to, and that program must be gone once this one lets it go; a
second language must change the home heading; `--close` must end the shell with exit code 0.
"""

import argparse
import http.server
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

QUIET_SECONDS = 1.5
# The shell's line naming each picture of its frame tap.
FRAME_SAVED = "Frame tap: saved "
GUARD_SECONDS = 60.0
TOLERANCE = 10
HERE = os.path.dirname(os.path.abspath(__file__))

# Known points of the home screen (window pixels from the top left) and their colours, from the demo's movies.
HOME_POINTS = [
    ((472, 4), (44, 62, 96), "title bar"),
    ((470, 170), (236, 124, 40), "home banner"),
    ((28, 300), (52, 168, 96), "tile to the lists page"),
    ((452, 300), (132, 84, 180), "tile to the dialogs page"),
    ((240, 528), (18, 30, 54), "backdrop"),
    ((8, 464), (60, 140, 200), "tile to the status page"),
]
# The home page's heading (window pixels: left, top, right, bottom).
HEADING = (20, 60, 372, 100)

ROW = (52, 70, 104)
# Every service page's summary line, in its banner (window pixels).
SUMMARY = (16, 56, 464, 100)


class Page:
    """A visit of a page of the demo: its address (with a query that asks the page for more, like opening a
    dialog), the points whose colours it must show, the lines of its script that show its service answered (none
    for a page without a service), a region with its data that must not be blank, regions inside list rows (the
    first row of each list) whose texts must not be blank, regions that must be blank (where a list has no more
    rows), pairs of row texts (parent, child) where the child's text must start further right, and the name of
    its picture."""

    def __init__(self, name, points, lines, region, rows=(), settle=None, query="", shot=None, blank=(),
                 indents=()):
        self.name = name
        self.address = f"Parvel://{name}.page{query}"
        self.points = points
        self.lines = lines
        self.region = region
        self.rows = rows
        # What brings a page that keeps moving to rest once its lines were written: a function of the run that
        # returns where the line showing it at rest ends in the shell's output.
        self.settle = settle
        self.shot = shot or name.lower()
        self.blank = blank
        self.indents = indents


# The music page plays its album on the audio program; the companion program stops it as another program would
# (command 4 in the program's mailbox, under a sequence number no sender of the shell reaches at once), which puts
# the song back at 0:00 and lets the page come to rest.
MUSIC_PLAYING_LINE = "Demo music: playing Harbour Lamps by Alder Quay"
MUSIC_STOPPED_LINE = "Demo music: stopped Harbour Lamps by Alder Quay"
AUDIO_MAILBOX = "\\Software\\Orvo\\Melvane_Eng\\information"
STOP_COMMAND = 0xFFFF0004

# The question dialog over the dialogs page (window pixels): its card, its answer button, and the dark panel
# that covers the page; and the card's question, which must not be blank.
DIALOG_POINTS = [((70, 200), (235, 235, 240), "question's card"), ((240, 260), (60, 180, 90), "answer button"),
                 ((20, 500), (10, 10, 20), "panel over the page")]
DIALOG_QUESTION = (80, 160, 400, 200)

# The colour menu over the dialogs page (window pixels): its dark panel and its three rows, each row's text;
# a tap on the second row (teal) closes it, and the page's swatch takes that colour.
MENU_ROW = (52, 70, 104)
MENU_POINTS = [((20, 500), (10, 10, 20), "panel over the page"), ((104, 146), MENU_ROW, "first colour row"),
               ((104, 202), MENU_ROW, "second colour row"), ((104, 258), MENU_ROW, "third colour row")]
MENU_ROWS = [(112, 150, 400, 186), (112, 206, 400, 242), (112, 262, 400, 298)]
MENU_TAP = (260, 224)
MENU_PICKED_LINE = "Demo dialogs: Colours.dialog closed with teal"
# A script error names its file and line; neither script of the page and its menu may report one.
MENU_SCRIPTS = ("menu.lua:", "dialogs.lua:")
SWATCH = (240, 330)
MENU_CLOSED_POINTS = [((470, 60), (190, 70, 90), "dialogs banner back"), (SWATCH, (40, 150, 150), "teal swatch")]

# The texts of the music page's first three artist rows (window pixels): the opened artist, its "AllSongs" and
# its first album.
MUSIC_ARTIST_TEXT = (16, 292, 232, 316)
MUSIC_ALL_SONGS_TEXT = (16, 332, 232, 356)
MUSIC_ALBUM_TEXT = (16, 372, 232, 396)

# Window pixels: a page's own coordinates are 48 pixels lower (below the title bar).
PAGES = [
    # The two pages of the engine's own lists and dialogs, with no service behind them: a grid of tiles over
    # grouped rows, and the buttons that open the question and the menu.
    # The texts: the first tile's number, the first group's header and its first row's number and group.
    Page("Lists",
         [((470, 60), (40, 150, 160), "lists banner"), ((60, 160), (250, 200, 80), "first tile")],
         [],
         (16, 120, 464, 528), [(28, 128, 112, 152), (28, 337, 240, 355), (28, 364, 300, 388)]),
    Page("Dialogs",
         [((470, 60), (190, 70, 90), "dialogs banner"), ((40, 150), (60, 120, 200), "button to the question"),
          ((440, 150), (60, 160, 140), "button to the menu"), (SWATCH, (70, 70, 80), "swatch not yet coloured")],
         [],
         (16, 120, 464, 232)),
    # The page again, asked to open its question as a tap on the first button would: the dialog over the page.
    Page("Dialogs",
         DIALOG_POINTS,
         ["Demo dialogs: Confirm.dialog open"],
         DIALOG_QUESTION, query="?open=Confirm", shot="dialog-open"),
    # And asked to open its menu: the colours the menu's generator shows as rows over the page.
    Page("Dialogs",
         MENU_POINTS,
         ["Demo dialogs: menu of 3 colours", "Demo dialogs: Colours.dialog open"],
         MENU_ROWS[0], rows=MENU_ROWS, query="?open=Colours", shot="menu-open"),
    Page("Status",
         [((470, 60), (60, 140, 200), "status banner"), ((452, 202), (64, 200, 96), "Wi-Fi lamp lit"),
          ((20, 300), ROW, "first ring tone row")],
         ["Demo status: 4 ring tones",
          "Demo status: battery 86, signal 72, wifi connected, profile Normal"],
         SUMMARY, [(28, 270, 240, 298)]),
    Page("Weather",
         [((470, 60), (232, 150, 40), "weather banner"), ((196, 246), (240, 176, 48), "temperature box"),
          ((20, 300), ROW, "first city row")],
         ["cities found", " 17 C, Partly Sunny"],
         (20, 152, 200, 248), [(28, 270, 240, 298)]),
    Page("People",
         [((470, 60), (190, 70, 110), "people banner"), ((22, 200), (70, 96, 140), "first favourite tile"),
          ((18, 284), ROW, "first contact row"), ((250, 284), ROW, "first missed call row")],
         ["Demo people: 3 contacts, 2 favourites, 2 missed of 4 calls"],
         SUMMARY, [(28, 150, 118, 172), (26, 254, 226, 282), (258, 254, 458, 282)]),
    Page("Messages",
         [((470, 60), (60, 170, 130), "messages banner"), ((20, 148), ROW, "first inbox row"),
          ((460, 290), (200, 210, 230), "conversation's first day header")],
         ["Demo messages: 4 in the inbox, ", " unread, 4 in the conversation with Anna Berg"],
         SUMMARY, [(28, 118, 300, 146), (28, 286, 200, 306), (28, 314, 300, 342)]),
    # Four files: a video's frame picture is part of the video, so no fifth row.
    Page("Album",
         [((470, 60), (120, 100, 200), "album banner"), ((20, 266), ROW, "first file row")],
         ["Demo album: 4 pictures and videos, 2 playable"],
         (16, 112, 464, 216), [(28, 238, 300, 266)], blank=[(16, 392, 464, 432)]),
    Page("Music",
         [((470, 60), (200, 60, 160), "music banner"), ((24, 120), (24, 40, 96), "album art's night sky"),
          ((80, 176), (248, 200, 64), "album art's lamp"), ((200, 237), (30, 40, 70), "position back at the start"),
          ((20, 290), ROW, "first artist row"), ((252, 290), ROW, "first song row")],
         ["Demo music: 3 artists, 4 albums, 12 songs; Lanterns on the Pier by Alder Quay: 4 songs",
          MUSIC_PLAYING_LINE, "Demo music: album art 128 x 128"],
         (160, 112, 464, 176), [(28, 290, 228, 318), (258, 290, 458, 318)],
         settle=lambda run: run.companion_stops_the_music(),
         # The opened artist's "AllSongs" and first album are indented below it.
         indents=[(MUSIC_ARTIST_TEXT, MUSIC_ALL_SONGS_TEXT), (MUSIC_ARTIST_TEXT, MUSIC_ALBUM_TEXT)]),
    Page("Launcher",
         [((470, 60), (210, 96, 64), "launcher banner"), ((18, 154), (236, 124, 40), "home page's preview"),
          ((418, 154), (210, 96, 64), "launcher page's preview"), ((20, 220), ROW, "first Start Menu row"),
          ((250, 220), ROW, "first slot row"), ((250, 348), ROW, "first favourite row"),
          ((460, 520), (34, 44, 72), "now-playing strip")],
         ["Demo launcher: 11 pages, 3 programs, 2 slots, 3 favourites", "Demo launcher: 3 program icons",
          "Demo launcher: now playing Harbour Lamps by Alder Quay"],
         (16, 112, 464, 160),
         # The first program's icon (its frame and its colour on the row), then the rows' texts.
         [(22, 203, 60, 233), (64, 206, 228, 234), (258, 206, 458, 234), (258, 334, 458, 362)]),
    Page("Ticker",
         [((470, 60), (96, 120, 40), "ticker banner"), ((20, 262), ROW, "the ticker's strip")],
         ["Demo ticker: entry 1, Harbour Radio: Ferries back on time. The north pier reopened this morning."],
         (28, 164, 452, 260)),
]

# Opened with this parameter, the launcher page's script launches the status page's item; the shell goes there.
LAUNCH_PARAMETER = "?open=Status"
LAUNCH_LINE = "Demo launcher: opening Status: true"
LAUNCHED_PAGE = "Parvel://Status.page"

# The companion program switches Wi-Fi to on but not connected; the status page's lamp goes out.
WIFI_OFF_LINE = "Demo status: battery 86, signal 72, wifi on, profile Normal"
WIFI_LAMP_OUT = ((452, 202), (96, 96, 96), "Wi-Fi lamp out")

# The ticker program's image in the device's settings; the demo's launch map starts the companion program for it.
TICKER_IMAGE = "newsline.exe"
# Asked once, the ticker program publishes the entry after the device's own, and the ticker page shows it.
TICKER_PUBLISHED = "published 2"
TICKER_NEXT_LINE = ("Demo ticker: entry 2, Harbour Radio: Market moves indoors. "
                    "Saturday's stalls open in the old boat hall.")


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


def check_points(picture, points, where):
    for (x, y), expected, what in points:
        found = pixel(picture, x, y)
        if any(abs(a - b) > TOLERANCE for a, b in zip(found, expected)):
            raise CheckFailed(f"{where}: {what} at {x}, {y}: {found}, expected {expected}")


def region_colours(picture, region):
    left, top, right, bottom = region
    return {pixel(picture, x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)}


def check_not_blank(picture, region, where):
    if len(region_colours(picture, region)) < 3:
        raise CheckFailed(f"{where}: the region {region} is blank")


def check_blank(picture, region, where):
    if len(region_colours(picture, region)) != 1:
        raise CheckFailed(f"{where}: the region {region} is not blank")


def text_left(picture, region):
    """The leftmost column of the region where anything but its background (its left edge's colour) shows."""
    left, top, right, bottom = region
    background = pixel(picture, left, top)
    for x in range(left, right):
        for y in range(top, bottom):
            if any(abs(a - b) > TOLERANCE for a, b in zip(pixel(picture, x, y), background)):
                return x
    raise CheckFailed(f"the region {region} is blank")


# A child row's text starts at least this much further right than its parent's.
INDENT_PIXELS = 8


def check_indents(picture, pairs, where):
    for parent, child in pairs:
        if text_left(picture, child) < text_left(picture, parent) + INDENT_PIXELS:
            raise CheckFailed(f"{where}: the row text in {child} is not indented below the one in {parent}")


class Frames:
    """The frame tap's pictures, one per render burst, as the shell's output names them once each is whole. A
    picture named after a line of that output shows what the shell drew after it wrote the line, so a page's
    picture is taken after the lines that show it arrived, however long a busy machine holds the shell back."""

    def __init__(self, folder, log):
        self.folder = folder
        self.log = log
        os.makedirs(folder, exist_ok=True)

    def named_after(self, position):
        """The pictures named after the output's first `position` bytes, in order."""
        with open(self.log, "rb") as lines:
            lines.seek(position)
            text = lines.read().decode(errors="replace")
        # A line still being written has no end yet: only whole lines count.
        return [line.split(FRAME_SAVED, 1)[1] for line in text.split("\n")[:-1] if FRAME_SAVED in line]

    def wait_for_rest(self, shell, position):
        """Waits for a picture named after the output's first `position` bytes, then until no picture follows for
        a while; the last picture's path."""
        start = time.monotonic()
        while not self.named_after(position):
            if shell.poll() is not None:
                raise CheckFailed(f"the shell ended with exit code {shell.returncode} before it drew")
            if time.monotonic() - start > GUARD_SECONDS:
                raise CheckFailed("the shell drew nothing")
            time.sleep(0.05)
        count, since = len(self.named_after(position)), time.monotonic()
        while time.monotonic() - since < QUIET_SECONDS:
            if time.monotonic() - start > GUARD_SECONDS:
                raise CheckFailed("the shell never came to rest")
            time.sleep(0.05)
            if len(self.named_after(position)) != count:
                count, since = len(self.named_after(position)), time.monotonic()
        return os.path.join(self.folder, self.named_after(position)[-1])


class ForecastServer:
    """The demo's forecast server on 127.0.0.1, on a port the system chooses: it answers every request with the
    recorded forecast document and keeps the paths it was asked for."""

    def __init__(self):
        with open(os.path.join(HERE, "server", "forecast.xml"), "rb") as document:
            body = document.read()
        requests = self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                self.send_response(200)
                self.send_header("Content-Type", "text/xml; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *arguments):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url_template(self):
        """The request template the weather service fills with a city's code."""
        return f"http://127.0.0.1:{self.server.server_address[1]}/forecast?city=%ls"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


class TickerPacer:
    """The socket the ticker program connects to once the shell has started it: the program publishes its next
    entry each time it is told to, and ends when the socket closes."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "ticker.sock")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(4)
        self.connection = None
        self.program = None
        self.started = None

    def step(self):
        """Has the ticker program publish its next entry; its answer."""
        if self.connection is None:
            self.listener.settimeout(GUARD_SECONDS)
            try:
                self.connection, _ = self.listener.accept()
            except socket.timeout:
                raise CheckFailed("the shell never started the ticker program")
            credentials = self.connection.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
            self.program, user, _ = struct.unpack("3i", credentials)
            if user != os.getuid():
                raise CheckFailed("the ticker program is another user's")
            self.started = process_start(self.program)
            self.connection.settimeout(GUARD_SECONDS)
        self.connection.sendall(b"next\n")
        answer = b""
        try:
            while not answer.endswith(b"\n"):
                part = self.connection.recv(64)
                if not part:
                    break
                answer += part
        except socket.timeout:
            raise CheckFailed("the ticker program did not answer")
        return answer.decode(errors="replace").strip()

    def end(self):
        """Lets the ticker program go and waits until it has ended; false when it is still running."""
        for end in (self.connection, self.listener):
            if end is not None:
                end.close()
        self.connection = None
        if self.program is None or self.started is None:
            return True
        start = time.monotonic()
        while time.monotonic() - start < GUARD_SECONDS:
            # None once it has ended; another start time once its number went to a process started after it.
            if process_start(self.program) != self.started:
                return True
            time.sleep(0.05)
        return False


def process_start(pid):
    """When a process that is not ours to reap started (clock ticks since boot, from /proc/PID/stat); None once it
    has ended, however the end shows: no entry, an entry whose process was reaped while it was read (ESRCH), an
    empty or cut read, or a zombie."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as stat:
            text = stat.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    # The name may hold anything, spaces and parentheses too: the fields follow its last ')'. The state is the
    # first of them, the start time the twentieth.
    fields = text.rpartition(b")")[2].split()
    if len(fields) < 20 or fields[0] in (b"Z", b"X", b"x"):
        return None
    return int(fields[19])


def write_launch_map(build, folder):
    """The demo's launch map: the device programs that really start, each as a host program; its path."""
    path = os.path.join(folder, "launch.map")
    with open(path, "w", encoding="utf-8") as lines:
        lines.write(f"{TICKER_IMAGE}={Shell.companion_of(build)}\n")
    return path


def fresh_device_root(build, work, server):
    """A copy of the device root the build wrote, its settings naming the forecast server."""
    root = os.path.join(work, "device")
    shutil.copytree(os.path.join(build, "shell", "device"), root)
    with open(os.path.join(root, "HKEY_CURRENT_USER.reg"), "a", encoding="utf-8") as hive:
        hive.write(f"\n[HKEY_CURRENT_USER\\Software\\Orvo\\Parvel]\n"
                   f"\"Weather.ServerURLOverride\"=\"{server.url_template()}\"\n")
    return root


def leashed(command, signal="KILL"):
    """The command so started that it ends when this program does, however this program ends (CTest's time-out
    kills this program alone): the kernel sends it the signal once its parent has gone (setpriv, of util-linux,
    asks for that before it runs the command)."""
    if shutil.which("setpriv") is None:
        return command
    return ["setpriv", f"--pdeathsig={signal}", "--", *command]


def start_xvfb():
    if shutil.which("Xvfb") is None:
        return None, None
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        # Asked to end rather than killed, it removes its lock and socket.
        server = subprocess.Popen(leashed(["Xvfb", f":{number}", "-screen", "0", "640x640x24", "-nolisten", "tcp"],
                                          "TERM"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A busy machine may take seconds to start it; one that cannot take the display ends at once.
        start = time.monotonic()
        while time.monotonic() - start < GUARD_SECONDS:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.01)
        stop_xvfb(server)
    return None, None


def signal_process(process, ask):
    """Asks a process of ours to end (`ask`: SIGTERM) or kills it. A process may end by itself at any moment, so
    finding it gone is no error: some interpreters report that as ProcessLookupError."""
    try:
        if ask:
            process.terminate()
        else:
            process.kill()
    except ProcessLookupError:
        pass


def end_process(process, ask=True):
    """Ends a process of ours and reaps it: asked first when `ask` (killed if it does not end within the guard
    time), else killed at once. Nothing to do when it has ended already."""
    if process.poll() is not None:
        return
    if ask:
        signal_process(process, True)
        try:
            process.wait(timeout=GUARD_SECONDS)
            return
        except subprocess.TimeoutExpired:
            pass
    signal_process(process, False)
    process.wait()


def stop_xvfb(server):
    """Ends an X server of ours. Asked to, it removes its lock and socket; killed, it would leave them, and each
    display left so stays taken for every later run."""
    end_process(server)


class Shell:
    """Starts of Parvel sharing one environment; the first start is the shell, later ones forward their line.
    The companion program reaches the shell through the same environment."""

    def __init__(self, build, environment, log):
        self.parvel = os.path.join(build, "shell", "Parvel")
        self.companion = Shell.companion_of(build)
        self.environment = environment
        self.log = log

    @staticmethod
    def companion_of(build):
        return os.path.join(build, "tools", "parvel-device", "parvel-device")

    def start(self):
        output = open(self.log, "ab")
        return subprocess.Popen(leashed([self.parvel]), env=self.environment, stdout=output, stderr=output,
                                stdin=subprocess.DEVNULL)

    def send(self, *arguments):
        """A second start with the arguments; its exit code."""
        return subprocess.run(leashed([self.parvel, *arguments]), env=self.environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=GUARD_SECONDS).returncode

    def companion_sends(self, *arguments):
        """The companion program sends one device event; its exit code."""
        return subprocess.run(leashed([self.companion, *arguments]), env=self.environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=GUARD_SECONDS).returncode

    def close(self, shell):
        """Ends the shell with `--close`; the shell's exit code."""
        if self.send("--close") != 0:
            raise CheckFailed("Parvel --close did not exit with 0")
        try:
            return shell.wait(timeout=GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the shell did not end after --close")


def environment_for(device_root, runtime, frames, display, language=None):
    """The shell's environment; without a runtime folder of its own the shell takes the user's, where a
    `Parvel --close` started anywhere finds it."""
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


def line_end(log, text, seen=0):
    """Where the output's occurrence of the text after its first `seen` ends (a byte position), or None."""
    with open(log, "rb") as lines:
        data = lines.read()
    needle, at = text.encode(), -1
    for _ in range(seen + 1):
        at = data.find(needle, at + 1)
        if at < 0:
            return None
    return at + len(needle)


def pixels_of(picture, box):
    left, top, right, bottom = box
    return [pixel(picture, x, y) for y in range(top, bottom) for x in range(left, right)]


def heading(picture):
    return pixels_of(picture, HEADING)


class Run:
    """One run of the shell on a fresh device root in `work`, its output going to `log`."""

    def __init__(self, build, work, display, language, log, server, runtime=None):
        self.log = log
        self.frames = Frames(os.path.join(work, f"frames-{language or 'user'}"), log)
        folder = os.path.join(work, f"root-{language or 'user'}")
        root = fresh_device_root(build, folder, server)
        self.ticker = TickerPacer(folder)
        environment = environment_for(root, runtime, self.frames.folder, display, language)
        environment.update(PARVEL_LAUNCH_MAP=write_launch_map(build, folder), PARVEL_TICKER_CONTROL=self.ticker.path)
        self.shell = Shell(build, environment, log)
        self.running = None

    def start(self):
        """Starts the shell; the path of its home screen's picture once it has come to rest."""
        self.running = self.shell.start()
        home = self.wait_for("Navigate in complete: Parvel://Home.page", 0,
                             "the home page never completed its hand-over")
        return self.frames.wait_for_rest(self.running, home)

    def wait_for(self, text, seen, failure):
        """Waits until the shell's output holds the text more than `seen` times; where that occurrence ends."""
        start = time.monotonic()
        while True:
            end = line_end(self.log, text, seen)
            if end is not None:
                return end
            if self.running.poll() is not None:
                raise CheckFailed(f"{failure}: the shell ended with exit code {self.running.returncode}")
            if time.monotonic() - start > GUARD_SECONDS:
                raise CheckFailed(failure)
            time.sleep(0.05)

    def visit(self, page):
        """Switches to the page with a second start, waits for its hand-over and its service's lines; the path
        of its picture at rest, drawn after all of them."""
        completed = count_lines(self.log, f"Navigate in complete: {page.address}")
        if self.shell.send("--switchtopage", page.address) != 0:
            raise CheckFailed(f"the second start with --switchtopage {page.address} did not exit with 0")
        # Every page hands over, so input comes back on: a page script that never completes holds it.
        shown = self.wait_for(f"Navigate in complete: {page.address}", completed,
                              f"{page.address} never completed its hand-over")
        for line in page.lines:
            shown = max(shown, self.wait_for(line, 0, f"{page.name}: no line \"{line}\""))
        if page.settle:
            shown = max(shown, page.settle(self))
        return self.frames.wait_for_rest(self.running, shown)

    def launcher_opens_a_page(self, launcher):
        """Goes home and opens the launcher page again, asked to launch a page item: the shell must arrive at that
        page."""
        arrived = count_lines(self.log, f"Navigate in complete: {LAUNCHED_PAGE}")
        home = count_lines(self.log, "Navigate in complete: Parvel://Home.page")
        if self.shell.send("--switchtopage", "Parvel://Home.page") != 0:
            raise CheckFailed("the second start with --switchtopage Parvel://Home.page did not exit with 0")
        self.wait_for("Navigate in complete: Parvel://Home.page", home, "the home page never completed its hand-over")
        if self.shell.send("--switchtopage", launcher.address + LAUNCH_PARAMETER) != 0:
            raise CheckFailed(f"the second start with --switchtopage {launcher.address} did not exit with 0")
        self.wait_for(LAUNCH_LINE, 0, f"the launcher page did not launch its item: no line \"{LAUNCH_LINE}\"")
        self.wait_for(f"Navigate in complete: {LAUNCHED_PAGE}", arrived,
                      f"the launched page item did not bring the shell to {LAUNCHED_PAGE}")

    def companion_switches_wifi(self):
        """The companion program turns the Wi-Fi connection off as another program would; the status page's
        picture once it has shown the change."""
        switched = count_lines(self.log, WIFI_OFF_LINE)
        if self.shell.companion_sends("registry", "HKLM", "System\\State\\Hardware", "WiFi", "--dword", "2") != 0:
            raise CheckFailed("the companion program's Wi-Fi switch did not reach the shell")
        shown = self.wait_for(WIFI_OFF_LINE, switched,
                              f"the status page did not follow the Wi-Fi switch: no line \"{WIFI_OFF_LINE}\"")
        return self.frames.wait_for_rest(self.running, shown)

    def companion_picks_a_colour(self):
        """A tap (a swipe that does not move) on the menu's teal row; the dialogs page's picture once the menu
        has closed with that colour."""
        picked = count_lines(self.log, MENU_PICKED_LINE)
        x, y = MENU_TAP
        if self.shell.companion_sends("swipe", str(x), str(y), str(x), str(y)) != 0:
            raise CheckFailed("the companion program's tap on the menu did not reach the shell")
        shown = self.wait_for(MENU_PICKED_LINE, picked,
                              f"the menu did not close with the colour tapped: no line \"{MENU_PICKED_LINE}\"")
        picture = self.frames.wait_for_rest(self.running, shown)
        for script in MENU_SCRIPTS:
            if count_lines(self.log, script) != 0:
                raise CheckFailed(f"a script of the dialogs page failed: \"{script}\" in the shell's output")
        return picture

    def ticker_publishes(self):
        """The ticker program publishes its next entry as another program would, then is let go; the ticker page's
        picture once it has shown the entry."""
        answer = self.ticker.step()
        if answer != TICKER_PUBLISHED:
            raise CheckFailed(f"the ticker program answered \"{answer}\", not \"{TICKER_PUBLISHED}\"")
        shown = self.wait_for(TICKER_NEXT_LINE, 0,
                              f"the ticker page did not show the published entry: no line \"{TICKER_NEXT_LINE}\"")
        picture = self.frames.wait_for_rest(self.running, shown)
        if not self.ticker.end():
            raise CheckFailed("the ticker program is still running after it was let go")
        return picture

    def companion_stops_the_music(self):
        """The companion program stops the audio program through its mailbox; where the music page's line of the
        stop ends in the output."""
        stopped = count_lines(self.log, MUSIC_STOPPED_LINE)
        if self.shell.companion_sends("registry", "HKLM", AUDIO_MAILBOX, "command", "--dword", str(STOP_COMMAND)) != 0:
            raise CheckFailed("the companion program's stop command did not reach the shell")
        return self.wait_for(MUSIC_STOPPED_LINE, stopped,
                             f"the audio program did not stop: no line \"{MUSIC_STOPPED_LINE}\"")

    def close(self):
        exit_code = self.shell.close(self.running)
        if exit_code != 0:
            raise CheckFailed(f"the shell ended with exit code {exit_code} after --close")

    def end(self):
        """Ends a shell still running (after a failure)."""
        if self.running is not None:
            end_process(self.running, ask=False)
        self.ticker.end()


def check_run(build, work, display, language, server, log):
    """A run that visits every page and checks each picture; the home screen's picture."""
    run = Run(build, work, display, language, log, server, os.path.join(work, "run"))
    try:
        home = read_png(run.start())
        check_points(home, HOME_POINTS, "home")
        check_not_blank(home, HEADING, "home")
        for page in PAGES:
            picture = read_png(run.visit(page))
            check_points(picture, page.points, page.name)
            check_not_blank(picture, page.region, page.name)
            for row in page.rows:
                check_not_blank(picture, row, f"{page.name}'s rows")
            for region in page.blank:
                check_blank(picture, region, f"{page.name}'s empty rows")
            check_indents(picture, page.indents, page.name)
            if page.shot == "menu-open":
                check_points(read_png(run.companion_picks_a_colour()), MENU_CLOSED_POINTS, "Dialogs after the menu")
            if page.name == "Status":
                check_points(read_png(run.companion_switches_wifi()), [WIFI_LAMP_OUT], "Status after the switch")
            if page.name == "Launcher":
                run.launcher_opens_a_page(page)
            if page.name == "Ticker":
                published = read_png(run.ticker_publishes())
                check_points(published, page.points, "Ticker after the next entry")
                if pixels_of(published, page.region) == pixels_of(picture, page.region):
                    raise CheckFailed("the ticker page's story did not change with the next entry")
        run.close()
        return home
    finally:
        run.end()


def check_home_run(build, work, display, language, server, log):
    """A run that only shows the home screen; its picture."""
    run = Run(build, work, display, language, log, server, os.path.join(work, "run"))
    try:
        home = read_png(run.start())
        check_points(home, HOME_POINTS, f"home in {language}")
        run.close()
        return home
    finally:
        run.end()


def check(build, display):
    work = tempfile.mkdtemp(prefix="parvel-demo-check-")
    server = ForecastServer()
    log = None
    try:
        log = os.path.join(work, "shell-en.log")
        english = check_run(build, work, display, "en_US.UTF-8", server, log)
        if len(server.requests) != 1 or not server.requests[0].startswith("/forecast?city=PV-"):
            raise CheckFailed(f"the forecast server was asked {server.requests}, not once for one city")
        log = os.path.join(work, "shell-ru.log")
        russian = check_home_run(build, work, display, "ru_RU.UTF-8", server, log)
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
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


def show(build, output_folder, display, own_display):
    work = tempfile.mkdtemp(prefix="parvel-demo-")
    server = ForecastServer()
    log = os.path.join(build, "demo-shell.log")
    if os.path.exists(log):
        os.remove(log)
    run = Run(build, work, display, None, log, server)
    try:
        os.makedirs(output_folder, exist_ok=True)
        shots = [("home", run.start())]
        for page in PAGES:
            picture = run.visit(page)
            if page.name == "Ticker":
                # Its picture shows the entry its program published after the device's own.
                picture = run.ticker_publishes()
            shots.append((page.shot, picture))
            if page.shot == "menu-open":
                shots.append(("colour-picked", run.companion_picks_a_colour()))
        for name, picture in shots:
            path = os.path.join(output_folder, f"demo-{name}.png")
            shutil.copyfile(picture, path)
            print(path)
        if own_display:
            run.close()
            return 0
        print(f"Parvel stays open on {display}; `{run.shell.parvel} --close` or Ctrl-C ends it (and the forecast "
              "server).", file=sys.stderr)
        try:
            run.running.wait()
        except KeyboardInterrupt:
            # The terminal's SIGINT reached the shell as well, which now comes down in its own order: a signal
            # from here would end it by the signal's default action, so it is only waited for.
            try:
                run.running.wait(timeout=GUARD_SECONDS)
            except subprocess.TimeoutExpired:
                pass
            return 130
        return 0
    finally:
        run.end()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the build folder holding shell/Parvel")
    parser.add_argument("--output", help="the folder the pictures go to (default: the build folder)")
    parser.add_argument("--check", action="store_true", help="check the demo end to end instead")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)

    display = None if arguments.check else os.environ.get("DISPLAY")
    xvfb = None
    if not display:
        xvfb, display = start_xvfb()
        if not display and not arguments.check:
            print("no display and no Xvfb: run scripts/install-deps", file=sys.stderr)
            return 1
    try:
        if arguments.check:
            return check(build, display)
        return show(build, os.path.abspath(arguments.output or build), display, xvfb is not None)
    except CheckFailed as failure:
        print(f"demo: {failure}", file=sys.stderr)
        return 1
    finally:
        if xvfb:
            stop_xvfb(xvfb)


if __name__ == "__main__":
    sys.exit(main())
