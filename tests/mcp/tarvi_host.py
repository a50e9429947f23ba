"""Shared by the scripts that measure the editor's MCP host from outside: runs `tarvi` offscreen in a
private home and runtime folder with its host on, and talks to it as the token holder."""

import http.client
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import uuid

PORT = 17172
# Exit status by which ctest counts a script as skipped.
SKIPPED = 77


def in_own_network(required=False):
    """Runs the calling script again inside a new network namespace with loopback up, so that the
    host's fixed port is free whatever else runs on the computer. Without `required`, only as root
    and the script otherwise goes on in the shared network; with it, also in a user namespace when
    not root, and the script exits as skipped when no namespace can be made."""
    if os.environ.get("TARVI_OWN_NETWORK"):
        return
    flags = "-n" if os.geteuid() == 0 else "-rn"
    if required:
        if not shutil.which("ip") or not shutil.which("unshare") or \
                subprocess.run(["unshare", flags, "true"], capture_output=True).returncode != 0:
            print("no network namespace of its own can be made here")
            sys.exit(SKIPPED)
    elif os.geteuid() != 0 or not shutil.which("unshare"):
        return
    script = "ip link set lo up && exec \"$0\" \"$@\""
    command = ["unshare", flags, "sh", "-c", script, sys.executable, os.path.abspath(sys.argv[0])] + sys.argv[1:]
    os.execvpe("unshare", command, dict(os.environ, TARVI_OWN_NETWORK="1"))


def run(main, network_required=False):
    """Runs a script's `main(tarvi, further arguments)` in a network of its own (see
    `in_own_network`) and exits with what it returns; without a binary, prints the script's usage."""
    if len(sys.argv) < 2:
        print(sys.modules["__main__"].__doc__)
        sys.exit(2)
    in_own_network(network_required)
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2:]))


def hold_many_connections():
    """Raises this process's open-file limit as far as it may go, for scripts that hold thousands
    of connections."""
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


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


def resident_megabytes(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


def new_id():
    return str(uuid.uuid4()).upper()


def video_record(number, title, cuts=()):
    """A video of the project file."""
    return {"id": new_id(), "number": number, "title": title, "aspect": "9:16", "cuts": list(cuts)}


def new_project(tarvi, package, change, environment=None):
    """Makes the package with `tarvi --new`, lets `change` edit its project (the parsed
    project.json) and writes it back; the package's path."""
    subprocess.run([tarvi, "--new", package], check=True, capture_output=True,
                   env=environment or dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    path = os.path.join(package, "project.json")
    with open(path) as file:
        project = json.load(file)
    change(project)
    with open(path, "w") as file:
        json.dump(project, file, ensure_ascii=False)
    return package


class Editor:
    """`tarvi` with its MCP host on in a folder of its own; the token holder's side of it. The
    folder is made at once and can take projects before `start`; `close` ends the editor if it still
    runs and removes the folder."""

    def __init__(self, tarvi, permissions=None):
        self.tarvi = os.path.abspath(tarvi)
        self.folder = tempfile.mkdtemp(prefix="tarvi-mcp-")
        home, runtime = os.path.join(self.folder, "home"), os.path.join(self.folder, "run")
        os.makedirs(os.path.join(home, ".config", "tarvi"))
        os.makedirs(runtime, mode=0o700)
        settings = {"mcp": True}
        if permissions:
            settings["mcpPermissions"] = {"changed": permissions}
        self.defaults = os.path.join(home, ".config", "tarvi", "defaults.json")
        with open(self.defaults, "w") as file:
            json.dump(settings, file)
        self.environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="offscreen")
        self.token_file = os.path.join(runtime, "tarvi", "mcp-token")
        self.process = None
        self.token = None

    def new_project(self, name, change):
        """A project package made in the folder with this editor's home; see `new_project`."""
        return new_project(self.tarvi, os.path.join(self.folder, name), change, self.environment)

    def start(self, *arguments, limit=None):
        """Starts the editor with the arguments (and both open-file limits at `limit`) and returns
        once its host answers a ping; the editor."""
        command = [self.tarvi, *arguments]
        if limit:
            command = ["prlimit", f"--nofile={limit}:{limit}", *command]
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=self.environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.token = self._wait_for_token()
        return self

    def _wait_for_token(self):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if os.path.exists(self.token_file):
                with open(self.token_file) as file:
                    token = file.read().strip()
                if len(token) == 64 and ping(token) is not None:
                    return token
            time.sleep(0.02)
        raise RuntimeError("the editor's MCP host never answered")

    def wait_for_project(self, seconds=60):
        """Returns once a call reads video V1 of the project opened at the start."""
        while (answer := call(self.token, "read_video", {"video": "V1"})) is None or answer["isError"]:
            if time.monotonic() - self.started > seconds:
                raise RuntimeError("the project never opened")
            time.sleep(0.05)

    @property
    def pid(self):
        return self.process.pid

    def end_by(self, sent, within):
        """Sends the signal and waits for the editor to end: the problems seen, none when it ended
        with status 0 within that many seconds."""
        sent_at = time.monotonic()
        self.process.send_signal(sent)
        try:
            status = self.process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            return [f"still running {within} s after the signal"]
        print(f"{sent.name}: ended {time.monotonic() - sent_at:.2f} s after the signal", flush=True)
        return [f"exit status {status}"] if status != 0 else []

    def kill(self):
        """Ends the editor with SIGKILL if it still runs."""
        if self.process is not None:
            self.process.kill()
            self.process.wait()

    def close(self):
        self.kill()
        shutil.rmtree(self.folder, ignore_errors=True)
