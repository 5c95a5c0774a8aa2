#!/usr/bin/env bash
# The dump tool on small files: a switch scans file, a malformed file, a
# name that selects nothing, settings files.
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

# A name that selects nothing: status 2.
cp "$dir/Zandrel.sdl" "$dir/Zandrel.txt"
rc=0; "$tool" "$dir/Zandrel.txt" >/dev/null 2>&1 || rc=$?
[ $rc = 2 ]

# A settings file: a line a member, a list as its count and a line an
# entry, every secret masked. The file holds 133 members before its 49
# lists: with the heading and the 4 entries, 187 lines.
rc=0; "$tool" "$dir/Zandrel.ini" >/dev/null 2>&1 || rc=$?
[ $rc = 1 ]
"$ZANDREL_BINARY_DIR/tests/zandrel-settings" "$dir/Zandrel.ini" m_nSnmpRetries=3 m_strSmtpUser=mailer \
  m_strSmtpPassword='S3cretSmtp' m_strSnmpV3AuthPassword='AuthKey77' m_strSnmpV3User=ops \
  m_strSqlConnection='DSN=zd;UID=u;PWD=SqlPw5;' \
  m_arrRouters+='10.1.1.1/SEED ROOT' m_arrRouters+='10.2.2.2/STAND ALONE' \
  m_arrSnmpCommunities+='c0mmunity;READ ONLY|10.0.0.0/255.0.0.0;' \
  m_arrRunCommands+='Page;/bin/pager;-x;ops;corp;RunPw9;|3/Down*;'
out=$("$tool" "$dir/Zandrel.ini")
# The version the programs write, from its one constant.
version=$(sed -n 's/.*kZandrelVersion = "\([^"]*\)";.*/\1/p' "$TESTLIB_SRC/common/settings/ZandrelDoc.h")
[ -n "$version" ] || { echo "no kZandrelVersion in ZandrelDoc.h"; exit 1; }
for line in "== $dir/Zandrel.ini" \
  "  m_strVersion = \"$version\"" \
  '  m_nSnmpRetries = 3' \
  '  m_bSnmpV3 = 0' \
  '  m_strSmtpUser = "mailer"' \
  '  m_strSmtpPassword = "***"' \
  '  m_strSnmpV3User = "ops"' \
  '  m_strSnmpV3AuthPassword = "***"' \
  '  m_strSnmpV3PrivPassword = ""' \
  '  m_strSqlConnection = "DSN=zd;UID=u;PWD=***;"' \
  '  m_arrRouters: 2 entries' \
  '  m_arrRouters[0] = "10.1.1.1/SEED ROOT"' \
  '  m_arrRouters[1] = "10.2.2.2/STAND ALONE"' \
  '  m_arrSnmpCommunities: 1 entries' \
  '  m_arrSnmpCommunities[0] = "***;READ ONLY|10.0.0.0/255.0.0.0;"' \
  '  m_arrRunCommands[0] = "Page;/bin/pager;-x;ops;corp;***;|3/Down*;"' \
  '  m_arrDhcpServers: 0 entries'; do
  grep -qxF -- "$line" <<<"$out" || { echo "missing line: $line"; echo "$out"; exit 1; }
done
[ "$(wc -l <<<"$out")" = 187 ] || { echo "unexpected line count:"; echo "$out"; exit 1; }
! grep -qE 'S3cretSmtp|AuthKey77|SqlPw5|c0mmunity|RunPw9' <<<"$out" || { echo "a secret shows"; exit 1; }

# A settings file that is not one: status 1.
cp "$dir/Zandrel.sdl" "$dir/Other.ini"
rc=0; "$tool" "$dir/Other.ini" >/dev/null 2>"$dir/err" || rc=$?
[ $rc = 1 ] && grep -q "cannot be read whole" "$dir/err"
echo ok
