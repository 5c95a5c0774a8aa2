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
#   scripts/bench-sanitizers.sh [BENCH...]     (default: every benchmark)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build-san}
timeout=${BENCH_TIMEOUT:-1800}

if [ $# -gt 0 ]; then
  benches=("$@")
else
  benches=()
  for f in "$top"/bench/*_bench.cpp; do benches+=("$(basename "$f" .cpp)"); done
fi
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDREL_SANITIZE=ON -DZANDREL_VIEWER=ON \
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
  shift 2
  rc=0
  for b in "$@"; do
    args=()
    [ "$b" = daemon_soak_bench ] && args=(--minutes 1)
    log=bench-logs/$b.log
    started=$SECONDS
    status=0
    timeout "$timeout" "bench/$b" "${args[@]}" >"$log" 2>&1 || status=$?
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
' _ "$build" "$timeout" "${benches[@]}"
