#!/bin/sh
# The SDK as an author meets it: the sample module copied out of the tree and
# built against the installed SDK folder alone, then checked with txhost
# check; and a small editor deriving from CzTxEffect linked against the
# SDK's libraries.  Arguments: the installation folder, a scratch folder,
# the Wine wrapper.
set -e
dist=$1
work=$2
wine_run=$3
rm -rf "$work"
mkdir -p "$work"
cp -r "$dist/sdk/sample" "$work/sample"
cmake -S "$work/sample" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$dist/sdk/cmake/toolchain-i686-mingw.cmake" -DZFCTX_SDK="$dist/sdk" >/dev/null
cmake --build "$work/build"

# The module is checked from the installation folder, as an author would.
cd "$dist"
status=0
"$wine_run" txhost.exe check "Z:$work/build/SHUTTER.TXE" > "$work/check.txt" || status=$?
cat "$work/check.txt"
[ "$status" -eq 0 ]
# Its parameter description is served and well formed.
grep -q "pass  parameters     1 parameter, 3 presets; well formed" "$work/check.txt"

# An editor needs only the SDK's headers and libraries.
cat > "$work/editor.cpp" <<'CPP'
#include "zfctxeff.h"
class Editor : public CzTxEffect {};
int main() {
    Editor editor;
    GETEFF instance = {};
    instance.nEffectNo = -1;
    return editor.vxClipDelete(&instance) ? 0 : 1;
}
CPP
i686-w64-mingw32-g++-posix -std=c++17 -I"$dist/sdk/include" "$work/editor.cpp" -o "$work/editor.exe" \
  -L"$dist/sdk/lib" -lzfctxeff -lzfcfw -static-libgcc -static-libstdc++
echo "editor linked against the SDK"

# An editor in C needs only zfctx.h and the import library.
cat > "$work/editor.c" <<'C'
#include "zfctx.h"
int main(void) {
    ZFCTXHOST* host = vxCreateHost();
    GETEFF instance = {0};
    instance.nEffectNo = -1;
    return host && vxClipDelete(host, &instance) && vxDestroyHost(host) ? 0 : 1;
}
C
i686-w64-mingw32-gcc -std=c89 -pedantic-errors -I"$dist/sdk/include" "$work/editor.c" \
  -o "$work/editor_c.exe" -L"$dist/sdk/lib" -lzfctxeff
echo "C editor linked against the SDK"
