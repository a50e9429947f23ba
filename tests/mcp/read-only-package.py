#!/usr/bin/env python3
"""Opens a package nothing may be written into in the editor, renames its video as an assistant
does (once as soon as the host answers, once the project is open) and ends the editor with SIGTERM
(and, started again, with SIGINT). Checks that neither rename is acknowledged, that the second is
answered as not saved, naming the cause, that reads after it answer as always, that the editor
ends within a few seconds with status 0 and that the project is stored under "openProjects" all
the same.

The package is made immutable (`chattr +i`), which stops root's writes too; where that cannot be
done, or does not stop writing, the script exits 77 (skipped).

Usage: read-only-package.py <tarvi binary>

Runs in a network namespace of its own, so that the host's fixed port is free whatever else runs
on the machine.
"""

import json
import os
import signal
import subprocess

from tarvi_host import SKIPPED, Editor, call, run, video_record

# However long closing may take on a loaded machine, far below a wait nobody answers.
ENDS_WITHIN = 10


def set_immutable(package, on):
    """Makes the package and its folders immutable, or lets them be written again; whether it
    was done."""
    folders = [root for root, _, _ in os.walk(package)]
    flag = "+i" if on else "-i"
    return all(subprocess.run(["chattr", flag, folder], capture_output=True).returncode == 0 for folder in folders)


def writable(package):
    trial = os.path.join(package, ".trial")
    try:
        open(trial, "w").close()
        os.remove(trial)
        return True
    except OSError:
        return False


def one_end(tarvi, sent):
    """The problems seen when the editor of a read-only package is ended with the signal; None
    when no read-only package can be made here."""
    editor = Editor(tarvi)
    package = editor.new_project("fixed.tvproj", lambda project: project.update(videos=[video_record(1, "start")]))
    try:
        if not set_immutable(package, True) or writable(package):
            return None
        problems = []
        editor.start("--open", package)
        # Sent as soon as the host answers, while the project may still be opening.
        early = call(editor.token, "rename_video", {"video": "V1", "title": "early"})
        if early is not None and not early["isError"]:
            problems.append(f"a change at start-up was acknowledged: {early['content'][0]['text']!r}")
        editor.wait_for_project()
        renamed = call(editor.token, "rename_video", {"video": "V1", "title": "kept in memory"})
        if renamed is None:
            problems.append("the rename went unanswered")
        elif not renamed["isError"] or "could not be saved" not in renamed["content"][0]["text"]:
            problems.append(f"the rename was answered {renamed!r}")
        elif "Operation not permitted" not in renamed["content"][0]["text"]:
            problems.append(f"the answer names no cause: {renamed['content'][0]['text']}")
        # What failed to be saved is the answer of changes only: reads answer as always.
        for tool, arguments in (("overview", {}), ("read_video", {"video": "V1"}), ("list_sounds", {}),
                                ("list_playbooks", {})):
            read = call(editor.token, tool, arguments)
            if read is None or read["isError"]:
                problems.append(f"{tool} after the refused save was answered {read!r}")
        problems += editor.end_by(sent, ENDS_WITHIN)
        stored = json.load(open(editor.defaults)).get("openProjects")
        if stored != [os.path.realpath(package)]:
            problems.append(f"openProjects is {stored!r}")
        with open(os.path.join(package, "project.json")) as file:
            if json.load(file)["videos"][0]["title"] != "start":
                problems.append("project.json changed")
        return problems
    finally:
        editor.kill()
        set_immutable(package, False)
        editor.close()


def main(tarvi, _):
    failed = False
    for sent in (signal.SIGTERM, signal.SIGINT):
        problems = one_end(tarvi, sent)
        if problems is None:
            print("no package can be made read-only here (chattr +i)")
            return SKIPPED
        print(f"{sent.name}: " + ("; ".join(problems) if problems else "answered as not saved and ended"), flush=True)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    run(main, network_required=True)
