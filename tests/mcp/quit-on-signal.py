#!/usr/bin/env python3
"""Ends the editor with SIGTERM, SIGINT and SIGHUP, each right after an assistant's renames, and
checks that it quit as its menu quits: exit status 0, the renames' undo steps written to undo.json
(not only after their usual delay) and the project stored under "openProjects". Each start also
checks that the first tool call after the host first answers is never told that no project is
open while the project named with --open is still opening.

Usage: quit-on-signal.py <tarvi binary>

Runs in a network namespace of its own, so that the host's fixed port is free whatever else runs
on the machine; exits 77 (skipped) when no namespace can be made.
"""

import json
import os
import signal

from tarvi_host import Editor, call, run, video_record

NO_PROJECT = "No project is open in Tarvi"


def one_quit(tarvi, sent):
    """The problems seen when the editor is ended with the signal."""
    editor = Editor(tarvi)
    problems = []
    try:
        package = editor.new_project("quit.tvproj", lambda project: project.update(videos=[video_record(1, "start")]))
        try:
            editor.start("--open", package)
        except RuntimeError:
            return ["the host never answered a ping"]
        first = call(editor.token, "overview", {})
        if first is None:
            problems.append("the first call after the host answered went unanswered")
        elif first["isError"] and NO_PROJECT in first["content"][0]["text"]:
            problems.append("the first call after the host answered was told no project is open")
        for title in ("one", "two", "three"):
            renamed = call(editor.token, "rename_video", {"video": "V1", "title": title})
            if renamed is None or renamed["isError"]:
                problems.append(f"renaming to {title} failed")
        problems += editor.end_by(sent, 60)
        history = os.path.join(package, "undo.json")
        steps = len(json.load(open(history))["past"]) if os.path.exists(history) else 0
        if steps != 3:
            problems.append(f"undo.json holds {steps} steps, not 3")
        stored = json.load(open(editor.defaults)).get("openProjects")
        if stored != [os.path.realpath(package)]:
            problems.append(f"openProjects is {stored!r}")
        return problems
    finally:
        editor.close()


def main(tarvi, _):
    failed = False
    for sent in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        problems = one_quit(tarvi, sent)
        print(f"{sent.name}: " + ("; ".join(problems) if problems else "quit as the menu quits"), flush=True)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    run(main, network_required=True)
