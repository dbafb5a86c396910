#!/usr/bin/env python3
"""The seed corpus of the fuzz targets: a few small files of every format
and variant svcImage reads, one folder per target (read holds them all).
make_corpus.py OUT_FOLDER SEED_JPEG_PROGRAM"""
import os
import struct
import subprocess
import sys
import zlib


def ramp(w, h, top=255):
    return [[(x * 37 + y * 11) % (top + 1) for x in range(w)] for y in range(h)]


# BMP ------------------------------------------------------------------
def bmp(w, h, bits, rows, palette=None, top_down=False, header=40, masks=None):
    stride = ((w * bits + 31) // 32) * 4
    pixels = bytearray()
    for r in (rows if top_down else rows[::-1]):
        line = bytearray(stride)
        for x, v in enumerate(r):
            if bits < 8:
                line[x * bits // 8] |= v << (8 - bits - (x * bits) % 8)
            elif bits == 8:
                line[x] = v
            else:
                line[x * bits // 8:(x + 1) * bits // 8] = v
        pixels += line
    pal = b"".join(bytes(c) + (b"" if header == 12 else b"\0") for c in (palette or []))
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks else b""
    offset = 14 + header + len(extra) + len(pal)
    if header == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bits, 3 if masks else 0,
                           len(pixels), 2835, 2835, len(palette or []), 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + extra + pal + bytes(pixels)


def bmps():
    g = ramp(7, 5)
    grey = [(i, i, i) for i in range(256)]
    yield "b8.bmp", bmp(7, 5, 8, g, grey)
    yield "b8td.bmp", bmp(7, 5, 8, g, grey, top_down=True)
    yield "b4.bmp", bmp(7, 5, 4, [[v % 16 for v in r] for r in g], grey[:16])
    yield "b1.bmp", bmp(9, 3, 1, [[v % 2 for v in r] for r in ramp(9, 3)], [(0, 0, 0), (255, 255, 255)])
    yield "b24.bmp", bmp(5, 4, 24, [[bytes((v, 255 - v, v // 2)) for v in r] for r in ramp(5, 4)])
    yield "b32.bmp", bmp(5, 4, 32, [[bytes((v, 255 - v, v // 2, 0)) for v in r] for r in ramp(5, 4)])
    yield "b16.bmp", bmp(5, 4, 16, [[struct.pack("<H", v * 129) for v in r] for r in ramp(5, 4)],
                         masks=(0xF800, 0x07E0, 0x001F))
    yield "bos2.bmp", bmp(7, 5, 8, g, grey, header=12)


# PNG ------------------------------------------------------------------
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(w, h, depth, colour, rows, plte=None, trns=None, interlace=False):
    ch = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]

    def line(r):
        if depth < 8:
            out = bytearray((len(r) * depth + 7) // 8)
            for x, v in enumerate(r):
                out[x * depth // 8] |= v << (8 - depth - (x * depth) % 8)
            return bytes(out)
        size = depth // 8
        return b"".join(v.to_bytes(size, "big") for px in r for v in (px if ch > 1 else (px,)))

    raw = bytearray()
    if interlace:
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        for x0, y0, dx, dy in passes:
            for y in range(y0, h, dy):
                sub = rows[y][x0::dx]
                if sub:
                    raw += b"\0" + line(sub)
    else:
        for i, r in enumerate(rows):
            raw += bytes([i % 5]) * 0 + b"\0" + line(r)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, int(interlace)))
    if plte:
        out += chunk(b"PLTE", bytes(v for c in plte for v in c))
    if trns:
        out += chunk(b"tRNS", trns)
    out += chunk(b"tEXt", b"Comment\0fuzz seed")
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    return out


def pngs():
    g = ramp(7, 5)
    yield "g8.png", png(7, 5, 8, 0, g)
    yield "g16.png", png(7, 5, 16, 0, [[v * 257 for v in r] for r in g])
    yield "g2.png", png(7, 5, 2, 0, [[v % 4 for v in r] for r in g])
    yield "rgb.png", png(5, 4, 8, 2, [[(v, 255 - v, v // 2) for v in r] for r in ramp(5, 4)])
    yield "rgba16.png", png(3, 3, 16, 6, [[(v * 257, v, 9, 65535) for v in r] for r in ramp(3, 3)])
    yield "ga.png", png(4, 3, 8, 4, [[(v, 200) for v in r] for r in ramp(4, 3)])
    yield "pal.png", png(7, 5, 8, 3, [[v % 6 for v in r] for r in g], plte=[(i * 40, 0, 255 - i * 40) for i in range(6)],
                         trns=b"\x80\xff")
    yield "pal4.png", png(7, 5, 4, 3, [[v % 16 for v in r] for r in g], plte=[(i, i, i) for i in range(0, 256, 16)])
    yield "inter.png", png(11, 9, 8, 0, ramp(11, 9), interlace=True)


# GIF ------------------------------------------------------------------
def gif(w, h, pixels, colours=256, transparent=None, interlace=False, screen=None):
    bits = max(1, (colours - 1).bit_length())
    sw, sh = screen or (w, h)
    out = b"GIF89a" + struct.pack("<HHBBB", sw, sh, 0xF0 | (bits - 1), 0, 0)
    out += bytes(v for i in range(1 << bits) for v in (i * 255 // max(1, (1 << bits) - 1),) * 3)
    if transparent is not None:
        out += bytes([0x21, 0xF9, 4, 1, 0, 0, transparent, 0])
    out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0x40 if interlace else 0)
    size = max(2, bits)
    out += bytes([size])
    clear, end, width = 1 << size, (1 << size) + 1, size + 1
    acc = nbits = 0
    codes = bytearray()

    def emit(c):
        nonlocal acc, nbits
        acc |= c << nbits
        nbits += width
        while nbits >= 8:
            codes.append(acc & 255)
            acc >>= 8
            nbits -= 8

    flat = [v for r in pixels for v in r]
    for i, v in enumerate(flat):
        if i % ((1 << width) - clear - 3) == 0:
            emit(clear)
        emit(v)
    emit(end)
    if nbits:
        codes.append(acc & 255)
    for i in range(0, len(codes), 255):
        part = codes[i:i + 255]
        out += bytes([len(part)]) + part
    return out + b"\0;"


def gifs():
    yield "g.gif", gif(7, 5, ramp(7, 5))
    yield "g4.gif", gif(7, 5, [[v % 4 for v in r] for r in ramp(7, 5)], colours=4)
    yield "gt.gif", gif(7, 5, [[v % 16 for v in r] for r in ramp(7, 5)], colours=16, transparent=3)
    yield "gi.gif", gif(9, 9, [[v % 16 for v in r] for r in ramp(9, 9)], colours=16, interlace=True)
    yield "gs.gif", gif(4, 3, [[v % 4 for v in r] for r in ramp(4, 3)], colours=4, screen=(6, 5))


# netpbm ---------------------------------------------------------------
def pnms():
    g = ramp(6, 4)
    text = lambda vals: " ".join(str(v) for v in vals).encode()
    yield "p1.pbm", b"P1\n# seed\n6 4\n" + b"\n".join(bytes(b"01"[v % 2] for v in r) for r in g) + b"\n"
    yield "p4.pbm", b"P4 10 2\n\xca\xc0\x35\x00"
    yield "p2.pgm", b"P2 6 4 255\n" + text(v for r in g for v in r)
    yield "p2m.pgm", b"P2 6 4 1000\n" + text(v * 3 for r in g for v in r)
    yield "p5.pgm", b"P5 6 4 255\n" + bytes(v for r in g for v in r)
    yield "p5w.pgm", b"P5 6 4 65535\n" + b"".join(struct.pack(">H", v * 257) for r in g for v in r)
    yield "p3.ppm", b"P3 2 2 15\n" + text(v % 16 for v in range(12))
    yield "p6.ppm", b"P6 2 2 255\n" + bytes(range(12))


# TIFF -----------------------------------------------------------------
def tiff(w, h, bits=8, samples=1, photometric=1, be=False, rows_per_strip=None, tiled=False):
    e = ">" if be else "<"
    bpp = bits * samples // 8
    data = bytes((i * 29) & 255 for i in range(w * h * bpp))
    entries = []
    tags = {256: (4, [w]), 257: (4, [h]), 258: (3, [bits] * samples), 259: (3, [1]), 262: (3, [photometric]),
            277: (3, [samples])}
    pieces = []
    if tiled:
        tags[322] = (3, [16])
        tags[323] = (3, [16])
        for ty in range(0, h, 16):
            for tx in range(0, w, 16):
                pieces.append(bytes(((tx + ty + i) * 7) & 255 for i in range(16 * 16 * bpp)))
    else:
        rps = rows_per_strip or h
        tags[278] = (4, [rps])
        for y in range(0, h, rps):
            pieces.append(data[y * w * bpp:min(h, y + rps) * w * bpp])
    n = len(tags) + 2
    ifd_size = 2 + 12 * n + 4
    arrays_at = 8 + ifd_size
    blob = bytearray()
    for t in sorted(tags):
        pass
    piece_at = arrays_at + 4 * len(pieces) * 2 + 2 * samples + 16
    offsets, counts = [], []
    for p in pieces:
        offsets.append(piece_at)
        counts.append(len(p))
        piece_at += len(p)
    tags[324 if tiled else 273] = (4, offsets)
    tags[325 if tiled else 279] = (4, counts)
    out = bytearray((b"MM" if be else b"II") + struct.pack(e + "HI", 42, 8))
    out += struct.pack(e + "H", len(tags))
    arrays = bytearray()
    for tag in sorted(tags):
        kind, vals = tags[tag]
        size = 2 if kind == 3 else 4
        raw = b"".join(struct.pack(e + ("H" if kind == 3 else "I"), v) for v in vals)
        if len(raw) <= 4:
            field = raw.ljust(4, b"\0")
        else:
            field = struct.pack(e + "I", arrays_at + len(arrays))
            arrays += raw
        out += struct.pack(e + "HHI", tag, kind, len(vals)) + field
    out += struct.pack(e + "I", 0)
    out += arrays
    out = out.ljust(offsets[0], b"\0")
    for p in pieces:
        out += p
    return bytes(out)


def tiffs():
    yield "g8.tif", tiff(7, 5)
    yield "g8be.tif", tiff(7, 5, be=True)
    yield "g16.tif", tiff(7, 5, bits=16)
    yield "g16be.tif", tiff(7, 5, bits=16, be=True)
    yield "rgb.tif", tiff(5, 4, samples=3, photometric=2, rows_per_strip=2)
    yield "tiled.tif", tiff(20, 18, tiled=True)


def main():
    out, seed_jpeg = sys.argv[1], sys.argv[2]
    families = {"bmp": bmps, "png": pngs, "gif": gifs, "pnm": pnms, "tiff": tiffs}
    os.makedirs(os.path.join(out, "read"), exist_ok=True)
    for family, make in families.items():
        folder = os.path.join(out, family)
        os.makedirs(folder, exist_ok=True)
        for name, data in make():
            for f in (os.path.join(folder, name), os.path.join(out, "read", name)):
                with open(f, "wb") as fh:
                    fh.write(data)
    jpeg = os.path.join(out, "jpeg")
    os.makedirs(jpeg, exist_ok=True)
    subprocess.run([seed_jpeg, jpeg], check=True)
    for name in os.listdir(jpeg):
        with open(os.path.join(jpeg, name), "rb") as src, open(os.path.join(out, "read", name), "wb") as dst:
            dst.write(src.read())


main()
