#!/usr/bin/env python3
"""Writes the xfade table of effects/README.md from the modules' own presets.

Runs `txhost catalog --json` in build/dist (build first) and replaces the
rows of the table under "| xfade | module | preset fields |" with one row per
preset named after an xfade transition, in the table's order, plus any new
one at its end.  The test ShippedPresets.ReadmeXfadeTableAgreesWithTheModules
fails while the table and the modules differ.

    ./scripts/build.sh && python3 effects/make_xfade_table.py
"""
import json
import os
import re
import subprocess

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
README = os.path.join(TOP, "effects", "README.md")
HEADING = "| xfade | module | preset fields |"


def fields(p):
    out = []
    for name in ("dwParam0", "dwParam1", "dwParam2"):
        if name in p["fields"]:
            v = p["fields"][name]
            out.append(f"{name} {v}" if v < 0x10000 else f"{name} 0x{v:08X}")
    for name in ("fParam1", "fParam2"):
        if name in p["fields"]:
            out.append(f"{name} {p['fields'][name]:g}")
    return ", ".join(out)


def main():
    run = subprocess.run([os.path.join(TOP, "cmake", "wine-run.sh"), "./txhost.exe", "catalog", "--json"],
                         cwd=os.path.join(TOP, "build", "dist"), check=True, capture_output=True, text=True)
    presets = {}
    for effect in json.loads(run.stdout)["effectParameters"]:
        for p in effect["presets"] or []:
            presets.setdefault(p["name"], (effect["fileName"], p))
    text = open(README).read()
    start = text.index(HEADING)
    end = text.index("\n\n", start)
    names = re.findall(r"^\| `([a-z0-9]+)` \|", text[start:end], re.M)
    rows = [HEADING, "|---|---|---|"]
    for name in names:
        if name not in presets:
            raise SystemExit(f"the table names {name}, which no module carries")
        module, p = presets[name]
        rows.append(f"| `{name}` | `{module}` | {fields(p)} |")
    open(README, "w").write(text[:start] + "\n".join(rows) + text[end:])


if __name__ == "__main__":
    main()
