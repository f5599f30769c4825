#!/bin/sh
# Configures and builds the whole tree into ./build (or $JV_BUILD_DIR).
# JV_WARNINGS_AS_ERRORS=ON stops the build on a warning in the tree's own
# code (the test script sets it); unset, a new build warns and goes on and
# an existing one keeps what it was configured with.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${JV_BUILD_DIR:-$top/build}
# ccache keeps its cache outside the checkout.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/jvq-ccache}
export CCACHE_BASEDIR=$top
# Warning switches change no object code: a cached object built before the
# warnings were made errors is still the right object.
export CCACHE_IGNOREOPTIONS=${CCACHE_IGNOREOPTIONS:-"-Werror -Wno-restrict"}
mkdir -p "$CCACHE_DIR"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${JV_BUILD_TYPE:-Release} \
    -DJV_WARNINGS_AS_ERRORS=${JV_WARNINGS_AS_ERRORS:-OFF}
elif [ -n "${JV_WARNINGS_AS_ERRORS:-}" ] &&
     ! grep -qx "JV_WARNINGS_AS_ERRORS:BOOL=$JV_WARNINGS_AS_ERRORS" "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DJV_WARNINGS_AS_ERRORS="$JV_WARNINGS_AS_ERRORS"
fi
cmake --build "$build" --parallel "${JV_JOBS:-$(nproc)}"
