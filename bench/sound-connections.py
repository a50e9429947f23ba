#!/usr/bin/env python3
"""The editor's hold on the sound server with two project windows open.

Makes two small projects (a 4 s movie with a tone each), starts the built editor reopening both,
as after a quit with both open, waits until both windows show and the program has rested a few
seconds, then reads the server's lists: how many clients the editor holds, and the name of each
of its streams (with its state: corked or playing). Prints one line per figure and the streams.

    bench/sound-connections.py --tarvi build/tarvi [--rest 3]

Runs itself under tests/support/private-display --window-manager and tests/support/private-sound.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TITLES = ("Harbour", "Meadow")


def make_project(tarvi, folder, title):
    movie = os.path.join(folder, title + ".mp4")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=640x360:rate=30:duration=4",
                    "-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                    "-c:a", "aac", "-shortest", movie], check=True)
    package = os.path.join(folder, title + ".tvproj")
    subprocess.run([tarvi, "--new", package], check=True, capture_output=True)
    subprocess.run([tarvi, "--add-files", package, movie], check=True, capture_output=True)
    return package


def reopened_at_launch(packages):
    """Writes the editor's defaults as a quit with `packages` open leaves them."""
    config = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.environ["HOME"], ".config")
    os.makedirs(os.path.join(config, "tarvi"), exist_ok=True)
    with open(os.path.join(config, "tarvi", "defaults.json"), "w") as f:
        json.dump({"openProjects": packages}, f)


def windows(pid, title):
    run = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", title],
                         capture_output=True, text=True)
    return run.stdout.split()


def pactl_json(*what):
    return json.loads(subprocess.run(["pactl", "--format=json", *what], check=True, capture_output=True,
                                     text=True).stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarvi", required=True)
    parser.add_argument("--rest", type=float, default=3)
    options = parser.parse_args()
    tarvi = os.path.abspath(options.tarvi)
    with tempfile.TemporaryDirectory() as folder:
        packages = [make_project(tarvi, folder, title) for title in TITLES]
        reopened_at_launch(packages)
        said = open(os.path.join(folder, "stderr"), "w+")
        editor = subprocess.Popen([tarvi], env=dict(os.environ, QT_QPA_PLATFORM="xcb"), cwd=folder,
                                  stdout=subprocess.DEVNULL, stderr=said)
        try:
            deadline = time.monotonic() + 60
            while not all(windows(editor.pid, title) for title in TITLES):
                if time.monotonic() > deadline or editor.poll() is not None:
                    raise SystemExit("the two project windows did not open")
                time.sleep(0.2)
            time.sleep(options.rest)
            clients = [client for client in pactl_json("list", "clients")
                       if client["properties"].get("application.process.id") == str(editor.pid)]
            ids = {str(client["index"]) for client in clients}
            streams = [stream for stream in pactl_json("list", "sink-inputs") if str(stream["client"]) in ids]
        finally:
            editor.terminate()
            editor.wait(30)
        print(f"windows: {len(TITLES)}")
        print(f"clients: {len(clients)}")
        for client in clients:
            print(f"  client #{client['index']}: {client['properties'].get('application.name')}")
        print(f"streams: {len(streams)}")
        for stream in streams:
            name = stream["properties"].get("media.name")
            print(f"  stream #{stream['index']}: {name!r} corked={stream['corked']}")
        said.seek(0)
        lines = said.read().splitlines()
        print(f"stderr lines: {len(lines)}")
        for line in lines:
            print(f"  {line}")


if __name__ == "__main__":
    if os.environ.get("TARVI_PRIVATE_DISPLAY") is None:
        display = os.path.join(ROOT, "tests", "support", "private-display")
        os.execv(display, [display, "--window-manager", sys.executable, *sys.argv])
    if os.environ.get("TARVI_PRIVATE_SOUND") is None:
        sound = os.path.join(ROOT, "tests", "support", "private-sound")
        os.execv(sound, [sound, sys.executable, *sys.argv])
    main()
