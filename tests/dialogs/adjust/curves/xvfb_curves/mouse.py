#!/usr/bin/env python3
"""Runs inside xvfb-run: starts the editor on a photograph, opens the curves
dialog and then the shear dialog by real keys, bends each curve by a real
mouse drag, accepts with Enter and checks that the photograph changed.
Prints one line a dialog: "dialog NAME ok" or "dialog NAME FAIL reason".
  mouse.py LUMORA PHOTO OUTDIR"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "support",
                                "xvfb"))
import xwait  # noqa: E402
from xwait import run  # noqa: E402


def grab(pid, path, x, y, w, h):
    xwait.save_rgb(xwait.settle(pid, (x, y, w, h)), w, h, path)


def differing(a, b):
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True).stderr
    try:
        return int(float(out.split()[0]))
    except (ValueError, IndexError):
        return -1


def drag(pid, x0, y0, x1, y1):
    run("xdotool", "mousemove", str(x0), str(y0))
    xwait.wait_idle(pid)
    run("xdotool", "mousedown", "1")
    for k in range(1, 9):
        run("xdotool", "mousemove", str(x0 + (x1 - x0) * k // 8), str(y0 + (y1 - y0) * k // 8))
        time.sleep(0.05)
    # A rest: the debounce previews.
    time.sleep(0.3)
    xwait.wait_idle(pid)
    run("xdotool", "mouseup", "1")
    xwait.wait_idle(pid)


def main():
    lumora, photo, out = sys.argv[1:4]
    ready = os.path.join(out, "mouse_ready")
    proc = xwait.start_editor(lumora, ready, photo)
    try:
        return dialogs(proc, ready, out)
    except xwait.Timeout as e:
        print(f"dialog stopped: {e}", flush=True)
        return 1
    finally:
        xwait.end(proc)


def dialogs(proc, ready, out):
    pid = proc.pid
    xwait.wait_file(ready, proc=proc)
    wid = xwait.find_window("^Lumora [0-9]")
    wx, wy, ww, wh = xwait.stable_geometry(wid)
    # (name, keys, the editor surface's corner in the dialog, the drag on it)
    rows = [
        ("curves", "alt+p a v", (390, 50), (130, 65, 150, 25)),
        ("shear", "F10 Right Right Right Right Right Down Down Down Down Down Right Return", (12, 50),
         (130, 2, 210, 2)),
    ]
    failed = 0
    for name, keys, (ex, ey), (x0, y0, x1, y1) in rows:
        before = os.path.join(out, f"mouse_{name}_before.png")
        grab(pid, before, wx, wy, ww, wh)
        windows = xwait.visible_windows()
        xwait.key(pid, *keys.split())
        opened = xwait.wait_windows(windows, True)
        reason = ""
        if not opened:
            reason = "no dialog"
        else:
            dx, dy, dw, dh = xwait.stable_geometry(sorted(opened)[0])
            xwait.settle(pid, (dx, dy, dw, dh))
            drag(pid, dx + ex + x0, dy + ey + y0, dx + ex + x1, dy + ey + y1)
            grab(pid, os.path.join(out, f"mouse_{name}_dialog.png"), dx, dy, dw, dh)
            xwait.key(pid, "Return")
            if xwait.wait_windows(windows, False):
                reason = "Enter left the dialog up"
                xwait.key(pid, "Escape")
            run("xdotool", "mousemove", str(wx + 20), str(wy + wh - 10), "click", "1")
            after = os.path.join(out, f"mouse_{name}_after.png")
            grab(pid, after, wx, wy, ww, wh)
            n = differing(before, after)
            if n < 2000:
                reason += f" the photo did not change ({n} pixels)"
            xwait.key(pid, "ctrl+z")
            xwait.wait_idle(pid)
        failed += bool(reason)
        print(f"dialog {name} {'FAIL' + reason if reason else 'ok'}", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
