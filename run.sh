#!/bin/sh
# The main job: build, then start the manager on the installation's effect
# folder and print the gallery tree (txhost catalog).  Arguments replace the
# command (e.g. ./run.sh info WIPE, ./run.sh catalog --json, ./run.sh about).
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh" >/dev/null
export ZFCTX_BUILD_DIR="$top/build"
[ $# -eq 0 ] && set -- catalog
cd "$top/build/dist"
exec "$top/cmake/wine-run.sh" txhost.exe "$@"
