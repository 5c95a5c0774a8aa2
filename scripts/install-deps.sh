#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# Idempotent, and quick when everything is present already.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake g++ pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # libraries
  libssl-dev libsnmp-dev
  # platform tools used by the service and the tests
  iproute2 procps util-linux systemd
  # the lab: simulated agents and trap receiver
  snmp snmpd snmptrapd snmpsim python3-pysnmp4 nftables
  # DHCP leases: JSON answers, the control agent's client, a lab server;
  # tcpdump watches the ARP sweep in the lab
  nlohmann-json3-dev curl kea-dhcp4-server kea-ctrl-agent tcpdump
  # logged-on users through rpcclient; a Samba server in the lab
  smbclient samba samba-common-bin
)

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
