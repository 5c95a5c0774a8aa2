#!/usr/bin/env bash
# The build's check of the pinned chart scripts: the recorded script is
# copied byte for byte; one changed byte stops the copy with an error and
# leaves no copy behind.
set -euo pipefail
src=${ZANDREL_SOURCE_DIR:?}
bin=${ZANDREL_BINARY_DIR:?}
check=$src/viewer/resources/CopyPinnedScript.cmake
sums=$src/viewer/resources/chart-scripts.sha256
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The build's own copies are the recorded ones.
(cd "$bin/viewer/resources/scripts" && sha256sum -c --quiet "$sums")

for name in d3.v3.min.js rickshaw.js; do
  orig=$bin/viewer/resources/scripts/$name
  cmake -DSOURCE="$orig" -DDEST="$work/$name" -DSUMS="$sums" -DNAME="$name" -P "$check"
  cmp "$orig" "$work/$name"

  cp "$orig" "$work/changed-$name"
  # One byte in the middle becomes another.
  size=$(stat -c %s "$orig")
  byte=$(dd if="$orig" bs=1 skip=$((size / 2)) count=1 2>/dev/null)
  if [ "$byte" = "x" ]; then new=y; else new=x; fi
  printf '%s' "$new" | dd of="$work/changed-$name" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
  if cmake -DSOURCE="$work/changed-$name" -DDEST="$work/$name" -DSUMS="$sums" -DNAME="$name" -P "$check" \
       >"$work/log" 2>&1; then
    echo "a changed $name passed the check" >&2
    exit 1
  fi
  grep -q "is not the pinned $name" "$work/log"
  [ ! -e "$work/$name" ] || { echo "a copy of the changed $name was left" >&2; exit 1; }
done
