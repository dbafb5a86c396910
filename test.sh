#!/bin/sh
# Builds and runs the whole test suite under Wine.
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure -j2 "$@"
