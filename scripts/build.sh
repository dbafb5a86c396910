#!/bin/sh
# Configures (once) and builds everything into build/dist.
set -e
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
top=$(cd -- "$here/.." && pwd)
. "$top/scripts/packages.sh"
packages_ready "$top/build" || "$top/scripts/setup.sh"
if [ ! -f "$top/build/build.ninja" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686-mingw.cmake" >/dev/null
fi
# Ninja itself rather than cmake --build, which only starts it: one process
# fewer on a build that finds nothing to do.
ninja -C "$top/build"
