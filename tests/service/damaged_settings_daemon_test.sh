#!/usr/bin/env bash
# One byte of Zandrel.ini changed inside a flag, a number and a text's
# length: the daemon takes none of them. Each start exits 1, its line names
# the member (and for a value out of range, its value), and the file is left
# as it is.
# Labels: daemon
set -euo pipefail
. "$(dirname "$0")/../support/testlib.sh"
need_root "for a network namespace of its own"
in_own_netns "$@"

B=${ZANDREL_BINARY_DIR:?}
SRV=$B/service/ZandrelSrv
SETTINGS=$B/tests/zandrel-settings
make_temp
on_exit 'kill -9 $(jobs -p)'
daemon_folders
S=$T/state

fail_details() { ls -la "$S"; echo "--- log:"; cat "$T/out" 2>/dev/null || true; }

# The offset (from 0) of the first byte where two files differ.
first_difference() {
  local at
  at=$(cmp "$1" "$2" | sed -n 's/.* byte \([0-9]*\),.*/\1/p')
  [ -n "$at" ] || fail "the two files do not differ"
  echo $((at - 1))
}

# NAME  SETTING-A  SETTING-B  BYTES-ON  NEW-BYTE(octal)  TOLD(pattern)
# The file of SETTING-A with the byte BYTES-ON past where it and the file of
# SETTING-B first differ set to NEW-BYTE.
check_case() {
  local name=$1 a=$2 b=$3 on=$4 byte=$5 told=$6 at rc
  "$SETTINGS" "$T/a.ini" --first-run "$a"
  "$SETTINGS" "$T/b.ini" --first-run "$b"
  at=$(($(first_difference "$T/a.ini" "$T/b.ini") + on))
  cp "$T/a.ini" "$S/Zandrel.ini"
  printf "\\$byte" | dd of="$S/Zandrel.ini" bs=1 seek="$at" conv=notrunc status=none
  cmp -s "$S/Zandrel.ini" "$T/a.ini" && fail "$name: the byte was that there already"
  cp "$S/Zandrel.ini" "$T/damaged.ini"
  rc=0
  timeout "$WAIT_LIMIT" "$SRV" > "$T/out" 2>&1 || rc=$?
  [ "$rc" = 1 ] || fail "$name: the daemon exited $rc on a damaged settings file"
  grep -q "The settings file $S/Zandrel.ini is damaged (.*$told.*) and was left as it is" "$T/out" \
    || fail "$name: the line does not name the member"
  cmp -s "$S/Zandrel.ini" "$T/damaged.ini" || fail "$name: the file was changed"
  grep "is damaged" "$T/out"
}

# The flag's high byte 0x00 -> 0x40.
check_case "a flag" m_bAlertPortUp=0 m_bAlertPortUp=1 3 100 "m_bAlertPortUp is 1073741824, out of its range 0 to 1"
# The SNMP time-out 1000 (0x3E8): its third byte 0x00 -> 0x40.
check_case "a number" m_nSnmpTimeout=1000 m_nSnmpTimeout=1001 2 100 "m_nSnmpTimeout is 4195304"
# A text's length byte 8 -> 0x40: what follows is read from the wrong place.
check_case "a text length" m_strSmtpServer=mail.lab m_strSmtpServer=mail.lab9 0 100 "m_[A-Za-z0-9]*"
echo "damaged_settings_daemon_test: ok"
