#!/usr/bin/env bash
# Installs the build into a temporary prefix with `cmake --install` and checks that the program
# (stripped), its desktop entry and its icons land where a desktop looks for them, and that the
# entry is valid and starts the program installed, also under a prefix whose path needs quoting.
# Usage: desktop-install.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*" >&2; exit 1; }
# Where the path needs no quoting, and where it does.
for place in "$prefix" "$prefix/a \"quoted\" \$place"; do
  cmake --install "$build" --prefix "$place" >/dev/null
  [ -x "$place/bin/tarvi" ] || fail "bin/tarvi is missing or not executable"
  ! readelf -S "$place/bin/tarvi" | grep -q '\.debug_' || fail "the installed program keeps its debug information"
  entry=$place/share/applications/tarvi.desktop
  [ -f "$entry" ] || fail "share/applications/tarvi.desktop is missing"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  grep -qx 'Icon=tarvi' "$entry" || fail "the entry does not name the tarvi icon"
done
grep -qxF "Exec=$prefix/bin/tarvi" "$prefix/share/applications/tarvi.desktop" ||
  fail "the entry does not start the installed program: $(grep ^Exec= "$prefix/share/applications/tarvi.desktop")"
# In the file a backslash is written twice: the quoted path's \" and \$ become \\" and \\$.
grep -qxF 'Exec="'"$prefix"'/a \\"quoted\\" \\$place/bin/tarvi"' "$entry" ||
  fail "the entry does not start the program installed under a path to quote: $(grep ^Exec= "$entry")"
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
