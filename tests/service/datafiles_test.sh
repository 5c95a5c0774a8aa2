#!/usr/bin/env bash
# The data files of a first start: after ten seconds a service started on an
# empty state folder has written the status file, the alert log and the
# database, each loading whole, and nothing else; no temporary file remains.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "needs root"; exit 0; }
if [ -z "${ZANDREL_IN_NETNS:-}" ]; then
  exec env ZANDREL_IN_NETNS=1 unshare --net -- bash "$0" "$@"
fi
ip link set lo up

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
DUMP=$B/tools/zandrel-dump
T=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null || true; rm -rf "$T"' EXIT
export ZANDREL_STATE_DIR=$T/state ZANDREL_HANDOFF_DIR=$T/handoff ZANDREL_RUNTIME_DIR=$T/run
mkdir -p "$T/state"
S=$T/state

fail() { echo "FAIL: $*"; ls -la "$S"; echo "--- log:"; cat "$T/out" 2>/dev/null || true; exit 1; }
size() { stat -c %s "$1"; }

"$SRV" > "$T/out" 2>&1 &
PID=$!
sleep 11
kill -0 "$PID" || fail "the service ended"

# Four empty maps, one empty map, 32 texts (empty until a scanner runs).
[ -f "$S/Zandrel.db" ] && [ "$(size "$S/Zandrel.db")" -eq 8 ] || fail "Zandrel.db missing or not 8 bytes"
[ -f "$S/Zandrel.log" ] && [ "$(size "$S/Zandrel.log")" -eq 2 ] || fail "Zandrel.log missing or not 2 bytes"
[ -f "$S/Zandrel.stf" ] && [ "$(size "$S/Zandrel.stf")" -ge 32 ] || fail "Zandrel.stf missing or short"
"$DUMP" "$S/Zandrel.db" "$S/Zandrel.log" "$S/Zandrel.stf" > /dev/null || fail "a data file does not load whole"
for f in Zandrel.sdl Zandrel.dsm Zandrel.eml; do
  [ ! -e "$S/$f" ] || fail "$f written with nothing to hold"
done
ls "$S" | grep -q '\.tmp$' && fail "a temporary file remains"

kill -TERM "$PID"
wait "$PID" || fail "exit code $?"
echo "datafiles_test: ok"
