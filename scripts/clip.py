#!/usr/bin/env python3
"""./run.sh clip A B --transition NAME --offset S --duration S -o OUT [options] [-- ENCODER OPTIONS]

Joins two clips with a transition of the manager, timed as ffmpeg's xfade
filter times it: clip A up to --offset, the transition over --duration,
then the rest of clip B; as many frames, at the same timestamps, as
`xfade=offset=S:duration=S` gives for the same clips.

ffmpeg is the codec engine.  Only the transition's frames pass through
txhost: one ffmpeg per clip decodes the overlap into a named pipe as
YUV4MPEG2, txhost reads both pipes and writes the mixed frames to a pipe,
and one ffmpeg cuts the untouched parts from the decoded clips, joins them
with txhost's frames and encodes the whole (so the frames outside the
transition are the clips' own decoded frames, encoded once).  This driver
runs on the Linux side because Wine does not hand a native program's exit
code back to a Windows one: each process's own code is read here.

Defaults: H.264 (libx264) in the container the output's extension names,
yuv420p, TV range, the first clip's frame rate, size and pixel aspect.  A
second clip of another rate is resampled to the first's (ffmpeg's fps
filter: each output time takes the nearest frame), of another size fitted
to the first's with --fit (letterbox by default, as txhost render fits a
picture).  Audio: where both clips have sound it crossfades over the same
span (acrossfade, the first clip's sound cut at offset + duration); a clip
without sound is joined as silence of its length; with no sound in either
the output has none.  The first clip's sample rate and layout are kept
(the second's converted); with only the second clip sounding, its own.

Exit codes: 0 done, 1 failed, 2 bad command line, 130 interrupted.  The
output is written under a temporary name beside it and renamed when whole;
a failure or an interrupt leaves nothing behind.
"""
import concurrent.futures
import fcntl
import fractions
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
BUILD = os.environ.get("ZFCTX_BUILD_DIR", os.path.join(TOP, "build"))
TXHOST = os.path.join(BUILD, "dist", "txhost.exe")
WINE_RUN = os.path.join(TOP, "cmake", "wine-run.sh")

# txhost render's options that clip passes on (name: takes a value).
PASSED = {"--set": True, "--param0": True, "--param1": True, "--param2": True, "--f1": True, "--f2": True,
          "--reverse": False, "--mask": True, "--tiles": True}
FITS = ("letterbox", "crop", "stretch")


class Failure(Exception):
    def __init__(self, message, code=1):
        super().__init__(message)
        self.code = code


def usage():
    return ("usage: clip A B -o OUT [--transition NAME] [--offset S] [--duration S] [--fit HOW] [-n]\n"
            "            [-q] [--set NAME=VALUE ...] [-- ffmpeg output options, e.g. -c:v libx265 -crf 20]")


def parse(argv):
    o = {"transition": "fade", "offset": None, "duration": "1", "out": None, "fit": "letterbox",
         "no_overwrite": False, "quiet": False, "passed": [], "encoder": [], "clips": []}
    argv = list(argv)
    i = 0
    while i < len(argv):
        w = argv[i]
        if w == "--":
            o["encoder"] = argv[i + 1:]
            break
        # --opt=value, as txhost's own parser takes it.
        if w.startswith("--") and "=" in w:
            name, value = w.split("=", 1)
            if name in ("--reverse", "--no-overwrite", "--quiet", "--help"):
                raise Failure(f"{name} takes no value\n{usage()}", 2)
            argv[i:i + 1] = [name, value]
            w = name
        if w in ("-h", "--help"):
            print(__doc__.strip())
            sys.exit(0)
        if w in ("-n", "--no-overwrite"):
            o["no_overwrite"] = True
        elif w in ("-q", "--quiet"):
            o["quiet"] = True
        elif w in ("--transition", "--offset", "--duration", "-o", "--out", "--fit") or w in PASSED:
            takes = PASSED.get(w, True)
            if takes and i + 1 >= len(argv):
                raise Failure(f"{w} needs a value\n{usage()}", 2)
            v = argv[i + 1] if takes else None
            if w in PASSED:
                o["passed"] += [w] + ([v] if takes else [])
            elif w in ("-o", "--out"):
                o["out"] = v
            else:
                o[w[2:]] = v
            i += 1 if takes else 0
        elif w.startswith("-") and w != "-":
            raise Failure(f"unknown option {w}\n{usage()}", 2)
        else:
            o["clips"].append(w)
        i += 1
    if len(o["clips"]) != 2:
        raise Failure(f"clip takes two clips\n{usage()}", 2)
    if not o["out"]:
        raise Failure(f"name the output with -o FILE\n{usage()}", 2)
    if o["fit"] not in FITS:
        raise Failure("--fit takes letterbox, crop or stretch", 2)
    for key in ("offset", "duration"):
        if o[key] is None:
            continue
        try:
            o[key] = fractions.Fraction(o[key])
        except (ValueError, ZeroDivisionError):
            raise Failure(f"--{key} takes seconds, e.g. 4 or 1.5", 2)
        if o[key] < 0 or (key == "duration" and o[key] == 0):
            raise Failure(f"--{key} takes {'more than 0' if key == 'duration' else '0 or more'} seconds", 2)
    return o


