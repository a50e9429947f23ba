#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and checks that the program,
# its desktop entry and its icons land where a desktop looks for them, and that the entry is valid.
# Usage: desktop-install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "$*" >&2; exit 1; }
[ -x "$prefix/bin/tarvi" ] || fail "bin/tarvi is missing or not executable"
entry=$prefix/share/applications/tarvi.desktop
[ -f "$entry" ] || fail "share/applications/tarvi.desktop is missing"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -qx 'Exec=tarvi' "$entry" || fail "the entry does not start plain tarvi"
grep -qx 'Icon=tarvi' "$entry" || fail "the entry does not name the tarvi icon"
icons=$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/tarvi.svg" || fail "the scalable icon is missing"
for side in 48 256; do
  png=$icons/${side}x${side}/apps/tarvi.png
  [ -f "$png" ] || fail "${side}x${side}/apps/tarvi.png is missing"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))
  height=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
  [ "$width" = "$side" ] && [ "$height" = "$side" ] || fail "${side}x${side}/apps/tarvi.png is ${width}x${height}"
done
echo "installed and valid under $prefix"
