#!/usr/bin/env bash
# Builds the archive reader's libFuzzer target with clang (address and
# undefined-behaviour sanitizers) in its own folder, seeds it with files the
# writer produces, and runs it for about a minute. Fails on a crash, a leak
# or undefined behaviour. Skipped when clang++ is not installed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/fuzz-build}
seconds=${FUZZ_SECONDS:-60}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 0
fi

# The archive, the records and the data file layouts; nothing else of the tree.
sources=(
  common/Archive.cpp common/ArchiveClasses.cpp common/ArchiveFile.cpp common/AlertItem.cpp
  common/DataFileDump.cpp common/DatabaseFile.cpp common/DbItem.cpp common/DumpField.cpp
  common/MapStringToOb.cpp common/Object.cpp common/PortStatItem.cpp common/RouteItem.cpp
  common/ScanDeviceItem.cpp common/ScanSwitchItem.cpp common/ServerItem.cpp common/TextConversion.cpp
)
cd "$top"
mkdir -p "$out/corpus" "$out/artifacts"
flags=(-std=c++20 -O1 -g -I"$top" -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
clang++ "${flags[@]}" -fsanitize=fuzzer tests/fuzz/archive_fuzz.cpp "${sources[@]}" -o "$out/archive_fuzz"
clang++ "${flags[@]}" tests/fuzz/make_seeds.cpp "${sources[@]}" -o "$out/make_seeds"
rm -rf "$out/seeds"
"$out/make_seeds" "$out/seeds"

echo "fuzz: running the archive reader for ${seconds} s"
"$out/archive_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$out/artifacts/" -print_final_stats=1 "$out/corpus" "$out/seeds" 2>"$out/fuzz.log" || {
  tail -n 60 "$out/fuzz.log"
  echo "fuzz: the archive reader failed; the input is in $out/artifacts/"
  exit 1
}
tail -n 12 "$out/fuzz.log"
