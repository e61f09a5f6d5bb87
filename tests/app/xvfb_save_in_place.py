#!/usr/bin/env python3
"""Runs inside xvfb-run: Ctrl+S on a picture named on the command line by a
relative name. Starts openbox; for each case starts the editor in a folder of
its own with the name as a user types it, inverts the picture (色彩 > 反转颜色
> 全部反转 by keys) and presses Ctrl+S. The picture's file must be written
in place, holding the inverted photograph (ImageMagick's -negate of it), with
no window coming up and no other file of the case's folders touched.
  plain   coffee.png, started in the picture's folder;
  sub     sub/pic.png, started in the folder above it;
  up      ../pic.png, started in a folder below the picture's;
  link    link/../pic.png, where link is a link to far/dir: the picture is
          far/pic.png, and pic.png beside the link (the name with
          "link/.." taken out by its letters) is another copy, which must
          stay as it was.
Each wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_save_in_place.py LUMORA PHOTO OUTDIR"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import report, run  # noqa: E402

# name, the folder started in and the picture's place, both below the case's
# folder, and a link made there first (its place, the folder it leads to)
CASES = [
    ("plain", "coffee.png", ".", "coffee.png", None),
    ("sub", "sub/pic.png", ".", "sub/pic.png", None),
    ("up", "../pic.png", "below", "pic.png", None),
    ("link", "link/../pic.png", ".", "far/pic.png", ("link", "far/dir")),
]


def files(root):
    """Every file below ROOT with its contents."""
    found = {}
    for d, _, names in os.walk(root):
        for n in names:
            p = os.path.join(d, n)
            with open(p, "rb") as f:
                found[os.path.relpath(p, root)] = f.read()
    return found


def negated_differs(saved, photo, out):
    """The number of pixels where the file SAVED differs from PHOTO negated
    by ImageMagick (written into OUT), or what compare said instead."""
    negated = os.path.join(out, "negated.png")
    subprocess.run(["convert", photo, "-negate", negated], check=False)
    r = subprocess.run(["compare", "-metric", "AE", saved, negated, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return f"compare said {r.stderr.strip()!r}"


def run_case(lumora, photo, out, wm, name, arg, start, place, link):
    reasons = []
    root = os.path.join(out, name)
    cwd = os.path.join(root, start)
    doc = os.path.join(root, place)
    os.makedirs(cwd, exist_ok=True)
    os.makedirs(os.path.dirname(doc), exist_ok=True)
    if link:
        os.makedirs(os.path.join(root, link[1]), exist_ok=True)
        os.symlink(link[1], os.path.join(root, link[0]))
    shutil.copyfile(photo, doc)
    # The name read by its letters alone, where that is another file: a copy too.
    lexical = os.path.normpath(os.path.join(start, arg))
    if lexical != place:
        shutil.copyfile(photo, os.path.join(root, lexical))
    ready = os.path.join(out, "ready")
    proc = xwait.start_editor(lumora, ready, arg, cwd=cwd)
    try:
        xwait.wait_file(ready, proc=proc)
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        xwait.wait_idle(proc.pid, others=[wm.pid])
        print(f"{name}: {arg} from {cwd}: title {run('xdotool', 'getwindowname', str(main_id))!r}", flush=True)
        xwait.key(proc.pid, "alt+c", "Down", "Down", "Right", "Return")
        xwait.wait_idle(proc.pid, others=[wm.pid])
        before = files(root)
        shown = xwait.visible_windows()
        run("xdotool", "key", "--clearmodifiers", "ctrl+s")
        # The file written, or a window up in its place.
        try:
            xwait.poll("the picture saved or a window up",
                       lambda: files(root)[place] != before[place] or xwait.visible_windows() - shown,
                       xwait.SETTLE)
        except xwait.Timeout as e:
            reasons.append(str(e))
        xwait.wait_idle(proc.pid, others=[wm.pid])
        xwait.screenshot(os.path.join(out, f"save_in_place_{name}.png"))
        new = xwait.visible_windows() - shown
        if new:
            titles = [run("xdotool", "getwindowname", w) for w in sorted(new)]
            reasons.append(f"Ctrl+S showed {titles}")
        after = files(root)
        if after[place] == before[place]:
            reasons.append(f"{place} was not written")
        else:
            differ = negated_differs(doc, photo, out)
            if differ != 0:
                reasons.append(f"{place} is not the inverted photograph: {differ} pixels differ")
        touched = sorted(p for p in set(before) | set(after) if p != place and before.get(p) != after.get(p))
        if touched:
            reasons.append(f"also written: {touched}")
    except xwait.Timeout as e:
        reasons.append(str(e))
    finally:
        xwait.end(proc)
    report(name, reasons)


def main():
    lumora, photo, out = sys.argv[1:4]
    wm = xwait.start_openbox()
    try:
        for case in CASES:
            run_case(lumora, photo, out, wm, *case)
    finally:
        wm.kill()
        wm.wait()


if __name__ == "__main__":
    main()
