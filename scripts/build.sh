#!/bin/sh
# Configures and builds the whole tree into ./build (or $JV_BUILD_DIR).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${JV_BUILD_DIR:-$top/build}
# ccache keeps its cache outside the checkout.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/jvq-ccache}
export CCACHE_BASEDIR=$top
mkdir -p "$CCACHE_DIR"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${JV_BUILD_TYPE:-Release}
fi
cmake --build "$build" --parallel "${JV_JOBS:-$(nproc)}"
