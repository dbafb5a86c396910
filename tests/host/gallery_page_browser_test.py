#!/usr/bin/env python3
"""The gallery page in a real browser (headless Chromium): every preview
strip loads, the presets' among them; moving a card's slider changes the
frame it shows, on a module's card and on a preset's; the find box keeps a
preset's card and hides others.

    gallery_page_browser_test.py WINE_RUN TXHOST SCRATCH_FOLDER [--screenshot FILE.png]

txhost writes the page into SCRATCH_FOLDER/page; a copy of index.html with
a probe script added (the page itself is left as shipped) moves the first
card's slider and a preset card's from 0 to 0.5, types that preset's name
into the find box and writes what it saw into the DOM, which Chromium
prints.  With --screenshot the shipped page is also photographed.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROBE = r"""
<script>
window.addEventListener('load', function () {
  var imgs = [].slice.call(document.querySelectorAll('.fx img'));
  function loaded(list) {
    return list.filter(function (i) { return i.complete && i.naturalWidth > 0; }).length;
  }
  function slide(card) {
    var slider = card.querySelector('input');
    function seen() {
      return {frame: card.dataset.frame, left: card.querySelector('img').style.left,
              shown: card.querySelector('output').textContent};
    }
    slider.value = 0; slider.dispatchEvent(new Event('input'));
    var before = seen();
    slider.value = 0.5; slider.dispatchEvent(new Event('input'));
    return {before: before, after: seen()};
  }
  var first = slide(document.querySelector('.fx'));
  // A preset whose preview is its own strip, not its module's defaults.
  var presets = [].slice.call(document.querySelectorAll('.fx.preset'));
  var preset = presets.filter(function (c) {
    var own = c.parentNode.querySelector('.fx:not(.preset) img');
    return c.querySelector('img') && own && c.querySelector('img').src != own.src;
  })[0];
  var out = {cards: document.querySelectorAll('.fx').length, images: imgs.length, loaded: loaded(imgs),
             before: first.before, after: first.after, presets: presets.length,
             presetImages: presets.filter(function (c) { return c.querySelector('img'); }).length,
             presetLoaded: loaded(presets.map(function (c) { return c.querySelector('img'); }).filter(Boolean))};
  if (preset) {
    var moved = slide(preset);
    out.preset = {name: preset.dataset.preset, src: preset.querySelector('img').getAttribute('src'),
                  before: moved.before, after: moved.after};
    var box = document.getElementById('find');
    box.value = preset.dataset.preset; box.dispatchEvent(new Event('input'));
    out.found = {kept: !preset.hidden && !preset.closest('.module').hidden,
                 shown: document.querySelectorAll('.fx:not([hidden])').length};
    box.value = ''; box.dispatchEvent(new Event('input'));
    out.found.afterClearing = document.querySelectorAll('.fx:not([hidden])').length;
  }
  var pre = document.createElement('pre');
  pre.id = 'probe';
  pre.textContent = JSON.stringify(out);
  document.body.appendChild(pre);
});
</script>
"""


def chromium(args, profile):
    command = ["chromium", "--headless", "--disable-gpu", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run",
               "--user-data-dir=" + profile]
    # Chromium's sandbox refuses to start as root; only then is it left off.
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    try:
        return subprocess.run(command + args, capture_output=True, text=True, timeout=120)
    except FileNotFoundError:
        sys.exit("chromium is not installed (scripts/setup.sh installs it: scripts/packages.sh lists it)")


def slider_faults(which, seen):
    """What is wrong with a card's slider moved from 0 to 0.5."""
    faults = []
    if seen["before"] == seen["after"]:
        faults.append("moving the slider of %s did not change the shown frame" % which)
    if seen["before"]["frame"] != "0" or seen["after"]["frame"] != "10":
        faults.append("slider 0 and 0.5 of %s showed frames %s and %s, not 0 and 10"
                      % (which, seen["before"]["frame"], seen["after"]["frame"]))
    if seen["after"]["shown"] != "0.50":
        faults.append("the slider of %s reads %s, not 0.50" % (which, seen["after"]["shown"]))
    return faults


def main():
    wine_run, txhost, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    screenshot = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--screenshot" else None
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    page = os.path.join(scratch, "page")
    env = dict(os.environ, ZFCTX_APPDATA_DIR="Z:" + os.path.join(scratch, "appdata"))
    os.makedirs(os.path.join(scratch, "appdata"))
    made = subprocess.run(["sh", wine_run, txhost, "gallery", "--html", "page", "--size", "96x72"],
                          cwd=scratch, env=env, capture_output=True, text=True, timeout=600)
    if made.returncode != 0:
        sys.exit("txhost gallery --html failed:\n" + made.stderr)
    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        html = f.read()
    if re.search(r"\b(src|href)=\"(https?:)?//", html):
        sys.exit("the page refers to something outside its folder")
    probe_page = os.path.join(page, "probe.html")
    with open(probe_page, "w", encoding="utf-8") as f:
        f.write(html.replace("</body>", PROBE + "</body>"))

    with tempfile.TemporaryDirectory() as profile:
        run = chromium(["--virtual-time-budget=5000", "--dump-dom", "file://" + probe_page], profile)
    found = re.search(r'<pre id="probe">(.*?)</pre>', run.stdout)
    if not found:
        sys.exit("the probe left nothing in the DOM:\n" + run.stdout[-2000:] + run.stderr[-2000:])
    seen = json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&"))
    print("page:", json.dumps(seen))
    failures = []
    if seen["cards"] < 2:
        failures.append("fewer than two transitions on the page")
    if seen["images"] != seen["cards"] or seen["loaded"] != seen["images"]:
        failures.append("%d of %d preview images loaded" % (seen["loaded"], seen["images"]))
    failures += slider_faults("the first card", seen)
    if seen["presets"] < 1:
        failures.append("no preset on the page")
    if seen["presetImages"] != seen["presets"] or seen["presetLoaded"] != seen["presets"]:
        failures.append("%d of %d preset previews loaded" % (seen["presetLoaded"], seen["presets"]))
    if "preset" not in seen:
        failures.append("no preset has a preview of its own")
    else:
        failures += slider_faults("the preset " + seen["preset"]["name"], seen["preset"])
        found = seen["found"]
        if not found["kept"] or not 1 <= found["shown"] < seen["cards"]:
            failures.append("finding %s kept it: %s, and %d of %d cards"
                            % (seen["preset"]["name"], found["kept"], found["shown"], seen["cards"]))
        if found["afterClearing"] != seen["cards"]:
            failures.append("clearing the find box shows %d of %d cards" % (found["afterClearing"], seen["cards"]))
    os.remove(probe_page)

    if screenshot:
        with tempfile.TemporaryDirectory() as profile:
            chromium(["--window-size=1280,860", "--hide-scrollbars", "--virtual-time-budget=2000",
                      "--screenshot=" + os.path.abspath(screenshot), "file://" + os.path.join(page, "index.html")],
                     profile)
        print("screenshot:", os.path.abspath(screenshot))
    if failures:
        sys.exit("\n".join(failures))
    print("every preview loaded, the presets' too; the sliders move the shown frame; the find box finds a preset")


if __name__ == "__main__":
    main()
