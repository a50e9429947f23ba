#!/usr/bin/env python3
"""Names a WAV that is a header and then zeros (a copy cut short, or one made in place before its
sound was written) in an assistant's set_sounds, then ends the editor with SIGTERM and, started
again, with SIGINT while its workers may still be reading it. Checks that the call is answered,
that the editor ends within a few seconds with status 0, and prints how long each end took.

Usage: malformed-sound.py <tarvi binary> [megabytes of zeros, 256 when absent]

Runs in a network namespace of its own, so that the host's fixed port is free whatever else runs
on the machine; exits 77 (skipped) when no namespace can be made.
"""

import json
import os
import signal
import struct

from tarvi_host import Editor, call, new_id, run, video_record

# However long closing may take on a loaded machine; reading the file to its end takes minutes.
ENDS_WITHIN = 10


def malformed_wav(path, megabytes):
    """A RIFF header and a format chunk, then zeros where the data chunk should begin; sparse."""
    header = b"RIFF" + struct.pack("<I", 36) + b"WAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, 48000, 192000, 4, 16)
    with open(path, "wb") as file:
        file.write(header)
        file.truncate(megabytes << 20)


def make_project(editor):
    """A package with clip C01 over a source that is not there, a line said in it and video V1 of
    one cut over that line."""
    source, group = new_id(), new_id()

    def fill(project):
        project["groups"] = [{"id": group, "name": "Day one"}]
        project["sources"] = [{"id": source, "group": group, "kind": "file", "path": "/nowhere/talk.mov",
                               "length": 60.0}]
        project["clips"] = [{"id": new_id(), "number": 1, "source": source, "start": 0.0, "end": 60.0, "marks": []}]
        project["lastClip"] = 1
        project["videos"] = [video_record(1, "Talk", [{"id": new_id(), "source": source, "start": 1.0, "end": 5.0}])]
        project["lastVideo"] = 1

    package = editor.new_project("talk.tvproj", fill)
    os.makedirs(os.path.join(package, "transcripts"), exist_ok=True)
    with open(os.path.join(package, "transcripts", source + ".json"), "w") as file:
        json.dump({"lines": [{"id": new_id(), "start": 2.0, "end": 3.0, "text": "hello"}], "notes": []}, file)
    return package


def one_end(tarvi, sent, megabytes):
    """The problems seen when the editor is ended with the signal after the sound was named."""
    editor = Editor(tarvi)
    problems = []
    try:
        sounds = os.path.join(editor.environment["HOME"], "Videos", "Tarvi", "Sounds")
        os.makedirs(sounds)
        malformed_wav(os.path.join(sounds, "silence.wav"), megabytes)
        package = make_project(editor)
        editor.start("--open", package)
        editor.wait_for_project()
        answer = call(editor.token, "set_sounds",
                      {"video": "V1", "sounds": [{"file": "silence.wav", "at": "C01.01"}]}, timeout=120)
        if answer is None:
            problems.append("set_sounds went unanswered")
        elif answer["isError"]:
            problems.append(f"set_sounds was answered {answer['content'][0]['text']!r}")
        problems += editor.end_by(sent, ENDS_WITHIN)
        return problems
    finally:
        editor.close()


def main(tarvi, further):
    megabytes = int(further[0]) if further else 256
    failed = False
    for sent in (signal.SIGTERM, signal.SIGINT):
        problems = one_end(tarvi, sent, megabytes)
        print(f"{sent.name}: " + ("; ".join(problems) if problems else "answered and ended"), flush=True)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    run(main, network_required=True)
