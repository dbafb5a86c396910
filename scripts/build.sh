#!/bin/sh
# Configures (once) and builds everything into build/dist.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
if [ ! -f "$top/build/build.ninja" ]; then
  cmake -S "$top" -B "$top/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686-mingw.cmake" >/dev/null
fi
# Ninja itself rather than cmake --build, which only starts it: one process
# fewer on a build that finds nothing to do.
ninja -C "$top/build"
