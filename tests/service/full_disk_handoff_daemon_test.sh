#!/usr/bin/env bash
# A full disk under the state and hand-off folders (one small tmpfs, in the
# test's own mount namespace): settings handed over that add a community,
# then the disk filled to the last byte, then code 135. The hand-off cannot
# be taken for want of room: 135 is refused (22), the log says why, the
# handed file is still in the hand-off folder with its bytes, and the
# settings are as they were. Room back and code 135 again: it is taken, and
# Zandrel.ini holds the handed bytes with the new community.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace and a file system of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
make_temp
on_exit 'kill -9 $(jobs -p)'
on_exit "umount -l '$T/fs'"
mkdir "$T/fs"
mount -t tmpfs -o size=4m,mode=0755 tmpfs "$T/fs" || skip "cannot mount a tmpfs"
export ZANDREL_STATE_DIR=$T/fs/state ZANDREL_HANDOFF_DIR=$T/fs/handoff ZANDREL_RUNTIME_DIR=$T/run
S=$T/fs/state
H=$T/fs/handoff
mkdir -p "$S"

fail_details() {
  df -B1 "$T/fs"; ls -la "$S" "$H"
  echo "--- log:"; cat "$T/out" 2>/dev/null || true
}

"$SETTINGS" "$S/Zandrel.ini"
cp "$S/Zandrel.ini" "$T/before.ini"
"$SRV" > "$T/out" 2>&1 &
PID=$!
wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
wait_for "$WAIT_LIMIT" output_has '^0$' "$CTL" 4 || fail "start-up did not finish"

# The viewer's way: the whole document to a temporary, renamed into place.
"$SETTINGS" "$T/handoff.ini" "m_arrSnmpCommunities+=lab-added;READ ONLY"
cp "$T/handoff.ini" "$H/Zandrel.ini.$$.tmp"
mv "$H/Zandrel.ini.$$.tmp" "$H/Zandrel.ini"
# Then the disk fills up to the last byte.
avail=$(df -B1 --output=avail "$T/fs" | tail -1)
fallocate -l "$avail" "$T/fs/filler"
[ "$(df -B1 --output=avail "$T/fs" | tail -1 | tr -d " ")" = 0 ] || fail "the file system is not full"

st=$(timeout "$WAIT_LIMIT" "$CTL" 135) || fail "code 135 not answered"
[ "$st" = 22 ] || fail "code 135 on a full disk answered $st"
[ -f "$H/Zandrel.ini" ] || fail "the hand-off is gone"
cmp -s "$H/Zandrel.ini" "$T/handoff.ini" || fail "the hand-off's bytes changed"
grep -q "Settings hand-off not taken: the settings cannot be written (No space left on device)" "$T/out" \
  || fail "the log does not say why the hand-off was not taken"
[ "$(ls -A "$H")" = Zandrel.ini ] || fail "the hand-off folder holds $(ls -A "$H")"
cmp -s "$S/Zandrel.ini" "$T/before.ini" || fail "the settings changed on a full disk"
! grep -q "could not be put back" "$T/out" || fail "the hand-off was not put back"

rm "$T/fs/filler"
st=$(timeout "$WAIT_LIMIT" "$CTL" 135) || fail "code 135 not answered"
[ "$st" = 0 ] || fail "code 135 with room back answered $st"
cmp -s "$S/Zandrel.ini" "$T/handoff.ini" || fail "Zandrel.ini does not hold the handed-over settings"
grep -aqF "lab-added;READ ONLY" "$S/Zandrel.ini" || fail "Zandrel.ini has no new community"
[ -z "$(ls -A "$H")" ] || fail "the hand-off folder still holds $(ls -A "$H")"

kill -TERM "$PID"
rc=0
wait "$PID" || rc=$?
[ "$rc" = 0 ] || fail "the daemon exited $rc with room back"
grep -E "hand-off|Saving|final save|Service stopped" "$T/out"
echo "full_disk_handoff_daemon_test: ok"
