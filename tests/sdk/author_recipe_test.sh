#!/bin/sh
# A module author's loop as documented: the recipe of MODULES.md ("Your own
# module"), the same block as the README's, run as written in a scratch
# folder against the installed SDK: the template copied, built, checked
# (with the placeholder's warning), its picture made, built again, checked,
# described and rendered with --effects.  The installed catalog's cache
# file stays as it was.  A build folder configured without the toolchain
# file stops with the command to use.  Arguments: the installation folder,
# a scratch folder, the checkout.
set -e
dist=$(cd "$1" && pwd)
work=$2
top=$3
sdk=$dist/sdk
rm -rf "$work"
mkdir -p "$work/author"

# The recipe: the sh block that begins with the SDK's folder, in both
# documents.
recipe() {
  awk '/^```sh$/ { inside = 1; first = 1; block = ""; next }
       inside && /^```$/ { if (block ~ /^sdk=/) { printf "%s", block; exit } inside = 0; next }
       inside { block = block $0 "\n" }' "$1"
}
recipe "$sdk/MODULES.md" > "$work/recipe.sh"
recipe "$top/README.md" > "$work/readme_recipe.sh"
[ -s "$work/recipe.sh" ]
cmp "$work/recipe.sh" "$work/readme_recipe.sh"
echo "MODULES.md and the README give one recipe:"
cat "$work/recipe.sh"
# Its first line says where the SDK is: here, this installation's.
head -n 1 "$work/recipe.sh" | grep -q '^sdk='
{ echo "sdk=$sdk"; tail -n +2 "$work/recipe.sh"; } > "$work/run_recipe.sh"

# An application data folder of the test's own, holding the installed
# catalog's cache file, which trying the module must leave alone.
export ZFCTX_APPDATA_DIR="Z:$work/appdata"
mkdir -p "$work/appdata"
"$dist/txhost" catalog > /dev/null
cp "$work/appdata/TXCACHE.DAT" "$work/installed_cache.dat"

(cd "$work/author" && sh -e "$work/run_recipe.sh") > "$work/recipe.txt" 2>&1 || {
  cat "$work/recipe.txt"
  exit 1
}
cat "$work/recipe.txt"
module=$work/author/myfade
# Wine says nothing of its own (no "err:" or "fixme:" lines, no prefix news).
! grep -E '^[0-9a-f]{4}:(err|fixme|warn):|^wine: ' "$work/recipe.txt"
# The first check warned about the placeholder, the second did not; both passed.
[ "$(grep -c 'warn  bitmap 104.*placeholder' "$work/recipe.txt")" -eq 1 ]
[ "$(grep -c 'points pass: the module keeps the contract' "$work/recipe.txt")" -eq 2 ]
grep -q "MYFADE.TXE  (effect 0, new)" "$work/recipe.txt"
grep -q "Title        My Fade" "$work/recipe.txt"
# The picture is the module's own output, and the sheet a PNG file.
! cmp -s "$module/myfade.bmp" "$sdk/cmake/placeholder.bmp"
[ "$(head -c 4 "$module/look.png" | od -An -c | tr -d ' ')" = "211PNG" ]
echo "the recipe built, checked, previewed and rendered the module where it is built"

# Nothing was copied into the installation; the installed catalog's cache
# file is as it was, the tried folder's is its own.
[ ! -e "$dist/EFFECTS/MYFADE.TXE" ]
cmp "$work/installed_cache.dat" "$work/appdata/TXCACHE.DAT"
ls "$work"/appdata/Folders/*/TXCACHE.DAT
(cd "$module" && "$sdk/bin/txhost" about --effects build) > "$work/about.txt"
grep -q "^effect folder     $module/build/\$" "$work/about.txt"
grep -q "^catalog cache     .*/appdata/Folders/[0-9A-F]\{8\}/TXCACHE.DAT\$" "$work/about.txt"
grep -q "^Wine prefix       /" "$work/about.txt"
echo "the installed catalog's cache file is untouched"

# Without the toolchain file the configure step stops and says what to do.
cp -r "$sdk/template" "$work/native"
if cmake -S "$work/native" -B "$work/native/build" -G Ninja -DZFCTX_SDK="$sdk" > "$work/native.txt" 2>&1; then
  echo "configured without the toolchain file"
  exit 1
fi
cat "$work/native.txt"
grep -q "effect modules are 32-bit Windows DLLs" "$work/native.txt"
grep -q -- "-DCMAKE_TOOLCHAIN_FILE=$sdk/cmake/toolchain-i686-mingw.cmake" "$work/native.txt"
echo "a build without the toolchain file stops at configure time"
