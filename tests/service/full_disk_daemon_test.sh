#!/usr/bin/env bash
# A full disk under the state and hand-off folders (one 20 MB tmpfs filled to
# 128 KiB free, in the test's own mount namespace), with a database larger
# than that: a hand-off that removes 20 devices is answered, the failed save
# of Zandrel.db is logged once with the system's reason while the old file
# stays loadable, and once room comes back the removal is saved (one line
# says so). Filled again, 10 more devices removed and the daemon stopped:
# the failed final save is logged and the daemon exits with a failure. No
# Zandrel.db on disk is ever torn.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace and a file system of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
GENDB=$B/tests/zandrel-gendb
DUMP=$B/tools/zandrel-dump
# A save is due every ten seconds; a wait fails only far beyond any
# machine's slowness.
CAP=$WAIT_LIMIT
make_temp
on_exit 'kill -9 $(jobs -p)'
on_exit "umount -l '$T/fs'"
mkdir "$T/fs"
mount -t tmpfs -o size=20m,mode=0755 tmpfs "$T/fs" || skip "cannot mount a tmpfs"
export ZANDREL_STATE_DIR=$T/fs/state ZANDREL_HANDOFF_DIR=$T/fs/handoff ZANDREL_RUNTIME_DIR=$T/run
S=$T/fs/state
mkdir -p "$S"

fail_details() {
  df -B1 "$T/fs"; ls -la "$S"
  echo "--- log:"; cat "$T/out" 2>/dev/null || true
}

# Fills the file system to 128 KiB free.
fill() {
  rm -f "$T/fs/filler"
  local avail
  avail=$(df -B1 --output=avail "$T/fs" | tail -1)
  fallocate -l $((avail - 131072)) "$T/fs/filler"
}

# The number of devices of Zandrel.db marked removed; fails when the file
# does not load whole.
removed() {
  "$DUMP" "$S/Zandrel.db" > "$T/db.txt" || fail "Zandrel.db does not load whole"
  awk '/^devices:/ { d = 1; next } /^[a-z]+: [0-9]+ entries/ { d = 0 } d && /m_bRemoved = 1/ { n++ } END { print n + 0 }' "$T/db.txt"
}

# Hands over settings that remove the devices FIRST..LAST (numbers) the
# viewer's way; code 135 must be answered 0.
hand_over() { # FIRST LAST
  local args=() i
  for i in $(seq "$1" "$2"); do args+=("m_arrRemovedDevices+=$(printf '0011%08X' "$i")"); done
  "$SETTINGS" "$T/handoff.ini" "${args[@]}"
  cp "$T/handoff.ini" "$T/fs/handoff/Zandrel.ini.$$.tmp"
  mv "$T/fs/handoff/Zandrel.ini.$$.tmp" "$T/fs/handoff/Zandrel.ini"
  local st
  st=$(timeout "$WAIT_LIMIT" "$CTL" 135) || fail "code 135 not answered"
  [ "$st" = 0 ] || fail "code 135 answered $st"
}

# Polls every second until the log holds N lines matching PATTERN, at most
# CAP seconds; every Zandrel.db on disk meanwhile must load whole. Prints
# the seconds waited.
seconds_until_logged() { # N PATTERN
  local t0=$SECONDS
  until [ "$(grep -c -- "$2" "$T/out")" -ge "$1" ]; do
    removed > /dev/null
    [ $((SECONDS - t0)) -lt "$CAP" ] || fail "no $1 line(s) \"$2\" within $CAP s"
    sleep 1
  done
  echo $((SECONDS - t0))
}

# 40 devices of 30 ports and 3,000 nodes: about 0.9 MB, far more than is
# left; every scanner off.
"$GENDB" "$S/Zandrel.db" 40 30 3000
"$SETTINGS" "$S/Zandrel.ini"
"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
wait_for "$WAIT_LIMIT" output_has '^0$' "$CTL" 4 || fail "start-up did not finish"
[ "$(removed)" = 0 ] || fail "devices removed before the hand-off"

DB_FAILED="Saving Zandrel.db failed: .*No space left on device"
fill
hand_over 0 19
s=$(seconds_until_logged 1 "$DB_FAILED")
echo "the failed save was logged $s s after the hand-off"
[ "$(removed)" = 0 ] || fail "Zandrel.db changed on a full disk"
[ ! -e "$S/Zandrel.db.tmp" ] || fail "a temporary file was left"
# The saves of the next ticks fail too, unlogged.
sleep 25
[ "$(grep -c -- "Saving .* failed" "$T/out")" = 1 ] || fail "the failure was not logged exactly once"
[ "$(removed)" = 0 ] || fail "Zandrel.db changed on a full disk"

rm "$T/fs/filler"
t0=$SECONDS
until removed > "$T/n" && [ "$(cat "$T/n")" = 20 ]; do
  [ $((SECONDS - t0)) -lt "$CAP" ] || fail "the removal was not saved within $CAP s of room coming back"
  sleep 1
done
echo "the removal was saved $((SECONDS - t0)) s after room came back"
seconds_until_logged 1 "Saving Zandrel.db works again" > /dev/null
[ "$(grep -c -- "works again" "$T/out")" = 1 ] || fail "the recovery was not logged in one line"

# Full again: the next removal cannot be saved, nor can the stop's save.
fill
hand_over 20 29
seconds_until_logged 2 "$DB_FAILED" > /dev/null
kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
[ "$rc" -ne 0 ] || fail "the daemon exited 0 with its last save failed"
grep -q "The final save of Zandrel.db failed: .*No space left on device" "$T/out" \
  || fail "the failed final save was not logged"
grep -q "Service stopped: data files not saved" "$T/out" || fail "no 'Service stopped: data files not saved'"
[ "$(removed)" = 20 ] || fail "the last good Zandrel.db is not the one on disk"
grep -E "Saving|final save|Service stopped" "$T/out"
echo "full_disk_daemon_test: ok"
