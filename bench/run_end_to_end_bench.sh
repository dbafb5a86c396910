#!/bin/sh
# The whole job a user runs, timed against ffmpeg alone: a dissolve of two
# stills, 250 frames at 1920 x 1080, into libx264 with the same settings.
#
#   txhost render DISSOLVE a.png b.png --size 1920x1080 --frames 250
#          --y4m - --tv-range | ffmpeg -i - -c:v libx264 ... out.mp4
#   ffmpeg -loop 1 -i a.png -loop 1 -i b.png -filter_complex xfade=fade
#          ... -c:v libx264 ... out.mp4
#
# Wall time with the process start-ups, median of REPS runs (3 by default);
# the goal is txhost's job within 10 % of ffmpeg's, the encoder the limit.
# Installs ffmpeg when it is missing (a benchmark-only dependency).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
reps=${REPS:-3}
frames=${FRAMES:-250}
dist="$top/build/dist"
[ -f "$dist/txhost.exe" ] || "$top/scripts/build.sh"
if ! command -v ffmpeg >/dev/null 2>&1; then
  apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Two stills with detail and gradients.
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -y "$work/a.png"
ffmpeg -hide_banner -loglevel error -f lavfi -i mandelbrot=s=1920x1080 -frames:v 1 -y "$work/b.png"
encode="-c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p"
seconds=$(awk "BEGIN { print $frames / 25 }")

median_ms() {   # runs "$@" $reps times, prints the median wall time in ms
  for i in $(seq "$reps"); do
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1
    e=$(date +%s%N)
    echo $(( (e - s) / 1000000 ))
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

ffmpeg_alone() {
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error -loop 1 -framerate 25 -t "$seconds" -i "$work/a.png" \
    -loop 1 -framerate 25 -t "$seconds" -i "$work/b.png" \
    -filter_complex "[0:v][1:v]xfade=transition=fade:duration=$seconds:offset=0,format=yuv420p" \
    -frames:v "$frames" $encode -y "$work/ffmpeg.mp4" </dev/null
}

txhost_into_ffmpeg() {
  # shellcheck disable=SC2086
  (cd "$dist" && "$top/cmake/wine-run.sh" txhost.exe render DISSOLVE "Z:$work/a.png" "Z:$work/b.png" \
    --size 1920x1080 --frames "$frames" --y4m - --tv-range) |
    ffmpeg -hide_banner -loglevel error -f yuv4mpegpipe -i - $encode -y "$work/txhost.mp4"
}

txhost_alone() {
  (cd "$dist" && "$top/cmake/wine-run.sh" txhost.exe render DISSOLVE "Z:$work/a.png" "Z:$work/b.png" \
    --size 1920x1080 --frames "$frames" --y4m - --tv-range) >/dev/null
}

encoder_alone() {   # the encoder on a ready Y4M file: the limit of both jobs
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error -i "$work/frames.y4m" $encode -y "$work/encoder.mp4" </dev/null
}

txhost_alone >/dev/null 2>&1   # warms the Wine server and the catalog cache
(cd "$dist" && "$top/cmake/wine-run.sh" txhost.exe render DISSOLVE "Z:$work/a.png" "Z:$work/b.png" \
  --size 1920x1080 --frames "$frames" --y4m "Z:$work/frames.y4m" --tv-range) >/dev/null 2>&1

f=$(median_ms ffmpeg_alone)
t=$(median_ms txhost_into_ffmpeg)
r=$(median_ms txhost_alone)
x=$(median_ms encoder_alone)
echo "$frames frames at 1920 x 1080 into libx264 ($encode), median of $reps runs, ms:"
echo "  ffmpeg alone (xfade fade)           $f"
echo "  txhost render --y4m - | ffmpeg      $t  ($(awk "BEGIN { printf \"%.2f\", $t / $f }") x ffmpeg alone; goal at most 1.10)"
echo "  txhost render --y4m - to /dev/null  $r  ($(awk "BEGIN { printf \"%.1f\", $frames * 1000 / $r }") frames a second)"
echo "  the encoder alone on the Y4M file   $x"
