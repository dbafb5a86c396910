#!/bin/sh
# The SDK as an author meets it: the sample modules copied out of the tree
# and built against the installed SDK folder alone with its module library
# and zfctx_add_module, their pictures made by the SDK's txpreview, then
# checked with txhost check; and small editors linked against the SDK's
# libraries.  Arguments: the installation folder, a scratch folder, the Wine
# wrapper.
set -e
dist=$1
work=$2
wine_run=$3
sdk=$dist/sdk
rm -rf "$work"
mkdir -p "$work"
cp -r "$sdk/sample" "$work/sample"

# The second sample is written with the helpers in under 40 lines.
lines=$(wc -l < "$work/sample/softwipe.c")
echo "softwipe.c: $lines lines"
[ "$lines" -lt 40 ]

# Two steps for a module without its picture: a placeholder first, then the
# picture made from the module itself and the module built again.
rm "$work/sample/softwipe.bmp"
cmake -S "$work/sample" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/cmake/toolchain-i686-mingw.cmake" -DZFCTX_SDK="$sdk" >/dev/null
cmake --build "$work/build"
win() { echo "Z:$1"; }
"$wine_run" "$sdk/bin/txpreview.exe" "$(win "$work/build/SOFTWIPE.TXE")" "$(win "$work/sample/softwipe.bmp")"
cmake --build "$work/build" | tee "$work/rebuild.txt"
grep -q "SOFTWIPE.TXE" "$work/rebuild.txt"

# The shipped pictures are the modules' own output (sdk/make_preview.py).
for name in shutter softwipe; do
  "$wine_run" "$sdk/bin/txpreview.exe" "$(win "$work/build/$(echo $name | tr a-z A-Z).TXE")" \
    "$(win "$work/$name.bmp")" >/dev/null
  cmp "$work/$name.bmp" "$sdk/sample/$name.bmp"
done
echo "the samples' pictures are their own output at progress 0.5"
# txpreview renders as the shipped modules' pictures are made: the same two
# scenes, a new instance's parameters, the progress asked for.
top=$(cd "$(dirname "$0")/../.." && pwd)
for case in wipe:0.5 push:0.35; do
  name=${case%:*}
  "$wine_run" "$sdk/bin/txpreview.exe" "$(win "$dist/EFFECTS/$(echo $name | tr a-z A-Z).TXE")" \
    "$(win "$work/shipped_$name.bmp")" "${case#*:}" >/dev/null
  cmp "$work/shipped_$name.bmp" "$top/effects/$name/preview.bmp"
done
echo "txpreview gives the shipped modules' pictures"

# The modules are checked from the installation folder, as an author would.
cd "$dist"
for module in SHUTTER SOFTWIPE; do
  status=0
  "$wine_run" txhost.exe check "Z:$work/build/$module.TXE" > "$work/check_$module.txt" || status=$?
  cat "$work/check_$module.txt"
  [ "$status" -eq 0 ]
done
# The shutter's parameter description is served and well formed.
grep -q "pass  parameters     1 parameter, 3 presets; well formed" "$work/check_SHUTTER.txt"

# A module in C++ builds on the library's own headers and its shell macro,
# with its exports in a .def file.
mkdir -p "$work/cpp"
cat > "$work/cpp/fade.cpp" <<'CPP'
#include "txe_module.h"
namespace {
const TxeDescription kFade = {.group = "Samples", .title = "Fade", .description = "A plain fade.",
                              .nTEType = TXE_TYPE_DISSOLVE};
void renderTile(const TxeTile& t, const VXAPPLYPARAM&) {
    const unsigned w = TxeWeight256(t.progress);
    TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* b) {
        TxeBlendBytes(d, a, b, (size_t)(t.x1 - t.x0) * 3, w);
    });
}
}  // namespace
TXE_MODULE_ENTRIES(kFade, renderTile)
CPP
printf 'EXPORTS\n    TxEffectInfo\n    TxEffectRender\n' > "$work/cpp/fade.def"
cp "$sdk/sample/softwipe.bmp" "$work/cpp/fade.bmp"
cat > "$work/cpp/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(fade CXX RC)
include("$sdk/cmake/zfctx_module.cmake")
set(CMAKE_CXX_STANDARD 20)
zfctx_add_module(fade SOURCES fade.cpp DEF fade.def)
CMAKE
cmake -S "$work/cpp" -B "$work/cpp/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/cmake/toolchain-i686-mingw.cmake" >/dev/null
cmake --build "$work/cpp/build" >/dev/null
status=0
(cd "$dist" && "$wine_run" txhost.exe check "Z:$work/cpp/build/FADE.TXE") > "$work/check_FADE.txt" || status=$?
tail -n 1 "$work/check_FADE.txt"
[ "$status" -eq 0 ]

# The C face of the module library is also a C++ header.
echo '#include "txe_sdk.h"' | i686-w64-mingw32-g++-posix -x c++ -std=c++17 -Wall -Wextra -Werror \
  -I"$sdk/include" -fsyntax-only -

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
