#!/usr/bin/env bash
# Damaged data files at the daemon's start. Zandrel.db, the alert log and
# the port history, each cut at half: the daemon starts, keeps the records
# before the cut (as many as the sizes of files of one and two records say
# lie there), keeps each cut file aside as it was, and logs one line for it,
# in plain text, naming where the damage is and how many records it kept.
# Then 8 bytes changed in the middle of the Zandrel.db that it saved (the
# archive reads them as well as those saved): the digest beside the file
# finds them at the start of their 64 KiB chunk, and the file is kept aside
# and logged the same way. Then one digit changed in that file's digest: the
# digest is damaged, not the data, and every record loads. Then a backup
# put back alone: all its records load, and the line says it does not match
# its digest.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
CTL=$B/tests/zandrel-ctl
SETTINGS=$B/tests/zandrel-settings
GENDB=$B/tests/zandrel-gendb
DUMP=$B/tools/zandrel-dump
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders
S=$T/state

fail_details() { ls -la "$S"; echo "--- log:"; cat "$T/out" 2>/dev/null || true; }
size() { stat -c %s "$1"; }

# Starts the daemon on the state folder and waits until its start-up is done.
start() {
  "$SRV" > "$T/out" 2>&1 &
  PID=$!
  wait_for_text "Service started" "$T/out" "$WAIT_LIMIT" || fail "no 'Service started'"
  wait_for "$WAIT_LIMIT" output_has '^0$' "$CTL" 4 || fail "start-up did not finish"
}
stop() {
  kill -TERM "$PID"
  wait "$PID" || fail "the daemon exited with $?"
}

# The log holds only printable ASCII: no byte of a file goes there as it is.
check_plain_log() {
  if LC_ALL=C grep -n '[^ -~]' "$T/out"; then fail "the log holds raw bytes"; fi
}

# The file kept aside for NAME: exactly one, holding BYTES (a file).
check_aside() { # NAME BYTES
  local n
  n=$(find "$S" -maxdepth 1 -name "$1.bad-*" | wc -l)
  [ "$n" = 1 ] || fail "$n files kept aside for $1"
  cmp -s "$S/$1".bad-* "$2" || fail "$1 was not kept aside as it was"
}

# Every scanner off: nothing but the start-up touches the files.
"$SETTINGS" "$S/Zandrel.ini"
declare -A KEPT UNIT
UNIT[Zandrel.db]="devices:" UNIT[Zandrel.log]="alerts:" UNIT[Zandrel.hps]="port history:"
for f in Zandrel.db Zandrel.log Zandrel.hps; do
  # Where each record ends, from the sizes of files of one and two records:
  # record k ends at BASE + k * RECORD (the database's three empty maps add
  # 6 bytes after the last one).
  "$GENDB" --uniform "$T/one.$f" 1
  "$GENDB" --uniform "$T/two.$f" 2
  record=$(($(size "$T/two.$f") - $(size "$T/one.$f")))
  tail=0
  [ "$f" = Zandrel.db ] && tail=6
  base=$(($(size "$T/one.$f") - record - tail))
  "$GENDB" --uniform "$T/whole.$f" 400
  [ "$(size "$T/whole.$f")" = $((base + 400 * record + tail)) ] || fail "$f: records of more than one size"
  cut=$(($(size "$T/whole.$f") / 2))
  head -c "$cut" "$T/whole.$f" > "$T/cut.$f"
  cp "$T/cut.$f" "$S/$f"
  KEPT[$f]=$(((cut - base) / record))
  echo "$f: $cut of $(size "$T/whole.$f") bytes, ${KEPT[$f]} records before the cut"
done

start
for f in Zandrel.db Zandrel.log Zandrel.hps; do
  n=$(grep -c "The data file $S/$f is damaged at byte " "$T/out" || true)
  [ "$n" = 1 ] || fail "$f: $n lines on its damage"
  grep -q "The data file $S/$f is damaged at byte [0-9]* of $(size "$T/cut.$f") (.*); the ${KEPT[$f]} records before it were kept, and the damaged file was kept as $S/$f.bad-[0-9]*$" "$T/out" \
    || fail "$f: the line does not say where the damage is and that ${KEPT[$f]} records were kept"
  check_aside "$f" "$T/cut.$f"
  # Written again at once with the records kept, and its digest beside it.
  "$DUMP" "$S/$f" > "$T/dump" || fail "$f was not written again whole"
  grep -q "^${UNIT[$f]} ${KEPT[$f]} \(entries\|elements\)$" "$T/dump" || fail "$f does not hold the ${KEPT[$f]} records"
  [ -s "$S/$f.sum" ] || fail "no digest beside $f"
