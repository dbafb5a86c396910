# Sourced by setup.sh and build.sh: the packages the build and the tests need,
# and the stamp that says they were last found installed.
PKGS="g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 cmake ninja-build googletest python3 libstb-dev patch clang libclang-rt-14-dev libfuzzer-14-dev valgrind chromium lld libwine-dev ffmpeg"

# True when the stamp in <build folder> lists exactly $PKGS and is newer than
# the package database (dpkg rewrites its status file on every install or
# removal).  Shell built-ins only: it runs before every build.
packages_ready() {
  [ -f "$1/.packages-installed" ] && [ "$1/.packages-installed" -nt /var/lib/dpkg/status ] || return 1
  read -r listed < "$1/.packages-installed" || return 1
  [ "$listed" = "$PKGS" ]
}
