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

import socket
import statistics
import time

from tarvi_host import PORT, Editor, hold_many_connections, main_thread_seconds, ping, resident_megabytes, run

IDLE = 2000
HALF_SENT = 100
REQUEST = 4_000_000


def connect():
    client = socket.create_connection(("127.0.0.1", PORT), timeout=5)
    client.setblocking(False)
    return client


def main(tarvi, arguments):
    limit = int(arguments[0]) if arguments else 1024
    hold_many_connections()

    editor = Editor(tarvi)
    failed = False
    held = []
    try:
        editor.start(limit=limit)
        token, pid = editor.token, editor.pid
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
        editor.close()
    return 1 if failed else 0


if __name__ == "__main__":
    run(main)
