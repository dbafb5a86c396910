"""Writing small 24-bit BMP pictures, for the scripts that draw the product's
resource pictures."""
import struct


def write_bmp24(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top."""
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):          # bottom-up rows
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    """Colour a moved by t (0..1) towards b, rounded."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))
