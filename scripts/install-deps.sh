#!/usr/bin/env bash
# Installs the Debian packages that building and running (and, with --tests,
# testing) need.
# Idempotent, and quick when everything is present already.
set -euo pipefail

# What building and running the service needs.
PACKAGES=(
  # build
  build-essential cmake ninja-build g++ pkg-config git
  # the programs link with lld, a fraction of the default linker's time
  lld
  # libraries
  libssl-dev libsnmp-dev nlohmann-json3-dev unixodbc-dev libxxhash-dev
  # password checks of the accounts alert commands run as
  libpam0g-dev
  # the database export: the ODBC driver manager and its two drivers, SQLite
  # (the embedded database) and PostgreSQL (a database server)
  unixodbc libsqliteodbc odbc-postgresql
  # programs the service runs: the DHCP server's API client, rpcclient
  iproute2 procps util-linux curl smbclient samba-common-bin
  # the viewer: Qt 6 (widgets, web pages, sounds) and the font families its
  # look names (Tahoma and MS Sans Serif faces, Arial metrics, DejaVu for
  # Verdana and Impact)
  qt6-base-dev qt6-webengine-dev qt6-multimedia-dev
  # the pinned chart scripts of the information window's pages (their
  # SHA-256 is checked by the build: viewer/resources/chart-scripts.sha256)
  libjs-d3 libjs-rickshaw
  fontconfig fonts-wine fonts-liberation2 fonts-dejavu-core
)

# What the tests add: test libraries, the fuzzer's compiler, and the lab's
# peers (simulated agents, a trap receiver, a DHCP server, a Samba server).
# Usage: install-deps.sh [--tests | --lab]
# --lab adds only what the lab's simulated switches need (scripts/try).
if [ "${1:-}" = "--lab" ]; then
  PACKAGES+=(snmp snmpsim python3 python3-pysnmp4 nftables)
fi
if [ "${1:-}" = "--tests" ]; then
  PACKAGES+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    # the format check's one pinned version
    clang-format-14
    systemd
    snmp snmpd snmptrapd snmpsim python3 python3-pysnmp4 nftables openssl
    kea-dhcp4-server kea-ctrl-agent tcpdump
    samba
    # the viewer's tests: a display server for screenshots, a browser for
    # the HTML pages, PDF rendering of printouts, image comparison
    xvfb chromium poppler-utils imagemagick
    # the desktop entry's check
    desktop-file-utils
    # the viewer seen from outside, as screen readers see it (AT-SPI), and
    # under a window manager without a tray; keys typed and windows read
    # from the X server as a user's desktop does
    at-spi2-core python3-pyatspi dbus openbox wmctrl xdotool x11-utils
    # the mail session's tests: a mail server with SASL logins
    postfix sasl2-bin libsasl2-modules
    # the syslog channel's tests: a real syslog receiver
    rsyslog
    # the database export's tests: SQLite's client, a PostgreSQL server
    sqlite3 postgresql
    # the benchmarks' busy desktop (scripts/bench-sanitizers.sh --figures)
    stress-ng
  )
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# fonts-wine keeps its faces in Wine's own folder, out of fontconfig's
# sight: link its Tahoma into the local fonts folder. (Its MS Sans Serif is
# a bitmap face, which fontconfig leaves out; the viewer draws that family
# in Tahoma.)
fontdir=/usr/local/share/fonts/zandrel
if [ ! -e "$fontdir/tahoma.ttf" ]; then
  $SUDO mkdir -p "$fontdir"
  for f in tahoma.ttf tahomabd.ttf; do
    $SUDO ln -sf "/usr/share/wine/fonts/$f" "$fontdir/$f"
  done
  $SUDO fc-cache -f "$fontdir" >/dev/null
fi
