#!/usr/bin/env bash
# Labels: viewer
# The resources on an unchanged tree: scripts/build.sh (which scripts/try
# runs every time) configures the build again before it builds; a second
# configure and build of the resource library then generate, compile and
# link nothing. The chart scripts' resource file was written at every
# configure, so rcc's source was rebuilt and the viewer linked again.
set -euo pipefail
. "$(dirname "$0")/../../support/testlib.sh"
src=${ZANDREL_SOURCE_DIR:?}
make_temp
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

configure() {
  cmake -S "$src" -B "$T/build" -DBUILD_TESTING=OFF -DZANDREL_VIEWER=ON "${launcher[@]}" >"$T/configure.log" 2>&1 ||
    fail "configure failed: $(tail -20 "$T/configure.log")"
}
configure
cmake --build "$T/build" --target zandrel_viewer_resources -j2 >"$T/first.log" 2>&1 ||
  fail "the first build failed: $(tail -20 "$T/first.log")"
grep -q "qrc_chartscripts" "$T/first.log" || fail "the first build made no chart scripts' resource"
configure
cmake --build "$T/build" --target zandrel_viewer_resources -j2 >"$T/second.log" 2>&1 ||
  fail "the second build failed: $(tail -20 "$T/second.log")"
if grep -E "Generating|Building|Linking" "$T/second.log"; then
  fail "the second build on an unchanged tree made the lines above"
fi
echo PASS
