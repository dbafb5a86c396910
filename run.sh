#!/bin/sh
# The main job: build, then let txhost show what the manager reports.
# Extra arguments go to txhost (e.g. ./run.sh about).
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh" >/dev/null
export ZFCTX_BUILD_DIR="$top/build"
cd "$top/build/dist"
exec "$top/cmake/wine-run.sh" txhost.exe "$@"
