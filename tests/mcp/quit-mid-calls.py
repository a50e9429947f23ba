#!/usr/bin/env python3
"""Ends the editor with SIGTERM while two assistants rename videos as fast as they are answered,
each through a bridge of its own (`tarvi --mcp`, talked to on its standard input and output), and
a third assistant's write_playbook waits for the owner's approval. Checks what each assistant was
told against what the package holds:
- a call whose change the package holds was answered with its result, not with the text of an
  editor that is not answering;
- the call waiting for the owner was answered with that text, as nobody answered the question;
- no call was answered with that text before the signal was sent.

Usage: quit-mid-calls.py <tarvi binary> [rounds, default 5]

Each round opens a fresh project of two videos, starts the renaming once the project is open and
sends the signal after a random moment. Prints per round the calls answered and any call whose
change was saved but whose answer was not its result; exits 1 when any round found one, or found
the waiting call answered otherwise. Runs in a network namespace of its own, so that the host's
fixed port is free whatever else runs on the machine; exits 77 (skipped) when none can be made.
"""

import json
import os
import random
import signal
import subprocess
import threading
import time

from tarvi_host import Editor, run, video_record

CLOSED = "Tarvi is not answering."


class Bridge:
    """`tarvi --mcp` started with the editor's environment: one JSON-RPC line in, one line out."""

    def __init__(self, editor):
        self.process = subprocess.Popen([editor.tarvi, "--mcp"], env=editor.environment, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.next_id = 1

    def call(self, tool, arguments):
        """The tool result the bridge wrote for the call."""
        message = {"jsonrpc": "2.0", "id": self.next_id, "method": "tools/call",
                   "params": {"name": tool, "arguments": arguments}}
        self.next_id += 1
        self.process.stdin.write((json.dumps(message) + "\n").encode())
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if answer.get("id") != message["id"]:
            raise RuntimeError(f"answered {answer!r} to call {message['id']}")
        return answer["result"]

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def said(result):
    return result["content"][0]["text"]


class Renamer(threading.Thread):
    """Renames its video in a loop until, after the signal, the bridge answers that the editor is
    not answering; keeps every title asked for and the answer it got."""

    def __init__(self, editor, video, signalled):
        super().__init__(daemon=True)
        self.bridge = Bridge(editor)
        self.video = video
        self.signalled = signalled
        self.calls = []
        self.closed_early = 0
        self.failure = None

    def run(self):
        try:
            while True:
                title = f"V{self.video}-{len(self.calls)}"
                result = self.bridge.call("rename_video", {"video": f"V{self.video}", "title": title})
                self.calls.append((title, result))
                if result["isError"] and said(result).startswith(CLOSED):
                    if self.signalled.is_set():
                        return
                    self.closed_early += 1
        except (OSError, ValueError, RuntimeError) as error:
            self.failure = str(error)
        finally:
            self.bridge.close()


def one_round(tarvi, number):
    """The round's count of saved calls not answered with their result, and its other problems."""
    editor = Editor(tarvi, permissions={"write_playbook": "ask"})
    problems = []
    try:
        package = editor.new_project("quit.tvproj", lambda project: project.update(
            videos=[video_record(1, "start"), video_record(2, "start")]))
        editor.start("--open", package)
        editor.wait_for_project()
        waiting = Bridge(editor)
        asked = {}
        asking = threading.Thread(daemon=True, target=lambda: asked.update(result=waiting.call(
            "write_playbook", {"playbook": {"name": "Wave", "layers": [{"text": "hi"}]}})))
        asking.start()
        signalled = threading.Event()
        renamers = [Renamer(editor, video, signalled) for video in (1, 2)]
        for renamer in renamers:
            renamer.start()
        time.sleep(random.uniform(0.3, 2.0))
        signalled.set()
        problems += editor.end_by(signal.SIGTERM, 30)
        for renamer in renamers:
            renamer.join(timeout=30)
        asking.join(timeout=30)
        waiting.close()

        with open(os.path.join(package, "project.json")) as file:
            stored = {video["number"]: video["title"] for video in json.load(file)["videos"]}
        untold = 0
        for renamer in renamers:
            if renamer.failure:
                problems.append(f"V{renamer.video}'s bridge failed: {renamer.failure}")
            if renamer.closed_early:
                problems.append(f"V{renamer.video}: {renamer.closed_early} calls told the editor was not answering "
                                "before the signal")
            titles = [title for title, _ in renamer.calls]
            told = [title for title, result in renamer.calls if not result["isError"]]
            for title, result in renamer.calls:
                if title == stored[renamer.video] and result["isError"]:
                    untold += 1
                    problems.append(f"V{renamer.video}: {title!r} was saved, but answered {said(result)!r}")
            # What the assistant was told is done is there, or a change asked for after it.
            if told and stored[renamer.video] not in titles[titles.index(told[-1]):]:
                problems.append(f"V{renamer.video}: {told[-1]!r} was answered as done, but {stored[renamer.video]!r} "
                                "is stored")
        if "result" not in asked:
            problems.append("the call waiting for the owner went unanswered")
        elif not said(asked["result"]).startswith(CLOSED):
            problems.append(f"the call waiting for the owner was answered {said(asked['result'])!r}")
        answered = sum(len(renamer.calls) for renamer in renamers)
        print(f"round {number}: {answered} renames answered, {untold} saved but not told so", flush=True)
        for problem in problems:
            print("  " + problem, flush=True)
        return untold, problems
    finally:
        editor.close()


def main(tarvi, arguments):
    rounds = int(arguments[0]) if arguments else 5
    untold = troubled = 0
    for number in range(1, rounds + 1):
        count, problems = one_round(tarvi, number)
        untold += count
        troubled += bool(problems)
    print(f"{rounds} rounds: {untold} saved calls not answered with their result; {troubled} rounds with problems")
    return 1 if troubled else 0


if __name__ == "__main__":
    run(main, network_required=True)