def need_ffmpeg():
    for tool in ("ffmpeg", "ffprobe"):
        if not shutil.which(tool):
            raise Failure(f"{tool} is missing: clip uses ffmpeg to decode and encode "
                          "(scripts/setup.sh installs it; on Debian: apt-get install ffmpeg)")


def probe(path):
    if not os.path.exists(path):
        raise Failure(f"{path}: no such file")
    if os.path.isdir(path):
        raise Failure(f"{path} is a folder, not a clip")
    r = subprocess.run(["ffprobe", "-v", "error", "-count_packets", "-show_entries",
                        "stream=codec_type,width,height,r_frame_rate,avg_frame_rate,nb_read_packets,"
                        "sample_aspect_ratio,sample_rate,channel_layout,channels:format=duration",
                        "-of", "json", path], capture_output=True, text=True)
    if r.returncode != 0:
        why = r.stderr.strip().splitlines()[-1] if r.stderr.strip() else "ffprobe failed"
        raise Failure(f"{path}: not a clip ffmpeg can decode ({why})")
    info = json.loads(r.stdout)
    video = [s for s in info.get("streams", []) if s.get("codec_type") == "video"]
    audio = [s for s in info.get("streams", []) if s.get("codec_type") == "audio"]
    if not video:
        raise Failure(f"{path}: no video stream")
    v = video[0]
    rate = fractions.Fraction(v.get("r_frame_rate", "0/1"))
    avg = fractions.Fraction(v.get("avg_frame_rate", "0/1") if v.get("avg_frame_rate") != "0/0" else "0/1")
    frames = int(v.get("nb_read_packets", 0) or 0)
    if rate <= 0 or frames <= 0:
        raise Failure(f"{path}: its video has no frames or no frame rate ffmpeg can read")
    sar = v.get("sample_aspect_ratio", "1:1")
    if sar in ("0:1", "N/A", None):
        sar = "1:1"
    return {"path": path, "width": int(v["width"]), "height": int(v["height"]), "rate": rate,
            "cfr": avg == rate, "frames": frames, "sar": sar,
            "audio": audio[0] if audio else None}


def seconds(x):
    return f"{float(x):.3f}".rstrip("0").rstrip(".")


