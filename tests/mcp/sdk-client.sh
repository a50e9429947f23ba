#!/usr/bin/env bash
# Connects the official MCP TypeScript SDK client to `tarvi --mcp` over standard input and output.
# Usage: sdk-client.sh <tarvi binary> <SDK folder>. The SDK is downloaded once, by scripts/setup
# (`sdk-client.sh --install <SDK folder>`), so that the test itself needs no network; without
# node or without the SDK it exits 77 (skipped), saying why.
# The bridge talks to whatever listens on the MCP port with the token of the runtime folder, so
# the client runs in a network of its own, where nothing listens, with a runtime folder of its
# own: neither another program on the port nor the person's own editor can answer it.
set -euo pipefail
sdk=@modelcontextprotocol/sdk
if [ "${1:-}" = --install ]; then
  folder=$2
  [ -d "$folder/node_modules/$sdk" ] && exit 0
  command -v npm >/dev/null || { echo "setup: no npm; the test of the MCP SDK client will be skipped"; exit 0; }
  echo "setup: downloading the MCP SDK for the test of its client into $folder"
  mkdir -p "$folder"
  npm install --prefix "$folder" --no-audit --no-fund --silent --prefer-offline --fetch-retries=1 --fetch-retry-mintimeout=2000 \
    --fetch-retry-maxtimeout=5000 "$sdk@1" >/dev/null ||
    echo "setup: the MCP SDK could not be downloaded; the test of its client will be skipped"
  exit 0
fi
tarvi=$(realpath "$1")
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null || { echo "skipped: node is needed"; exit 77; }
[ -d "$folder/node_modules/$sdk" ] ||
  { echo "skipped: the MCP SDK is not in $folder (scripts/setup downloads it with npm)"; exit 77; }
# A network of its own: as root, or as anyone where user namespaces are allowed.
if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
  isolate=(unshare -n)
elif unshare -rn true 2>/dev/null; then
  isolate=(unshare -rn)
else
  echo "skipped: a network namespace of its own is needed"
  exit 77
fi
runtime=$(mktemp -d)
# ES modules are resolved from the script's own folder, so the client runs beside node_modules,
# under a name of this run's own so that two runs at once do not write over each other's.
client=$folder/sdk-client-$$.mjs
trap 'rm -rf "$runtime" "$client"' EXIT
chmod 700 "$runtime"
cp "$here/sdk-client.mjs" "$client"
# The loopback interface comes up so that connecting is refused, as on a computer where Tarvi is off.
XDG_RUNTIME_DIR=$runtime "${isolate[@]}" sh -c 'ip link set lo up 2>/dev/null; exec node "$1" "$2"' sh \
  "$client" "$tarvi"
