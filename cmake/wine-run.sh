#!/bin/sh
# Runs a Windows program under Wine with a private prefix inside the build tree,
# quiet, and without the Mono/Gecko install prompts.
here=$(cd "$(dirname "$0")" && pwd)
: "${ZFCTX_BUILD_DIR:=$PWD}"
if [ -z "$WINEPREFIX" ]; then
  # CTest runs tests from inside the build tree: find its top by CMakeCache.txt.
  d=$ZFCTX_BUILD_DIR
  while [ "$d" != "/" ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
  [ -f "$d/CMakeCache.txt" ] || d=$ZFCTX_BUILD_DIR
  WINEPREFIX="$d/wineprefix"
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
exec wine "$@"
