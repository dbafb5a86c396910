#!/usr/bin/env python3
"""The parameters and presets of every shipped module, as effects/PARAMETERS.md.

Read from each module's own description, as `txhost info NAME --json` gives
it, so the page says what the tables beside the renderers say and nothing
else.  Usage:

    scripts/param_docs.py BUILD_DIR --write   # writes effects/PARAMETERS.md
    scripts/param_docs.py BUILD_DIR --check   # exit 1 when the file is not current
"""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PAGE = os.path.join(ROOT, "effects", "PARAMETERS.md")


def txhost(build, *args):
    dist = os.path.join(build, "dist")
    run = [os.path.join(ROOT, "cmake", "wine-run.sh"), os.path.join(dist, "txhost.exe"), *args]
    env = dict(os.environ, ZFCTX_BUILD_DIR=build)
    out = subprocess.run(run, cwd=dist, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, check=True)
    return json.loads(out.stdout)


def number(v):
    return "%.6g" % v


def cell(text):
    return text.replace("|", "\\|")


def value_words(p, v):
    if p["kind"] == "choice":
        for c in p["choices"]:
            if c["value"] == round(v):
                return "`%s`" % c["name"]
    if p["kind"] == "colour":
        c = int(v)
        if p.get("byteOrder") == "0x00BBGGRR":   # as the user writes it: #RRGGBB
            c = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)
        return "#%06X" % c
    return number(v) + ((" " + p["unit"]) if p["unit"] else "")


def range_words(p):
    if p["kind"] in ("choice", "flags"):
        return ", ".join("`%s` %s" % (c["name"], cell(c["title"])) for c in p["choices"])
    if p["kind"] == "colour":
        return "a colour #RRGGBB"
    words = "%s to %s" % (number(p["min"]), number(p["max"]))
    if p["unit"]:
        words += " " + p["unit"]
    if p["bits"] and p["step"] != 1:
        words += ", steps of %s" % number(p["step"])
    return words


def module_section(info):
    lines = ["## %s: %s" % (info["fileName"], info["title"]), "",
             "%s (%s)" % (info["description"], info["group"]), ""]
    params = info.get("parameters", [])
    if params:
        lines += ["| parameter | field | values | default | help |", "|---|---|---|---|---|"]
        for p in params:
            lines.append("| `%s` %s | %s | %s | %s | %s |" % (
                p["name"], cell(p["title"]), p["field"], range_words(p), value_words(p, p["default"]),
                cell(p["help"])))
        lines.append("")
    presets = info.get("presets", [])
    if presets:
        lines += ["| preset | title | settings |", "|---|---|---|"]
        for s in presets:
            lines.append("| `%s` | %s | %s |" % (s["name"], cell(s["title"]), cell(s["settings"])))
        lines.append("")
    return lines


def keep_wine_running(build):
    # One Wine server for the whole run, gone a few seconds after it: each
    # call then starts in a tenth of a second instead of seconds.
    env = dict(os.environ, WINEPREFIX=os.environ.get("WINEPREFIX", os.path.join(build, "wineprefix")))
    try:
        subprocess.run(["wineserver", "-p", "5"], env=env, check=False, timeout=30)
    except (OSError, subprocess.TimeoutExpired):
        pass


def page(build):
    keep_wine_running(build)
    effects = os.path.join(build, "dist", "EFFECTS")
    files = sorted(f for f in os.listdir(effects) if f.upper().endswith(".TXE"))
    lines = ["# The shipped modules' parameters", "",
             "Made by `scripts/param_docs.py` from each module's own description (the table",
             "beside its renderer, as `txhost info NAME --json` reads it); do not edit, run",
             "`scripts/param_docs.py build --write` after changing a table.  A stored value",
             "outside a parameter's range reads as its default or the nearer end of the range.", ""]
    for f in files:
        lines += module_section(txhost(build, "info", f, "--json"))
    return "\n".join(lines).rstrip("\n") + "\n"


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("--write", "--check"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    text = page(os.path.abspath(sys.argv[1]))
    if sys.argv[2] == "--write":
        with open(PAGE, "w", newline="\n") as f:
            f.write(text)
        print(PAGE)
        return 0
    try:
        with open(PAGE, newline="") as f:
            current = f.read()
    except OSError:
        current = ""
    if current != text:
        print("effects/PARAMETERS.md is not what the modules' descriptions say; run "
              "scripts/param_docs.py %s --write" % sys.argv[1], file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
