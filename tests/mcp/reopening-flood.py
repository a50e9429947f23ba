#!/usr/bin/env python3
"""Floods the editor's MCP host with connections from a client without the token that opens 2,000
of them and opens another as soon as one is closed, and measures what the token holder feels
during the flood and after it.

Usage: reopening-flood.py <tarvi binary> [seconds of flood, default 10]

Runs `tarvi` offscreen with its MCP host on, floods it for the given time, stops, and from two
seconds later pings it as the token holder every quarter second for forty seconds (past the thirty a
connection is given to send its request) while measuring the main thread's CPU. Runs in a network namespace of its own when it can (as root). Prints the figures;
exits 1 when a ping after the flood goes unanswered or takes more than a second, or the main thread
uses 30 % or more.
"""

import errno
import selectors
import socket
import statistics
import threading
import time

from tarvi_host import PORT, Editor, hold_many_connections, main_thread_seconds, ping, run

HELD = 2000
# How long the editor is watched after the flood.
WATCHED = 40


def flood(seconds):
    """Keeps HELD connections open for the given time, opening a new one for each the editor
    closes; how many were opened in all."""
    chooser = selectors.DefaultSelector()
    opened = 0

    def open_one():
        nonlocal opened
        client = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        client.setblocking(False)
        result = client.connect_ex(("127.0.0.1", PORT))
        if result not in (0, errno.EINPROGRESS):
            client.close()
            return False
        chooser.register(client, selectors.EVENT_READ)
        opened += 1
        return True

    until = time.monotonic() + seconds
    while len(chooser.get_map()) < HELD and time.monotonic() < until:
        if not open_one():
            time.sleep(0.001)
    while time.monotonic() < until:
        for key, _ in chooser.select(timeout=0.05):
            # Readable: closed by the editor (nothing is ever answered to these).
            chooser.unregister(key.fileobj)
            key.fileobj.close()
            open_one()
        while len(chooser.get_map()) < HELD and time.monotonic() < until:
            if not open_one():
                break
    for key in list(chooser.get_map().values()):
        key.fileobj.close()
    chooser.close()
    return opened


def main(tarvi, arguments):
    seconds = float(arguments[0]) if arguments else 10
    hold_many_connections()
    editor = Editor(tarvi)
    try:
        editor.start()
        during = []
        stop = threading.Event()

        def ping_during():
            while not stop.is_set():
                during.append(ping(editor.token, timeout=2))
                time.sleep(0.25)

        pinger = threading.Thread(target=ping_during)
        pinger.start()
        opened = flood(seconds)
        stop.set()
        pinger.join()
        answered = [each for each in during if each is not None]
        print(f"{seconds:.0f} s flood: {opened} connections opened; the token holder's pings meanwhile: "
              f"{len(answered)} of {len(during)} answered"
              + (f", median {statistics.median(answered):.0f} ms, worst {max(answered):.0f} ms" if answered else ""))

        time.sleep(2)
        cpu_before, wall_before = main_thread_seconds(editor.pid), time.monotonic()
        after = []
        while time.monotonic() - wall_before < WATCHED:
            after.append(ping(editor.token, timeout=5))
            time.sleep(0.25)
        cpu = (main_thread_seconds(editor.pid) - cpu_before) / (time.monotonic() - wall_before) * 100
        answered = [each for each in after if each is not None]
        worst = max(answered) if answered else float("inf")
        median = statistics.median(answered) if answered else float("nan")
        print(f"from 2 s after it, for {WATCHED} s: {len(answered)} of {len(after)} pings answered, median {median:.1f} ms, "
              f"worst {worst:.1f} ms; main thread {cpu:.1f} % CPU")
        return 1 if len(answered) < len(after) or worst > 1000 or cpu >= 30 else 0
    finally:
        editor.close()


if __name__ == "__main__":
    run(main)
