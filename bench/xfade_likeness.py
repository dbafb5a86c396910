#!/usr/bin/env python3
"""How alike the xfade-named presets look to ffmpeg's xfade.

Renders every preset whose name is one of the installed ffmpeg's xfade
transitions with txhost (through the manager, from two textured 720 x 576
stills, at progress 0.25, 0.5 and 0.75) and the same transition with xfade
(planar RGB, so no colour conversion comes between), and prints the PSNR of
each pair.  For the random transitions (xfade's dissolve) pixels cannot
match one by one, so the share of pixels that have switched to the second
picture is compared instead.  Goal: every deterministic preset at 30 dB or
more at the three progress values, a random one within 2 points.

    bench/xfade_likeness.py [NAME ...]     (ffmpeg is installed when missing)

Benchmark-only: the tests never need ffmpeg.
"""
import json
import os
import re
import shutil
import subprocess
import sys

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
DIST = os.path.join(TOP, "build", "dist")
WINE = os.path.join(TOP, "cmake", "wine-run.sh")
WORK = os.path.join(TOP, "build", "bench", "xfade_likeness")
SIZE = (720, 576)
PROGRESS = (0.25, 0.5, 0.75)
FPS, DURATION = 25, 4          # frame k of xfade's output is progress k / 100
RANDOM = {"dissolve"}
GOAL_DB, GOAL_SHARE = 30.0, 2.0


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw)


def ffmpeg(*args):
    return run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", *args])


def txhost(*args):
    return run([WINE, "./txhost.exe", *args], cwd=DIST)


def zpath(path):
    return "Z:" + path


def make_stills():
    a, b = os.path.join(WORK, "a.png"), os.path.join(WORK, "b.png")
    w, h = SIZE
    ffmpeg("-f", "lavfi", "-i", f"testsrc2=s={w}x{h}:r=1", "-frames:v", "1", a)
    ffmpeg("-f", "lavfi", "-i", f"mandelbrot=s={w}x{h}:r=1", "-frames:v", "1", b)
    return a, b


def xfade_names():
    out = run(["ffmpeg", "-hide_banner", "-h", "filter=xfade"]).stdout
    names = re.findall(r"^\s+(\w+)\s+-?\d+\s+\S+", out, re.M)
    return [n for n in names if n != "custom"]


def xfade_frames(name, a, b, folder):
    frames = [round(p * FPS * DURATION) for p in PROGRESS]
    pick = "+".join(f"eq(n\\,{k})" for k in frames)
    graph = (f"[0]format=gbrp[a];[1]format=gbrp[b];[a][b]xfade=transition={name}:duration={DURATION}:offset=0,"
             f"select='{pick}'")
    ffmpeg("-loop", "1", "-framerate", str(FPS), "-t", str(DURATION + 1), "-i", a,
           "-loop", "1", "-framerate", str(FPS), "-t", str(DURATION + 1), "-i", b,
           "-filter_complex", graph, "-vsync", "0", "-threads", "1", os.path.join(folder, "x%d.png"))
    return [os.path.join(folder, f"x{i + 1}.png") for i in range(len(PROGRESS))]


def preset_frames(name, a, b, folder):
    txhost("render", name, zpath(a), zpath(b), "--at", ",".join(str(p) for p in PROGRESS), "--out", zpath(folder))
    return [os.path.join(folder, f"frame{i + 1:04d}.png") for i in range(len(PROGRESS))]


def psnr(ours, theirs):
    r = subprocess.run(["ffmpeg", "-hide_banner", "-i", ours, "-i", theirs, "-lavfi",
                        "[0]format=gbrp[a];[1]format=gbrp[b];[a][b]psnr", "-f", "null", "-"],
                       capture_output=True, text=True)
    m = re.search(r"average:(\S+)", r.stderr)
    return float("inf") if m and m.group(1) == "inf" else float(m.group(1)) if m else float("nan")


def rgb(path):
    return subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", path, "-f", "rawvideo",
                           "-pix_fmt", "rgb24", "-"], check=True, capture_output=True).stdout


def switched_share(frame, a, b):
    """Percent of the pixels where A and B differ that are nearer B."""
    f, pa, pb = rgb(frame), rgb(a), rgb(b)
    near_b = counted = 0
    for i in range(0, len(f), 3):
        da = abs(f[i] - pa[i]) + abs(f[i + 1] - pa[i + 1]) + abs(f[i + 2] - pa[i + 2])
        db = abs(f[i] - pb[i]) + abs(f[i + 1] - pb[i + 1]) + abs(f[i + 2] - pb[i + 2])
        if da + db < 60:
            continue   # A and B alike here: no telling
        counted += 1
        near_b += db < da
    return 100.0 * near_b / max(counted, 1)


def main():
    if not shutil.which("ffmpeg"):
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", "ffmpeg"], check=True)
    if not os.path.exists(os.path.join(DIST, "txhost.exe")):
        subprocess.run([os.path.join(TOP, "scripts", "build.sh")], check=True)
    os.makedirs(WORK, exist_ok=True)
    a, b = make_stills()
    presets = {p["name"]: p for p in json.loads(txhost("presets", "--json").stdout)["presets"]}
    wanted = sys.argv[1:] or [n for n in xfade_names() if n in presets]
    missing = [n for n in xfade_names() if n not in presets]
    print(f"ffmpeg {run(['ffmpeg', '-version']).stdout.split()[2]}, stills {SIZE[0]}x{SIZE[1]} (testsrc2, "
          f"mandelbrot), progress {', '.join(str(p) for p in PROGRESS)}")
    print(f"{'preset':<12} {'module':<12} " + " ".join(f"{p:>7}" for p in PROGRESS) + "   goal")
    misses = []
    for name in wanted:
        folder = os.path.join(WORK, name)
        os.makedirs(folder, exist_ok=True)
        theirs = xfade_frames(name, a, b, folder)
        ours = preset_frames(name, a, b, folder)
        module = presets[name]["fileName"]
        if name in RANDOM:
            diffs = [switched_share(o, a, b) - switched_share(t, a, b) for o, t in zip(ours, theirs)]
            ok = all(abs(d) <= GOAL_SHARE for d in diffs)
            cells = " ".join(f"{d:+6.1f}p" for d in diffs)
            print(f"{name:<12} {module:<12} {cells}   {'met' if ok else 'MISSED'} (switched share, points)")
        else:
            values = [psnr(o, t) for o, t in zip(ours, theirs)]
            ok = all(v >= GOAL_DB for v in values)
            cells = " ".join(f"{v:7.1f}" for v in values)
            print(f"{name:<12} {module:<12} {cells}   {'met' if ok else 'MISSED'}")
        if not ok:
            misses.append(name)
    print(f"\n{len(wanted) - len(misses)} of {len(wanted)} presets meet the goal"
          + (f"; missed: {', '.join(misses)}" if misses else ""))
    if missing:
        print("xfade transitions without a preset: " + ", ".join(missing))


if __name__ == "__main__":
    main()
