#!/bin/sh
# Ctrl-C during a render, as a terminal sends it (SIGINT to the process):
# txhost stops, says so, exits 130, and leaves no unreadable file: no part
# file, no GIF or sheet, and every PNG frame it put in place is whole.
#   interrupt_test.sh WINE_RUN TXHOST SCRATCH_FOLDER
set -e
run=$1
txhost=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/appdata"
cd "$scratch"
export ZFCTX_APPDATA_DIR="Z:$scratch/appdata"
fail() { echo "interrupt_test: $*" >&2; cat err.txt >&2 2>/dev/null || true; exit 1; }
"$run" "$txhost" render BLUR --size 1280x720 --frames 100000 --out big --gif big.gif --sheet big.png \
  >out.txt 2>err.txt &
pid=$!
# Interrupt once a few frames are down (at most 60 s of waiting).
i=0
while [ "$(ls big 2>/dev/null | grep -c '^frame.*\.png$')" -lt 3 ]; do
  i=$((i + 1))
  [ $i -le 600 ] || { kill -9 $pid; fail "no frames after 60 s"; }
  sleep 0.1
done
kill -INT $pid
code=0
wait $pid || code=$?
[ "$code" = 130 ] || fail "exit code $code, not 130"
grep -q "txhost: interrupted: the render stopped after" err.txt || fail "the interrupt is not said"
! grep -q "written to" err.txt || fail "an interrupted render claims its outputs"
[ ! -e big.gif ] && [ ! -e big.png ] || fail "a GIF or sheet of an interrupted render is there"
[ -z "$(find . -name '*.part')" ] || fail "part files are left: $(find . -name '*.part')"
python3 - <<'PY' || fail "an unreadable frame file is left"
import os, struct, sys, zlib
for name in sorted(os.listdir("big")):
    if not name.endswith(".png"):
        continue
    data = open(os.path.join("big", name), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name
    at, kinds = 8, []
    while at < len(data):
        n, = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        assert zlib.crc32(data[at + 4:at + 8 + n]) == struct.unpack(">I", data[at + 8 + n:at + 12 + n])[0], name
        kinds.append(kind)
        at += 12 + n
    assert kinds[-1] == b"IEND", name
PY
echo "interrupt_test: stopped with 130 after $(ls big | grep -c '\.png$') whole frames"
