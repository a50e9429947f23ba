#!/usr/bin/env python3
"""The editor's memory on heavy phone footage, beside FFmpeg's own.

Plays a 4K HEVC phone movie (30 fps, key pictures 250 frames apart) in a real project window:
forward at 1x, backward at 1x, a walk of one-second jumps (Shift+arrows) and frame steps, and
splits and undos while playing, then reads the program's peak resident memory (VmHWM). FFmpeg
decoding the same file and encoding it with libx264 to nothing, measured with /usr/bin/time -v,
is the yardstick. Prints one line per figure and the resident memory over time, phase by phase.

    bench/phone-memory.py --tarvi build/tarvi [--movie 4k.mp4] [--seconds 30]

Runs itself under tests/support/private-display --window-manager; pin it with taskset (or
/work/tools/measureslot) to the cores it is to be measured on.
"""
import argparse
import ctypes
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import uuid
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_movie(path, seconds):
    """The phone movie the player benchmarks use: testsrc2, 40 Mb/s HEVC, keys 250 apart."""
    subprocess.run(
        ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc2=s=3840x2160:r=30:d={seconds}",
         "-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=48000:duration={seconds}",
         "-c:v", "libx265", "-preset", "ultrafast", "-b:v", "40M",
         "-x265-params", "keyint=250:min-keyint=250:scenecut=0:log-level=error", "-tag:v", "hvc1",
         "-pix_fmt", "yuv420p", "-c:a", "aac", path],
        check=True)


def ffmpeg_peak_mb(movie):
    run = subprocess.run(["/usr/bin/time", "-v", "ffmpeg", "-v", "error", "-i", movie, "-c:v", "libx264",
                          "-an", "-f", "null", "-"], capture_output=True, text=True, check=True)
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr)
    return int(found.group(1)) / 1024


def make_project(tarvi, folder, movie):
    package = os.path.join(folder, "Phone.tvproj")
    subprocess.run([tarvi, "--new", package], check=True, capture_output=True)
    subprocess.run([tarvi, "--add-files", package, movie], check=True, capture_output=True)
    project_file = os.path.join(package, "project.json")
    with open(project_file) as f:
        project = json.load(f)
    source = project["sources"][0]
    project["lastVideo"] = 1
    project["videos"] = [{
        "id": str(uuid.uuid4()).upper(), "number": 1, "title": "Phone", "aspect": "16:9",
        "cuts": [{"id": str(uuid.uuid4()).upper(), "source": source["id"], "start": 0, "end": source["length"]}],
    }]
    with open(project_file, "w") as f:
        json.dump(project, f, indent=2)
    return package


class Screen:
    """Reads pictures off the X server's screen (Xlib's XGetImage, through ctypes)."""

    class Image(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(Screen.Image)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.display = self.x11.XOpenDisplay(None)
        self.root = self.x11.XDefaultRootWindow(self.display)

    def grab(self, x, y, width, height):
        """The rows of 32-bit pixels of the rectangle, as bytes."""
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            return b""
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        self.x11.XFree(image.contents.data)
        self.x11.XFree(image)
        return data

    def save_png(self, path, x, y, width, height):
        data = self.grab(x, y, width, height)
        rows = b"".join(b"\0" + bytes(px for i in range(width) for px in data[r * width * 4 + i * 4:r * width * 4 + i * 4 + 3][::-1])
                        for r in range(height))
        def chunk(kind, body):
            return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", width.to_bytes(4, "big") + height.to_bytes(4, "big") +
                                                  bytes([8, 2, 0, 0, 0])) + chunk(b"IDAT", zlib.compress(rows)) +
                    chunk(b"IEND", b""))


def xdotool(*arguments):
    run = subprocess.run(["xdotool", *arguments], capture_output=True, text=True)
    return run.stdout.strip() if run.returncode == 0 else ""


def mappings_by_size(pid):
    """Resident kB of the process's anonymous mappings, grouped by their size in MB: decoded
    pictures, drawn pictures and the heap show apart."""
    groups = {}
    size = None
    anonymous = False
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                fields = line.split()
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    start, end = (int(x, 16) for x in fields[0].split("-"))
                    size = (end - start) / (1 << 20)
                    anonymous = len(fields) < 6
                elif fields[0] == "Rss:" and anonymous:
                    key = round(size, 1)
                    count, rss = groups.get(key, (0, 0))
                    groups[key] = (count + 1, rss + int(fields[1]))
    except OSError:
        pass
    return groups


def status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


