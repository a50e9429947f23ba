#!/usr/bin/env bash
# The build's moc reads the headers of include folders inside the checkout or the build folder and
# none from elsewhere, whether a folder comes as -I<folder> or as -I <folder>; every other argument
# reaches moc as given. Usage: moc-own-headers.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
inside=$(mktemp -d "$build/moc-own-headers.XXXXXX")
outside=$(mktemp -d)
trap 'rm -rf "$inside" "$outside"' EXIT
fail() { echo "$*" >&2; exit 1; }
mkdir "$inside/joined" "$inside/split" "$outside/joined" "$outside/split"
for place in inside outside; do
  for form in joined split; do
    echo "#define ${place^^}_${form^^} ${place}_${form}_read" > "${!place}/$form/$place-$form.h"
  done
done
cat > "$inside/read.h" <<'HEADER'
#include <inside-joined.h>
#include <inside-split.h>
#include <outside-joined.h>
#include <outside-split.h>
INSIDE_JOINED INSIDE_SPLIT OUTSIDE_JOINED OUTSIDE_SPLIT GIVEN
HEADER
read=$("$build/moc-own-headers" -E "-I$inside/joined" -I "$inside/split" "-I$outside/joined" \
  -I "$outside/split" "-DGIVEN=given with spaces" "$inside/read.h")
for expected in inside_joined_read inside_split_read OUTSIDE_JOINED OUTSIDE_SPLIT "given with spaces"; do
  grep -qF "$expected" <<<"$read" || fail "moc's reading lacks '$expected': $read"
done
