#!/bin/sh
# Installs what is missing, builds everything and starts the program with
# every driver library of the build registered.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${JV_BUILD_DIR:-$top/build}
export JV_DRIVER_REGISTRATION="${JV_DRIVER_REGISTRATION:-$build/etc/Vornaks/SharedFiles.ini}"
cd "$build/app"
exec "$build/app/JVQ" "$@"
