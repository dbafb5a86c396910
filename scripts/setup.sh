#!/bin/sh
# Installs what the build and the tests need, when it is missing (Debian 12,
# as root or with sudo).  Safe to run again: it does nothing once all is there.
#
# Every build calls this, so the common case is answered without asking the
# package database: a stamp in build/ records the package list last found
# complete, and holds while the database has not changed since (dpkg
# rewrites its status file on every install or removal).
set -e
PKGS="g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 cmake ninja-build googletest python3 libstb-dev"
top=$(cd "$(dirname "$0")/.." && pwd)
stamp="$top/build/.packages-installed"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ]; then
  read -r listed < "$stamp" || true
  [ "$listed" = "$PKGS" ] && exit 0
fi

# One query for all packages; a package dpkg does not know prints no line.
# A name with ":arch" asks for that architecture, a plain name for any.
installed=$(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' $PKGS \
  2>/dev/null || true)
missing=""
for p in $PKGS; do
  want=${p%%:*}
  arch=""
  case $p in *:*) arch=${p#*:} ;; esac
  found=""
  while read -r name a state; do
    if [ "$name" = "$want" ] && [ "$state" = installed ] && { [ -z "$arch" ] || [ "$a" = "$arch" ]; }; then
      found=1
    fi
  done <<LIST
$installed
LIST
  [ -n "$found" ] || missing="$missing $p"
done

if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "installing:$missing"
  dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
mkdir -p "$top/build"
printf '%s\n' "$PKGS" > "$stamp"
