#!/usr/bin/env python3
"""Kills the editor with SIGKILL while an assistant's change calls stream in, and checks that
every change it had answered is in the project package afterwards.

Usage: kill-during-calls.py <tarvi binary> [rounds]

Each round opens a fresh project of 40 videos in `tarvi` (offscreen, its MCP host on), lets four
clients rename the videos as fast as they are answered, each client its own ten videos, and kills
the editor after a random moment. Then project.json must read as JSON and hold, for every video,
the newest title an answered call gave it, or the title of the call still unanswered at the kill.
Runs in a network namespace of its own when it can (as root), so that the host's fixed port is
free. Exits 0 when every round holds, 1 otherwise.
"""

import json
import os
import random
import threading
import time

from tarvi_host import Editor, call, run, video_record

VIDEOS = 40
CLIENTS = 4


class Client(threading.Thread):
    """Renames its own videos in turn; remembers per video the newest answered title and the one
    asked for but not answered yet."""

    def __init__(self, token, index):
        super().__init__(daemon=True)
        self.token = token
        self.videos = [index * (VIDEOS // CLIENTS) + n for n in range(1, VIDEOS // CLIENTS + 1)]
        self.answered = {}
        self.asked = {}
        self.count = 0
        self.prefix = f"c{index}-"

    def run(self):
        while True:
            video = self.videos[self.count % len(self.videos)]
            title = f"{self.prefix}{self.count}"
            self.asked[video] = title
            result = call(self.token, "rename_video", {"video": f"V{video}", "title": title}, timeout=10)
            if result is None or result.get("isError"):
                return
            self.answered[video] = title
            self.count += 1


def one_round(tarvi, number):
    editor = Editor(tarvi)
    try:
        package = editor.new_project("kill.tvproj", lambda project: project.update(
            videos=[video_record(n, "start") for n in range(1, VIDEOS + 1)]))
        try:
            editor.start("--open", package)
            editor.wait_for_project()
            clients = [Client(editor.token, index) for index in range(CLIENTS)]
            for client in clients:
                client.start()
            time.sleep(random.uniform(0.3, 2.0))
        finally:
            editor.kill()
        for client in clients:
            client.join(timeout=15)
        with open(os.path.join(package, "project.json")) as file:
            titles = {video["number"]: video["title"] for video in json.load(file)["videos"]}
        answered = sum(client.count for client in clients)
        lost = []
        for client in clients:
            for video, title in client.answered.items():
                if titles.get(video) not in (title, client.asked.get(video)):
                    lost.append(f"V{video}: answered {title!r}, stored {titles.get(video)!r}")
        print(f"round {number}: {answered} calls answered before the kill, {len(lost)} lost", flush=True)
        for each in lost:
            print("  " + each)
        return answered, len(lost)
    finally:
        editor.close()


def main(tarvi, arguments):
    rounds = int(arguments[0]) if arguments else 10
    results = [one_round(tarvi, number) for number in range(1, rounds + 1)]
    answered = sum(each[0] for each in results)
    lost = sum(each[1] for each in results)
    print(f"{rounds} kills, {answered} answered calls, {lost} lost")
    return 0 if lost == 0 else 1


if __name__ == "__main__":
    run(main)
