#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite;
# then builds the fuzz targets with clang and runs each briefly on its seeds
# and the inputs kept in tests/data/fuzz (scripts/fuzz.sh). Both builds stop
# on a warning in the tree's own code (JV_WARNINGS_AS_ERRORS=OFF lets them go on).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
export JV_WARNINGS_AS_ERRORS=${JV_WARNINGS_AS_ERRORS:-ON}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${JV_BUILD_DIR:-$top/build}
ctest --test-dir "$build" --output-on-failure --parallel "${JV_JOBS:-$(nproc)}"
"$top/scripts/fuzz.sh"
