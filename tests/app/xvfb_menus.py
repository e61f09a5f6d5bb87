#!/usr/bin/env python3
"""Runs inside xvfb-run: starts the editor on a copy of a photograph, selects
a rectangle with the selection tool by the real pointer, then runs the rows of
a table of menu commands whose path starts with one of the given menus,
by real keys, one after another in the one process. After each command the
screen's canvas area is compared with the one before:
  selection  pixels changed, all inside the selection;
  whole      pixels changed outside the selection too (whole image, new size);
  dialog     a new window showed; Enter accepted it;
  nothing    no pixel changed, no window showed;
  window     a new window showed (a system dialog); Esc closed it; no change;
  outside    the window changed outside the canvas only (the colour pad);
  restores   after Delete cleared the selection, the keys bring the screen back
             (an undo; a paste of what was copied);
  redoes     after Delete and Ctrl+Z, the keys bring the cleared screen back;
  unselect   no change; then 全部反转 reaches outside the old selection;
  alpha      no change; then Delete clears the selection to transparency, not
             to the background colour as it does before the keys;
  saved      the photograph's file was written again; no change, no window;
  new        a dialog showed, Enter accepted it, the canvas holds a new picture;
  close      no window; the canvas changed outside the selection (emptied);
  quit       the editor ended (a question to save is answered No).
Each change is undone (Ctrl+Z) to the same screen; new, close and quit are not
undone and come last in their menu's rows. Prints one line a row:
  row NAME ok|FAIL reason
  xvfb_menus.py LUMORA PHOTO OUTDIR TABLE TOOLX TOOLY SELX0 SELY0 SELX1 SELY1
                CANVASX0 CANVASY0 CANVASX1 CANVASY1 'MENU[|MENU...]' PADX PADY
(a MENU is a path's start, "滤镜 > 模糊"; "!MENU" leaves its rows out)
(places relative to the window's outer corner; PAD the colour pad's tab)."""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import run, visible_windows  # noqa: E402

EDITOR = None  # the editor's process


def key(*names):
    """Each key once the editor has handled the one before (a submenu opens
    before the next arrow)."""
    xwait.key(EDITOR.pid, *names)


CANVAS = None  # the canvas's place in the window: only it is compared
WINDOW = None  # x, y, w, h of the main window


BAND = []  # the selection's frame (marching ants), left out of settle's comparison


def frame_band(sel, band):
    """The four rectangles BAND pixels either side of the selection SEL's
    edges (where its marching ants run)."""
    l, t, r, btm = sel
    return [(l - band, t - band, r + band, t + band), (l - band, btm - band, r + band, btm + band),
            (l - band, t - band, l + band, btm + band), (r - band, t - band, r + band, btm + band)]


def masked(raw):
    """The grab with the band around the selection's frame blanked."""
    w, h = WINDOW[2], WINDOW[3]
    if len(raw) != w * h * 3:
        return raw
    return bytes(xwait.blanked(raw, w, h, BAND))


GRABS = {}  # each picture's path: its raw grab, which the comparisons read


def settle(path, least=0.0):
    """Grabs the window once the editor is idle and two grabs a moment apart
    are the same but for the marching ants (a command under the sanitizers
    takes a while); the last grab in PATH, the picture every comparison
    reads."""
    raw = xwait.settle(EDITOR.pid, WINDOW, mask=masked, least=least)
    GRABS[path] = raw
    return xwait.save_rgb(raw, WINDOW[2], WINDOW[3], path)


def changed_box(a, b, sel, band, outside_canvas=False):
    """The bounding box of the canvas pixels that differ, with a band around
    the selection's frame (its marching ants) left out; None when none differ.
    With outside_canvas, the pixels outside the canvas instead."""
    if outside_canvas:
        return xwait.changed_box(GRABS[a], GRABS[b], WINDOW[2], WINDOW[3], blank=[CANVAS])
    return xwait.changed_box(GRABS[a], GRABS[b], WINDOW[2], WINDOW[3], blank=frame_band(sel, band), keep=CANVAS)


def inside(box, sel):
    return sel[0] <= box[0] and sel[1] <= box[1] and box[2] <= sel[2] and box[3] <= sel[3]


def wait_windows(windows, want, most):
    return xwait.wait_windows(windows, want, most)


def diff_picture(a, b, path):
    """The pixels that differ between A and B, white on black, for a failed
    row to be looked at."""
    run("convert", a, b, "-compose", "difference", "-composite", "-threshold", "0", path)


def idle():
    try:
        xwait.wait_idle(EDITOR.pid)
    except xwait.Timeout:
        pass


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")
    idle()


