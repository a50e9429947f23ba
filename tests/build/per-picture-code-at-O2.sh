#!/usr/bin/env bash
# In the build people run, every file whose code runs for each picture or sound sample compiles
# at -O2, alone or in whichever batch includes it; code lowered to -O1 spends its time elsewhere.
# Reads the build's compile_commands.json. Usage: per-picture-code-at-O2.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
per_picture='^(platform|core/Render|core/Playbooks|core/Intake|core/Export|core/Media|core/Transcription|app/Editor/Player)/'
checked=0
lowered=0
while IFS=$'\t' read -r command file; do
  level=$(grep -oE '(^| )-O[^ ]*' <<<"$command" | tail -1 | tr -d ' ')
  case $file in
    "$build"/unity/*) sources=$(sed -n 's/^#include "\(.*\)"$/\1/p' "$file") ;;
    "$build"/*) continue ;;
    *) sources=${file#"$(cd "$build/.." && pwd)/"} ;;
  esac
  for source in $sources; do
    if [[ $source =~ $per_picture ]]; then
      [ "$level" = -O2 ] || { echo "$source compiles at ${level:-no -O}, not -O2" >&2; exit 1; }
      checked=$((checked + 1))
    elif [ "$level" = -O1 ]; then
      lowered=$((lowered + 1))
    fi
  done
done < <(sed -n 's/^  "command": "\(.*\)",$/\1/p; s/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | paste - -)
# The pattern and the reading of the levels found something to check.
[ "$checked" -gt 0 ] && [ "$lowered" -gt 0 ] || { echo "read $checked per-picture and $lowered lowered files" >&2; exit 1; }
