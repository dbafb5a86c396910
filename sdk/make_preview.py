#!/usr/bin/env python3
"""Draws sample/preview.bmp, the sample module's bitmap 104: the shutter half
way, twelve bands each with its upper half on the second clip."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "scripts"))
from bmp24 import write_bmp24  # noqa: E402

W, H = 96, 72
BAND = (H + 11) // 12


def pixel(x, y):
    return (52, 112, 196) if y % BAND < BAND // 2 else (236, 176, 64)


write_bmp24(os.path.join(here, "sample", "preview.bmp"), W, H, pixel)
