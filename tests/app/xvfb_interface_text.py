#!/usr/bin/env python3
"""Runs inside xvfb-run under openbox: screenshots of the interface text at
9 points. Starts the editor on a photograph and saves the whole screen with
the main window, with each menu of its menu bar open, with each of five
dialogs open (新建, 图像大小, 画布大小, 图片属性, 色调分离) and with the text
panel open and 鬱警曙露 pasted into its text box by real keys (Ctrl+V). Prints one line
a step:
  step NAME ok|FAIL reason
  xvfb_interface_text.py LUMORA PHOTO OUTDIR TOOLX TOOLY
(the text tool's button relative to the main window's outer corner)."""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import run, visible_windows  # noqa: E402

MENUS = [("file", "alt+f"), ("edit", "alt+e"), ("image", "alt+p"), ("colour", "alt+c")]
DIALOGS = [("image_size", ["alt+p", "Down", "Down", "Return"]),
           ("canvas_size", ["alt+p", "Down", "Down", "Down", "Return"]), ("properties", ["alt+p", "p"]),
           ("histogram", ["alt+p", "Up", "Up", "Return"]), ("posterize", ["alt+c", "Up", "Up", "Return"])]


def main():
    lumora, photo, out = sys.argv[1:4]
    toolx, tooly = int(sys.argv[4]), int(sys.argv[5])
    wm = xwait.start_openbox()
    ready = os.path.join(out, "ready")
    proc = xwait.start_editor(lumora, ready, photo)
    try:
        return steps(proc, ready, out, toolx, tooly)
    except xwait.Timeout as e:
        print(f"step stopped: {e}", flush=True)
        return 1
    finally:
        xwait.end(proc)
        wm.terminate()
        wm.wait()


def steps(proc, ready, out, toolx, tooly):
    pid = proc.pid
    shot = lambda name: xwait.screenshot(os.path.join(out, name))
    screen = (0, 0, 1024, 768)

    def key(*names):
        xwait.key(pid, *names)
        xwait.settle(pid, screen)

    xwait.wait_file(ready, proc=proc)
    wid = xwait.find_window("^Lumora [0-9]")
    xwait.stable_geometry(wid)
    xwait.settle(pid, screen)
    # The window's own corner on the screen (inside openbox's frame).
    wx, wy, _, _ = xwait.client_area(wid)
    shot("main.png")
    print("step main ok", flush=True)

    for name, k in MENUS:
        key(k)
        shot(f"menu_{name}.png")
        key("Escape", "Escape")
        print(f"step menu_{name} ok", flush=True)

    for name, keys in DIALOGS:
        windows = visible_windows()
        key(*keys)
        opened = xwait.wait_windows(windows, True)
        if not opened:
            print(f"step {name} FAIL no dialog", flush=True)
            continue
        xwait.stable_geometry(sorted(opened)[0])
        xwait.settle(pid, screen)
        shot(f"dialog_{name}.png")
        key("Escape")
        gone = not xwait.wait_windows(windows, False)
        print(f"step {name} {'ok' if gone else 'FAIL Esc left it up'}", flush=True)

    windows = visible_windows()
    run("xdotool", "mousemove", str(wx + toolx), str(wy + tooly), "click", "1")
    xwait.wait_idle(pid)
    panel = xwait.wait_windows(windows, True)
    if not panel:
        shot("panel_missing.png")
        print(f"step panel FAIL no panel after a click at {wx + toolx}, {wy + tooly}", flush=True)
        return 0
    px, py, _, _ = xwait.stable_geometry(sorted(panel)[0])
    # The text box, at its place in the panel (caption bar shift included).
    run("xdotool", "mousemove", str(px + 188 + 124), str(py + 44 + 120), "click", "1")
    xwait.wait_idle(pid)
    # Pasted: typing CJK characters through xdotool's remapped keys loses some.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input="鬱警曙露".encode(), check=False)
    key("ctrl+v")
    xwait.settle(pid, screen)
    shot("panel.png")
    print("step panel ok", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
