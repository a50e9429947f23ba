"""Shared by the scripts that measure the editor's MCP host from outside: runs `tarvi` offscreen in a
private home and runtime folder with its host on, and talks to it as the token holder."""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

PORT = 17172


def in_own_network():
    """Runs the calling script again inside a new network namespace with loopback up, when allowed,
    so that the host's fixed port is free whatever else runs on the computer."""
    if os.environ.get("TARVI_OWN_NETWORK") or os.geteuid() != 0 or not shutil.which("unshare"):
        return
    script = "ip link set lo up && exec \"$0\" \"$@\""
    command = ["unshare", "-n", "sh", "-c", script, sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:]
    os.execvpe("unshare", command, dict(os.environ, TARVI_OWN_NETWORK="1"))


def post(token, message, timeout=10):
    """Sends one JSON-RPC message; the parsed answer, or None when the connection failed."""
    connection = http.client.HTTPConnection("127.0.0.1", PORT, timeout=timeout)
    try:
        connection.request("POST", "/mcp", json.dumps(message, ensure_ascii=False).encode(), {
            "Host": f"127.0.0.1:{PORT}", "Authorization": f"Bearer {token}", "Content-Type": "application/json"})
        answer = connection.getresponse()
        body = answer.read()
        return json.loads(body) if answer.status == 200 else None
    except (OSError, http.client.HTTPException, ValueError):
        return None
    finally:
        connection.close()


def timed(action):
    """The action's result and how long it took, in seconds."""
    started = time.monotonic()
    result = action()
    return result, time.monotonic() - started


def ping(token, timeout=5):
    """Milliseconds a ping took, or None when it went unanswered."""
    answer, took = timed(lambda: post(token, {"jsonrpc": "2.0", "id": 1, "method": "ping"}, timeout))
    return took * 1000 if answer is not None else None


def call(token, tool, arguments, timeout=60):
    """The tool result ({"content", "isError"}), or None when unanswered."""
    answer = post(token, {"jsonrpc": "2.0", "id": 2, "method": "tools/call",
                          "params": {"name": tool, "arguments": arguments}}, timeout)
    return answer.get("result") if answer else None


def main_thread_seconds(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Editor:
    """`tarvi` with its MCP host on in a folder of its own; the token holder's side of it."""

    def __init__(self, tarvi, arguments=(), permissions=None, limit=None):
        self.folder = tempfile.mkdtemp(prefix="tarvi-mcp-")
        home, runtime = os.path.join(self.folder, "home"), os.path.join(self.folder, "run")
        os.makedirs(os.path.join(home, ".config", "tarvi"))
        os.makedirs(runtime, mode=0o700)
        defaults = {"mcp": True}
        if permissions:
            defaults["mcpPermissions"] = {"changed": permissions}
        with open(os.path.join(home, ".config", "tarvi", "defaults.json"), "w") as file:
            json.dump(defaults, file)
        self.environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
        self.tarvi = os.path.abspath(tarvi)
        command = [self.tarvi, *arguments]
        if limit:
            command = ["prlimit", f"--nofile={limit}:{limit}", *command]
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=self.environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.token = self._wait_for_token(os.path.join(runtime, "tarvi", "mcp-token"))

    def _wait_for_token(self, token_file):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if os.path.exists(token_file):
                with open(token_file) as file:
                    token = file.read().strip()
                if len(token) == 64 and ping(token) is not None:
                    return token
            time.sleep(0.05)
        raise RuntimeError("the editor's MCP host never answered")

    @property
    def pid(self):
        return self.process.pid

    def close(self):
        self.process.kill()
        self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
