#!/usr/bin/env bash
# Configures and builds the project into ${BUILD_DIR:-build}.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
# The first build compiles everything (README.md says how long it takes);
# the progress lines ("[420/1068] ...") show how far it is. A new build
# folder is made for Ninja: on an unchanged tree it finds nothing to do in
# about a second, where make's up-to-date checks over the viewer's many
# libraries took a minute or more on a busy machine (and scripts/try builds
# every time). A folder made before keeps the generator it was made for.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
[ -f "$build/CMakeCache.txt" ] || echo "build: first build in $build: everything is compiled, which takes a while"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
