#!/bin/sh
# ./run.sh clip against ffmpeg's xfade doing the same join: two 10-second
# clips (H.264, 25 frames a second), a one-second fade at 9 s, into libx264
# veryfast with the same settings, at 1920 x 1080 and 3840 x 2160.  Whole
# jobs with every process start-up; medians of REPS interleaved rounds (3 by
# default).  Goal: clip within 10 % of xfade at both sizes.
#
#   clip     scripts/clip.py a.mp4 b.mp4 --transition fade --offset 9 --duration 1 -o out.mp4
#   xfade    ffmpeg -i a.mp4 -i b.mp4 -filter_complex xfade=fade:offset=9:duration=1 ... out.mp4
#
# SIZES="1920x1080" limits the sizes.  Installs ffmpeg when it is missing.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
reps=${REPS:-3}
sizes=${SIZES:-"1920x1080 3840x2160"}
[ -f "$top/build/dist/txhost.exe" ] || "$top/scripts/build.sh"
command -v ffmpeg >/dev/null 2>&1 || apt-get install -y --no-install-recommends ffmpeg >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
encode="-c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p"
export ZFCTX_BUILD_DIR="$top/build"

for size in $sizes; do
  # The clips, made once (quickly: ultrafast); moving patterns.
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=s=$size:r=25:d=10" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -y "$work/a-$size.mp4"
  ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=s=$size:r=25:d=10" -vf "hue=h=120,vflip" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -y "$work/b-$size.mp4"
done

clip_job() {   # $1 size
  # shellcheck disable=SC2086
  python3 "$top/scripts/clip.py" "$work/a-$1.mp4" "$work/b-$1.mp4" --transition fade --offset 9 --duration 1 \
    -o "$work/clip-$1.mp4" -- $encode
}
xfade_job() {
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error -i "$work/a-$1.mp4" -i "$work/b-$1.mp4" \
    -filter_complex "[0:v][1:v]xfade=transition=fade:offset=9:duration=1,format=yuv420p" $encode \
    -y "$work/xfade-$1.mp4" </dev/null
}

clip_job "$(echo "$sizes" | cut -d' ' -f1)" >/dev/null 2>&1   # warms the Wine server and the catalog cache
for round in $(seq "$reps"); do
  for size in $sizes; do
    for job in clip_job xfade_job; do
      s=$(date +%s%N)
      $job "$size" >/dev/null 2>&1
      e=$(date +%s%N)
      echo "$job-$size $(( (e - s) / 1000000 ))" >>"$work/times"
    done
  done
done
median() { awk -v r="$1" '$1 == r { print $2 }' "$work/times" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
echo "two 10 s clips joined by a 1 s fade (475 frames) into libx264 veryfast, medians of $reps interleaved rounds:"
for size in $sizes; do
  c=$(median "clip_job-$size")
  x=$(median "xfade_job-$size")
  frames=$(ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/clip-$size.mp4")
  xf=$(ffprobe -v error -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/xfade-$size.mp4")
  printf '  %-10s clip %7s ms   xfade %7s ms   %s x xfade (goal at most 1.10); frames %s and %s\n' "$size" "$c" "$x" \
    "$(awk "BEGIN { printf \"%.2f\", $c / $x }")" "$frames" "$xf"
done
