#!/usr/bin/env python3
"""Runs inside xvfb-run: starts the editor on a photograph, selects a
rectangle with the selection tool by the real pointer, then runs each row of
a table of menu commands by real keys, one after another in the one process.
After each command the screen's canvas area is compared with the one before:
  selection  pixels changed, all inside the selection;
  whole      pixels changed outside the selection too (whole image, new size);
  dialog     a new window showed; Enter accepted it;
  nothing    no pixel changed, no window showed.
Each change is undone (Ctrl+Z) to the same screen. Prints one line a row:
  row NAME ok|FAIL reason
  xvfb_menus.py LUMORA PHOTO OUTDIR TABLE TOOLX TOOLY SELX0 SELY0 SELX1 SELY1
                CANVASX0 CANVASY0 CANVASX1 CANVASY1
(places relative to the window's outer corner)."""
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


def visible_windows():
    return set(run("xdotool", "search", "--onlyvisible", "--class", ".").split())


def grab(path, x, y, w, h):
    run("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", path)


CANVAS = None  # the canvas's place in the window: only it is compared


def changed_box(a, b, sel, band):
    """The bounding box of the canvas pixels that differ, with a band around
    the selection's frame (its marching ants) left out; None when none differ."""
    l, t, r, btm = sel
    cl, ct, cr, cb = CANVAS
    draw = (f"rectangle 0,0 {cl - 1},10000 rectangle 0,0 10000,{ct - 1} "
            f"rectangle {cr + 1},0 10000,10000 rectangle 0,{cb + 1} 10000,10000 "f"rectangle {l - band},{t - band} {r + band},{t + band} "
            f"rectangle {l - band},{btm - band} {r + band},{btm + band} "
            f"rectangle {l - band},{t - band} {l + band},{btm + band} "
            f"rectangle {r - band},{t - band} {r + band},{btm + band}")
    out = run("convert", a, b, "-compose", "difference", "-composite", "-threshold", "0",
              "-fill", "black", "-draw", draw, "-trim", "info:")
    # "... PNG 1x1 WxH+X+Y ..." of an all-black picture is a 1x1 trim.
    parts = out.split()
    if len(parts) < 4 or parts[2] == "1x1":
        return None
    geo = parts[3]  # WxH+X+Y of the page
    size, x, y = geo.split("+")[0], int(geo.split("+")[1]), int(geo.split("+")[2])
    w, h = (int(v) for v in parts[2].split("x"))
    return x, y, x + w - 1, y + h - 1


def main():
    lumora, photo, out, table = sys.argv[1:5]
    global CANVAS
    toolx, tooly, sx0, sy0, sx1, sy1 = (int(v) for v in sys.argv[5:11])
    CANVAS = tuple(int(v) for v in sys.argv[11:15])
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
    geo = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", wid).split())
    wx, wy, ww, wh = int(geo["X"]), int(geo["Y"]), int(geo["WIDTH"]), int(geo["HEIGHT"])
    print(f"window {wx} {wy} {ww} {wh}", flush=True)
    # The selection tool, then a drag over the photo.
    run("xdotool", "mousemove", str(wx + toolx), str(wy + tooly), "click", "1")
    time.sleep(0.5)
    run("xdotool", "mousemove", str(wx + sx0), str(wy + sy0), "mousedown", "1")
    for k in range(1, 6):
        run("xdotool", "mousemove", str(wx + sx0 + (sx1 - sx0) * k // 5), str(wy + sy0 + (sy1 - sy0) * k // 5))
        time.sleep(0.1)
    run("xdotool", "mouseup", "1")
    time.sleep(0.5)
    # Compare the window's area; the selection in its pixels.
    sel = (sx0, sy0, sx1, sy1)
    shot = lambda name: grab(os.path.join(out, name), wx, wy, ww, wh) or os.path.join(out, name)
    grab(os.path.join(out, "start.png"), wx, wy, ww, wh)

    n = 0
    for line in open(table, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        name, keys, effect = line.split("\t")[:3]
        n += 1
        before = shot(f"r{n}_before.png")
        windows = visible_windows()
        key(*keys.split())
        time.sleep(1.0)
        opened = visible_windows() - windows
        # A preview dialog takes a moment to load its preview.
        for _ in range(120 if effect == "dialog" else 0):
            if opened:
                time.sleep(1.0)
                break
            time.sleep(0.25)
            opened = visible_windows() - windows
        if effect == "dialog" and not opened:
            # Keys sent while the machine is busy can outrun the menu they
            # open: close whatever is open and type the path once more.
            print(f"retry {name}: no dialog after the first try, typing again", flush=True)
            key("Escape", "Escape", "Escape")
            time.sleep(1.0)
            key(*keys.split())
            for _ in range(120):
                time.sleep(0.25)
                opened = visible_windows() - windows
                if opened:
                    time.sleep(1.0)
                    break
        reason = ""
        if effect == "dialog":
            if not opened:
                reason = "no dialog"
            shot_name = f"r{n}_dialog.png"
            run("import", "-window", "root", os.path.join(out, shot_name))
            key("Return")
            for _ in range(40):
                time.sleep(0.25)
                if not visible_windows() - windows:
                    break
            if visible_windows() - windows:
                reason += " Enter left the dialog up"
                key("Escape")
                time.sleep(0.5)
            time.sleep(1.0)
        after = shot(f"r{n}_after.png")
        box = changed_box(before, after, sel, 3)
        if effect in ("nothing", "dialog"):
            if opened and effect == "nothing":
                reason += " a window opened"
            if effect == "nothing" and box:
                reason += f" changed {box}"
        elif effect == "selection":
            if not box:
                reason += " nothing changed"
            elif box[0] < sel[0] or box[1] < sel[1] or box[2] > sel[2] or box[3] > sel[3]:
                reason += f" changed outside the selection {box}"
        elif effect == "whole":
            if not box:
                reason += " nothing changed"
            elif sel[0] <= box[0] and sel[1] <= box[1] and box[2] <= sel[2] and box[3] <= sel[3]:
                reason += " changed inside the selection only"
        if box:
            key("ctrl+z")
            time.sleep(1.0)
            undone = shot(f"r{n}_undone.png")
            if changed_box(before, undone, sel, 3):
                reason += " undo did not restore"
            # A whole-image change drops the selection: select again.
            if effect == "whole":
                run("xdotool", "mousemove", str(wx + sx0), str(wy + sy0), "mousedown", "1")
                for k in range(1, 6):
                    run("xdotool", "mousemove", str(wx + sx0 + (sx1 - sx0) * k // 5),
                        str(wy + sy0 + (sy1 - sy0) * k // 5))
                    time.sleep(0.1)
                run("xdotool", "mouseup", "1")
                time.sleep(0.5)
        print(f"row {name} {'FAIL' + reason if reason else 'ok'}", flush=True)

    proc.kill()
    proc.wait()


if __name__ == "__main__":
    main()
