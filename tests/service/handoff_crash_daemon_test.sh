#!/usr/bin/env bash
# kill -9 at random instants during takes of a 4 MB hand-off, each followed
# by a start: the change handed over in each round (a community of its own)
# ends in Zandrel.ini, or in the hand-off folder, or kept aside with a line;
# it is never lost. The start after each kill finishes or undoes the take
# the kill cut short, then takes what lies in the hand-off folder.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
make_temp
daemon_folders
on_exit 'kill -9 $(jobs -p)'
S=$T/state
H=$T/handoff
ROUNDS=20

fail_details() {
  ls -la "$S" "$H"
  echo "--- log:"; tail -n 40 "$T/out" 2>/dev/null || true
}

"$SETTINGS" "$S/Zandrel.ini"
# The bulk of the hand-off: device notes, to a file of about 4.1 MB (the bound is 4 MiB).
for ((n = 0; n < 49000; n++)); do
  printf 'm_arrDeviceNotes+=%012X/a note of the lab long enough to make a file of some megabytes, %06d\n' "$n" "$n"
done > "$T/bulk.args"

start_daemon() {
  "$SRV" >> "$T/out" 2>&1 &
  PID=$!
  wait_for "$WAIT_LIMIT" output_has '^0$' "$CTL" 4 || fail "start-up did not finish"
}

start_daemon
midtake=0
for ((i = 1; i <= ROUNDS; i++)); do
  "$SETTINGS" "$T/handoff.ini" "@$T/bulk.args" "m_arrSnmpCommunities+=round-$i;READ ONLY"
  [ "$(stat -c %s "$T/handoff.ini")" -gt 4000000 ] || fail "the hand-off is smaller than meant"
  # The viewer's way: the whole document to a temporary, renamed into place.
  cp "$T/handoff.ini" "$H/Zandrel.ini.$$.tmp"
  mv "$H/Zandrel.ini.$$.tmp" "$H/Zandrel.ini"
  echo "--- round $i" >> "$T/out"
  "$CTL" 135 > /dev/null 2>&1 &
  CTLPID=$!
  # 0 to 399 ms after the code: before, during and after the take.
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 "$PID"
  wait "$PID" 2> /dev/null || true
  wait "$CTLPID" 2> /dev/null || true
  if [ -e "$S/Zandrel.ini.handoff" ]; then midtake=$((midtake + 1)); fi

  start_daemon
  marker="round-$i;READ ONLY"
  if grep -aqF "$marker" "$S/Zandrel.ini"; then
    :
  elif [ -f "$H/Zandrel.ini" ] && grep -aqF "$marker" "$H/Zandrel.ini"; then
    :
  else
    kept=$(grep -alF "$marker" "$S"/Zandrel.ini.handoff.bad* 2>/dev/null | head -1 || true)
    [ -n "$kept" ] || fail "round $i: the handed change is lost"
    grep -q "kept as $kept" "$T/out" || fail "round $i: $kept was kept aside without a line"
  fi
  [ ! -e "$S/Zandrel.ini.handoff" ] || fail "round $i: the take-over name is still there after a start"
done

kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
[ "$rc" = 0 ] || fail "the daemon exited $rc"
! grep -q "take-over was cleared" "$T/out" || fail "a taken hand-off was cleared"
echo "kills that came while the taken file was in the state folder: $midtake of $ROUNDS"
grep -E "take-over|hand-off" "$T/out" | sort | uniq -c
echo "handoff_crash_daemon_test: ok"
