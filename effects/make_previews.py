#!/usr/bin/env python3
"""Draws bitmap 104 of each shipped transition module: a small 24-bit BMP
showing the transition between two scenes (A: green hills under a blue sky,
B: a sunset over the sea).  Run it after changing a picture and commit the
BMP files; the build only compiles them in.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from bmp24 import mix, write_bmp24  # noqa: E402

W, H = 96, 72
HERE = os.path.dirname(os.path.abspath(__file__))


def write_bmp(path, pixel):
    write_bmp24(path, W, H, pixel)


def scene_a(x, y):
    hill = 44 + 8 * math.sin(x / 11.0) + 4 * math.sin(x / 4.3)
    if y > hill:
        return mix((70, 160, 60), (30, 90, 30), (y - hill) / (H - hill + 1))
    if (x - 20) ** 2 + (y - 14) ** 2 < 49:
        return (255, 240, 150)
    return mix((90, 150, 230), (200, 225, 250), y / hill)


def scene_b(x, y):
    horizon = 46
    if y > horizon:
        glint = 1.0 if abs(x - 62) < 3 + (y - horizon) / 3 and (y % 3) else 0.0
        return mix(mix((30, 40, 90), (10, 15, 40), (y - horizon) / (H - horizon)),
                   (250, 180, 90), 0.6 * glint)
    if (x - 62) ** 2 + (y - 40) ** 2 < 100:
        return (255, 210, 90)
    return mix((120, 40, 110), (250, 140, 60), y / horizon)


def dissolve(x, y):
    # The two scenes blended, A on the left giving way to B on the right.
    return mix(scene_a(x, y), scene_b(x, y), x / (W - 1))


def wipe(x, y):
    # B uncovered on the left, a bright edge, and an arrow along its travel.
    edge = W // 2
    if abs(x - edge) < 1:
        return (255, 255, 255)
    cy = H // 2
    if edge + 3 <= x < edge + 10 and abs(y - cy) <= 1:
        return (255, 255, 255)                      # shaft
    if edge + 10 <= x <= edge + 16 and abs(y - cy) <= edge + 16 - x:
        return (255, 255, 255)                      # head
    return scene_b(x, y) if x < edge else scene_a(x, y)


if __name__ == "__main__":
    write_bmp(os.path.join(HERE, "dissolve", "preview.bmp"), dissolve)
    write_bmp(os.path.join(HERE, "wipe", "preview.bmp"), wipe)
