#!/bin/sh
# Installs the Debian 12 packages that building and testing need.
# Idempotent: packages already present are left alone; apt-get update runs only
# when something is missing.
set -eu

# The fonts: the X core fonts, the console fonts and two outline families;
# the dialog layout tests measure with DejaVu Sans, which nothing else here
# brings without the recommended packages.
PACKAGES="
  build-essential g++ cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  liblzo2-dev libmspack-dev libsqlite3-dev libsodium-dev libssl-dev
  poppler-utils xauth zlib1g-dev
  xfonts-base console-setup-linux fonts-urw-base35 fonts-dejavu-core
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
