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

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import run, visible_windows  # noqa: E402


def grab(pid, path, x, y, w, h):
    return xwait.save_rgb(xwait.settle(pid, (x, y, w, h)), w, h, path)


def differs(a, b):
    # compare prints the count of differing pixels on stderr.
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return float((r.stderr or "0").split()[0]) > 0


def main():
    lumora, photo, out = sys.argv[1:4]
    toolx, tooly, cx0, cy0, cx1, cy1 = (int(v) for v in sys.argv[4:10])
    ready = os.path.join(out, "ready")
    proc = xwait.start_editor(lumora, ready, photo)
    try:
        return steps(proc, ready, out, toolx, tooly, cx0, cy0, cx1, cy1)
    except xwait.Timeout as e:
        print(f"step stopped: {e}", flush=True)
        return 1
    finally:
        xwait.end(proc)


def steps(proc, ready, out, toolx, tooly, cx0, cy0, cx1, cy1):
    pid = proc.pid

    def click(x, y):
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        xwait.wait_idle(pid)

    xwait.wait_file(ready, proc=proc)
    wid = xwait.find_window("^Lumora [0-9]")
    wx, wy, _, wh = xwait.stable_geometry(wid)
    # The part of the canvas left of where the panel shows (centred on the
    # screen); the text goes to the image's top-left corner.
    right = min(cx1, (1024 - 448) // 2 - wx - 4)
    canvas = lambda name: grab(pid, os.path.join(out, name), wx + cx0, wy + cy0, right - cx0, cy1 - cy0)

    for n, (text, drawn) in enumerate([("Lumora 2026", True), ("   ", False)], start=1):
        before = canvas(f"k{n}_before.png")
        windows = visible_windows()
        click(wx + toolx, wy + tooly)
        panel = xwait.wait_windows(windows, True)
        reason = ""
        if not panel:
            print(f"step open{n} FAIL no panel", flush=True)
            break
        px, py, pw, ph = xwait.stable_geometry(sorted(panel)[0])
        xwait.settle(pid, (px, py, pw, ph))
        # The text box and OK, at their places in the panel (caption bar shift included).
        click(px + 188 + 124, py + 44 + 120)
        run("xdotool", "type", "--delay", "60", text)
        xwait.settle(pid, (px, py, pw, ph))
        xwait.screenshot(os.path.join(out, f"k{n}_panel.png"))
        click(px + 318 + 28, py + 305 + 12)
        if xwait.wait_windows(windows, False):
            reason += " OK left the panel up"
        after = canvas(f"k{n}_after.png")
        if differs(before, after) != drawn:
            reason += " the text was drawn" if not drawn else " nothing was drawn"
        if drawn:
            # The keys come back to the main window with a click on its status bar.
            click(wx + 20, wy + wh - 10)
            xwait.key(pid, "ctrl+z")
            if differs(before, canvas(f"k{n}_undone.png")):
                reason += " undo did not restore"
        print(f"step {'text' if drawn else 'blank'} {'FAIL' + reason if reason else 'ok'}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
