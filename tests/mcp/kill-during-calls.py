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

import http.client
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import uuid

PORT = 17172
VIDEOS = 40
CLIENTS = 4


def in_own_network():
    """Runs the script again inside a new network namespace with loopback up, when allowed."""
    if os.environ.get("TARVI_OWN_NETWORK") or os.geteuid() != 0 or not shutil.which("unshare"):
        return
    script = "ip link set lo up && exec \"$0\" \"$@\""
    command = ["unshare", "-n", "sh", "-c", script, sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
    os.execvpe("unshare", command, dict(os.environ, TARVI_OWN_NETWORK="1"))


def make_project(tarvi, folder, environment):
    package = os.path.join(folder, "kill.tvproj")
    subprocess.run([tarvi, "--new", package], check=True, env=environment, capture_output=True)
    path = os.path.join(package, "project.json")
    with open(path) as file:
        project = json.load(file)
    project["videos"] = [
        {"id": str(uuid.uuid4()).upper(), "number": n, "title": "start", "aspect": "9:16", "cuts": []}
        for n in range(1, VIDEOS + 1)
    ]
    with open(path, "w") as file:
        json.dump(project, file)
    return package


def call(token, tool, arguments, number):
    body = json.dumps({"jsonrpc": "2.0", "id": number, "method": "tools/call",
                       "params": {"name": tool, "arguments": arguments}})
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=10)
    try:
        connection.request("POST", "/mcp", body, {"Host": f"127.0.0.1:{PORT}", "Authorization": f"Bearer {token}",
                                                  "Content-Type": "application/json"})
        answer = json.loads(connection.getresponse().read())
        return answer["result"]
    finally:
        connection.close()


def wait_for_project(token_file):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            with open(token_file) as file:
                token = file.read().strip()
            if len(token) == 64 and not call(token, "read_video", {"video": "V1"}, 0)["isError"]:
                return token
        except (OSError, ValueError, KeyError):
            pass
        time.sleep(0.1)
    raise RuntimeError("the editor did not open the project with its MCP host on")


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
            try:
                result = call(self.token, "rename_video", {"video": f"V{video}", "title": title}, self.count + 1)
            except (OSError, http.client.HTTPException, ValueError):
                return
            if result.get("isError"):
                return
            self.answered[video] = title
            self.count += 1


def one_round(tarvi, number):
    folder = tempfile.mkdtemp(prefix="tarvi-kill-")
    try:
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "run")
        os.makedirs(os.path.join(home, ".config", "tarvi"))
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(home, ".config", "tarvi", "defaults.json"), "w") as file:
            json.dump({"mcp": True}, file)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
        package = make_project(tarvi, folder, environment)
        editor = subprocess.Popen([tarvi, "--open", package], env=environment, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            token = wait_for_project(os.path.join(runtime, "tarvi", "mcp-token"))
            clients = [Client(token, index) for index in range(CLIENTS)]
            for client in clients:
                client.start()
            time.sleep(random.uniform(0.3, 2.0))
        finally:
            editor.send_signal(signal.SIGKILL)
            editor.wait()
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
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    in_own_network()
    tarvi = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    results = [one_round(tarvi, number) for number in range(1, rounds + 1)]
    answered = sum(each[0] for each in results)
    lost = sum(each[1] for each in results)
    print(f"{rounds} kills, {answered} answered calls, {lost} lost")
    return 0 if lost == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
