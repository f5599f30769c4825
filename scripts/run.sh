#!/bin/sh
# Installs what is missing, builds everything and starts the program.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${JV_BUILD_DIR:-$top/build}
if [ -x "$build/app/JVQ" ]; then
  exec "$build/app/JVQ" "$@"
fi
echo "The libraries and tests are built; the program JVQ itself (the application shell) is not part of this tree yet." >&2
exit 1
