#!/usr/bin/env python3
"""./run.sh clip against ffmpeg's xfade on clips made here with ffmpeg's own
sources (moving patterns, one with sound and one without, another rate,
an odd size): frame count and timestamps equal to xfade's, the frames
outside the transition identical to the clips' decoded frames, the fade
preset within 40 dB of xfade's fade on every overlap frame, exact ends of
circleopen; then the errors as a table, none leaving an output behind;
and the README's ./run.sh clip lines as written.

    clip_test.py REPO_TOP BUILD_DIR SCRATCH_FOLDER
"""
import math
import os
import shlex
import shutil
import subprocess
import sys

top, build, scratch = sys.argv[1:4]
clip = [sys.executable, os.path.join(top, "scripts", "clip.py")]
env = dict(os.environ, ZFCTX_BUILD_DIR=build, ZFCTX_APPDATA_DIR="Z:" + os.path.join(scratch, "appdata"))
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def ff(*args):
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y"] + list(args), check=True, cwd=scratch)


def raw(path, fmt="yuv420p", graph=None):
    """Frames decoded as raw planes of `fmt`."""
    cmd = ["ffmpeg", "-nostdin", "-v", "error", "-i", path]
    if graph:
        cmd += ["-vf", graph]
    r = subprocess.run(cmd + ["-f", "rawvideo", "-pix_fmt", fmt, "-"], check=True, capture_output=True, cwd=scratch)
    return r.stdout


def frames(data, size):
    return [data[i:i + size] for i in range(0, len(data), size)]


def times(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "frame=pts_time",
                        "-of", "csv=p=0", path], check=True, capture_output=True, text=True, cwd=scratch)
    return r.stdout.split()


def psnr(a, b):
    s = sum((x - y) * (x - y) for x, y in zip(a, b))
    return 99.0 if s == 0 else 10 * math.log10(255 * 255 * len(a) / s)


def worst(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


def audio_seconds(path):
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries", "packet=pts_time,duration_time",
                        "-of", "csv=p=0", path], capture_output=True, text=True, cwd=scratch)
    rows = [l.split(",") for l in r.stdout.split() if l]
    return float(rows[-1][0]) + float(rows[-1][1]) if rows else 0.0


def run_clip(*args):
    return subprocess.run(clip + list(args), capture_output=True, text=True, cwd=scratch, env=env)


shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(os.path.join(scratch, "appdata"))
W, H = 96, 64
y420, y444 = W * H * 3 // 2, W * H * 3
# Lossless clips: their decoded frames are what was made.
ff("-f", "lavfi", "-i", f"testsrc2=s={W}x{H}:r=25:d=2", "-f", "lavfi", "-i", "sine=f=440:d=2",
   "-c:v", "ffv1", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-shortest", "a.mkv")
ff("-f", "lavfi", "-i", f"mandelbrot=s={W}x{H}:r=25", "-t", "2", "-c:v", "ffv1", "-pix_fmt", "yuv420p", "b.mkv")
ff("-f", "lavfi", "-i", "testsrc2=s=97x63:r=30:d=2", "-c:v", "ffv1", "-pix_fmt", "yuv420p", "odd30.mkv")

# 1. fade against xfade=transition=fade, the offset between two frames.
r = run_clip("a.mkv", "b.mkv", "--transition", "fade", "--offset", "1.1", "--duration", "0.5", "-o", "j.mkv",
             "--", "-c:v", "ffv1", "-c:a", "pcm_s16le")
check(r.returncode == 0, f"fade join: exit {r.returncode}: {r.stderr}")
ff("-i", "a.mkv", "-i", "b.mkv", "-filter_complex", "[0:v][1:v]xfade=transition=fade:offset=1.1:duration=0.5",
   "-an", "-c:v", "ffv1", "x.mkv")
if r.returncode == 0:
    check(times("j.mkv") == times("x.mkv"), "fade join: timestamps differ from xfade's")
    # xfade works in 4:4:4, so its frames are compared there (below).
    j, x = frames(raw("j.mkv"), y420), frames(raw("x.mkv", "yuv444p"), y444)
    a, b = frames(raw("a.mkv"), y420), frames(raw("b.mkv"), y420)
    check(len(j) == len(x) == 28 + 50, f"fade join: {len(j)} frames, xfade {len(x)}, expected 78")
    # xfade passes A's frames before 1.1 s (28), mixes 14 (the last at progress 0), then B from its 15th.
    check(j[:28] == a[:28], "fade join: the frames before the offset are not the first clip's own")
    check(j[42:] == b[14:], "fade join: the frames after the transition are not the second clip's own")
    # xfade works in 4:4:4: both compared there, upsampled the same way.
    j4, x4 = frames(raw("j.mkv", "yuv444p"), y444), frames(raw("x.mkv", "yuv444p"), y444)
    low = min(psnr(p, q) for p, q in zip(j4[28:42], x4[28:42]))
    check(low >= 40, f"fade join: an overlap frame is {low:.1f} dB from xfade's fade (at least 40 wanted)")
    print(f"fade against xfade: lowest overlap frame {low:.1f} dB")
    seconds = audio_seconds("j.mkv")
    check(abs(seconds - 78 / 25) < 0.05, f"fade join: sound lasts {seconds:.3f} s, the picture {78 / 25:.3f} s")

# 2. circleopen with a clip of another rate and an odd size (fitted to the
#    first, letterboxed), the offset on a frame: exact ends.
r = run_clip("b.mkv", "odd30.mkv", "--transition", "circleopen", "--offset", "1", "--duration", "0.4", "-o", "k.mkv",
             "--", "-c:v", "ffv1")
check(r.returncode == 0, f"circleopen join: exit {r.returncode}: {r.stderr}")
norm = (f"fps=25,scale={W}:{H}:force_original_aspect_ratio=decrease,pad={W}:{H}:(ow-iw)/2:(oh-ih)/2,setsar=1,"
        "format=yuv420p,settb=1/1000")
ff("-i", "b.mkv", "-i", "odd30.mkv", "-filter_complex",
   f"[1:v]{norm}[n];[0:v][n]xfade=transition=circleopen:offset=1:duration=0.4", "-an", "-c:v", "ffv1", "y.mkv")
if r.returncode == 0:
    k, y = frames(raw("k.mkv"), y420), frames(raw("y.mkv", "yuv444p"), y444)
    check(len(k) == len(y), f"circleopen join: {len(k)} frames, xfade {len(y)}")
    check(times("k.mkv") == times("y.mkv"), "circleopen join: timestamps differ from xfade's")
    b0, n = frames(raw("b.mkv"), y420), frames(raw("odd30.mkv", graph=norm), y420)
    # Frames 25..36 mix (12: progress 0 at the first, 1 at 35, clipped to 1
    # at 36): the first is the first clip's frame at the offset, the last
    # ones the second's frames 10 and 11, exactly.
    check(k[:25] == b0[:25] and k[37:] == n[12:], "circleopen join: untouched frames differ from the clips'")
    check(k[25] == b0[25], f"circleopen: the first overlap frame is {worst(k[25], b0[25])} levels off")
    check(k[35] == n[10] and k[36] == n[11], "circleopen: the last overlap frames are not the second clip's")

# 3. The errors, each said in words before any output is claimed.
with open(os.path.join(scratch, "not-a-clip.mkv"), "w") as f:
    f.write("text\n")
open(os.path.join(scratch, "exists.mkv"), "w").close()
no_ffmpeg = dict(env, PATH="/nonexistent")
cases = [
    (["gone.mkv", "b.mkv", "-o", "e.mkv"], 1, "gone.mkv: no such file"),
    (["not-a-clip.mkv", "b.mkv", "-o", "e.mkv"], 1, "not a clip ffmpeg can decode"),
    (["a.mkv", "b.mkv", "--offset", "1.8", "--duration", "0.5", "-o", "e.mkv"], 1, "need 2.3 s of it"),
    (["a.mkv", "b.mkv", "--offset", "0", "--duration", "1.9", "-o", "e.mkv", "--", "-t", "1"], 0, ""),
    (["a.mkv", "odd30.mkv", "--offset", "0", "--duration", "2.1", "-o", "e.mkv"], 1, "need 2.1 s"),
    (["a.mkv", "b.mkv", "--transition", "nosuch", "-o", "e.mkv"], 2, "no effect is named \"nosuch\""),
    (["a.mkv", "b.mkv", "-o", "missing/e.mkv"], 1, "does not exist"),
    (["a.mkv", "b.mkv", "-n", "-o", "exists.mkv"], 1, "exists (-n refuses"),
    (["a.mkv", "b.mkv", "-o", "a.mkv"], 1, "is an input of this job"),
    (["a.mkv", "b.mkv", "--offset", "x", "-o", "e.mkv"], 2, "--offset takes seconds"),
    (["a.mkv", "b.mkv", "--offset=x", "-o", "e.mkv"], 2, "--offset takes seconds"),
    (["a.mkv", "b.mkv", "--reverse=1", "-o", "e.mkv"], 2, "--reverse takes no value"),
    (["a.mkv", "-o", "e.mkv"], 2, "two clips"),
]
for args, code, says in cases:
    r = run_clip(*args)
    check(r.returncode == code and says in r.stderr, f"clip {' '.join(args)}: exit {r.returncode}, {r.stderr!r}")
    left = [n for n in os.listdir(scratch) if ".clip-" in n or (code and n == "e.mkv")]
    check(not left, f"clip {' '.join(args)}: left {left}")
    if os.path.exists(os.path.join(scratch, "e.mkv")):
        os.unlink(os.path.join(scratch, "e.mkv"))
# --opt=value as txhost takes it; -q keeps the closing note back.
r = run_clip("a.mkv", "b.mkv", "--duration=0.4", "-q", "-o", "e.mkv", "--", "-c:v", "ffv1", "-c:a", "pcm_s16le")
check(r.returncode == 0 and r.stderr == "" and os.path.exists(os.path.join(scratch, "e.mkv")),
      f"clip --duration=0.4 -q: exit {r.returncode}, {r.stderr!r}")
if os.path.exists(os.path.join(scratch, "e.mkv")):
    os.unlink(os.path.join(scratch, "e.mkv"))
r = subprocess.run(clip + ["a.mkv", "b.mkv", "-o", "e.mkv"], capture_output=True, text=True, cwd=scratch,
                   env=no_ffmpeg)
check(r.returncode == 1 and "ffmpeg is missing" in r.stderr, f"no ffmpeg: exit {r.returncode}, {r.stderr!r}")

# A pipe that closes early: txhost names the frame where the stream stopped.
ff("-i", "a.mkv", "-frames:v", "3", "-f", "yuv4mpegpipe", "a3.y4m")
ff("-i", "b.mkv", "-frames:v", "1", "b.png")
data = open(os.path.join(scratch, "a3.y4m"), "rb").read()
r = subprocess.run([os.path.join(top, "cmake", "wine-run.sh"), os.path.join(build, "dist", "txhost.exe"), "render",
                    "fade", "-", "b.png", "--frames", "5", "--y4m", "t.y4m"], input=data[:-100],
                   capture_output=True, cwd=scratch, env=env)
said = r.stderr.decode("utf-8", "replace")
check(r.returncode == 1 and "ends inside frame 3" in said, f"cut pipe: exit {r.returncode}, {said!r}")

# The README's ./run.sh clip lines as written (run.sh hands them to
# clip.py), on clips long enough for their offsets.
ff("-f", "lavfi", "-i", f"testsrc2=s={W}x{H}:r=25:d=6", "-pix_fmt", "yuv420p", "a.mp4")
ff("-f", "lavfi", "-i", f"mandelbrot=s={W}x{H}:r=25", "-t", "3", "-pix_fmt", "yuv420p", "b.mp4")
readme = open(os.path.join(top, "README.md"), encoding="utf-8").read().splitlines()
lines = [l.strip()[len("./run.sh clip "):].split(" #")[0] for l in readme if l.strip().startswith("./run.sh clip ")]
check(lines, "README: no ./run.sh clip line")
for line in lines:
    r = run_clip(*shlex.split(line))
    check(r.returncode == 0, f"README: ./run.sh clip {line}: exit {r.returncode}: {r.stderr}")

if failures:
    print(f"clip_test: {len(failures)} failed", file=sys.stderr)
    sys.exit(1)
print("clip_test: all passed")
