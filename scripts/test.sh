#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite;
# then builds the fuzz targets with clang and runs each briefly on its seeds
# and the inputs kept in tests/data/fuzz (scripts/fuzz.sh).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${JV_BUILD_DIR:-$top/build}
ctest --test-dir "$build" --output-on-failure --parallel "${JV_JOBS:-$(nproc)}"
"$top/scripts/fuzz.sh"
