#!/usr/bin/env python3
"""Times the assistant's overview of a small project beside transcripts of megabytes that the
answer does not show.

Usage: overview-beside-transcripts.py <tarvi binary> [megabytes of transcript, default 0 3.3 6.7]

For each size, runs `tarvi` offscreen with its MCP host on and a project of four clips, each over
a source of its own, with that many megabytes of transcript lines spread over the four sources;
the clips are described, so that the overview (about 1 kB) shows none of the lines. Asks for the
overview 21 times and prints the median and the slowest of the last 20 (the first may build what
later ones reuse), then fixes one line and times the next overview.
Runs in a network namespace of its own when it can (as root).
"""

import json
import os
import statistics
import tempfile

from tarvi_host import Editor, call, new_id, run, timed

SOURCES = 4
LINE = "and then we went down to the harbour to see the boats come in "


def transcript_lines(count):
    return [{"id": new_id(), "start": 2.0 * at, "end": 2.0 * at + 1.8, "text": f"{at} {LINE}"} for at in range(count)]


def measure(tarvi, megabytes):
    editor = Editor(tarvi, permissions={"fix_lines": "allow"})
    sources = [new_id() for _ in range(SOURCES)]
    per_source = int(megabytes * 1e6 / SOURCES / (len(LINE) + 6))
    length = float(max(2 * per_source, 60))

    def fill(project):
        group = new_id()
        project["groups"] = [{"id": group, "name": "Day one"}]
        project["sources"] = [{"id": source, "group": group, "kind": "file", "path": f"/nowhere/talk{k}.mov",
                               "length": length} for k, source in enumerate(sources)]
        project["clips"] = [{"id": new_id(), "number": k + 1, "source": source, "start": 0.0, "end": length,
                             "marks": [], "summary": {"title": f"Harbour {k + 1}", "summary": "Boats come in."}}
                            for k, source in enumerate(sources)]
        project["lastClip"] = SOURCES
        project["videos"] = [{"id": new_id(), "number": 1, "title": "Harbour", "aspect": "9:16",
                              "cuts": [{"id": new_id(), "source": sources[0], "start": 0.0, "end": 10.0}]}]
        project["lastVideo"] = 1

    package = editor.new_project("overview.tvproj", fill)
    os.makedirs(os.path.join(package, "transcripts"), exist_ok=True)
    written = 0
    for source in sources:
        path = os.path.join(package, "transcripts", source + ".json")
        with open(path, "w") as file:
            json.dump({"lines": transcript_lines(per_source), "notes": []}, file)
        written += os.path.getsize(path)
    try:
        editor.start("--open", package)
        editor.wait_for_project()
        times = []
        for _ in range(21):
            answer, took = timed(lambda: call(editor.token, "overview", {}))
            if answer is None or answer["isError"]:
                print("overview failed")
                return 1
            times.append(took * 1000)
        size = len(answer["content"][0]["text"].encode())
        _, fixing = timed(lambda: call(editor.token, "fix_lines", {"lines": [{"line": "C01.01", "text": "Hello"}]}))
        _, after = timed(lambda: call(editor.token, "overview", {}))
        print(f"{written / 1e6:.1f} MB of transcript files, {per_source * SOURCES} lines: overview of {size} bytes "
              f"median {statistics.median(times[1:]):.1f} ms, slowest {max(times[1:]):.1f} ms, first {times[0]:.1f} ms; "
              f"fix_lines {fixing * 1000:.0f} ms, the overview after it {after * 1000:.1f} ms", flush=True)
        return 0
    finally:
        editor.close()


def main(tarvi, arguments):
    sizes = [float(each) for each in arguments] or [0, 3.3, 6.7]
    failed = 0
    for megabytes in sizes:
        failed |= measure(tarvi, megabytes)
    return failed


if __name__ == "__main__":
    run(main)
