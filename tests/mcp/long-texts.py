#!/usr/bin/env python3
"""Sends the editor texts of one "character" that are megabytes long, and opens a project that
holds one, and times what the token holder feels.

Usage: long-texts.py <tarvi binary>

Runs `tarvi` offscreen with its MCP host on and a project of one video open, then:
1. renames the video to "e" and 200,000 combining marks (400 kB), to one emoji and 400,000 more
   joined to it (2.8 MB), and searches the lines for "e" and 1,500,000 marks (3 MB): each must be
   refused as too long within a second, and a ping right after answered within a second;
2. opens, in a fresh editor, a project whose video, clip and cut hold a title of "e" and 1,500,000
   marks, and a copy of it without them: the project must answer its first call within two
   seconds more than the plain copy does, and ten pings after it each within a second.
Runs in a network namespace of its own when it can (as root). Prints the figures; exits 1 when
one falls short.
"""

import os
import tempfile
import time

from tarvi_host import Editor, call, new_id, new_project, ping, run, timed, video_record

MARK = "\u0301"


def make_project(tarvi, folder, name, title):
    """A package with clip C01 over a source that is not there and video V1 of one cut of it; the
    clip, video and cut all carry the title."""
    source = new_id()
    group = new_id()

    def fill(project):
        project["groups"] = [{"id": group, "name": "Day one"}]
        project["sources"] = [{"id": source, "group": group, "kind": "file", "path": "/nowhere/match.mov",
                               "length": 60.0}]
        project["clips"] = [{"id": new_id(), "number": 1, "source": source, "start": 0.0, "end": 60.0,
                             "marks": [], "summary": {"title": title, "summary": "A goal"}}]
        project["lastClip"] = 1
        project["videos"] = [video_record(1, title, [{"id": new_id(), "source": source, "start": 1.0, "end": 5.0,
                                                      "role": title}])]
        project["lastVideo"] = 1

    return new_project(tarvi, os.path.join(folder, name), fill)


def first_answer(tarvi, package):
    """Seconds from the start of an editor opening the package until a call reads its video."""
    editor = Editor(tarvi)
    try:
        editor.start("--open", package)
        while time.monotonic() - editor.started < 120:
            answer = call(editor.token, "read_video", {"video": "V1"}, timeout=120)
            if answer and not answer["isError"]:
                opened = time.monotonic() - editor.started
                # The window is drawn once the project is open: pings meanwhile wait for it.
                pings = [ping(editor.token) for _ in range(10)]
                return opened, max(float("inf") if each is None else each for each in pings)
            time.sleep(0.02)
        return float("inf"), float("inf")
    finally:
        editor.close()


def main(tarvi, _):
    # The projects hold texts of megabytes: they go with the folder.
    with tempfile.TemporaryDirectory(prefix="tarvi-long-") as folder:
        failed = False

        plain = make_project(tarvi, folder, "plain.tvproj", "Launch day")
        editor = Editor(tarvi, permissions={"rename_video": "allow", "search_lines": "allow"})
        try:
            editor.start("--open", plain)
            editor.wait_for_project()
            sent = [
                ("rename_video", {"video": "V1", "title": "e" + MARK * 200_000}, "400 kB title"),
                ("rename_video", {"video": "V1", "title": "\U0001F600" + "\u200d\U0001F600" * 400_000}, "2.8 MB emoji"),
                ("search_lines", {"query": "e" + MARK * 1_500_000}, "3 MB search"),
            ]
            for tool, arguments, name in sent:
                answer, took = timed(lambda: call(editor.token, tool, arguments))
                refused = answer is not None and answer["isError"] and "is too long" in answer["content"][0]["text"]
                after = ping(editor.token)
                print(f"{name}: {'refused' if refused else 'NOT refused'} in {took * 1000:.0f} ms; "
                      f"next ping {'unanswered' if after is None else f'{after:.0f} ms'}")
                failed |= not refused or took > 1 or after is None or after > 1000
        finally:
            editor.close()

        marked = make_project(tarvi, folder, "marked.tvproj", "e" + MARK * 1_500_000)
        (plain_open, plain_ping), (marked_open, marked_ping) = first_answer(tarvi, plain), first_answer(tarvi, marked)
        print(f"first call answered after opening: plain project {plain_open:.2f} s, "
              f"with a 3 MB one-character title {marked_open:.2f} s (+{marked_open - plain_open:.2f} s); "
              f"slowest of ten pings after it {plain_ping:.0f} ms and {marked_ping:.0f} ms")
        failed |= marked_open - plain_open > 2 or marked_ping > 1000
        return 1 if failed else 0


if __name__ == "__main__":
    run(main)
