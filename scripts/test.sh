#!/bin/sh
# Installs what is missing, builds everything and runs the whole test suite.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${JV_BUILD_DIR:-$top/build}
ctest --test-dir "$build" --output-on-failure --parallel "${JV_JOBS:-$(nproc)}"