def plan(o, a, b):
    """The frame timing of xfade: frames of A before the offset, the
    transition's frames with their progress, and B's frames after it."""
    rate = a["rate"]
    b_frames = b["frames"] if b["rate"] == rate else int(b["frames"] * rate / b["rate"] + fractions.Fraction(1, 2))
    a_len, b_len = fractions.Fraction(a["frames"]) / rate, fractions.Fraction(b_frames) / rate
    off = o["offset"] if o["offset"] is not None else max(a_len - o["duration"], fractions.Fraction(0))
    dur = o["duration"]
    if off + dur > a_len:
        raise Failure(f"{a['path']} lasts {seconds(a_len)} s: --offset {seconds(off)} and --duration "
                      f"{seconds(dur)} need {seconds(off + dur)} s of it")
    if dur > b_len:
        raise Failure(f"{b['path']} lasts {seconds(b_len)} s, less than --duration {seconds(dur)}")
    # xfade passes A's frames whose time is before the offset; mixes every
    # later frame of A, up to and including the first more than `duration`
    # past the offset (progress clipped to 0 there), with B's from its first;
    # then passes the rest of B.  When A ends first, the rest of B follows.
    first = -((-off * rate) // 1)                       # ceil(off * rate)
    last = (off + dur) * rate // 1                      # last frame not past the end
    count = min(int(last - first + 2), a["frames"] - int(first))
    count = min(count, b_frames)
    progress = [min(max((fractions.Fraction(int(first) + k) / rate - off) / dur, 0), 1) for k in range(count)]
    return {"off": off, "dur": dur, "first": int(first), "count": count, "progress": progress,
            "total": int(first) + b_frames, "b_frames": b_frames}


def normalise(a, clip, fit):
    """The filters that make a clip's frames like the first's: rate, size,
    pixel aspect, yuv420p."""
    f = []
    if clip is not a or not clip["cfr"]:
        if clip["rate"] != a["rate"] or not clip["cfr"]:
            f.append(f"fps={a['rate'].numerator}/{a['rate'].denominator}")
    if (clip["width"], clip["height"]) != (a["width"], a["height"]):
        w, h = a["width"], a["height"]
        if fit == "letterbox":
            f += [f"scale={w}:{h}:force_original_aspect_ratio=decrease", f"pad={w}:{h}:(ow-iw)/2:(oh-ih)/2"]
        elif fit == "crop":
            f += [f"scale={w}:{h}:force_original_aspect_ratio=increase", f"crop={w}:{h}"]
        else:
            f.append(f"scale={w}:{h}")
    f += [f"setsar={a['sar'].replace(':', '/')}", "format=yuv420p"]
    return ",".join(f)


def widen(fd, frames_bytes):
    """A pipe that holds several frames, so that the decoders and txhost run
    ahead while the encoder works through the first clip (Linux; as large
    as the system allows)."""
    setsz = getattr(fcntl, "F_SETPIPE_SZ", 1031)
    for size in (frames_bytes, 1 << 20):
        try:
            fcntl.fcntl(fd, setsz, size)
            return
        except OSError:
            pass


def z_path(path):
    return "Z:" + os.path.abspath(path)


class Job:
    def __init__(self):
        self.procs = []
        self.temp_out = None
        self.folder = None

    def start(self, args, **kw):
        p = subprocess.Popen(args, **kw)
        self.procs.append(p)
        return p

    def stop(self):
        for p in self.procs:
            if p.poll() is None:
                try:
                    p.kill()
                except OSError:
                    pass
        for p in self.procs:
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        if self.temp_out and os.path.exists(self.temp_out):
            os.unlink(self.temp_out)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def check_output(o):
    out = o["out"]
    folder = os.path.dirname(os.path.abspath(out))
    if not os.path.isdir(folder):
        raise Failure(f"{out}: the folder {folder} does not exist")
    if os.path.isdir(out):
        raise Failure(f"{out} is a folder; name the output file")
    if os.path.exists(out) and o["no_overwrite"]:
        raise Failure(f"{out} exists (-n refuses to overwrite it)")
    if os.path.exists(out) and not os.access(out, os.W_OK):
        raise Failure(f"{out} cannot be written (read-only)")
    if not os.access(folder, os.W_OK):
        raise Failure(f"{out}: the folder {folder} cannot be written")
    for clip in o["clips"]:
        if os.path.exists(clip) and os.path.abspath(clip) == os.path.abspath(out):
            raise Failure(f"{out} is an input of this job; name another output file")


def run(o):
    need_ffmpeg()
    check_output(o)
    wine_env = dict(os.environ, ZFCTX_BUILD_DIR=BUILD)
    if not os.path.exists(TXHOST):
        raise Failure(f"txhost is not built ({TXHOST}); ./run.sh builds it")
    # Wine started now, while the clips are probed, by a txhost that writes
    # nothing: the Wine server and the helper processes it starts with it
    # are up before the txhost whose output is a pipe (a helper started by
    # that one would hold the pipe open after it ends, and the encoder would
    # wait for the helper), and txhost's own start is then short.
    warm = subprocess.Popen([WINE_RUN, TXHOST, "about"], env=wine_env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Both clips probed at once (each probe reads its clip's packets).
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        probes = [pool.submit(probe, c) for c in o["clips"]]
    a, b = probes[0].result(), probes[1].result()
    p = plan(o, a, b)
    job = Job()
    interrupted = []

    def on_signal(signum, frame):
        interrupted.append(signum)
        raise KeyboardInterrupt

    signal.signal(signal.SIGINT, on_signal)
    signal.signal(signal.SIGTERM, on_signal)
    try:
        return run_job(o, a, b, p, job, wine_env, warm)
    except KeyboardInterrupt:
        job.stop()
        print("clip: interrupted; no output was written", file=sys.stderr)
        return 130
    except Failure:
        job.stop()
        raise
    finally:
        if job.folder:
            shutil.rmtree(job.folder, ignore_errors=True)


def run_job(o, a, b, p, job, wine_env, warm):
    job.folder = tempfile.mkdtemp(prefix="clip-")
    fifo_a, fifo_b = os.path.join(job.folder, "a.y4m"), os.path.join(job.folder, "b.y4m")
    os.mkfifo(fifo_a)
    os.mkfifo(fifo_b)
    rate = a["rate"]
    first, count = p["first"], p["count"]
    # Frames at progress 0 and 1 (where xfade clips it) are the clips' own
    # frames: they come straight from the decoded clips, exact, and only
    # the frames between pass through txhost.  A reversed transition keeps
    # its ends in txhost's hands.
    progress = p["progress"]
    lead = trail = 0
    if "--reverse" not in o["passed"]:
        while lead < count and progress[lead] == 0:
            lead += 1
        while trail < count - lead and progress[count - 1 - trail] == 1:
            trail += 1
    mixed = count - lead - trail
    norm_a, norm_b = normalise(a, a, o["fit"]), normalise(a, b, o["fit"])
    quiet = ["-nostdin", "-hide_banner", "-v", "error"]
    # The mixed frames of A, seeked to half a frame before the first (ffmpeg
    # decodes from the key frame before and drops what is earlier); each
    # decoded frame once: a constant-rate muxer would otherwise repeat the
    # first frame to fill the gap between the seek and its time.
    a0 = first + lead
    seek = max(fractions.Fraction(a0) / rate - fractions.Fraction(1, 2) / rate, 0)
    dec_a = ["ffmpeg"] + quiet + (["-ss", f"{float(seek):.6f}"] if a0 else []) + [
        "-i", a["path"], "-map", "0:v:0", "-vf", norm_a, "-fps_mode", "passthrough", "-frames:v", str(mixed),
        "-f", "yuv4mpegpipe", "-y", fifo_a]
    skip_b = f",trim=start_frame={lead}" if lead else ""
    dec_b = ["ffmpeg"] + quiet + ["-i", b["path"], "-map", "0:v:0", "-vf", norm_b + skip_b, "-fps_mode",
                                  "passthrough", "-frames:v", str(mixed), "-f", "yuv4mpegpipe", "-y", fifo_b]
    at = ",".join(f"{float(q):.9g}" for q in progress[lead:count - trail])
    tx = [WINE_RUN, TXHOST, "render", o["transition"], z_path(fifo_a), z_path(fifo_b), "--at", at,
          "--y4m", "-", "--fit", o["fit"]] + o["passed"]
    out = o["out"]
    base, ext = os.path.splitext(os.path.basename(out))
    job.temp_out = os.path.join(os.path.dirname(os.path.abspath(out)), f".{base}.clip-{os.getpid()}{ext}")

    # The untouched parts straight from the decoded clips; txhost's frames
    # between them.  Inputs: A, txhost's stream (when there are mixed
    # frames), B.
    ib = 2 if mixed else 1
    graph = [f"[0:v]{norm_a},trim=end_frame={a0}[va]"]
    if mixed:
        graph.append(f"[1:v]setsar={a['sar'].replace(':', '/')},format=yuv420p[vt]")
    graph += [f"[{ib}:v]{norm_b},trim=start_frame={count - trail},setpts=PTS-STARTPTS[vb]",
              f"[va]{'[vt]' if mixed else ''}[vb]concat=n={3 if mixed else 2}:v=1:a=0[v]"]
    maps = ["-map", "[v]"]
    aa, ab = a["audio"], b["audio"]
    if aa or ab:
        ref = aa or ab
        rate_a, layout = ref.get("sample_rate", "48000"), ref.get("channel_layout") or (
            "stereo" if int(ref.get("channels", 2)) == 2 else "mono")
        fmt = f"aresample={rate_a},aformat=sample_rates={rate_a}:channel_layouts={layout}"
        b_len = fractions.Fraction(p["b_frames"]) / rate
        end_a = float(p["off"] + p["dur"])
        src_a = f"[0:a]{fmt}" if aa else f"anullsrc=r={rate_a}:cl={layout}"
        src_b = f"[{ib}:a]{fmt}" if ab else f"anullsrc=r={rate_a}:cl={layout}:d={float(b_len):.6f},{fmt}"
        graph += [f"{src_a},atrim=0:{end_a:.6f},asetpts=PTS-STARTPTS[a0]",
                  f"{src_b},atrim=0:{float(b_len):.6f},asetpts=PTS-STARTPTS[a1]",
                  f"[a0][a1]acrossfade=d={float(p['dur']):.6f}:c1=tri:c2=tri[a]"]
        maps += ["-map", "[a]"]
    middle = ["-f", "yuv4mpegpipe", "-i", "pipe:0"] if mixed else []
    enc = ["ffmpeg"] + quiet + ["-stats_period", "0.25", "-progress", "pipe:1",
                                "-i", a["path"]] + middle + ["-i", b["path"],
                                "-filter_complex", ";".join(graph)] + maps + [
        "-r", f"{rate.numerator}/{rate.denominator}", "-c:v", "libx264", "-pix_fmt", "yuv420p",
        "-color_range", "tv"] + o["encoder"] + ["-y", job.temp_out]

    start = time.monotonic()
    named = []
    holds = {}
    frame_bytes = a["width"] * a["height"] * 3 // 2 + 64
    if mixed:
        warm.wait()
        # Each pipe held open at both ends from here until its decoder ends:
        # txhost, which may open it before ffmpeg does, always finds a
        # writer (Wine's open does not wait for one, and a pipe without a
        # writer reads as empty), and ffmpeg's open does not wait either.
        for fifo in (fifo_a, fifo_b):
            r = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
            holds[fifo] = (r, os.open(fifo, os.O_WRONLY))
            widen(r, 4 * frame_bytes)
        # The decoders and txhost at a lower priority: the encoder is the
        # critical path, and they have until it reaches the offset (the
        # first clip's decoder decodes from the key frame before it, work
        # xfade does not have), so they take what it leaves.
        def lower():
            os.nice(5)

        pa = job.start(dec_a, stderr=subprocess.PIPE, preexec_fn=lower)
        pb = job.start(dec_b, stderr=subprocess.PIPE, preexec_fn=lower)
        pt = job.start(tx, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=wine_env, stdin=subprocess.DEVNULL,
                       preexec_fn=lower)
        widen(pt.stdout.fileno(), 8 * frame_bytes)
        pe = job.start(enc, stdin=pt.stdout, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        pt.stdout.close()   # the encoder holds the read end
        named = [("decode A", pa), ("decode B", pb), ("txhost", pt)]
    else:
        pe = job.start(enc, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    named.append(("encode", pe))

    errors = {}

    def drain(name, proc):
        errors[name] = proc.stderr.read().decode("utf-8", "replace")

    threads = [threading.Thread(target=drain, args=(n, q), daemon=True)
               for n, q in named]
    for t in threads:
        t.start()

    # One process failing stops the rest: a decoder waits on its pipe for a
    # reader that has gone, the encoder for frames that will not come.
    def release(fifo):
        for fd in holds.pop(fifo, ()):
            os.close(fd)

    def watch():
        while True:
            # A decoder done: its pipe's own ends go, so txhost reads its end.
            for fifo, proc in ((fifo_a, named[0][1]), (fifo_b, named[1][1])) if mixed else ():
                if fifo in holds and proc.poll() is not None:
                    release(fifo)
            live = [q for q in job.procs if q.poll() is None]
            if not live:
                return
            if any(q.poll() not in (None, 0) for q in job.procs):
                for fifo in list(holds):
                    release(fifo)
                for q in live:
                    try:
                        q.kill()
                    except OSError:
                        pass
                return
            time.sleep(0.05)

    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    terminal = sys.stderr.isatty() and not o["quiet"]
    done_frames = 0
    for raw in pe.stdout:
        line = raw.decode("ascii", "replace").strip()
        if line.startswith("frame="):
            done_frames = int(line[6:] or 0)
            if terminal:
                spent = time.monotonic() - start
                speed = done_frames / spent if spent > 0 else 0
                left = (p["total"] - done_frames) / speed if speed > 0 else 0
                sys.stderr.write(f"\rclip: {done_frames}/{p['total']} frames  {speed:.1f} fps  "
                                 f"{int(left) // 60}:{int(left) % 60:02d} left ")
                sys.stderr.flush()
    codes = {"encode": 0, "txhost": 0, "decode A": 0, "decode B": 0}
    codes.update({n: q.wait() for n, q in named})
    watcher.join()
    for fifo in list(holds):
        release(fifo)
    for t in threads:
        t.join()
    if terminal:
        sys.stderr.write("\r" + " " * 60 + "\r")
    # Encoder options that end the output early (-t, -frames) stop the
    # encoder reading: the processes feeding it then fail to write, and
    # that is what was asked for.
    cut = any(w in ("-t", "-to", "-fs", "-frames", "-frames:v", "-vframes") for w in o["encoder"])
    if cut and codes["encode"] == 0:
        codes = {"encode": 0, "txhost": 0, "decode A": 0, "decode B": 0}
    # The first process that failed says why (txhost's words name the
    # frame); the others were stopped after it.
    for name in ("txhost", "decode A", "decode B", "encode"):
        if codes[name] > 0:
            said = errors.get(name, "").strip()
            if name == "txhost":
                # A name that fits no effect is a bad command line here
                # (txhost render may count it as a failure).
                bad = codes[name] == 2 or "no effect is named" in said
                raise Failure(f"the transition failed (txhost exit code {codes[name]}):\n{said}", 2 if bad else 1)
            clip = {"decode A": a["path"], "decode B": b["path"]}.get(name, out)
            raise Failure(f"ffmpeg failed to {name.split()[0]} {clip} (exit code {codes[name]}):\n{said}")
    if done_frames and done_frames != p["total"] and not cut:
        raise Failure(f"the joined clip stopped at frame {done_frames} of {p['total']}")
    os.replace(job.temp_out, out)
    job.temp_out = None
    spent = time.monotonic() - start
    if not o["quiet"]:
        print(f"{p['total']} frames of {a['width']}x{a['height']} at {float(rate):.4g} fps "
              f"({p['count']} of {o['transition']} from frame {first + 1}, {mixed} mixed by txhost) "
              f"written to {os.path.abspath(out)} in {spent:.1f} s", file=sys.stderr)
    return 0


def main(argv):
    try:
        o = parse(argv)
        return run(o)
    except Failure as f:
        print(f"clip: {f}", file=sys.stderr)
        return f.code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
