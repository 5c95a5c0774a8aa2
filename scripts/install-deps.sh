#!/usr/bin/env bash
# Installs the Debian packages that building and running (and, with --tests,
# testing) need.
# Idempotent, and quick when everything is present already.
set -euo pipefail

# What building and running the service needs.
PACKAGES=(
  # build
  build-essential cmake g++ pkg-config git
  # libraries
  libssl-dev libsnmp-dev nlohmann-json3-dev
  # programs the service runs: the DHCP server's API client, rpcclient
  iproute2 procps util-linux curl smbclient samba-common-bin
)

# What the tests add: test libraries, the fuzzer's compiler, and the lab's
# peers (simulated agents, a trap receiver, a DHCP server, a Samba server).
# Usage: install-deps.sh [--tests]
if [ "${1:-}" = "--tests" ]; then
  PACKAGES+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    systemd
    snmp snmpd snmptrapd snmpsim python3-pysnmp4 nftables
    kea-dhcp4-server kea-ctrl-agent tcpdump
    samba
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