class Session:
    def __init__(self, tarvi, package, folder):
        self.log = os.path.join(folder, "transport.log")
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", TARVI_TEST_TRANSPORT_LOG=self.log)
        self.process = subprocess.Popen([tarvi, "--open", package], env=environment, cwd=folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.samples = []
        self.most = 0
        self.mapped = -1
        self.groups = ("", {})
        self.phase = "opening"
        self.started = time.monotonic()

    def sample(self):
        now = time.monotonic() - self.started
        rss = status_kb(self.process.pid, "VmRSS")
        self.samples.append((now, self.phase, rss))
        # The mappings where the resident memory was highest, read at most once a second.
        if rss > self.most and now - self.mapped >= 1:
            self.most, self.mapped = rss, now
            self.groups = (self.phase, mappings_by_size(self.process.pid))

    def wait(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.sample()
            time.sleep(0.1)

    def window(self):
        for _ in range(600):
            shown = xdotool("search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "Phone").split()
            if shown:
                return shown[0]
            time.sleep(0.1)
        names = [xdotool("getwindowname", each)
                 for each in xdotool("search", "--onlyvisible", "--pid", str(self.process.pid), "--name", ".").split()]
        raise SystemExit(f"no project window; running: {self.process.poll() is None}; windows: {names}")

    def transport(self):
        try:
            with open(self.log) as f:
                lines = [line for line in f.read().splitlines() if line]
        except OSError:
            return None
        return lines[-1].split() if lines else None

    def key(self, keys, phase=None):
        if phase:
            self.phase = phase
        xdotool("key", keys)


def watch(screen, area, seconds, every):
    """Looks at the area every so often for that long: how many looks found a new picture, of how
    many, and the longest it showed one picture, in seconds."""
    looks = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        looks.append((time.monotonic(), hashlib.sha1(screen.grab(*area)).digest()))
        time.sleep(max(0.0, looks[-1][0] + every - time.monotonic()))
    longest, since, changed = 0.0, looks[0][0], 0
    for (_, seen), (now, next_seen) in zip(looks, looks[1:]):
        if next_seen != seen:
            since = now
            changed += 1
        longest = max(longest, now - since)
    return changed, len(looks) - 1, longest


def play_both_ways(session, viewer):
    session.key("l", f"{viewer}: forward")
    session.wait(6)
    session.key("k", f"{viewer}: paused")
    session.wait(0.5)
    session.key("j", f"{viewer}: backward")
    session.wait(5)
    session.key("k", f"{viewer}: paused")
    for _ in range(8):
        session.key("shift+Right", f"{viewer}: jumps of a second")
        session.wait(0.4)
    session.key("j", f"{viewer}: backward after the jumps")
    session.wait(5)
    session.key("k", f"{viewer}: paused")
    for _ in range(10):
        session.key("Left", f"{viewer}: frame steps")
        session.wait(0.2)


def drive(session, area, screenshot):
    """The window laid out as on a 1600 × 1000 screen: the video viewer's picture at `area`."""
    session.window()
    for _ in range(300):
        if session.transport():
            break
        time.sleep(0.1)
    session.wait(8)  # the strips' stills and the first picture
    video = (area[0] + area[2] // 2, area[1] + area[3] // 2)
    xdotool("mousemove", str(video[0]), str(video[1]), "click", "1")
    session.wait(1)
    screen = Screen()
    if screenshot:
        screen.save_png(screenshot, 0, 0, 1600, 1000)
    session.key("l", "video viewer: forward from 0 s, split and undo")
    session.forward = watch(screen, area, 6, 0.1)
    holds = []
    for keys in ["ctrl+b", "ctrl+z"] * 3:
        playing = watch(screen, area, 1.0, 0.05)[2]
        state = session.transport()
        session.key(keys)
        holds.append((keys, state, playing, watch(screen, area, 1.5, 0.05)[2]))
        session.sample()
    session.key("k", "video viewer: paused")
    session.wait(0.5)
    play_both_ways(session, "video viewer")
    # The source's card in the browser, held in the source viewer, played there too.
    xdotool("mousemove", "380", "500", "click", "1")
    session.wait(2)
    xdotool("mousemove", "560", "240", "click", "1")
    session.wait(1)
    play_both_ways(session, "source viewer")
    return holds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvi", required=True)
    parser.add_argument("--movie")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--skip-ffmpeg", action="store_true")
    # The video viewer's picture on the screen (x,y,width,height), looked at for the stills.
    parser.add_argument("--picture", default="850,262,345,194")
    parser.add_argument("--screenshot", help="a PNG of the window as play begins")
    arguments = parser.parse_args()
    tarvi = os.path.abspath(arguments.tarvi)
    if not os.environ.get("TARVI_PRIVATE_DISPLAY"):
        display = os.path.join(ROOT, "tests", "support", "private-display")
        os.execv(display, [display, "--window-manager", sys.executable, *sys.argv])

    with tempfile.TemporaryDirectory() as folder:
        movie = arguments.movie or os.path.join(folder, "hevc-4k.mp4")
        if not os.path.exists(movie):
            make_movie(movie, arguments.seconds)
        movie = os.path.abspath(movie)
        if not arguments.skip_ffmpeg:
            ffmpeg = ffmpeg_peak_mb(movie)
            print(f"ffmpeg decode and libx264 encode: peak {ffmpeg:.0f} MB")
        package = make_project(tarvi, folder, movie)
        session = Session(tarvi, package, folder)
        try:
            holds = drive(session, [int(v) for v in arguments.picture.split(",")], arguments.screenshot)
            peak = status_kb(session.process.pid, "VmHWM") / 1024
        finally:
            session.process.kill()
            session.process.wait()
        print(f"tarvi playing both ways, jumping, stepping, splitting: peak {peak:.0f} MB")
        changed, looks, longest = session.forward
        print(f"  forward at 1x from 0 s in the video viewer: {changed} of {looks} looks 0.1 s apart found a new "
              f"picture, the longest still {longest:.2f} s")
        for keys, state, playing, after in holds:
            print(f"  {keys} at {' '.join(state or [])}: the picture stood at most {after:.2f} s in the 1.5 s "
                  f"after ({playing:.2f} s in the second of play before)")
        if not arguments.skip_ffmpeg:
            print(f"ratio {peak / ffmpeg:.2f}")
        phases = {}
        for _, phase, rss in session.samples:
            phases[phase] = max(phases.get(phase, 0), rss)
        for phase, rss in phases.items():
            print(f"  most resident while {phase}: {rss / 1024:.0f} MB")
        phase, groups = session.groups
        print(f"  anonymous mappings at the most resident, while {phase} (size MB: count, resident MB):")
        for size, (count, rss) in sorted(groups.items(), key=lambda item: -item[1][1])[:12]:
            print(f"    {size:8.1f}: {count:4d}, {rss / 1024:7.0f}")


if __name__ == "__main__":
    main()
