#!/usr/bin/env python3
"""Draws bitmap 104 of the SDK's sample modules from their own output: builds
the samples out of tree against build/dist/sdk, runs the SDK's
bin/txpreview.exe on each module (progress 0.5 on its two built-in pictures)
and writes sample/<name>.bmp, which the sample's build compiles in.  The SDK
test checks that the shipped pictures are exactly that rendering.

    ./scripts/build.sh && python3 sdk/make_preview.py && ./scripts/build.sh
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.join(HERE, "..")
SDK = os.path.join(TOP, "build", "dist", "sdk")
SAMPLES = ("shutter", "softwipe")


def main():
    tool = os.path.join(SDK, "bin", "txpreview.exe")
    if not os.path.exists(tool):
        print("build first: %s is missing" % tool, file=sys.stderr)
        return 1
    wine_run = os.path.join(TOP, "cmake", "wine-run.sh")
    with tempfile.TemporaryDirectory() as work:
        build = os.path.join(work, "build")
        subprocess.check_call(["cmake", "-S", os.path.join(HERE, "sample"), "-B", build, "-G", "Ninja",
                               "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(SDK, "cmake", "toolchain-i686-mingw.cmake"),
                               "-DZFCTX_SDK=" + SDK], stdout=subprocess.DEVNULL)
        subprocess.check_call(["cmake", "--build", build], stdout=subprocess.DEVNULL)
        for name in SAMPLES:
            module = os.path.join(build, name.upper() + ".TXE")
            out = os.path.join(work, name + ".bmp")
            subprocess.check_call([wine_run, tool, "Z:" + module, "Z:" + out])
            shutil.copyfile(out, os.path.join(HERE, "sample", name + ".bmp"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
