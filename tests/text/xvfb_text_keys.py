#!/usr/bin/env python3
"""Runs inside xvfb-run: the text tool by real input. Starts the editor on a
photograph, clicks tool button 8 with the real pointer, clicks into the
panel's text box, types a text with real keys, clicks OK, and compares the
canvas before and after; then Ctrl+Z must restore it. A second round types
only spaces: OK must change nothing. Prints one line a step:
  step NAME ok|FAIL reason
  xvfb_text_keys.py LUMORA PHOTO OUTDIR TOOLX TOOLY CANVASX0 CANVASY0 CANVASX1 CANVASY1
(places relative to the main window's outer corner)."""
import os
import subprocess
import sys
import time


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()


def visible_windows():
    return set(run("xdotool", "search", "--onlyvisible", "--class", ".").split())


def grab(path, x, y, w, h):
    run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path)
    return path


def differs(a, b):
    # compare prints the count of differing pixels on stderr.
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return float((r.stderr or "0").split()[0]) > 0


def geometry(wid):
    g = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", wid).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def main():
    lumora, photo, out = sys.argv[1:4]
    toolx, tooly, cx0, cy0, cx1, cy1 = (int(v) for v in sys.argv[4:10])
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0")
    ready = os.path.join(out, "ready")
    if os.path.exists(ready):
        os.remove(ready)
    proc = subprocess.Popen([lumora, "--ready", ready, photo], env=env)
    for _ in range(600):
        if os.path.exists(ready):
            break
        time.sleep(0.1)
    wid = run("xdotool", "search", "--onlyvisible", "--name", "^Lumora [0-9]").split()[0]
    wx, wy, _, wh = geometry(wid)
    # The part of the canvas left of where the panel shows (centred on the
    # screen); the text goes to the image's top-left corner.
    right = min(cx1, (1024 - 448) // 2 - wx - 4)
    canvas = lambda name: grab(os.path.join(out, name), wx + cx0, wy + cy0, right - cx0, cy1 - cy0)

    for n, (text, drawn) in enumerate([("Lumora 2026", True), ("   ", False)], start=1):
        before = canvas(f"k{n}_before.png")
        windows = visible_windows()
        run("xdotool", "mousemove", str(wx + toolx), str(wy + tooly), "click", "1")
        panel = set()
        for _ in range(80):
            time.sleep(0.25)
            panel = visible_windows() - windows
            if panel:
                break
        reason = ""
        if not panel:
            print(f"step open{n} FAIL no panel", flush=True)
            break
        time.sleep(1.0)
        px, py, pw, ph = geometry(sorted(panel)[0])
        # The text box and OK, at their places in the panel (caption bar shift included).
        run("xdotool", "mousemove", str(px + 188 + 124), str(py + 44 + 120), "click", "1")
        time.sleep(0.3)
        run("xdotool", "type", "--delay", "60", text)
        time.sleep(1.0)
        run("import", "-window", "root", os.path.join(out, f"k{n}_panel.png"))
        run("xdotool", "mousemove", str(px + 318 + 28), str(py + 305 + 12), "click", "1")
        for _ in range(40):
            time.sleep(0.25)
            if not visible_windows() - windows:
                break
        if visible_windows() - windows:
            reason += " OK left the panel up"
        time.sleep(2.0)
        after = canvas(f"k{n}_after.png")
        if differs(before, after) != drawn:
            reason += " the text was drawn" if not drawn else " nothing was drawn"
        if drawn:
            # The keys come back to the main window with a click on its status bar.
            run("xdotool", "mousemove", str(wx + 20), str(wy + wh - 10), "click", "1")
            time.sleep(0.5)
            run("xdotool", "key", "--clearmodifiers", "ctrl+z")
            time.sleep(2.0)
            if differs(before, canvas(f"k{n}_undone.png")):
                reason += " undo did not restore"
        print(f"step {'text' if drawn else 'blank'} {'FAIL' + reason if reason else 'ok'}", flush=True)

    proc.kill()
    proc.wait()


if __name__ == "__main__":
    main()
