#!/usr/bin/env python3
"""Draws the resource module's default pictures as small 24-bit BMP files.

preview_a..f: six preview frames of the kind an editor's gallery shows a
transition between (two scenes per pair); mask: the default wipe mask, a
smooth left-to-right grey ramp.  Run it after changing a picture and commit
the BMP files; the build only compiles them in.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from bmp24 import mix, write_bmp24  # noqa: E402

W, H = 96, 72
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")


def write_bmp(name, w, h, pixel):
    write_bmp24(os.path.join(HERE, name), w, h, pixel)


def clamp(v):
    return max(0, min(255, v))


def landscape(x, y):
    """Blue sky, sun, green hills."""
    hill = 44 + 8 * math.sin(x / 11.0) + 4 * math.sin(x / 4.3)
    if y > hill:
        shade = (y - hill) / (H - hill + 1)
        return mix((70, 160, 60), (30, 90, 30), shade)
    if (x - 72) ** 2 + (y - 16) ** 2 < 64:
        return (255, 230, 90)
    return mix((90, 150, 230), (200, 225, 250), y / hill)


def sunset(x, y):
    """Orange sky over a dark sea with the sun's reflection."""
    horizon = 42
    if y < horizon:
        if (x - 48) ** 2 + (y - 36) ** 2 < 100:
            return (255, 210, 120)
        return mix((120, 40, 110), (250, 140, 60), y / horizon)
    glint = abs(x - 48) < 6 - (y - horizon) / 8 and (y % 3) == 0
    return (240, 170, 90) if glint else mix((40, 40, 90), (10, 20, 50), (y - horizon) / (H - horizon))


def city(x, y):
    """Night skyline with lit windows."""
    heights = [30, 18, 40, 24, 50, 34, 22, 44, 28, 36, 20, 46]
    col = x // 8
    top = H - heights[col % len(heights)]
    if y >= top:
        lit = (x % 8) in (2, 5) and (y % 6) in (2, 3) and ((x * 7 + y * 3) % 5) != 0
        return (250, 220, 120) if lit else (35, 35, 45)
    return mix((10, 10, 40), (60, 40, 90), y / H)


def colour_bars(x, y):
    """Test bars, the frame an editor shows when nothing is loaded."""
    bars = [(192, 192, 192), (192, 192, 0), (0, 192, 192), (0, 192, 0),
            (192, 0, 192), (192, 0, 0), (0, 0, 192)]
    if y > 54:
        return (clamp(int(x * 255 / (W - 1))),) * 3
    return bars[x * len(bars) // W]


def letter(ch, fg, bg):
    """A big letter on a soft background: the classic A and B clips."""
    glyphs = {
        "A": ["  ##  ", " #  # ", "#    #", "######", "#    #", "#    #", "#    #"],
        "B": ["##### ", "#    #", "#    #", "##### ", "#    #", "#    #", "##### "],
    }
    g = glyphs[ch]

    def pixel(x, y):
        gx, gy = (x - 24) // 8, (y - 8) // 8
        if 0 <= gy < len(g) and 0 <= gx < len(g[0]) and g[gy][gx] == "#":
            return fg
        return mix(bg, (255, 255, 255), 0.25 * ((x + y) % 16 < 8))
    return pixel


def main():
    os.makedirs(HERE, exist_ok=True)
    write_bmp("preview_a.bmp", W, H, letter("A", (200, 30, 30), (250, 200, 200)))
    write_bmp("preview_b.bmp", W, H, letter("B", (30, 60, 200), (200, 210, 250)))
    write_bmp("preview_c.bmp", W, H, landscape)
    write_bmp("preview_d.bmp", W, H, sunset)
    write_bmp("preview_e.bmp", W, H, city)
    write_bmp("preview_f.bmp", W, H, colour_bars)
    # A ramp whose ends are pure black and white, so a default mask wipe
    # starts and finishes exactly.
    write_bmp("mask.bmp", 64, 48, lambda x, y: (int(round(x * 255 / 63)),) * 3)


if __name__ == "__main__":
    main()
