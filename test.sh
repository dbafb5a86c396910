#!/bin/sh
# Builds and runs the whole test suite under Wine.
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
cd "$top/build"
# Create the private Wine prefix once, before parallel tests would race for
# it; a prefix already made is not started again.
[ -f "$top/build/wineprefix/system.reg" ] ||
  "$top/cmake/wine-run.sh" cmd.exe /c exit >/dev/null 2>&1 || true
# One test per processor, at most 8: past that the longest program alone
# sets the time, and more Wine processes only contend.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
ctest --output-on-failure -j"$jobs" "$@"
