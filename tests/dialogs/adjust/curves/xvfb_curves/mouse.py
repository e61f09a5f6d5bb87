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


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()


def key(*names):
    for n in names:
        run("xdotool", "key", "--clearmodifiers", n)
        time.sleep(0.25)


def visible():
    return set(run("xdotool", "search", "--onlyvisible", "--class", ".").split())


def geometry(wid):
    g = dict(l.split("=") for l in run("xdotool", "getwindowgeometry", "--shell", wid).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def grab(path, x, y, w, h):
    run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path)


def differing(a, b):
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True).stderr
    try:
        return int(float(out.split()[0]))
    except (ValueError, IndexError):
        return -1


def drag(x0, y0, x1, y1):
    run("xdotool", "mousemove", str(x0), str(y0))
    time.sleep(0.2)
    run("xdotool", "mousedown", "1")
    for k in range(1, 9):
        run("xdotool", "mousemove", str(x0 + (x1 - x0) * k // 8), str(y0 + (y1 - y0) * k // 8))
        time.sleep(0.05)
    time.sleep(0.3)  # a rest: the debounce previews
    run("xdotool", "mouseup", "1")
    time.sleep(1.0)


def main():
    lumora, photo, out = sys.argv[1:4]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0")
    ready = os.path.join(out, "mouse_ready")
    if os.path.exists(ready):
        os.remove(ready)
    proc = subprocess.Popen([lumora, "--ready", ready, photo], env=env)
    for _ in range(600):
        if os.path.exists(ready):
            break
        time.sleep(0.1)
    wid = run("xdotool", "search", "--onlyvisible", "--name", "^Lumora [0-9]").split()[0]
    wx, wy, ww, wh = geometry(wid)
    # (name, keys, the editor surface's corner in the dialog, the drag on it)
    rows = [
        ("curves", "alt+p a v", (390, 50), (130, 65, 150, 25)),
        ("shear", "F10 Right Right Right Right Right Down Down Down Down Down Right Return", (12, 50),
         (130, 2, 210, 2)),
    ]
    failed = 0
    for name, keys, (ex, ey), (x0, y0, x1, y1) in rows:
        before = os.path.join(out, f"mouse_{name}_before.png")
        grab(before, wx, wy, ww, wh)
        windows = visible()
        key(*keys.split())
        opened = set()
        for _ in range(160):
            time.sleep(0.25)
            opened = visible() - windows
            if opened:
                break
        reason = ""
        if not opened:
            reason = "no dialog"
        else:
            time.sleep(1.5)
            dx, dy, dw, dh = geometry(sorted(opened)[0])
            drag(dx + ex + x0, dy + ey + y0, dx + ex + x1, dy + ey + y1)
            grab(os.path.join(out, f"mouse_{name}_dialog.png"), dx, dy, dw, dh)
            key("Return")
            for _ in range(40):
                time.sleep(0.25)
                if not visible() - windows:
                    break
            if visible() - windows:
                reason = "Enter left the dialog up"
                key("Escape")
            run("xdotool", "mousemove", str(wx + 20), str(wy + wh - 10), "click", "1")
            time.sleep(1.5)
            after = os.path.join(out, f"mouse_{name}_after.png")
            grab(after, wx, wy, ww, wh)
            n = differing(before, after)
            if n < 2000:
                reason += f" the photo did not change ({n} pixels)"
            key("ctrl+z")
            time.sleep(1.0)
        failed += bool(reason)
        print(f"dialog {name} {'FAIL' + reason if reason else 'ok'}", flush=True)
    proc.kill()
    proc.wait()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
