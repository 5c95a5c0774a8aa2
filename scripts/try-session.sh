# The desktop session of the user who ran scripts/try through sudo, which
# drops the session's variables. Sourced by scripts/try and its test.

# session_bus_of UID PID: prints the address of UID's session bus: the
# DBUS_SESSION_BUS_ADDRESS of the nearest process of UID among PID and its
# parents (the shell that ran sudo, started inside the desktop's session,
# whatever its bus: systemd's /run/user/UID/bus or a dbus-run-session's
# own), else /run/user/UID/bus when that socket exists. Prints nothing and
# fails when there is neither.
session_bus_of() {
  local uid=$1 pid=$2 stat address
  while [ -n "$pid" ] && [ "$pid" -gt 1 ] 2>/dev/null; do
    if [ "$(stat -c %u "/proc/$pid" 2>/dev/null)" = "$uid" ]; then
      address=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p' | head -n 1)
      if [ -n "$address" ]; then
        printf '%s\n' "$address"
        return 0
      fi
    fi
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || break
    stat=${stat##*) }
    pid=$(echo "$stat" | cut -d' ' -f2)
  done
  if [ -S "/run/user/$uid/bus" ]; then
    echo "unix:path=/run/user/$uid/bus"
    return 0
  fi
  return 1
}
