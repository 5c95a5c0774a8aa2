#!/usr/bin/env bash
# Builds every benchmark of bench/ (the viewer's too) with AddressSanitizer
# and UBSan in ${BUILD_DIR:-build-san} and runs each once, inside a network
# namespace of its own as scripts/test runs the tests. A benchmark that does
# not build, ends with a failure, reports a sanitizer finding (a leak
# included) or outlives BENCH_TIMEOUT seconds (default 1800) fails the run;
# each one's output is kept in $BUILD_DIR/bench-logs/. The lab's benchmarks,
# the database export's server, the daemon soak (one minute here) and the
# daemon's control codes need root. The figures mean little under the
# sanitizers: this checks that the benchmarks still run, not how fast.
#   scripts/bench-sanitizers.sh [--figures] [--runs N] [BENCH...]
#                                              (default: every benchmark)
# --figures measures instead: the benchmarks are built without sanitizers
# (RelWithDebInfo, in ${BUILD_DIR:-build-bench}), and each runs N times
# (default 3) on the machine as it is ("idle") and N times beside
# `stress-ng --cpu 8 --vm 4 --vm-bytes 256M` ("stress": busy cores, caches
# and memory bus, as on a desktop that builds or browses). Each run prints
# the bench's figures (its result lines), its whole CPU time (user and
# system, its threads included) and the load average when it ended; the
# logs are in $BUILD_DIR/bench-logs/BENCH.{idle,stress}.N.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
figures=0
runs=3
while [ $# -gt 0 ]; do
  case "$1" in
    --figures) figures=1; shift ;;
    --runs) runs=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $figures -eq 1 ]; then
  build=${BUILD_DIR:-$top/build-bench}
  sanitize=OFF
  command -v stress-ng >/dev/null || { echo "stress-ng is missing: scripts/install-deps.sh --tests" >&2; exit 1; }
else
  build=${BUILD_DIR:-$top/build-san}
  sanitize=ON
fi
timeout=${BENCH_TIMEOUT:-1800}

if [ $# -gt 0 ]; then
  benches=("$@")
else
  benches=()
  for f in "$top"/bench/*_bench.cpp; do benches+=("$(basename "$f" .cpp)"); done
fi
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDREL_SANITIZE=$sanitize -DZANDREL_VIEWER=ON \
  -DBUILD_TESTING=ON >/dev/null
# The daemon soak and the control codes' bench run the daemon of this build.
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}" --target "${benches[@]}" ZandrelSrv

mkdir -p "$build/bench-logs"
# Undefined behaviour ends the program; QtWebEngine frees some objects
# through a base without a virtual destructor, which is not ours to fix.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=new_delete_type_mismatch=0
export ZANDREL_SOURCE_DIR=$top # where the lab's benchmarks find the lab
unshare --net --mount --propagation private -- bash -c '
  ip link set lo up
  mkdir -p /run/netns && mount -t tmpfs tmpfs /run/netns
  cd "$1"
  timeout=$2
  figures=$3
  runs=$4
  shift 4
  rc=0
  # One run of bench $1 with its output in $2; its status in $status.
  run() {
    args=()
    [ "$1" = daemon_soak_bench ] && args=(--minutes 1)
    status=0
    if [ "$figures" -eq 1 ]; then
      /usr/bin/time -f "%U %S" -o "$2.cpu" timeout "$timeout" "bench/$1" "${args[@]}" >"$2" 2>&1 || status=$?
    else
      timeout "$timeout" "bench/$1" "${args[@]}" >"$2" 2>&1 || status=$?
    fi
  }
  # What a run printed after the benchmark library'"'"'s header, indented.
  results() {
    awk '"'"'/^-+$/ { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; ++i) print "    " line[i] }'"'"' "$1"
  }
  for b in "$@"; do
    if [ "$figures" -eq 1 ]; then
      for load in idle stress; do
        stress=
        if [ $load = stress ]; then
          stress-ng --cpu 8 --vm 4 --vm-bytes 256M --quiet &
          stress=$!
          sleep 5 # until its workers run
        fi
        for n in $(seq "$runs"); do
          log=bench-logs/$b.$load.$n.log
          run "$b" "$log"
          cpu=$(awk "{ printf \"%.0f\", (\$1 + \$2) * 1000 }" "$log.cpu" 2>/dev/null || echo "?")
          echo "$b $load $n: exit status $status, CPU $cpu ms, load $(cut -d" " -f1-3 /proc/loadavg)"
          results "$log"
          [ $status -eq 0 ] || [ $status -eq 77 ] || rc=1
        done
        if [ -n "$stress" ]; then
          kill "$stress"
          wait "$stress" || true
        fi
      done
      continue
    fi
    log=bench-logs/$b.log
    started=$SECONDS
    run "$b" "$log"
    if [ $status -eq 77 ]; then
      echo "skip $b: $(tail -n 1 "$log")"
    elif [ $status -ne 0 ] || grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log"; then
      echo "FAIL $b (exit status $status, $((SECONDS - started)) s): $PWD/$log"
      rc=1
    else
      echo "ok   $b ($((SECONDS - started)) s)"
    fi
  done
  exit $rc
' _ "$build" "$timeout" "$figures" "$runs" "${benches[@]}"
