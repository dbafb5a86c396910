#!/bin/sh
# txhost, or the SDK's txpreview, under Wine from any folder: runs the
# program of this script's own name from the installation the script lies
# in (its top folder, or sdk/bin), with the arguments as given.  Relative
# paths mean the folder it was started in; Wine's own messages are silenced
# (WINEDEBUG=-all, unless set), as are its Mono and Gecko prompts.
#
# The Wine prefix: $ZFCTX_WINEPREFIX when set; else, for an installation in
# a build tree (build/dist), build/wineprefix, which ./run.sh and the tests
# use; else ${XDG_DATA_HOME:-~/.local/share}/zfctx/wineprefix.  The shell's
# WINEPREFIX is not used, so no other Wine program's prefix is touched.  The
# catalog cache file lies in the prefix, drive_c/users/$USER/AppData/Roaming/
# ZfcTx/TXCACHE.DAT (or in $ZFCTX_APPDATA_DIR); `txhost about` prints both.
set -e
# A link to the script (~/bin/txhost) means the installation it points into.
self=$(readlink -f "$0" 2>/dev/null || echo "$0")
here=$(cd "$(dirname "$self")" && pwd)
name=$(basename "$self")
case $here in
  */sdk/bin) install=${here%/sdk/bin} ;;
  *) install=$here ;;
esac
case $name in
  txpreview*) program=$install/sdk/bin/txpreview.exe ;;
  *) program=$install/txhost.exe ;;
esac
if [ -n "$ZFCTX_WINEPREFIX" ]; then
  prefix=$ZFCTX_WINEPREFIX
elif [ -f "$install/../CMakeCache.txt" ]; then
  prefix=$(cd "$install/.." && pwd)/wineprefix
else
  prefix=${XDG_DATA_HOME:-$HOME/.local/share}/zfctx/wineprefix
fi
if ! command -v wine >/dev/null 2>&1; then
  echo "$name: Wine is needed to run $program (Debian: dpkg --add-architecture i386," \
    "then apt-get install wine wine32:i386)" >&2
  exit 1
fi
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  # Made once, without Wine's words about it.
  echo "$name: making the Wine prefix $WINEPREFIX (once, a few seconds)" >&2
  mkdir -p "$WINEPREFIX"
  wine wineboot.exe -i >/dev/null 2>&1 || true
fi
exec wine "$program" "$@"
