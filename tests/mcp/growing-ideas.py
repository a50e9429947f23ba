#!/usr/bin/env python3
"""Lets an assistant keep adding ideas to a project, and times what the token holder and the
editor feel as the project grows.

Usage: growing-ideas.py <tarvi binary> [calls, default 15]

Runs `tarvi` offscreen with its MCP host on and a project of one clip of 600 lines and video V1
open, then:
1. sends propose_ideas calls of 100 ideas each (titles, hooks and reasons of 900 characters, 30
   cuts per idea), timing each answer, while another client pings every 20 ms: the slowest ping
   stands for the longest the window's thread, which answers them, stood still; after the calls
   gives the sizes of project.json and undo.json and the editor's resident memory;
2. renames V1 three times and gives the median time;
3. sends SIGTERM and times the exit;
4. opens the package again, changes nothing, and times the exit on SIGTERM.
Then opens a project of one video of 2,000 cuts and no transcript and gives the main thread's CPU
time of three renames of it (the median).
Runs in a network namespace of its own when it can (as root). Prints the figures; exits 1 when a
call takes 3 s or more or goes unanswered, undo.json passes 64 MB, a rename takes more than 1 s,
either exit more than 5 s, or a rename of the 2,000-cut video holds the main thread more than 50 ms.
"""

import os
import signal
import statistics
import tempfile
import threading
import time

from tarvi_host import Editor, call, main_thread_seconds, new_id, ping, resident_megabytes, run, timed

LINES = 600
IDEAS = 100
CUTS = 30
TEXT = 900


def clip_project(source, group, lines):
    def fill(project):
        project["groups"] = [{"id": group, "name": "Day one"}]
        project["sources"] = [{"id": source, "group": group, "kind": "file", "path": "/nowhere/talk.mov",
                               "length": float(2 * lines)}]
        project["clips"] = [{"id": new_id(), "number": 1, "source": source, "start": 0.0, "end": float(2 * lines),
                             "marks": []}]
        project["lastClip"] = 1
        project["videos"] = [{"id": new_id(), "number": 1, "title": "Launch", "aspect": "9:16",
                              "cuts": [{"id": new_id(), "source": source, "start": 0.0, "end": 10.0}]}]
        project["lastVideo"] = 1
    return fill


def write_transcript(package, source, lines):
    import json
    os.makedirs(os.path.join(package, "transcripts"), exist_ok=True)
    with open(os.path.join(package, "transcripts", source + ".json"), "w") as file:
        json.dump({"lines": [{"id": new_id(), "start": float(2 * at), "end": 2.0 * at + 1.8,
                              "text": f"Line number {at}"} for at in range(lines)], "notes": []}, file)


def ideas(call_number):
    text = ("Call %d " % call_number + "words " * TEXT)[:TEXT]
    made = []
    for number in range(IDEAS):
        cuts = [{"from": f"C01.{(number + k) % LINES + 1:02d}", "to": f"C01.{(number + k) % LINES + 1:02d}"}
                for k in range(CUTS)]
        made.append({"title": f"{number} " + text, "hook": text, "why": text, "format": "short", "cuts": cuts})
    return {"ideas": made}


def size_megabytes(path):
    return os.path.getsize(path) / 1e6 if os.path.exists(path) else 0


def growth(tarvi, folder, calls):
    failed = False
    editor = Editor(tarvi, permissions={"propose_ideas": "allow", "rename_video": "allow"})
    source, group = new_id(), new_id()
    package = editor.new_project("grow.tvproj", clip_project(source, group, LINES))
    write_transcript(package, source, LINES)
    try:
        editor.start("--open", package)
        editor.wait_for_project()
        calling = threading.Event()
        calling.set()
        pings = []

        def keep_pinging():
            while calling.is_set():
                pings.append(ping(editor.token, timeout=60) or float("inf"))
                time.sleep(0.02)

        pinger = threading.Thread(target=keep_pinging)
        pinger.start()
        for number in range(1, calls + 1):
            answer, took = timed(lambda: call(editor.token, "propose_ideas", ideas(number), timeout=120))
            said = "unanswered" if answer is None else answer["content"][0]["text"][:90]
            print(f"call {number}: {took:.2f} s: {said}", flush=True)
            failed |= answer is None or took >= 3
        calling.clear()
        pinger.join()
        print(f"{len(pings)} pings meanwhile, the slowest {max(pings):.0f} ms", flush=True)
        renames = []
        for number in range(3):
            answer, took = timed(lambda: call(editor.token, "rename_video", {"video": "V1", "title": f"Take {number}"}))
            renames.append(took if answer and not answer["isError"] else float("inf"))
        # The history is written at most 5 s after a change.
        time.sleep(6)
        undo = size_megabytes(os.path.join(package, "undo.json"))
        print(f"project.json {size_megabytes(os.path.join(package, 'project.json')):.1f} MB, undo.json {undo:.1f} MB, "
              f"resident {resident_megabytes(editor.pid):.0f} MB; rename median {statistics.median(renames):.2f} s",
              flush=True)
        failed |= undo > 64 * 1024 * 1024 / 1e6 or statistics.median(renames) > 1
        problems = editor.end_by(signal.SIGTERM, 60)
        print(*problems)
        failed |= bool(problems)
        editor.start("--open", package)
        editor.wait_for_project()
        print("opened again, nothing changed: ", end="")
        problems = editor.end_by(signal.SIGTERM, 60)
        print(*problems)
        failed |= bool(problems)
    finally:
        editor.close()
    return failed


def long_video(tarvi, folder):
    editor = Editor(tarvi, permissions={"rename_video": "allow"})
    source, group = new_id(), new_id()

    def fill(project):
        clip_project(source, group, 1)(project)
        project["sources"][0]["length"] = 20000.0
        project["videos"][0]["cuts"] = [{"id": new_id(), "source": source, "start": 2.0 * k, "end": 2.0 * k + 1.5}
                                        for k in range(2000)]
    package = editor.new_project("long.tvproj", fill)
    try:
        editor.start("--open", package)
        editor.wait_for_project()
        held = []
        for number in range(3):
            before = main_thread_seconds(editor.pid)
            call(editor.token, "rename_video", {"video": "V1", "title": f"Take {number}"})
            held.append(main_thread_seconds(editor.pid) - before)
        print(f"rename of a 2,000-cut video: main thread {statistics.median(held) * 1000:.0f} ms (median of 3)")
        return statistics.median(held) > 0.05
    finally:
        editor.close()


def main(tarvi, arguments):
    calls = int(arguments[0]) if arguments else 15
    with tempfile.TemporaryDirectory(prefix="tarvi-grow-") as folder:
        failed = growth(tarvi, folder, calls)
        failed |= long_video(tarvi, folder)
        return 1 if failed else 0


if __name__ == "__main__":
    run(main)
