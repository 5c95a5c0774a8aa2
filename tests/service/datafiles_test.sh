#!/usr/bin/env bash
# The data files of a first start: after ten seconds a service started on an
# empty state folder has written the status file, the alert log and the
# database, each loading whole, and nothing else; no temporary file remains.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
DUMP=$B/tools/zandrel-dump
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders
S=$T/state

fail_details() { ls -la "$S"; echo "--- log:"; cat "$T/out" 2>/dev/null || true; }
size() { stat -c %s "$1"; }

"$SRV" > "$T/out" 2>&1 &
PID=$!
# The first save is due after ten seconds; a loaded machine may take longer.
saved() { [ -f "$S/Zandrel.db" ] && [ -f "$S/Zandrel.log" ] && [ -f "$S/Zandrel.stf" ]; }
wait_for "$WAIT_LIMIT" saved || true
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
