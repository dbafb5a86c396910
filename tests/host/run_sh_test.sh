#!/bin/sh
# ./run.sh as a user runs it from a folder of their own: the sources and the
# sheet named there are that folder's, the closing line gives the sheet's
# full path, and help (clip's too) and a misspelt command come back through
# run.sh.
#   run_sh_test.sh REPO_TOP SCRATCH_FOLDER
set -e
top=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/appdata"
cd "$scratch"
# A catalog cache of the test's own, beside the build's.
export ZFCTX_APPDATA_DIR="Z:$scratch/appdata"
python3 - <<'PY'
import struct, zlib
def png(path, w, h, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
png("a.png", 48, 32, (200, 40, 40))
png("b.png", 48, 32, (40, 40, 200))
PY
fail() { echo "run_sh_test: $*" >&2; exit 1; }
"$top/run.sh" render DISSOLVE a.png b.png --frames 3 --sheet s.png 2>err.txt || { cat err.txt >&2; fail "render failed"; }
[ -f s.png ] || fail "s.png is not in $scratch"
grep -q "written to $scratch/s.png" err.txt || { cat err.txt >&2; fail "the closing line does not give $scratch/s.png"; }
[ ! -e "$top/build/dist/s.png" ] || fail "s.png was written into the installation"

"$top/run.sh" -h >out.txt || fail "-h did not exit 0"
grep -q "usage: txhost COMMAND" out.txt || fail "-h printed no usage"
"$top/run.sh" help >out.txt || fail "help did not exit 0"
grep -q "^  render " out.txt && grep -q "^  clip " out.txt || fail "help lists not both txhost's commands and clip"
"$top/run.sh" clip --help >out.txt || fail "clip --help did not exit 0"
grep -q "run.sh clip A B" out.txt || fail "clip --help printed no usage"
if "$top/run.sh" rendr WIPE 2>err.txt; then fail "a misspelt command exited 0"; else rc=$?; fi
[ "$rc" -eq 2 ] || fail "a misspelt command exited $rc, not 2"
grep -q "did you mean render?" err.txt || fail "no hint for a misspelt command"
echo "run.sh from $scratch: s.png written there; help and a misspelt command answered"
