#!/bin/sh
# The transition benchmark with ffmpeg's xfade filter measured in the same
# run: installs ffmpeg when it is missing (a benchmark-only dependency; the
# tests never need it), times every xfade transition this ffmpeg has at
# 1920 x 1080 in planar 24-bit RGB on one thread and with ffmpeg's default
# threads (as users run it), and hands the per-frame times to
# transition_bench.exe, which prints them beside the modules'.
#
#   bench/run_transition_bench.sh            FRAMES=50 REPS=3 by default
#
# Per frame: the median run with the transition less the median run of the
# same pipeline without it (both sources decoded, one passed through),
# divided by the frame count; every frame of the run is inside the
# transition.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
frames=${FRAMES:-50}
reps=${REPS:-3}
bench_dir="$top/build/bench/transition_bench"
[ -f "$bench_dir/transition_bench.exe" ] || "$top/scripts/build.sh"

if ! command -v ffmpeg >/dev/null 2>&1; then
  apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi

seconds=$(awk "BEGIN { print $frames / 25 }")
# One frame of each source, repeated: the sources cost the same with or
# without the transition and little in either.
source_of() {
  echo "color=c=$1:s=1920x1080:r=25:d=0.04,format=gbrp,loop=loop=$((frames - 1)):size=1:start=0"
}
a=$(source_of 0x4080c0)
b=$(source_of 0xc08040)

# Median wall time in ms of $reps runs of ffmpeg with the filter graph $1,
# on one thread ($2 = one) or with ffmpeg's default threads ($2 = all).
run_ms() {
  if [ "$2" = one ]; then
    threads="-filter_threads 1 -filter_complex_threads 1"
    out_threads="-threads 1"
  else
    threads=""
    out_threads=""
  fi
  for i in $(seq "$reps"); do
    s=$(date +%s%N)
    # shellcheck disable=SC2086
    ffmpeg -hide_banner -nostats -loglevel error $threads \
      -f lavfi -i "$a" -f lavfi -i "$b" -filter_complex "$1" $out_threads -f null - </dev/null
    e=$(date +%s%N)
    echo $(( (e - s) / 1000 ))
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1000 }'
}

transitions=$(ffmpeg -hide_banner -h filter=xfade 2>/dev/null |
  awk '/^ *transition /{ on = 1; next } on && /^ *[a-z]+ +-?[0-9]+ / { print $1; next } on && /^ *[a-z_]+ +</ { exit }' |
  grep -v '^custom$')
out="$bench_dir/xfade_times.txt"
: > "$out"
base=$(run_ms "[1:v]nullsink;[0:v]null" one)
base_all=$(run_ms "[1:v]nullsink;[0:v]null" all)
echo "ffmpeg $(ffmpeg -version | awk 'NR == 1 { print $3 }'), $frames frames, median of $reps runs;" \
  "without a transition: $base ms on one thread, $base_all ms with its threads"
for t in $transitions; do
  with=$(run_ms "[0:v][1:v]xfade=transition=$t:duration=$seconds:offset=0" one)
  with_all=$(run_ms "[0:v][1:v]xfade=transition=$t:duration=$seconds:offset=0" all)
  awk -v t="$t" -v w="$with" -v b="$base" -v wa="$with_all" -v ba="$base_all" -v n="$frames" \
    'BEGIN { printf "%s %.3f %.3f\n", t, (w - b) / n, (wa - ba) / n }' >> "$out"
done
echo "xfade per frame (ms, one thread and default threads):"
tr '\n' ' ' < "$out"; echo

cd "$bench_dir"
"$top/cmake/wine-run.sh" transition_bench.exe "Z:$(echo "$out" | tr / '\\\\')"
