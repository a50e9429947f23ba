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

import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

PORT = 17172
NO_PROJECT = "No project is open in Tarvi"


def in_own_network():
    """Runs the script again inside a new network namespace with loopback up."""
    if os.environ.get("TARVI_OWN_NETWORK"):
        return
    flags = "-n" if os.geteuid() == 0 else "-rn"
    if not shutil.which("ip") or not shutil.which("unshare") or subprocess.run(["unshare", flags, "true"], capture_output=True).returncode != 0:
        print("no network namespace of its own can be made here")
        sys.exit(77)
    script = "ip link set lo up && exec \"$0\" \"$@\""
    command = ["unshare", flags, "sh", "-c", script, sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
    os.execvpe("unshare", command, dict(os.environ, TARVI_OWN_NETWORK="1"))


def post(token, message):
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=10)
    try:
        connection.request("POST", "/mcp", json.dumps(message),
                           {"Host": f"127.0.0.1:{PORT}", "Authorization": f"Bearer {token}",
                            "Content-Type": "application/json"})
        return json.loads(connection.getresponse().read())
    finally:
        connection.close()


def call(token, tool, arguments):
    return post(token, {"jsonrpc": "2.0", "id": 2, "method": "tools/call",
                        "params": {"name": tool, "arguments": arguments}})["result"]


def until(what, seconds):
    """Polls `what` until it gives something other than None, for at most `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = what()
            if found is not None:
                return found
        except (OSError, ValueError, KeyError, http.client.HTTPException):
            pass
        time.sleep(0.02)
    return None


def first_ping(token_file):
    def answered():
        with open(token_file) as file:
            token = file.read().strip()
        return token if len(token) == 64 and "result" in post(token, {"jsonrpc": "2.0", "id": 1, "method": "ping"}) else None
    return until(answered, 30)


def make_project(tarvi, folder, environment):
    package = os.path.join(folder, "quit.tvproj")
    subprocess.run([tarvi, "--new", package], check=True, env=environment, capture_output=True)
    path = os.path.join(package, "project.json")
    with open(path) as file:
        project = json.load(file)
    project["videos"] = [{"id": str(uuid.uuid4()).upper(), "number": 1, "title": "start", "aspect": "9:16", "cuts": []}]
    with open(path, "w") as file:
        json.dump(project, file)
    return package


def one_quit(tarvi, sent):
    """The problems seen when the editor is ended with the signal."""
    folder = tempfile.mkdtemp(prefix="tarvi-quit-")
    problems = []
    try:
        home = os.path.join(folder, "home")
        config = os.path.join(home, ".config")
        runtime = os.path.join(folder, "run")
        os.makedirs(os.path.join(config, "tarvi"))
        os.makedirs(runtime, mode=0o700)
        defaults = os.path.join(config, "tarvi", "defaults.json")
        with open(defaults, "w") as file:
            json.dump({"mcp": True}, file)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime,
                           QT_QPA_PLATFORM="offscreen")
        package = make_project(tarvi, folder, environment)
        editor = subprocess.Popen([tarvi, "--open", package], env=environment, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            token = first_ping(os.path.join(runtime, "tarvi", "mcp-token"))
            if token is None:
                return ["the host never answered a ping"]
            first = call(token, "overview", {})
            if first["isError"] and NO_PROJECT in first["content"][0]["text"]:
                problems.append("the first call after the host answered was told no project is open")
            for title in ("one", "two", "three"):
                if call(token, "rename_video", {"video": "V1", "title": title})["isError"]:
                    problems.append(f"renaming to {title} failed")
            editor.send_signal(sent)
            status = editor.wait(timeout=60)
        finally:
            if editor.poll() is None:
                editor.kill()
                editor.wait()
        if status != 0:
            problems.append(f"exit status {status}")
        history = os.path.join(package, "undo.json")
        steps = len(json.load(open(history))["past"]) if os.path.exists(history) else 0
        if steps != 3:
            problems.append(f"undo.json holds {steps} steps, not 3")
        stored = json.load(open(defaults)).get("openProjects")
        if stored != [os.path.realpath(package)]:
            problems.append(f"openProjects is {stored!r}")
        return problems
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    in_own_network()
    tarvi = os.path.abspath(sys.argv[1])
    failed = False
    for sent in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        problems = one_quit(tarvi, sent)
        print(f"{sent.name}: " + ("; ".join(problems) if problems else "quit as the menu quits"), flush=True)
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
