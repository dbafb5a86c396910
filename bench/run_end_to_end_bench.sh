#!/bin/sh
# The whole job a user runs with two stills, timed against the tools a user
# would pick instead, each decoding its two pictures once: a transition of
# 250 frames at 1920 x 1080 into libx264 (veryfast, the same quality), start-
# ups included.
#
#   txhost   txhost render DISSOLVE a.png b.png --y4m - --tv-range | ffmpeg -f yuv4mpegpipe -i - ...
#   ffmpeg   -i a.png -i b.png, loop=loop=249:size=1 on each decoded picture, xfade=fade
#            (default threads, and on one thread)
#   melt     pixbuf:a.png and pixbuf:b.png mixed by luma over 250 frames (a dissolve)
#   gst      imagefreeze of each decoded picture, smptealpha (a wipe, at a fixed
#            position: gst-launch cannot animate it; the same work a frame)
#            in compositor, x264enc
# and beside them the encoder alone on the same frames as a Y4M file (the
# floor of every row), txhost's stream into `cat`, against a native `cat |
# cat` of the same bytes.
#
# Medians of REPS interleaved rounds (5 by default): each round runs every
# row once, so a busy machine slows them alike.  Goals: txhost's row within
# 10 % of ffmpeg's xfade; txhost | cat at most twice cat | cat a frame.
# Installs ffmpeg, melt and GStreamer's x264 plug-in when they are missing
# (benchmark peers only).
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
reps=${REPS:-5}
frames=${FRAMES:-250}
dist="$top/build/dist"
[ -f "$dist/txhost.exe" ] || "$top/scripts/build.sh"
need=""
command -v ffmpeg >/dev/null 2>&1 || need="$need ffmpeg"
command -v melt >/dev/null 2>&1 || need="$need melt"
command -v gst-launch-1.0 >/dev/null 2>&1 || need="$need gstreamer1.0-tools gstreamer1.0-plugins-good gstreamer1.0-plugins-base"
gst-inspect-1.0 x264enc >/dev/null 2>&1 || need="$need gstreamer1.0-plugins-ugly"
# shellcheck disable=SC2086
[ -z "$need" ] || apt-get install -y --no-install-recommends $need >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -loglevel error -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -y "$work/a.png"
ffmpeg -hide_banner -loglevel error -f lavfi -i mandelbrot=s=1920x1080 -frames:v 1 -y "$work/b.png"
encode="-c:v libx264 -preset veryfast -crf 23 -pix_fmt yuv420p"
seconds=$(awk "BEGIN { print $frames / 25 }")
loops=$((frames - 1))

ffmpeg_xfade() {   # $1: extra options (one thread)
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error $1 -framerate 25 -i "$work/a.png" -framerate 25 -i "$work/b.png" \
    -filter_complex "[0:v]loop=loop=$loops:size=1,setpts=N/25/TB[a];[1:v]loop=loop=$loops:size=1,setpts=N/25/TB[b];[a][b]xfade=transition=fade:duration=$seconds:offset=0,format=yuv420p" \
    -frames:v "$frames" $encode -y "$work/ffmpeg.mp4" </dev/null
}
ffmpeg_default() { ffmpeg_xfade ""; }
ffmpeg_one() { ffmpeg_xfade "-threads 1 -filter_threads 1 -filter_complex_threads 1"; }

txhost_stream() {   # the stream on stdout
  (cd "$dist" && "$top/cmake/wine-run.sh" txhost.exe render DISSOLVE "Z:$work/a.png" "Z:$work/b.png" \
    --size 1920x1080 --frames "$frames" --y4m - --tv-range)
}
txhost_into_ffmpeg() {
  # shellcheck disable=SC2086
  txhost_stream | ffmpeg -hide_banner -loglevel error -f yuv4mpegpipe -i - $encode -y "$work/txhost.mp4"
}
txhost_into_cat() { txhost_stream | cat >/dev/null; }
cat_into_cat() { cat "$work/frames.y4m" | cat >/dev/null; }

