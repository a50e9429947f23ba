#!/usr/bin/env python3
"""Measures how the editor's MCP host answers clients that half-close, and a token holder's fresh
connections beside another program's churn.

Usage: half-close-and-churn.py <tarvi binary> [rounds, default 30]

Runs `tarvi` offscreen with its MCP host on and a project of one video open, then:
1. sends five rename_video calls, each followed by a half-close (the client says it has finished
   sending, and then reads), and counts those answered;
2. while another thread keeps opening connections and sending one byte on each, pings as a client
   that connects first and sends once connected, and counts the pings answered within 1 s.
Runs in a network namespace of its own when it can (as root). Prints the figures; exits 1 when a
half-closed call goes unanswered or fewer than 29 of 30 pings are answered within 1 s.
"""

import json
import socket
import threading
import time

from tarvi_host import PORT, Editor, hold_many_connections, run, video_record


def request(token, message):
    body = json.dumps(message).encode()
    head = (f"POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:{PORT}\r\nAuthorization: Bearer {token}\r\n"
            f"Content-Type: application/json\r\nContent-Length: {len(body)}\r\n\r\n").encode()
    return head + body


def answered(client, within):
    """Whether a whole "200 OK" answer arrives before the server closes, within the seconds."""
    client.settimeout(within)
    received = b""
    try:
        while chunk := client.recv(65536):
            received += chunk
    except OSError:
        return False
    return received.startswith(b"HTTP/1.1 200 OK")


def half_closed_calls(token, count):
    answers = 0
    for number in range(count):
        with socket.create_connection(("127.0.0.1", PORT), timeout=5) as client:
            client.sendall(request(token, {"jsonrpc": "2.0", "id": number, "method": "tools/call",
                                           "params": {"name": "rename_video",
                                                      "arguments": {"video": "V1", "title": f"Take {number}"}}}))
            client.shutdown(socket.SHUT_WR)
            answers += answered(client, 10)
    return answers


def churn(stop, held):
    while not stop.is_set():
        try:
            client = socket.create_connection(("127.0.0.1", PORT), timeout=1)
            client.send(b"P")
            held.append(client)
        except OSError:
            pass
        # What the host has closed is let go.
        if len(held) > 2000:
            for each in held[:1000]:
                each.close()
            del held[:1000]


def fresh_pings(token, rounds):
    answers = 0
    for number in range(rounds):
        started = time.monotonic()
        try:
            with socket.create_connection(("127.0.0.1", PORT), timeout=1) as client:
                # Connected first, sending after: the moment a churn can take.
                time.sleep(0.01)
                client.sendall(request(token, {"jsonrpc": "2.0", "id": number, "method": "ping"}))
                ok = answered(client, max(0.0, 1 - (time.monotonic() - started)))
        except OSError:
            ok = False
        answers += ok and time.monotonic() - started <= 1
    return answers


def main(tarvi, arguments):
    rounds = int(arguments[0]) if arguments else 30
    hold_many_connections()
    editor = Editor(tarvi, permissions={"rename_video": "allow"})
    package = editor.new_project("plain.tvproj", lambda project: project.update(
        videos=[video_record(1, "Launch")], lastVideo=1))
    try:
        editor.start("--open", package)
        editor.wait_for_project()
        half = half_closed_calls(editor.token, 5)
        print(f"half-closed calls answered: {half} of 5", flush=True)

        stop, held = threading.Event(), []
        thread = threading.Thread(target=churn, args=(stop, held))
        thread.start()
        try:
            time.sleep(1)
            pings = fresh_pings(editor.token, rounds)
        finally:
            stop.set()
            thread.join()
            for each in held:
                each.close()
        print(f"fresh-connection pings answered within 1 s beside a churn: {pings} of {rounds}", flush=True)
        return 1 if half < 5 or pings < rounds - 1 else 0
    finally:
        editor.close()


if __name__ == "__main__":
    run(main)
