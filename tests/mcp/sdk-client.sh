#!/usr/bin/env bash
# Connects the official MCP TypeScript SDK client to `tarvi --mcp` over standard input and output.
# Usage: sdk-client.sh <tarvi binary> <folder for the SDK>. Exits 77 (skipped) without node.
# The bridge talks to whatever listens on the MCP port with the token of the runtime folder, so
# the client runs in a network of its own, where nothing listens, with a runtime folder of its
# own: neither another program on the port nor the person's own editor can answer it.
set -euo pipefail
tarvi=$(realpath "$1")
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed"; exit 77; }
mkdir -p "$folder"
folder=$(realpath "$folder")
if [ ! -d "$folder/node_modules/@modelcontextprotocol/sdk" ]; then
  npm install --prefix "$folder" --no-audit --no-fund --silent "@modelcontextprotocol/sdk@1" >/dev/null
fi
# ES modules are resolved from the script's own folder, so the client runs beside node_modules.
cp "$here/sdk-client.mjs" "$folder/sdk-client.mjs"

# A network of its own: as root, or as anyone where user namespaces are allowed.
if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  isolate=(unshare -rn)
else
  echo "a network namespace of its own is needed"
  exit 77
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# The loopback interface comes up so that connecting is refused, as on a computer where Tarvi is off.
XDG_RUNTIME_DIR=$runtime "${isolate[@]}" sh -c 'ip link set lo up 2>/dev/null; exec node "$1" "$2"' sh \
  "$folder/sdk-client.mjs" "$tarvi"