melt_job() {
  melt -silent -profile atsc_1080p_25 "pixbuf:$work/a.png" out=$loops "pixbuf:$work/b.png" out=$loops \
    -mix "$frames" -mixer luma -consumer "avformat:$work/melt.mp4" vcodec=libx264 preset=veryfast crf=23 \
    pix_fmt=yuv420p an=1 </dev/null
}

gst_job() {
  gst-launch-1.0 -q -e compositor name=c ! videoconvert ! video/x-raw,format=I420 ! \
    x264enc speed-preset=veryfast pass=quant quantizer=23 ! mp4mux ! filesink location="$work/gst.mp4" \
    filesrc location="$work/a.png" ! pngdec ! videoconvert ! imagefreeze num-buffers="$frames" ! \
    video/x-raw,framerate=25/1 ! c.sink_0 \
    filesrc location="$work/b.png" ! pngdec ! videoconvert ! video/x-raw,format=AYUV ! \
    imagefreeze num-buffers="$frames" ! video/x-raw,framerate=25/1 ! smptealpha type=1 position=0.5 ! c.sink_1
}

encoder_alone() {
  # shellcheck disable=SC2086
  ffmpeg -hide_banner -loglevel error -i "$work/frames.y4m" $encode -y "$work/encoder.mp4" </dev/null
}

rows="ffmpeg_default ffmpeg_one txhost_into_ffmpeg melt_job gst_job encoder_alone txhost_into_cat cat_into_cat"
txhost_stream >/dev/null 2>&1   # warms the Wine server and the catalog cache
txhost_stream >"$work/frames.y4m" 2>/dev/null
for round in $(seq "$reps"); do
  for row in $rows; do
    s=$(date +%s%N)
    $row >/dev/null 2>&1
    e=$(date +%s%N)
    echo "$row $(( (e - s) / 1000000 ))" >>"$work/times"
  done
done
median() { awk -v r="$1" '$1 == r { print $2 }' "$work/times" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
for row in $rows; do eval "m_$row=$(median "$row")"; done
# shellcheck disable=SC2154
{
  per() { awk "BEGIN { printf \"%.2f\", $1 / $frames }"; }
  ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }
  echo "$frames frames at 1920 x 1080 into libx264 veryfast, medians of $reps interleaved rounds (whole processes):"
  printf '  %-44s %7s ms  %6s ms a frame\n' "ffmpeg xfade=fade (default threads)" "$m_ffmpeg_default" "$(per "$m_ffmpeg_default")"
  printf '  %-44s %7s ms  %6s ms a frame\n' "ffmpeg xfade=fade (one thread)" "$m_ffmpeg_one" "$(per "$m_ffmpeg_one")"
  printf '  %-44s %7s ms  %6s ms a frame  %s x ffmpeg (goal at most 1.10)\n' "txhost render --y4m - | ffmpeg" \
    "$m_txhost_into_ffmpeg" "$(per "$m_txhost_into_ffmpeg")" "$(ratio "$m_txhost_into_ffmpeg" "$m_ffmpeg_default")"
  printf '  %-44s %7s ms  %6s ms a frame\n' "melt (luma dissolve)" "$m_melt_job" "$(per "$m_melt_job")"
  printf '  %-44s %7s ms  %6s ms a frame\n' "GStreamer (compositor, smptealpha wipe)" "$m_gst_job" "$(per "$m_gst_job")"
  printf '  %-44s %7s ms  %6s ms a frame\n' "the encoder alone on the Y4M file" "$m_encoder_alone" "$(per "$m_encoder_alone")"
  printf '  %-44s %7s ms  %6s ms a frame  %s x cat | cat (goal at most 2.00)\n' "txhost render --y4m - | cat" \
    "$m_txhost_into_cat" "$(per "$m_txhost_into_cat")" "$(ratio "$m_txhost_into_cat" "$m_cat_into_cat")"
  printf '  %-44s %7s ms  %6s ms a frame\n' "cat frames.y4m | cat (the same bytes)" "$m_cat_into_cat" "$(per "$m_cat_into_cat")"
}
