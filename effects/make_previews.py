#!/usr/bin/env python3
"""Bitmap 104 of every shipped transition module, made from the module's own
output, so the gallery never shows what a module does not do.

Draws the two preview scenes (A: green hills under a blue sky, B: a sunset
over the sea) into effects/previews/, then runs the preview tool of the test
build, which renders each module with an instance's default parameters on
the two scenes at the progress its test entry names (0.5 unless said) and
writes effects/<folder>/preview.bmp.  The effect tests check that every
module's bitmap 104 is exactly that rendering.

    ./scripts/build.sh && python3 effects/make_previews.py && ./scripts/build.sh

Commit the pictures; the build only compiles them in.  --scenes-only draws
the scenes and stops.
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..")
sys.path.insert(0, os.path.join(TOP, "scripts"))
from bmp24 import mix, write_bmp24  # noqa: E402

W, H = 96, 72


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


def main():
    scenes = os.path.join(HERE, "previews")
    os.makedirs(scenes, exist_ok=True)
    write_bmp24(os.path.join(scenes, "scene_a.bmp"), W, H, scene_a)
    write_bmp24(os.path.join(scenes, "scene_b.bmp"), W, H, scene_b)
    if "--scenes-only" in sys.argv:
        return 0
    tool_dir = os.path.join(TOP, "build", "tests", "effect_tests")
    tool = os.path.join(tool_dir, "preview_tool.exe")
    if not os.path.exists(tool):
        print("build first: %s is missing" % tool, file=sys.stderr)
        return 1
    wine_run = os.path.join(TOP, "cmake", "wine-run.sh")
    to_windows = lambda p: "Z:" + os.path.abspath(p).replace("/", "\\")
    return subprocess.call([wine_run, tool, to_windows(scenes), to_windows(HERE)], cwd=tool_dir)


if __name__ == "__main__":
    sys.exit(main())
