#!/usr/bin/env bash
# Configures and builds the project into ${BUILD_DIR:-build}.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# The first build compiles everything (README.md says how long it takes);
# make's progress lines ("[ 42%] ...") show how far it is.
[ -f "$build/CMakeCache.txt" ] || echo "build: first build in $build: everything is compiled, which takes a while"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
