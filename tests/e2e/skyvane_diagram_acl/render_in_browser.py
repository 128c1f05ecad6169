#!/usr/bin/env python3
"""Opens an HTML file in headless Chromium and prints what the browser made of
it, as JSON: the rendered text (innerText, what a reader sees) and the size of
each picture as decoded ([0, 0] for one the browser could not show).

    render_in_browser.py FILE.html

The file is opened as a copy with a script added after its body; the script
writes its findings into the page, which Chromium's --dump-dom prints.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

PROBE = """<script>
window.addEventListener('load', () => {
  const found = {
    text: document.body.innerText,
    pictures: Array.from(document.images).map(
        i => i.complete ? [i.naturalWidth, i.naturalHeight] : [0, 0]),
  };
  const out = document.createElement('script');
  out.type = 'application/json';
  out.id = 'kit-probe';
  out.textContent = JSON.stringify(found);
  document.documentElement.appendChild(out);
});
</script>
"""


def main():
    source = sys.argv[1]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        sys.exit("render_in_browser.py: chromium is not installed")
    with tempfile.TemporaryDirectory() as work:
        page = os.path.join(work, "page.html")
        with open(source, encoding="utf-8") as f:
            html = f.read()
        with open(page, "w", encoding="utf-8") as f:
            f.write(html.replace("</body>", PROBE + "</body>", 1))
        run = subprocess.run(
            [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update",
             "--user-data-dir=" + os.path.join(work, "profile"),
             "--virtual-time-budget=10000", "--dump-dom", "file://" + page],
            capture_output=True, text=True, timeout=120)
    probe = re.search(r'<script type="application/json" id="kit-probe">(.*?)</script>',
                      run.stdout, re.S)
    if not probe:
        sys.exit("render_in_browser.py: the page did not load:\n" + run.stderr[-2000:])
    # --dump-dom escapes the text as HTML does in a script: nothing to undo.
    print(json.dumps(json.loads(probe.group(1)), ensure_ascii=False))


if __name__ == "__main__":
    main()
