#!/usr/bin/env python3
"""Times what a project holding a transcript line of "e" and a great many combining marks costs,
against a plain copy of it, as its owner and an assistant meet it.

Usage: stored-marks.py <tarvi binary>

Makes 20 s of footage (ffmpeg) and a project of it whose video V1 plays it whole under captions of
its transcript, a line every two seconds; the marked copies' first line is "e" and 100,000 marks
(200 kB), or 1,500,000 (3 MB). Then, for each project:
1. `tarvi --export` of V1: a marked copy must export within twice the plain copy's time;
2. an editor opening it offscreen with its MCP host on: the first call reading V1 must be
   answered within two seconds of the plain copy's;
3. that editor, once its viewer has drawn the caption, ended with SIGTERM: it must exit within
   two seconds.
Runs in a network namespace of its own when it can (as root). Prints the figures; exits 1 when
one falls short.
"""

import json
import os
import signal
import subprocess
import tempfile
import time

from tarvi_host import Editor, call, new_id, run

MARK = "\u0301"
SECONDS = 20
# Longer than this, an export or an exit is not waited for: it counts as never.
PATIENCE = 120


def make_project(tarvi, folder, footage, name, first_line):
    """A package of the footage with video V1 over all of it and a line every two seconds, the
    first of them `first_line`."""
    package = os.path.join(folder, name)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for arguments in (["--new", package], ["--add-files", package, footage]):
        subprocess.run([tarvi, *arguments], check=True, capture_output=True, env=environment)
    path = os.path.join(package, "project.json")
    with open(path) as file:
        project = json.load(file)
    source = project["sources"][0]["id"]
    project["videos"] = [{"id": new_id(), "number": 1, "title": "Launch", "aspect": "16:9",
                          "cuts": [{"id": new_id(), "source": source, "start": 0.0, "end": float(SECONDS)}]}]
    project["lastVideo"] = 1
    with open(path, "w") as file:
        json.dump(project, file, ensure_ascii=False)
    lines = [{"id": new_id(), "start": float(at), "end": at + 1.8, "text": f"Line number {at // 2}"}
             for at in range(0, SECONDS, 2)]
    lines[0]["text"] = first_line
    os.makedirs(os.path.join(package, "transcripts"), exist_ok=True)
    with open(os.path.join(package, "transcripts", source + ".json"), "w") as file:
        json.dump({"lines": lines, "notes": []}, file, ensure_ascii=False)
    return package


def export_seconds(tarvi, package):
    movie = package + ".mp4"
    started = time.monotonic()
    try:
        finished = subprocess.run([tarvi, "--export", package, "V1", movie], capture_output=True, timeout=PATIENCE,
                                  env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    except subprocess.TimeoutExpired:
        return float("inf")
    took = time.monotonic() - started
    return took if finished.returncode == 0 else float("inf")


def editor_figures(tarvi, package):
    """Seconds from the start until a call reads V1, and from SIGTERM until the editor exits."""
    editor = Editor(tarvi)
    try:
        editor.start("--open", package)
        opened = float("inf")
        while time.monotonic() - editor.started < PATIENCE:
            answer = call(editor.token, "read_video", {"video": "V1"}, timeout=PATIENCE)
            if answer and not answer["isError"]:
                opened = time.monotonic() - editor.started
                break
            time.sleep(0.02)
        # Time for the viewer to open the video and start drawing its first picture.
        time.sleep(2)
        sent = time.monotonic()
        editor.process.send_signal(signal.SIGTERM)
        try:
            editor.process.wait(timeout=PATIENCE)
            ended = time.monotonic() - sent
        except subprocess.TimeoutExpired:
            ended = float("inf")
        return opened, ended
    finally:
        editor.close()


def main(tarvi, _):
    with tempfile.TemporaryDirectory(prefix="tarvi-marks-") as folder:
        footage = os.path.join(folder, "footage.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", f"testsrc=size=1920x1080:rate=30:duration={SECONDS}",
                        "-f", "lavfi", "-i", f"sine=frequency=440:duration={SECONDS}", "-c:v", "libx264",
                        "-preset", "veryfast", "-c:a", "aac", "-shortest", footage], check=True)
        projects = [("plain", make_project(tarvi, folder, footage, "plain.tvproj", "Line number 0")),
                    ("200 kB line", make_project(tarvi, folder, footage, "marks.tvproj", "e" + MARK * 100_000)),
                    ("3 MB line", make_project(tarvi, folder, footage, "more.tvproj", "e" + MARK * 1_500_000))]
        failed = False
        plain_export = plain_open = None
        for name, package in projects:
            exported = export_seconds(tarvi, package)
            opened, ended = editor_figures(tarvi, package)
            print(f"{name}: export {exported:.2f} s; first call {opened:.2f} s; SIGTERM to exit {ended:.2f} s",
                  flush=True)
            if plain_export is None:
                plain_export, plain_open = exported, opened
                continue
            failed |= exported > 2 * plain_export or opened > plain_open + 2 or ended > 2
        return 1 if failed else 0


if __name__ == "__main__":
    run(main)
