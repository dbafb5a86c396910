#!/bin/sh
# The main job: build, then start the manager on the installation's effect
# folder, print the gallery tree (txhost catalog), draw every installed
# transition at 0.25, 0.5 and 0.75 into build/out/gallery.png and write the
# page build/out/gallery/index.html (txhost gallery).  Arguments replace the
# job with one txhost command (e.g. ./run.sh info WIPE, ./run.sh render WIPE
# a.png b.png --sheet s.png), or with ./run.sh clip A B ... (scripts/clip.py).
# txhost runs in the folder this script was started in, so relative paths
# mean what the user typed; it finds the installation from its own place.
set -e
top=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$top/build/build.ninja" ]; then
  echo "First build: configuring and compiling everything into build/ (a few minutes; later runs take a moment)" >&2
fi
log="$top/build/run-build.log"
mkdir -p "$top/build"
if ! "$top/scripts/build.sh" >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (its output is above, and in $log)" >&2
  exit 1
fi
export ZFCTX_BUILD_DIR="$top/build"
txhost="$top/build/dist/txhost.exe"
# clip drives ffmpeg and txhost from this side: Wine does not pass a
# native program's exit code back to a Windows one.
if [ "$1" = clip ]; then
  shift
  exec python3 "$top/scripts/clip.py" "$@"
fi
# txhost's list of commands, and the one this script adds.
if [ "$*" = help ]; then
  "$top/cmake/wine-run.sh" "$txhost" help
  echo
  echo "Through ./run.sh only (it runs ffmpeg on this side of Wine):"
  echo "  clip     two clips joined by a transition, ffmpeg decoding and encoding (./run.sh clip --help)"
  exit 0
fi
if [ $# -gt 0 ]; then
  exec "$top/cmake/wine-run.sh" "$txhost" "$@"
fi
"$top/cmake/wine-run.sh" "$txhost" catalog
mkdir -p "$top/build/out"
# Z: is Wine's drive for the host system's root.
"$top/cmake/wine-run.sh" "$txhost" gallery --sheet "Z:$top/build/out/gallery.png" --size 128x96
"$top/cmake/wine-run.sh" "$txhost" gallery --html "Z:$top/build/out/gallery" --size 192x144
echo
echo "Gallery sheet: $top/build/out/gallery.png"
echo "Gallery page:  $top/build/out/gallery/index.html"