def dialog_drawn(opened, before, wx, wy):
    """Waits until the new window is drawn (an undrawn window shows what lay
    below it) and stays the same while the editor is idle: a preview dialog
    loads its preview. A window drawn that changes at every read while the
    editor is idle animates (the About box's scrolling text): ten such reads
    end the wait. Returns what it saw when the bound ran out."""
    end = time.monotonic() + xwait.SETTLE
    last = None
    animating = 0
    while True:
        live = sorted(visible_windows() & opened) or sorted(opened)
        try:
            gx, gy, gw, gh = xwait.geometry(live[0], 5)
        except xwait.Timeout:
            return "the window has no geometry"
        below = xwait.crop_rgb(GRABS[before], WINDOW[2], WINDOW[3], gx - wx, gy - wy, gw, gh)
        idle()
        now = xwait.grab_rgb(gx, gy, gw, gh)
        if now == last and now != below:
            return ""
        animating = animating + 1 if last is not None and last != below and now != below else 0
        if animating >= 10:
            return "the window keeps changing while the editor waits (an animation)"
        if time.monotonic() >= end:
            return "the window was not drawn" if now == below else "the window kept changing"
        last = now
        time.sleep(0.1)


def main():
    global EDITOR
    try:
        return run_rows()
    except xwait.Timeout as e:
        print(f"stopped: {e}", flush=True)
        return 1
    finally:
        # Before xvfb-run takes the display away.
        xwait.end(EDITOR)


