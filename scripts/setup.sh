#!/bin/sh
# Installs what the build and the tests need, when it is missing (Debian 12,
# as root or with sudo).  Safe to run again: it does nothing once all is there.
set -e
PKGS="g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 cmake ninja-build googletest python3 libstb-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "installing:$missing"
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
