#!/usr/bin/env bash
# The dump tool on small files: a switch scans file, a malformed file, a
# name that selects nothing.
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
tool="$ZANDREL_BINARY_DIR/tools/zandrel-dump"
make_temp
dir=$T

# One progress item under a 12-character MAC, done 0 and step 1.
printf '\x01\x00\x0c001122334455\xff\xff\x01\x00\x0f\x00CScanSwitchItem\x00\x00\x00\x00\x01\x00\x00\x00' \
  > "$dir/Zandrel.sdl"
[ "$(stat -c %s "$dir/Zandrel.sdl")" = 44 ]
out=$("$tool" "$dir/Zandrel.sdl")
expected="== $dir/Zandrel.sdl
switch scans: 1 entries
[\"001122334455\"] CScanSwitchItem
  m_bDone = 0
  m_nStep = 1"
[ "$out" = "$expected" ] || { echo "unexpected output:"; echo "$out"; exit 1; }

# A record of the wrong class in the map: rejected, status 1.
printf '\x01\x00\x01A\xff\xff\x01\x00\x0f\x00CScanDeviceItem\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  > "$dir/Wrong.sdl"
rc=0; "$tool" "$dir/Wrong.sdl" >/dev/null 2>"$dir/err" || rc=$?
[ $rc = 1 ] && grep -q "cannot be read whole" "$dir/err"

# Names that select nothing, and settings files: status 2.
cp "$dir/Zandrel.sdl" "$dir/Zandrel.txt"
rc=0; "$tool" "$dir/Zandrel.txt" >/dev/null 2>&1 || rc=$?
[ $rc = 2 ]
rc=0; "$tool" "$dir/Zandrel.ini" >/dev/null 2>&1 || rc=$?
[ $rc = 2 ]
echo ok
