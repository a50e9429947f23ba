#!/usr/bin/env python3
"""Measures what a head that never ends leaves behind in the editor, and whether a client that
connects the moment the editor's MCP port opens reads the token of this run.

Usage: long-head-and-token-race.py <tarvi binary> [starts, default 10]

1. Runs `tarvi` offscreen with its MCP host on and sends a head of 100,000 header lines of 50
   bytes (5 MB) with no empty line to end it: prints how long the editor took to close the
   connection, and its resident memory before, and 5 s after.
2. Starts the editor that many times in the same home, the token file of the run before still in
   place; a client tries to connect every millisecond from before the start, reads the token file
   as soon as a connection is taken, and pings with it: counts the pings answered.
Runs in a network namespace of its own when it can (as root). Prints the figures; exits 1 when the
head is held past 1 s or a racing client read a stale token.
"""

import os
import socket
import subprocess
import time

from tarvi_host import PORT, Editor, ping, resident_megabytes, run

HEADER_LINES = 100_000


def long_head(editor):
    before = resident_megabytes(editor.pid)
    client = socket.create_connection(("127.0.0.1", PORT))
    client.settimeout(60)
    line = b"X-Filler: " + b"f" * 38 + b"\r\n"
    head = b"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + line * HEADER_LINES
    started = time.monotonic()
    try:
        client.sendall(head)
        while client.recv(65536):
            pass
    except OSError:
        pass
    closed = time.monotonic() - started
    client.close()
    time.sleep(5)
    after = resident_megabytes(editor.pid)
    print(f"a head of {HEADER_LINES} lines ({len(head) / 1e6:.1f} MB) with no end: closed after {closed:.2f} s "
          f"from the first byte; resident {before:.0f} MB before, {after:.0f} MB 5 s after", flush=True)
    return closed > 1


def racing_start(editor):
    """Starts the editor while a client waits for its port; whether the token read as the port opened
    was this run's."""
    stale = None
    if os.path.exists(editor.token_file):
        with open(editor.token_file) as file:
            stale = file.read().strip()
    editor.process = subprocess.Popen([editor.tarvi], env=editor.environment, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", PORT), timeout=1).close()
            break
        except OSError:
            time.sleep(0.001)
    with open(editor.token_file) as file:
        token = file.read().strip()
    answered = ping(token) is not None
    editor.kill()
    return answered, token == stale


def main(tarvi, arguments):
    starts = int(arguments[0]) if arguments else 10
    editor = Editor(tarvi)
    try:
        editor.start()
        failed = long_head(editor)
        editor.kill()
        results = [racing_start(editor) for _ in range(starts)]
        answered = sum(1 for ok, _ in results if ok)
        stale = sum(1 for _, old in results if old)
        print(f"token race: {answered} of {starts} clients that connected as the port opened were answered with "
              f"the token they read; {stale} read the last run's token", flush=True)
        failed |= answered < starts
    finally:
        editor.close()
    return 1 if failed else 0


if __name__ == "__main__":
    run(main)
