#!/usr/bin/env python3
"""The gallery page in a real browser (headless Chromium): every preview
strip loads, and moving a card's slider changes the frame it shows.

    gallery_page_browser_test.py WINE_RUN TXHOST SCRATCH_FOLDER [--screenshot FILE.png]

txhost writes the page into SCRATCH_FOLDER/page; a copy of index.html with
a probe script added (the page itself is left as shipped) moves the first
card's slider from 0 to 0.5 and writes what it saw into the DOM, which
Chromium prints.  With --screenshot the shipped page is also photographed.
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
  var card = document.querySelector('.fx'), slider = card.querySelector('input');
  function seen() {
    return {frame: card.dataset.frame, left: card.querySelector('img').style.left,
            shown: card.querySelector('output').textContent};
  }
  slider.value = 0; slider.dispatchEvent(new Event('input'));
  var before = seen();
  slider.value = 0.5; slider.dispatchEvent(new Event('input'));
  var after = seen();
  var out = {cards: document.querySelectorAll('.fx').length, images: imgs.length,
             loaded: imgs.filter(function (i) { return i.complete && i.naturalWidth > 0; }).length,
             before: before, after: after};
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
    if seen["before"] == seen["after"]:
        failures.append("moving the slider did not change the shown frame")
    if seen["before"]["frame"] != "0" or seen["after"]["frame"] != "10":
        failures.append("slider 0 and 0.5 showed frames %s and %s, not 0 and 10"
                        % (seen["before"]["frame"], seen["after"]["frame"]))
    if seen["after"]["shown"] != "0.50":
        failures.append("the slider's value reads %s, not 0.50" % seen["after"]["shown"])
    os.remove(probe_page)

    if screenshot:
        with tempfile.TemporaryDirectory() as profile:
            chromium(["--window-size=1280,860", "--hide-scrollbars", "--virtual-time-budget=2000",
                      "--screenshot=" + os.path.abspath(screenshot), "file://" + os.path.join(page, "index.html")],
                     profile)
        print("screenshot:", os.path.abspath(screenshot))
    if failures:
        sys.exit("\n".join(failures))
    print("every preview loaded; the slider moves the shown frame")


if __name__ == "__main__":
    main()
