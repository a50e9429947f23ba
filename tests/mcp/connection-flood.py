#!/usr/bin/env python3
"""Floods the editor's MCP host with connections that never finish a request, and measures what
the token holder and the editor feel meanwhile.

Usage: connection-flood.py <tarvi binary> [open-file limit, default 1024]

Runs `tarvi` offscreen with its MCP host on and both open-file limits at the given number, then:
1. opens 2,000 idle connections and keeps them open; times pings of the token holder and the
   editor's main-thread CPU over five seconds;
2. opens 100 connections that each send half of a 4 MB request, and gives how much the editor's
   resident memory grew.
Runs in a network namespace of its own when it can (as root), so that the host's fixed port is
free. Prints the figures; exits 1 when a ping goes unanswered or is slower than 100 ms, the main
thread uses 5 % or more, or memory grows by more than 100 MB.
"""

import http.client
import json
import os
import resource
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PORT = 17172
IDLE = 2000
HALF_SENT = 100
REQUEST = 4_000_000


def in_own_network():
    if os.environ.get("TARVI_OWN_NETWORK") or os.geteuid() != 0 or not shutil.which("unshare"):
        return
    script = "ip link set lo up && exec \"$0\" \"$@\""
    command = ["unshare", "-n", "sh", "-c", script, sys.executable, os.path.abspath(__file__)] + sys.argv[1:]
    os.execvpe("unshare", command, dict(os.environ, TARVI_OWN_NETWORK="1"))


def ping(token):
    body = json.dumps({"jsonrpc": "2.0", "id": 1, "method": "ping"})
    started = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=5)
    try:
        connection.request("POST", "/mcp", body, {"Host": f"127.0.0.1:{PORT}", "Authorization": f"Bearer {token}",
                                                  "Content-Type": "application/json"})
        if connection.getresponse().status != 200:
            return None
    except (OSError, http.client.HTTPException):
        return None
    finally:
        connection.close()
    return (time.monotonic() - started) * 1000


def main_thread_seconds(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_megabytes(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def connect():
    client = socket.create_connection(("127.0.0.1", PORT), timeout=5)
    client.setblocking(False)
    return client


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    in_own_network()
    tarvi = os.path.abspath(sys.argv[1])
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 1024
    # This side holds every connection it makes.
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))

    folder = tempfile.mkdtemp(prefix="tarvi-flood-")
    home, runtime = os.path.join(folder, "home"), os.path.join(folder, "run")
    os.makedirs(os.path.join(home, ".config", "tarvi"))
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(home, ".config", "tarvi", "defaults.json"), "w") as file:
        json.dump({"mcp": True}, file)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime,
                       QT_QPA_PLATFORM="offscreen")
    editor = subprocess.Popen(["prlimit", f"--nofile={limit}:{limit}", tarvi], env=environment,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    failed = False
    held = []
    try:
        token_file = os.path.join(runtime, "tarvi", "mcp-token")
        token = None
        for _ in range(300):
            if os.path.exists(token_file):
                token = open(token_file).read().strip()
                if ping(token) is not None:
                    break
            time.sleep(0.1)
        pid = editor.pid
        print(f"load: {open('/proc/loadavg').read().strip()}")
        print(f"editor at rest: {resident_megabytes(pid):.0f} MB resident")

        for _ in range(IDLE):
            try:
                held.append(connect())
            except OSError:
                pass
        time.sleep(1)
        cpu_before, wall_before = main_thread_seconds(pid), time.monotonic()
        latencies = []
        while time.monotonic() - wall_before < 5:
            latencies.append(ping(token))
            time.sleep(0.25)
        cpu = (main_thread_seconds(pid) - cpu_before) / (time.monotonic() - wall_before) * 100
        answered = [each for each in latencies if each is not None]
        worst = max(answered) if answered else float("inf")
        print(f"{len(held)} idle connections: {len(answered)} of {len(latencies)} pings answered, "
              f"median {statistics.median(answered) if answered else float('nan'):.1f} ms, worst {worst:.1f} ms; "
              f"main thread {cpu:.1f} % CPU")
        failed |= len(answered) < len(latencies) or worst > 100 or cpu >= 5
        for each in held:
            each.close()
        held.clear()
        time.sleep(1)

        before = resident_megabytes(pid)
        head = (f"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nContent-Type: application/json\r\n"
                f"Content-Length: {REQUEST}\r\n\r\n").encode()
        half = head + b"x" * (REQUEST // 2)
        for _ in range(HALF_SENT):
            client = socket.create_connection(("127.0.0.1", PORT), timeout=5)
            client.settimeout(0.5)
            try:
                client.sendall(half)
            except OSError:
                pass
            held.append(client)
        time.sleep(2)
        peak = resident_megabytes(pid)
        grown = peak - before
        print(f"{HALF_SENT} half-sent requests: resident {before:.0f} → {peak:.0f} MB (+{grown:.0f} MB); "
              f"ping {'answered' if ping(token) is not None else 'unanswered'}")
        failed |= grown > 100
    finally:
        for each in held:
            each.close()
        editor.kill()
        editor.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
