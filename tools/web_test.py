#!/usr/bin/env python3
"""The browser build under test: serves build/web/ on 127.0.0.1, opens it in headless Chromium, plays a new
player's start (splash, age gate, hub) and the bath's playthrough through the script protocol inside the
page, checks the verdict and compares its screenshots with the desktop's; then the page reloads itself and a
second script finds the coins kept.

Usage: tools/web_test.py --web build/web --desktop build/release/cradlecare [--timeout S]
Exit status 0 when everything held, 1 otherwise. Everything runs on this machine's loopback address.
"""
import argparse
import base64
import http.server
import json
import os
import posixpath
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLAYS = [os.path.join(ROOT, "tests", "playthroughs", name) for name in ("nav_fresh_install.txt", "bath_full.txt")]
# Screenshots, each taken right after the first line that contains its marker; the last one at the end.
SHOTS = [("Canvas/AgeGate/Agree.interactable == false", "out/age_gate.png"),
         ("RewardCoins.text", "out/bath_reward.png"),
         (None, "out/bath_end.png")]


def bath_script():
    """A new player from the splash through the age gate to the hub, then the whole bath to its reward
    screen and back, with the coins printed first and last and the screenshots of SHOTS."""
    lines = []
    for play in PLAYS:
        lines += open(play, encoding="utf-8").read().splitlines()
    for marker, shot in SHOTS:
        at = len(lines) - 1 if marker is None else next((i for i, l in enumerate(lines) if marker in l), None)
        if at is None:
            raise SystemExit("web test: the playthroughs no longer have a line with '%s'" % marker)
        lines.insert(at + 1, "screenshot " + shot)
    return "\n".join(["print key TotalCoins"] + lines + ["print key TotalCoins", ""])


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB PNG whose rows are unfiltered, as the game writes them."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 2):
                raise ValueError(path + ": not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = 1 + 3 * w
    if len(raw) != stride * h or any(raw[r * stride] != 0 for r in range(h)):
        raise ValueError(path + ": rows are filtered or the size is wrong")
    return w, h, b"".join(raw[r * stride + 1:(r + 1) * stride] for r in range(h))


def compare(a, b):
    """(share of pixels whose channels differ by more than 48, mean difference per channel)."""
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    if (wa, ha) != (wb, hb):
        return 1.0, 255.0
    far, total = 0, 0
    for i in range(0, len(pa), 3):
        d = max(abs(pa[i] - pb[i]), abs(pa[i + 1] - pb[i + 1]), abs(pa[i + 2] - pb[i + 2]))
        total += abs(pa[i] - pb[i]) + abs(pa[i + 1] - pb[i + 1]) + abs(pa[i + 2] - pb[i + 2])
        if d > 48:
            far += 1
    return far / (wa * ha), total / len(pa)


class Site(http.server.SimpleHTTPRequestHandler):
    """build/web/ at /, the test's scripts at /t/, and what the page reports at POST /result."""

    def translate_path(self, path):
        path = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlparse(path).path))
        if path.startswith("/t/"):
            return os.path.join(self.server.scripts, os.path.basename(path))
        rel = path.lstrip("/")
        if rel.startswith(".."):  # nothing outside the two folders is served
            return os.path.join(self.server.web, "missing")
        return os.path.join(self.server.web, rel or "index.html")

    def do_POST(self):
        if self.path != "/result":
            self.send_error(404)
            return
        n = int(self.headers.get("Content-Length", "0"))
        if n > 64 * 1024 * 1024:
            self.send_error(413)
            return
        report = json.loads(self.rfile.read(n))
        self.send_response(204)
        self.end_headers()
        with self.server.lock:
            self.server.results.append(report)

    def log_message(self, *args):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", required=True)
    ap.add_argument("--desktop", required=True)
    ap.add_argument("--browser", default=shutil.which("chromium") or "chromium")
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--keep", help="keep the screenshots in this folder")
    opt = ap.parse_args()

    work = tempfile.mkdtemp(prefix="cradlecare-web-")
    failures = []
    try:
        scripts = os.path.join(work, "t")
        os.makedirs(scripts)
        open(os.path.join(scripts, "bath.txt"), "w").write(bath_script())
        open(os.path.join(scripts, "coins.txt"), "w").write("print key TotalCoins\n")

        # The desktop's pictures of the same moments, headless, from a fresh store in memory.
        desk = os.path.join(work, "desktop")
        os.makedirs(desk)
        run = subprocess.run([os.path.abspath(opt.desktop), "--headless", "--root", ROOT, "--script",
                              os.path.join(scripts, "bath.txt")], cwd=desk, capture_output=True, text=True,
                             timeout=opt.timeout)
        if run.returncode != 0:
            print(run.stdout[-3000:], run.stderr[-3000:])
            raise SystemExit("web test: the desktop build fails the script (status %d)" % run.returncode)

        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Site)
        server.web, server.scripts = os.path.abspath(opt.web), scripts
        server.results, server.lock = [], threading.Lock()
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = "http://127.0.0.1:%d/" % server.server_port
        second = base + "index.html?script=/t/coins.txt&report=1"
        first = base + "index.html?" + urllib.parse.urlencode(
            {"script": "/t/bath.txt", "report": "1", "keep": ",".join(shot for _, shot in SHOTS), "next": second})

        profile = os.path.join(work, "profile")
        browser = subprocess.Popen(
            [opt.browser, "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox", "--mute-audio",
             "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile,
             "--enable-logging=stderr", "--v=0", first],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "browser.log"), "w"))
        start = time.monotonic()
        try:
            while time.monotonic() - start < opt.timeout:
                with server.lock:
                    if len(server.results) >= 2:
                        break
                if browser.poll() is not None:
                    break
                time.sleep(0.2)
        finally:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
            server.shutdown()
        elapsed = time.monotonic() - start
        results = server.results
        if len(results) < 2:
            log = open(os.path.join(work, "browser.log"), errors="replace").read()
            console = [l for l in log.splitlines() if "CONSOLE" in l or "ERROR" in l]
            print("\n".join(console[-40:]))
            raise SystemExit("web test: the page reported %d of 2 results in %.0f s" % (len(results), elapsed))

        by_script = {r.get("script"): r for r in results}
        bath, coins = by_script.get("/t/bath.txt"), by_script.get("/t/coins.txt")
        if not bath or not coins:
            raise SystemExit("web test: the page reported other scripts: %s" % sorted(map(str, by_script)))
        printed = [l for l in bath["lines"] if l.strip()]
        fails = [l for l in printed if l.startswith("FAIL")]
        print("splash to bath in the browser: status %d, %d checks held, %d failed (%.1f s for both pages)" %
              (bath["status"], sum(l == "ok" for l in printed), len(fails), elapsed))
        if bath["status"] != 0 or fails:
            failures.append("the playthroughs failed in the browser: " + "; ".join(fails[:5] or printed[-5:]))
        # The coin counts the scripts print (warnings of the page may stand between them).
        def counts(lines):
            return [l for l in lines if l == "null" or l.lstrip("-").isdigit()]
        shown = counts(printed)
        if not shown or shown[0] != "null":
            failures.append("the store was not empty at the start: " + (shown[0] if shown else "nothing"))
        earned = shown[-1] if shown else None
        kept = counts(coins["lines"])
        print("coins after the bath: %s; after the reload: %s" % (earned, kept[-1] if kept else None))
        if coins["status"] != 0 or not kept or kept[-1] != earned or earned in (None, "null", "0"):
            failures.append("the reload did not find the coins: earned %s, found %s" % (earned, kept))

        for _, shot in SHOTS:
            data = bath["files"].get(shot)
            if not data:
                failures.append("the page wrote no " + shot)
                continue
            mine = os.path.join(work, "web-" + os.path.basename(shot))
            open(mine, "wb").write(base64.b64decode(data))
            theirs = os.path.join(desk, shot)
            far, mean = compare(mine, theirs)
            print("%s: %.3f %% of pixels differ from the desktop's, mean difference %.2f" %
                  (shot, 100 * far, mean))
            # Two software rasterisers (SwiftShader, llvmpipe) differ at edges only.
            if far > 0.005 or mean > 1.5:
                failures.append("%s differs from the desktop's: %.3f %% of pixels, mean %.2f" % (shot, 100 * far, mean))
            if opt.keep:
                os.makedirs(opt.keep, exist_ok=True)
                shutil.copy(mine, os.path.join(opt.keep, "web-" + os.path.basename(shot)))
                shutil.copy(theirs, os.path.join(opt.keep, "desktop-" + os.path.basename(shot)))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    for f in failures:
        print("FAIL: " + f)
    checks = 3 + len(SHOTS)
    print("web: %d passed, %d failed" % (checks - min(len(failures), checks), min(len(failures), checks)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
