#!/usr/bin/env bash
# Connects the official MCP TypeScript SDK client to `tarvi --mcp` over standard input and output.
# Usage: sdk-client.sh <tarvi binary> <folder for the SDK>. Exits 77 (skipped) without node.
set -euo pipefail
tarvi=$1
folder=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed"; exit 77; }
mkdir -p "$folder"
if [ ! -d "$folder/node_modules/@modelcontextprotocol/sdk" ]; then
  npm install --prefix "$folder" --no-audit --no-fund --silent "@modelcontextprotocol/sdk@1" >/dev/null
fi
# ES modules are resolved from the script's own folder, so the client runs beside node_modules.
cp "$here/sdk-client.mjs" "$folder/sdk-client.mjs"
exec node "$folder/sdk-client.mjs" "$tarvi"