done
check_plain_log
stop
grep "is damaged" "$T/out"

# 8 bytes changed in the middle of the database the daemon saved.
rm "$S"/*.bad-*
cp "$S/Zandrel.db" "$T/flipped.db"
middle=$(($(size "$T/flipped.db") / 2))
printf 'XXXXXXXX' | dd of="$T/flipped.db" bs=1 seek="$middle" conv=notrunc status=none
cmp -s "$T/flipped.db" "$S/Zandrel.db" && fail "the 8 bytes were those there already"
"$DUMP" "$T/flipped.db" > /dev/null || echo "(the change also shows in the format)"
cp "$T/flipped.db" "$S/Zandrel.db"
start
n=$(grep -c "The data file $S/Zandrel.db is damaged at byte " "$T/out" || true)
[ "$n" = 1 ] || fail "the changed bytes: $n lines on the damage"
grep -q "is damaged at byte $((middle / 65536 * 65536)) of $(size "$T/flipped.db") " "$T/out" \
  || fail "the damage is not placed at the start of its 64 KiB chunk"
check_aside Zandrel.db "$T/flipped.db"
check_plain_log
stop
grep "is damaged" "$T/out"

# One hex digit changed in the digest beside the whole database the daemon
# saved: the digest is damaged, not the data. Every record loads, one line
# says so, the digest is kept aside, and no data file is.
rm "$S"/*.bad-*
"$DUMP" "$S/Zandrel.db" | grep '^devices:' > "$T/devices.before"
line1=$(head -1 "$S/Zandrel.db.sum")
line2=$(sed -n 2p "$S/Zandrel.db.sum")
pos=$((${#line1} + 1 + $(expr index "$line2" ' ') + 4)) # inside the first chunk's hash
digit=$(dd if="$S/Zandrel.db.sum" bs=1 skip="$pos" count=1 status=none)
new=7
[ "$digit" = 7 ] && new=8
printf '%s' "$new" | dd of="$S/Zandrel.db.sum" bs=1 seek="$pos" conv=notrunc status=none
start
"$DUMP" "$S/Zandrel.db" | grep '^devices:' | cmp -s - "$T/devices.before" || fail "a damaged digest dropped records"
[ "$(grep -c "damaged" "$T/out")" = 1 ] || fail "not one line on the damaged digest"
grep -q "The digest $S/Zandrel.db.sum is damaged (it does not match its own hash); it was kept as $S/Zandrel.db.sum.bad-[0-9]*," "$T/out" \
  || fail "the line does not say that the digest is damaged"
[ -z "$(find "$S" -maxdepth 1 -name 'Zandrel.db.bad-*')" ] || fail "the whole database was kept aside"
check_plain_log
stop

# A backup of the database put back alone (400 records, of a size the
# digest beside it never named): every record of the backup loads, and the
# line says it does not match its digest; it is kept aside as it was.
rm "$S"/*.bad-*
cp "$T/whole.Zandrel.db" "$S/Zandrel.db"
start
"$DUMP" "$S/Zandrel.db" > "$T/dump" || fail "the backup was not written again whole"
grep -q '^devices: 400 entries$' "$T/dump" || fail "the backup's 400 devices were not all loaded"
n=$(grep -c "The data file $S/Zandrel.db does not match its digest (restored or replaced?)" "$T/out" || true)
[ "$n" = 1 ] || fail "the backup: $n lines saying it does not match its digest"
! grep -q "is damaged" "$T/out" || fail "the backup was told as damaged"
check_aside Zandrel.db "$T/whole.Zandrel.db"
check_plain_log
stop
grep -E "digest" "$T/out"
echo "damaged_datafiles_daemon_test: ok"
