#!/bin/sh
# Installs what the build and the tests need, when it is missing (Debian 12,
# as root or with sudo).  Safe to run again: it does nothing once all is there.
#
# Every build asks first, so the common case is answered without the package
# database: a stamp in build/ records the package list last found complete
# (scripts/packages.sh).
set -e
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
top=$(cd -- "$here/.." && pwd)
. "$top/scripts/packages.sh"
packages_ready "$top/build" && exit 0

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
printf '%s\n' "$PKGS" > "$top/build/.packages-installed"
