#!/bin/sh
# Builds and runs the whole test suite under Wine.
set -e
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/build.sh"
cd "$top/build"
# Create the private Wine prefix once, before parallel tests would race for
# it; a prefix already made is not started again.
[ -f "$top/build/wineprefix/system.reg" ] ||
  "$top/cmake/wine-run.sh" cmd.exe /c exit >/dev/null 2>&1 || true
# One Wine session for the whole run, opened here by a program that waits
# for its input to end.  The first program of a session hands its output to
# Wine's own service processes, which last as long as the session: were that
# a test, CTest would wait for those processes and count the whole run to
# that test.
session=$(mktemp -d)
trap 'exec 9>&-; rm -rf "$session"' EXIT
mkfifo "$session/input"
"$top/cmake/wine-run.sh" cmd.exe /c "echo open& set /p x=" <"$session/input" >"$session/output" 2>/dev/null &
exec 9>"$session/input"
waited=0
while [ $waited -lt 200 ] && ! grep -q open "$session/output" 2>/dev/null; do
  sleep 0.05
  waited=$((waited + 1))
done
# One test per processor, at most 8: past that the longest program alone
# sets the time, and more Wine processes only contend.
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -le 8 ] || jobs=8
status=0
ctest --output-on-failure -j"$jobs" "$@" || status=$?
exec 9>&-   # the session's opener reads the end of its input and ends
wait || true
exit $status
