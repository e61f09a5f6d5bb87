#!/usr/bin/env python3
"""Runs inside xvfb-run: for each picture given, starts the editor on it and
grabs the screen with each of these menus open, typed as a user would: the
image menu, its colour-mode submenu, its adjust submenu, the colour menu and
the filter menu (they enable items by the picture's colour mode).
  xvfb_mode_menus.py LUMORA OUTDIR NAME=PICTURE ...
writes OUTDIR/NAME_image.png, NAME_mode.png, NAME_adjust.png, NAME_colour.png,
NAME_filter.png and prints one line a picture."""
import os
import subprocess
import sys
import time

MENUS = [("image", ["alt+p"]), ("mode", ["alt+p", "m"]), ("adjust", ["alt+p", "a"]),
         ("colour", ["alt+c"]), ("filter", ["F10", "Right", "Right", "Right", "Right", "Right", "Down"])]


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()


def main():
    lumora, out = sys.argv[1:3]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0")
    for arg in sys.argv[3:]:
        name, picture = arg.split("=", 1)
        ready = os.path.join(out, "ready")
        if os.path.exists(ready):
            os.remove(ready)
        proc = subprocess.Popen([lumora, "--ready", ready, picture], env=env)
        for _ in range(600):
            if os.path.exists(ready):
                break
            time.sleep(0.1)
        time.sleep(0.5)
        for menu, keys in MENUS:
            for k in keys:
                run("xdotool", "key", "--clearmodifiers", k)
                time.sleep(0.3)
            time.sleep(0.7)
            run("import", "-window", "root", os.path.join(out, f"{name}_{menu}.png"))
            for _ in range(3):
                run("xdotool", "key", "Escape")
                time.sleep(0.2)
            time.sleep(0.3)
        proc.kill()
        proc.wait()
        print(f"picture {name} done", flush=True)


if __name__ == "__main__":
    main()
