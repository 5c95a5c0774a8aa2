#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UBSan, every library instrumented) in a build folder of their own and runs
# each from its checked-in seeds (tests/fuzz/seeds/TARGET/; the archive
# reader's are written by make_seeds, and the port history load starts from
# them too) for FUZZ_SECONDS (default 25),
# FUZZ_JOBS at a time (default: the number of processors). Prints each
# target's executions and findings, and fails on any crash, leak, time-out
# or undefined behaviour; the input that caused it is kept in
# $FUZZ_BUILD_DIR/artifacts/TARGET/.
#   scripts/fuzz.sh [TARGET...]     (default: every target)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$top/fuzz-build}
seconds=${FUZZ_SECONDS:-25}
jobs=${FUZZ_JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  # scripts/install-deps.sh --tests installs it; a run without it is not a pass.
  echo "fuzz: clang++ not found (scripts/install-deps.sh --tests installs it)" >&2
  exit 1
fi

cmake -S "$top" -B "$out" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZANDREL_FUZZ=ON -DZANDREL_VIEWER=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" --target zandrel_fuzz -j"$(nproc)" >"$out/build.log" 2>&1 || {
  tail -n 40 "$out/build.log"
  echo "fuzz: the targets did not build" >&2
  exit 1
}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$top"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

rm -rf "$out/seeds/archive_fuzz"
"$out/tests/fuzz/make_seeds" "$out/seeds/archive_fuzz"

# One target: fuzz from its seeds into a corpus of its own; the log keeps
# libFuzzer's final figures.
run_one() {
  local t=$1 seeds=() max_len=4096
  rm -rf "$out/artifacts/$t"
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  for d in "$top/tests/fuzz/seeds/$t" "$out/seeds/$t"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  # The service's port history load reads the archive reader's inputs.
  [ "$t" = port_history_fuzz ] && seeds+=("$out/seeds/archive_fuzz")
  case "$t" in
    archive_fuzz|settings_fuzz|netlink_fuzz|mount_info_fuzz|port_history_fuzz) max_len=8192 ;;
    ws_discovery_fuzz|dhcp_lease_fuzz) max_len=16384 ;;
  esac
  "$out/tests/fuzz/$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/artifacts/$t/" -print_final_stats=1 "$out/corpus/$t" "${seeds[@]}" \
    >"$out/$t.log" 2>&1
}
export -f run_one
export out top seconds

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
failed=()
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {} || touch "$out/{}.failed"' || true
for t in "${targets[@]}"; do
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -n 1)
  findings=$(find "$out/artifacts/$t" -type f | wc -l)
  if [ -e "$out/$t.failed" ]; then
    rm -f "$out/$t.failed"
    failed+=("$t")
    echo "fuzz: $t: ${execs:-?} executions, FAILED"
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$out/$t.log" | head -n 10 | sed 's/^/    /'
  else
    echo "fuzz: $t: ${execs:-?} executions, $findings findings"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (logs in $out/, inputs in $out/artifacts/)" >&2
  exit 1
fi
