#!/usr/bin/env python3
"""Runs inside xvfb-run: for each picture given, starts the editor on it and
grabs the screen with each of these menus open, typed as a user would: the
image menu, its colour-mode submenu, its adjust submenu, the colour menu and
the filter menu (they enable items by the picture's colour mode).
  xvfb_mode_menus.py LUMORA OUTDIR NAME=PICTURE ...
writes OUTDIR/NAME_image.png, NAME_mode.png, NAME_adjust.png, NAME_colour.png,
NAME_filter.png and prints one line a picture."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402

MENUS = [("image", ["alt+p"]), ("mode", ["alt+p", "m"]), ("adjust", ["alt+p", "a"]),
         ("colour", ["alt+c"]), ("filter", ["F10", "Right", "Right", "Right", "Right", "Right", "Down"])]


def main():
    lumora, out = sys.argv[1:3]
    for arg in sys.argv[3:]:
        name, picture = arg.split("=", 1)
        ready = os.path.join(out, "ready")
        proc = xwait.start_editor(lumora, ready, picture)
        try:
            xwait.wait_file(ready, proc=proc)
            xwait.wait_idle(proc.pid)
            for menu, keys in MENUS:
                windows = xwait.visible_windows()
                xwait.key(proc.pid, *keys)
                # The menu's popup is up and drawn.
                xwait.wait_windows(windows, True)
                xwait.settle(proc.pid, (0, 0, 1024, 768))
                xwait.screenshot(os.path.join(out, f"{name}_{menu}.png"))
                xwait.key(proc.pid, "Escape", "Escape", "Escape")
                xwait.wait_windows(windows, False)
        except xwait.Timeout as e:
            print(f"picture {name} stopped: {e}", flush=True)
            return 1
        finally:
            xwait.end(proc)
        print(f"picture {name} done", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
