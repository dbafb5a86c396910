#!/bin/sh
# The main job: build, then start the manager on the installation's effect
# folder, print the gallery tree (txhost catalog) and draw every installed
# transition at 0.25, 0.5 and 0.75 into build/out/gallery.png (txhost
# gallery).  Arguments replace the job with one txhost command (e.g.
# ./run.sh info WIPE, ./run.sh catalog --json, ./run.sh check EFFECTS/WIPE.TXE).
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh" >/dev/null
export ZFCTX_BUILD_DIR="$top/build"
cd "$top/build/dist"
if [ $# -gt 0 ]; then
  exec "$top/cmake/wine-run.sh" txhost.exe "$@"
fi
"$top/cmake/wine-run.sh" txhost.exe catalog
mkdir -p "$top/build/out"
"$top/cmake/wine-run.sh" txhost.exe gallery --sheet ../out/gallery.png --size 128x96
echo
echo "Gallery sheet: $top/build/out/gallery.png"
