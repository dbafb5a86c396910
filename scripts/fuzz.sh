#!/bin/sh
# svcImage's decoding core under libFuzzer, built natively with Debian's
# clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz; the seed corpus is made by fuzz/make_corpus.py.
#
#   scripts/fuzz.sh check              every target over its seed corpus once,
#                                      every seed must decode, and the whole
#                                      path over fuzz/regressions (the test)
#   scripts/fuzz.sh run SECONDS [T..]  each target (or those named) fuzzed for
#                                      SECONDS, corpus kept in build/fuzz/live,
#                                      faults in build/fuzz/findings
#   scripts/fuzz.sh valgrind [FILES]   the whole path over the corpus (or the
#                                      files) under valgrind, which reports
#                                      reads of memory nothing wrote
# FUZZ_SANITIZERS=memory builds check and run with MemorySanitizer instead
# (build/fuzz/msan), which also reports reads of memory nothing wrote.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/fuzz"
targets="read bmp png jpeg gif pnm tiff"
san=${FUZZ_SANITIZERS-address,undefined}
case $san in
memory) tree="$out/msan" ;;
"") tree="$out/plain" ;;
*) tree="$out/asan" ;;
esac

# configure FOLDER SANITIZERS: a native build tree, made once, then built.
build() {
  if [ ! -f "$1/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -G Ninja -S "$top/fuzz" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DZFC_FUZZ_SANITIZERS=$2" >/dev/null
  fi
  cmake --build "$1" -- -j4 >/dev/null
}

corpus() {
  if [ ! -f "$out/corpus/.made" ] || [ "$top/fuzz/make_corpus.py" -nt "$out/corpus/.made" ]; then
    rm -rf "$out/corpus"
    python3 "$top/fuzz/make_corpus.py" "$out/corpus" "$tree/seed_jpeg"
    touch "$out/corpus/.made"
  fi
}

case "${1:-check}" in
check)
  build "$tree" "$san"
  corpus
  "$tree/explain" "$out/corpus/read/"* >/dev/null || { "$tree/explain" "$out/corpus/read/"*; exit 1; }
  for t in $targets; do
    "$tree/fuzz_$t" -runs=0 "$out/corpus/$t" 2>"$out/check_$t.log" ||
      { cat "$out/check_$t.log"; echo "fuzz_$t failed over its corpus"; exit 1; }
  done
  # Inputs that once found a fault (fuzz/regressions), through the whole path.
  "$tree/fuzz_read" -runs=0 "$top/fuzz/regressions" 2>"$out/check_regressions.log" ||
    { cat "$out/check_regressions.log"; echo "fuzz_read failed over fuzz/regressions"; exit 1; }
  echo "fuzz targets ran over their corpus: $targets"
  ;;
run)
  seconds=${2:?seconds}
  shift 2
  [ $# -gt 0 ] && targets="$*"
  build "$tree" "$san"
  corpus
  mkdir -p "$out/findings"
  for t in $targets; do
    mkdir -p "$out/live/$t"
    "$tree/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/findings/${t}_" "$out/live/$t" "$out/corpus/$t" \
      >"$tree/run_$t.log" 2>&1 || echo "fuzz_$t stopped on a fault: see $tree/run_$t.log"
    printf '%s: ' "$t"
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" "$tree/run_$t.log" | tr '\n' ' '
    echo
  done
  ;;
valgrind)
  tree="$out/plain"
  build "$tree" ""
  corpus
  shift
  [ $# -gt 0 ] || set -- "$out/corpus/read/"*
  valgrind -q --error-exitcode=99 --track-origins=yes "$out/plain/fuzz_read" -runs=0 "$@"
  ;;
*)
  echo "usage: scripts/fuzz.sh check | run SECONDS [TARGET...] | valgrind [FILE...]" >&2
  exit 2
  ;;
esac
