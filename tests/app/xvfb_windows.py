#!/usr/bin/env python3
"""Runs inside xvfb-run: the editor's own windows on a desktop. Starts the
openbox window manager and the editor on a copy of a photograph, maximises
the main window by a double click on openbox's title bar, then:
  modal   opens 图像 > 调整 > 调整颜色 by keys; its window must be transient for
          the main window, marked modal and titled "调整颜色"; a click on
          the main window's canvas leaves it above; Esc closes it;
  panel   clicks the text tool's button; the panel "文字" must be transient
          for the main window and titled so; types a word and drags on the
          canvas; the panel must stay above the main window.
Every wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_windows.py LUMORA PHOTO OUTDIR TOOLX TOOLY CANVASL CANVAST CANVASR CANVASB
(TOOL the text tool's button from the window's outer corner; CANVAS the
canvas's insets: left and top from that corner, right and bottom from the
opposite one)."""
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import active, client_area, prop, run  # noqa: E402


def wait_until(what, most=30.0, step=0.1):
    """What's value once it is true, or its last value after MOST seconds."""
    end = time.time() + most
    while True:
        v = what()
        if v or time.time() > end:
            return v
        time.sleep(step)


def transient_for(wid):
    out = prop(wid, "WM_TRANSIENT_FOR")  # "WM_TRANSIENT_FOR(WINDOW): window id # 0x..."
    return int(out.split("#")[-1].strip(), 16) if "#" in out else 0


def title(wid):
    out = prop(wid, "_NET_WM_NAME")
    if "=" not in out:
        out = prop(wid, "WM_NAME")
    return out.split("=", 1)[1].strip().strip('"') if "=" in out else ""


def states(wid):
    return prop(wid, "_NET_WM_STATE")


def stacking():
    """Client windows from the bottom of the desktop's stack to its top."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(v.strip(), 16) for v in out.split("#")[-1].split(",") if v.strip()] if "#" in out else []


def above(top, below):
    s = stacking()
    return top in s and below in s and s.index(top) > s.index(below)


def report(name, reasons):
    print(f"check {name} {'ok' if not reasons else 'FAIL ' + '; '.join(reasons)}", flush=True)


def main():
    lumora, photo, out = sys.argv[1:4]
    toolx, tooly, cl, ct, cr, cb = (int(v) for v in sys.argv[4:10])
    wm = xwait.start_openbox()
    ready = os.path.join(out, "ready")
    doc = os.path.join(out, os.path.basename(photo))
    shutil.copyfile(photo, doc)
    proc = xwait.start_editor(lumora, ready, doc)
    try:
        wait_until(lambda: os.path.exists(ready), 90)
        main_id = wait_until(lambda: run("xdotool", "search", "--onlyvisible", "--name", "^Lumora [0-9]"), 30)
        main_id = main_id.split()[0]
        main_x = int(main_id)
        maxed = xwait.maximise(main_id, 15)
        x, y, w, h = client_area(main_id)
        print(f"main {main_id} {x} {y} {w} {h} maximised {bool(maxed)}", flush=True)
        canvas = (x + (cl + (w - cr)) // 2, y + (ct + (h - cb)) // 2)

        # A modal dialog over the maximised window.
        reasons = []
        before = xwait.visible_windows()
        # Each key but the last drops a menu down (a window of its own).
        menus = set(before)
        for k in ("alt+p", "a"):
            run("xdotool", "key", "--clearmodifiers", k)
            menus |= wait_until(lambda: xwait.visible_windows() - menus, 30)
        run("xdotool", "key", "--clearmodifiers", "b")
        opened = wait_until(lambda: xwait.visible_windows() - menus, 60)
        if not opened:
            reasons.append("no dialog showed")
        else:
            dlg = sorted(opened)[0]
            wait_until(lambda: title(dlg) == "调整颜色", 10)
            if title(dlg) != "调整颜色":
                reasons.append(f"title {title(dlg)!r}")
            if transient_for(dlg) != main_x:
                reasons.append(f"transient for {transient_for(dlg):#x}, not the main window {main_x:#x}")
            if "_NET_WM_STATE_MODAL" not in states(dlg):
                reasons.append(f"not modal: {states(dlg)}")
            # A click on the main window (its canvas beside the centred
            # dialog): the focus goes back to the dialog, which stays above.
            beside = (x + cl + 40, y + ct + 40)
            dx, dy, dw, dh = client_area(dlg)
            if dx <= beside[0] < dx + dw and dy <= beside[1] < dy + dh:
                reasons.append(f"the point {beside} lies on the dialog")
            run("xdotool", "mousemove", str(beside[0]), str(beside[1]), "click", "1")
            if not wait_until(lambda: active() == int(dlg) and above(int(dlg), main_x), 15):
                reasons.append(f"after a click on the main window: active {active():#x}, stack {stacking()}")
            xwait.screenshot(os.path.join(out, "windows_modal.png"))
            run("xdotool", "key", "Escape")
            if wait_until(lambda: dlg not in xwait.visible_windows(), 30) is False:
                reasons.append("Esc left the dialog up")
        report("modal", reasons)

        # The text tool's panel, then a drag on the canvas.
        reasons = []
        before = xwait.visible_windows()
        run("xdotool", "mousemove", str(x + toolx), str(y + tooly), "click", "1")
        opened = wait_until(lambda: xwait.visible_windows() - before, 60)
        if not opened:
            reasons.append("no panel showed")
        else:
            panel = sorted(opened)[0]
            wait_until(lambda: title(panel) == "文字", 10)
            if title(panel) != "文字":
                reasons.append(f"title {title(panel)!r}")
            if transient_for(panel) != main_x:
                reasons.append(f"transient for {transient_for(panel):#x}, not the main window {main_x:#x}")
            # Text typed into its text box (the right half of the panel).
            px, py, pw, ph = client_area(panel)
            run("xdotool", "mousemove", str(px + pw * 3 // 4), str(py + ph * 2 // 5), "click", "1")
            run("xdotool", "type", "--delay", "60", "Lumora")
            # A drag on the canvas beside the panel.
            left, right = x + cl, x + w - cr
            gap = max((px - left, (left + px) // 2), (right - px - pw, (px + pw + right) // 2))
            sx, sy = gap[1], canvas[1]
            print(f"panel {px} {py} {pw} {ph}, drag from {sx} {sy}", flush=True)
            run("xdotool", "mousemove", str(sx), str(sy), "mousedown", "1")
            for k in range(1, 9):
                run("xdotool", "mousemove", str(sx + 2 * k), str(sy + 6 * k))
                time.sleep(0.05)
            run("xdotool", "mouseup", "1")
            # The desktop gives the main window the focus (the click's
            # restacking is done by then); the panel stays above it.
            if not wait_until(lambda: active() == main_x, 15):
                reasons.append(f"the main window did not take the focus: {active():#x}")
            if not above(int(panel), main_x):
                reasons.append(f"the panel went behind the main window: {stacking()}")
            xwait.screenshot(os.path.join(out, "windows_panel.png"))
        report("panel", reasons)
    finally:
        proc.kill()
        proc.wait()
        wm.kill()
        wm.wait()


if __name__ == "__main__":
    main()
