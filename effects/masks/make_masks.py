#!/usr/bin/env python3
"""The mask pack for the luma wipe (MASKLUMA.TXE): grey masks at 1920 x 1080 whose dark
areas change first (radial, clock, diamond, spiral, blinds, bars, soft
clouds), each written as an 8-bit PGM, a 16-bit PGM and an 8-bit PNG.

The build runs it into the installation's MASKS folder beside EFFECTS; the
repository keeps only this script.

    python3 effects/masks/make_masks.py OUTPUT_FOLDER [--size W H]

Every mask spans the full range: its darkest pixel is 0 and its brightest
the top value, so a luma wipe starts and ends on whole frames.  The clouds
come from a fixed seed, so every build writes the same bytes.
"""
import array
import math
import os
import random
import struct
import sys
import zlib


def radial(w, h):
    # Distance from the middle: a circle opening from the centre.
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    dx2 = [(x - cx) ** 2 for x in range(w)]
    return [[math.sqrt(a + (y - cy) ** 2) for a in dx2] for y in range(h)]


def clock(w, h):
    # The angle clockwise from twelve o'clock: a clock hand sweeping round.
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    rows = []
    for y in range(h):
        dy = y - cy   # rows run top to bottom
        rows.append([math.atan2(x - cx, -dy) % (2 * math.pi) for x in range(w)])
    return rows


def diamond(w, h):
    # |dx| + |dy| in the frame's proportions: a diamond opening from the centre.
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    dx = [abs(x - cx) / w for x in range(w)]
    return [[a + abs(y - cy) / h for a in dx] for y in range(h)]


def spiral(w, h, turns=4):
    # A corridor winding out from the centre, opened along its length: a
    # pixel's value is how far along the arm it lies, the turn it is on
    # plus its angle.
    cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
    reach = math.hypot(cx, cy)
    tau = 2 * math.pi
    rows = []
    for y in range(h):
        dy = y - cy
        row = []
        for x in range(w):
            a = (math.atan2(x - cx, -dy) % tau) / tau
            row.append(a + math.floor(turns * math.hypot(x - cx, dy) / reach - a))
        rows.append(row)
    return rows


def blinds(w, h, slats=10):
    # Horizontal slats, each opening from its top edge down.
    slat = h / float(slats)
    row_values = [(y % slat) / slat for y in range(h)]
    return [[v] * w for v in row_values]


def bars(w, h, count=24, seed=7):
    # Vertical bars of equal width in a shuffled order, each a flat grey.
    order = list(range(count))
    random.Random(seed).shuffle(order)
    row = [order[min(count - 1, x * count // w)] for x in range(w)]
    return [row[:] for _ in range(h)]


def clouds(w, h, seed=11, octaves=5):
    # Soft value noise: octaves of smoothly interpolated random grids, made
    # on a coarse grid and then enlarged, so the blobs have soft edges.
    rnd = random.Random(seed)
    cw, ch = w // 8 + 1, h // 8 + 1
    coarse = [[0.0] * cw for _ in range(ch)]
    amplitude, cell = 1.0, cw / 5.0   # five blobs across at the coarsest
    for _ in range(octaves):
        gw, gh = int(cw / cell) + 2, int(ch / cell) + 2
        grid = [[rnd.random() for _ in range(gw)] for _ in range(gh)]
        for y in range(ch):
            fy = y / cell
            iy, ty = int(fy), fy - int(fy)
            ty = ty * ty * (3 - 2 * ty)
            g0, g1 = grid[iy], grid[iy + 1]
            out = coarse[y]
            for x in range(cw):
                fx = x / cell
                ix, tx = int(fx), fx - int(fx)
                tx = tx * tx * (3 - 2 * tx)
                top = g0[ix] + (g0[ix + 1] - g0[ix]) * tx
                bottom = g1[ix] + (g1[ix + 1] - g1[ix]) * tx
                out[x] += amplitude * (top + (bottom - top) * ty)
        amplitude *= 0.5
        cell /= 2.0
    return enlarge(coarse, w, h)


def enlarge(coarse, w, h):
    # Bilinear, a row at a time: each coarse row is widened once.
    ch, cw = len(coarse), len(coarse[0])
    sx = (cw - 1) / float(w - 1) if w > 1 else 0.0
    taps = []
    for x in range(w):
        fx = x * sx
        ix = min(int(fx), cw - 2) if cw > 1 else 0
        taps.append((ix, fx - ix))
    wide = [[r[i] + (r[i + 1] - r[i]) * t for i, t in taps] for r in coarse]
    sy = (ch - 1) / float(h - 1) if h > 1 else 0.0
    rows = []
    for y in range(h):
        fy = y * sy
        iy = min(int(fy), ch - 2) if ch > 1 else 0
        t = fy - iy
        a, b = wide[iy], wide[iy + 1]
        rows.append([p + (q - p) * t for p, q in zip(a, b)])
    return rows


MASKS = [("RADIAL", radial), ("CLOCK", clock), ("DIAMOND", diamond), ("SPIRAL", spiral),
         ("BLINDS", blinds), ("BARS", bars), ("CLOUDS", clouds)]


def quantise(rows, top):
    lo = min(min(r) for r in rows)
    hi = max(max(r) for r in rows)
    scale = top / (hi - lo) if hi > lo else 0.0
    return [[int((v - lo) * scale + 0.5) for v in r] for r in rows]


def write_pgm8(path, w, h, rows):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (w, h))
        for r in rows:
            f.write(bytes(r))


def write_pgm16(path, w, h, rows):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n65535\n" % (w, h))
        for r in rows:
            a = array.array("H", r)
            if sys.byteorder == "little":
                a.byteswap()   # PGM samples are big-endian
            f.write(a.tobytes())


def write_png8(path, w, h, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)   # filter 0 on every row
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)))   # 8-bit grey
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[1]
    w, h = 1920, 1080
    if "--size" in argv:
        i = argv.index("--size")
        w, h = int(argv[i + 1]), int(argv[i + 2])
    os.makedirs(out, exist_ok=True)
    for name, make in MASKS:
        values = make(w, h)
        rows8, rows16 = quantise(values, 255), quantise(values, 65535)
        write_pgm8(os.path.join(out, name + ".PGM"), w, h, rows8)
        write_pgm16(os.path.join(out, name[:6] + "16.PGM"), w, h, rows16)
        write_png8(os.path.join(out, name + ".PNG"), w, h, rows8)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