def run_rows():
    global CANVAS, WINDOW, EDITOR
    lumora, photo, out, table = sys.argv[1:5]
    toolx, tooly, sx0, sy0, sx1, sy1 = (int(v) for v in sys.argv[5:11])
    CANVAS = tuple(int(v) for v in sys.argv[11:15])
    tops = sys.argv[15].split("|")
    padx, pady = int(sys.argv[16]), int(sys.argv[17])
    ready = os.path.join(out, "ready")
    # A copy: Save writes the file it opened.
    doc = os.path.join(out, os.path.basename(photo))
    shutil.copyfile(photo, doc)
    EDITOR = proc = xwait.start_editor(lumora, ready, doc)
    xwait.wait_file(ready, proc=proc)
    wid = xwait.find_window("^Lumora [0-9]")
    wx, wy, ww, wh = xwait.stable_geometry(wid)
    WINDOW = (wx, wy, ww, wh)
    print(f"window {wx} {wy} {ww} {wh}", flush=True)

    def select():
        run("xdotool", "mousemove", str(wx + sx0), str(wy + sy0), "mousedown", "1")
        for k in range(1, 6):
            run("xdotool", "mousemove", str(wx + sx0 + (sx1 - sx0) * k // 5), str(wy + sy0 + (sy1 - sy0) * k // 5))
            idle()
        run("xdotool", "mouseup", "1")
        idle()

    # The selection tool, then a drag over the photo.
    click(wx + toolx, wy + tooly)
    select()
    # Compare the window's area; the selection in its pixels.
    sel = (sx0, sy0, sx1, sy1)
    BAND.extend(frame_band(sel, 3))
    # The colour pad's page, where a palette chosen from its menu shows.
    click(wx + padx, wy + pady)
    shot = lambda name: os.path.join(out, name)
    settle(shot("start.png"))

    n = 0
    for line in open(table, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        name, keys, effect = line.split("\t")[:3]
        n += 1
        under = lambda t: name == t or name.startswith(t + " > ")
        if not any(under(t) for t in tops if t[0] != "!") or any(under(t[1:]) for t in tops if t[0] == "!"):
            continue
        start = time.time()
        reason = ""
        before = settle(shot(f"r{n}_before.png"))
        if effect in ("restores", "redoes", "alpha"):
            key("Delete")
            cleared = settle(shot(f"r{n}_cleared.png"))
            box = changed_box(before, cleared, sel, 3)
            if not box or not inside(box, sel):
                reason += f" Delete did not clear the selection {box}"
            if effect in ("redoes", "alpha"):
                key("ctrl+z")
                if changed_box(before, settle(shot(f"r{n}_back.png")), sel, 3):
                    reason += " Ctrl+Z did not undo the Delete"
        mtime = os.stat(doc).st_mtime_ns
        windows = visible_windows()
        key(*keys.split())
        if effect == "quit":
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                if wait_windows(windows, True, xwait.WINDOW):
                    key("n")  # 否: the question to save
                try:
                    proc.wait(timeout=xwait.WINDOW)
                except subprocess.TimeoutExpired:
                    reason += " the editor did not end"
            print(f"row {name} {'FAIL' + reason if reason else 'ok'} {time.time() - start:.1f}s", flush=True)
            continue
        waits = effect in ("dialog", "window", "new")
        # The keys have been handled: a window they open shows by now, but
        # the desktop may map it a moment later.
        opened = wait_windows(windows, True, xwait.WINDOW if waits else 0.5)
        if waits and not opened:
            # Keys sent while the machine is busy can outrun the menu they
            # open: close whatever is open and type the path once more.
            print(f"retry {name}: no window after the first try, typing again", flush=True)
            key("Escape", "Escape", "Escape")
            key(*keys.split())
            opened = wait_windows(windows, True, xwait.WINDOW)
        if opened and not waits:
            # A menu still closing on a busy machine is not a window the keys
            # opened: only what stays up counts.
            opened = wait_windows(windows, False, xwait.WINDOW)
            if opened:
                titles = ", ".join(sorted(run("xdotool", "getwindowname", w) for w in opened))
                print(f"row {name}: still up {titles}", flush=True)
        if waits:
            if not opened:
                reason += " no window"
            else:
                titles = ", ".join(sorted(run("xdotool", "getwindowname", w) for w in opened))
                print(f"row {name}: opened {titles}", flush=True)
                seen = dialog_drawn(opened, before, wx, wy)
                if seen:
                    print(f"row {name}: {seen}", flush=True)
            xwait.screenshot(shot(f"r{n}_dialog.png"))
            key("Escape" if effect == "window" else "Return")
            if wait_windows(windows, False, xwait.WINDOW):
                reason += (" Esc" if effect == "window" else " Enter") + " left the window up"
                key("Escape")
                wait_windows(windows, False, xwait.WINDOW)
        after = settle(shot(f"r{n}_after.png"))
        box = changed_box(before, after, sel, 3)
        if box and effect in ("selection", "nothing", "window", "outside", "saved", "unselect", "restores", "alpha"):
            if effect != "selection" or not inside(box, sel):
                # Read the screen once more before calling it a fault: the
                # last repaint may have come after a steady moment.
                after = settle(shot(f"r{n}_after.png"), least=0.5)
                box = changed_box(before, after, sel, 3)
        if effect in ("nothing", "window", "outside", "saved", "unselect", "restores", "alpha"):
            if opened and effect not in ("window",):
                reason += " a window opened"
            if box:
                reason += f" changed {box}"
        if effect == "outside" and not changed_box(before, after, sel, 0, outside_canvas=True):
            reason += " nothing changed outside the canvas"
        if effect == "saved" and os.stat(doc).st_mtime_ns == mtime:
            reason += " the file was not written"
        elif effect != "saved" and os.stat(doc).st_mtime_ns != mtime:
            reason += " the file was written"
        if effect == "selection":
            if not box:
                reason += " nothing changed"
            elif not inside(box, sel):
                reason += f" changed outside the selection {box}"
        elif effect in ("whole", "new", "close"):
            if not box:
                reason += " nothing changed"
            elif inside(box, sel):
                reason += " changed inside the selection only"
            if effect == "close" and opened:
                reason += " a window opened"
        elif effect == "redoes":
            if changed_box(before, after, sel, 3) is None or changed_box(
                    shot(f"r{n}_cleared.png"), after, sel, 3):
                reason += " the keys did not bring the Delete back"
        elif effect == "unselect":
            key("alt+c", "Down", "Down", "Right", "Return")  # 色彩 > 反转颜色 > 全部反转
            inverted = settle(shot(f"r{n}_inverted.png"))
            ibox = changed_box(before, inverted, sel, 3)
            if not ibox or inside(ibox, sel):
                reason += f" the next command did not reach the whole image {ibox}"
            box = ibox
        elif effect == "alpha":
            key("Delete")
            clear = settle(shot(f"r{n}_transparent.png"))
            tbox = changed_box(before, clear, sel, 3)
            if not tbox or not inside(tbox, sel):
                reason += f" Delete did not clear the selection {tbox}"
            elif not changed_box(shot(f"r{n}_cleared.png"), clear, sel, 3):
                reason += " Delete cleared to the background colour"
            key("ctrl+z")
            if changed_box(before, settle(shot(f"r{n}_kept.png")), sel, 3):
                reason += " undo did not restore the Delete"
            box = True  # and undo the conversion
        if reason:
            diff_picture(before, after, shot(f"r{n}_diff.png"))
        if box and effect not in ("new", "close"):
            key("ctrl+z")
            undone = settle(shot(f"r{n}_undone.png"))
            ubox = changed_box(before, undone, sel, 3)
            if ubox:
                undone = settle(shot(f"r{n}_undone.png"), least=0.5)
                ubox = changed_box(before, undone, sel, 3)
            if ubox:
                reason += f" undo did not restore {ubox}"
                diff_picture(before, undone, shot(f"r{n}_undone_diff.png"))
        # A whole-image change drops the selection: select again.
        if effect in ("whole", "unselect", "new", "close"):
            select()
        print(f"row {name} {'FAIL' + reason if reason else 'ok'} {time.time() - start:.1f}s", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
