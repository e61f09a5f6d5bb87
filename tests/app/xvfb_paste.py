#!/usr/bin/env python3
"""Runs inside xvfb-run: pictures another program (xclip) puts on the
clipboard, pasted into the editor by Ctrl+V. First, for each "open" step, an
editor of its own opens FILE and its processor time and peak resident size
at its first paint are noted (as scripts/run prints them). Then starts
openbox and the editor on DOC (one flat colour, shown at full size), and for
each picture:
  idle     FILE offered as TYPE, nothing pressed: the editor takes up the
           change for less than 0.08 s of processor time and a growth of its
           peak resident size under 15 MB, the document as it was;
  hostile  FILE offered as TYPE: a picture the file readers refuse; the paste
           must leave the document as it was and the editor alive, the offer
           and the paste costing less than 0.5 s of processor time and a
           growth of the peak under 50 MB;
  paste    FILE offered as TYPE, of the file opened as OPEN: the offer and
           Ctrl+V cost at most twice the open's processor time and 0.5 s, and
           a growth of the peak at most the open's peak and 100 MB; the paste
           covers the W x H document with black; undone afterwards;
  good     FILE offered as TYPE, whose pixels as ImageMagick reads them
           (RGBFILE, raw RGB, W x H) must show at the document's top-left
           corner; the paste is undone (Ctrl+Z) afterwards.
Each cost is printed ("cost NAME: cpu ... peak ..."). Prints "check NAME ok
..." or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_paste.py LUMORA DOC OUTDIR CANVASL CANVAST CANVASR CANVASB
                (open NAME FILE | idle NAME FILE TYPE | hostile NAME FILE TYPE
                 | paste NAME FILE TYPE OPEN W H
                 | good NAME FILE TYPE RGBFILE W H)...
(the canvas's insets: left and top from the main window's outer corner,
right and bottom from the opposite one)."""
import ctypes
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import client_area, report, run  # noqa: E402


def cpu_seconds(pid):
    """The processor time PID has used (user and system)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def status_kib(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


_CLIPBOARD = []  # the atom, once asked for


def clipboard_owner():
    """The window owning the clipboard selection (0: none), asked of the
    server, not of the owner; None where Xlib cannot be had."""
    lib = xwait._x_open()
    if lib is None:
        return None
    display = xwait._X["display"]
    if not _CLIPBOARD:
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _CLIPBOARD.append(lib.XInternAtom(display, b"CLIPBOARD", 0))
    return lib.XGetSelectionOwner(display, _CLIPBOARD[0])


def offer(path, mime):
    """Puts PATH on the clipboard as MIME through xclip (which keeps serving
    it in the background) and waits until it owns the clipboard. The server
    is asked, not xclip: an editor that fetches the data on the change
    notice keeps xclip busy."""
    before = clipboard_owner()
    subprocess.run(["xclip", "-selection", "clipboard", "-t", mime, "-i", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if before is None:
        xwait.poll(f"{mime} on the clipboard",
                   lambda: mime in run("xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"), xwait.WINDOW)
    else:
        xwait.poll(f"{mime} on the clipboard", lambda: clipboard_owner() not in (0, before), xwait.WINDOW)


# The bounds, in seconds of processor time and MB of peak growth.
IDLE_CPU, IDLE_MB = 0.08, 15
REFUSED_CPU, REFUSED_MB = 0.5, 50
PASTE_CPU_TIMES, PASTE_CPU_MORE, PASTE_MB_MORE = 2.0, 0.5, 100


def open_cost(lumora, path, out):
    """The processor time (s) and peak resident size (MB) of an editor of
    its own that opens PATH, at its first paint."""
    ready = os.path.join(out, "ready_open")
    proc = xwait.start_editor(lumora, ready, path)
    try:
        xwait.wait_file(ready, proc=proc)
        return cpu_seconds(proc.pid), status_kib(proc.pid, "VmHWM") / 1024
    finally:
        xwait.end(proc)


def main():
    lumora, doc, out = sys.argv[1:4]
    cl, ct, cr, cb = (int(v) for v in sys.argv[4:8])
    steps = sys.argv[8:]
    opened = {}
    i = 0
    while i < len(steps):
        if steps[i] == "open":
            name, path = steps[i + 1:i + 3]
            opened[name] = open_cost(lumora, path, out)
            print(f"open {name}: cpu {opened[name][0]:.3f} s peak {opened[name][1]:.1f} MB", flush=True)
            del steps[i:i + 3]
        else:
            i += 1
    with xwait.Editor(lumora, doc, out) as ed:  # xclip ends with the display
        pid = ed.proc.pid
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        x, y, w, h = client_area(main_id)
        canvas = (x + cl, y + ct, w - cl - cr, h - ct - cb)
        cw, ch = canvas[2], canvas[3]
        document = xwait.settle(pid, canvas)
        xwait.save_rgb(document, cw, ch, os.path.join(out, "paste_before.png"))
        i = 0
        while i < len(steps):
            kind, name, path, mime = steps[i:i + 4]
            i += 4
            reasons = []

            def measured(step):
                """Runs STEP; its processor time (s), the growth of the peak
                resident size (MB) and the screen after it."""
                with open(f"/proc/{pid}/clear_refs", "w") as f:
                    f.write("5")  # the peak resident size starts again from now
                rss, cpu, t0 = status_kib(pid, "VmRSS"), cpu_seconds(pid), time.monotonic()
                step()
                now = xwait.settle(pid, canvas, least=0.2)
                spent, grew = cpu_seconds(pid) - cpu, (status_kib(pid, "VmHWM") - rss) / 1024
                print(f"cost {name}: cpu {spent:.3f} s peak +{grew:.1f} MB wall {time.monotonic() - t0:.2f} s",
                      flush=True)
                xwait.save_rgb(now, cw, ch, os.path.join(out, f"paste_{name}.png"))
                if ed.proc.poll() is not None:
                    reasons.append(f"the editor ended with {ed.proc.returncode}")
                return spent, grew, now

            def bound(spent, grew, most_cpu, most_mb):
                if spent >= most_cpu:
                    reasons.append(f"it cost {spent:.3f} s of processor time, not under {most_cpu:.3f} s")
                if grew >= most_mb:
                    reasons.append(f"the peak grew by {grew:.1f} MB, not under {most_mb:.1f} MB")

            if kind in ("idle", "hostile"):
                def step():
                    offer(path, mime)
                    if kind == "hostile":
                        xwait.settle(pid, canvas, least=0.2)  # the change notice taken up
                        xwait.key(pid, "ctrl+v")

                spent, grew, now = measured(step)
                if now != document:
                    reasons.append(f"the document changed in {xwait.changed_box(document, now, cw, ch)}")
                if kind == "idle":
                    bound(spent, grew, IDLE_CPU, IDLE_MB)
                else:
                    bound(spent, grew, REFUSED_CPU, REFUSED_MB)
                report(name, reasons)
                continue
            if kind == "paste":
                opened_as, pw, ph = steps[i], int(steps[i + 1]), int(steps[i + 2])
                i += 3

                def step():
                    offer(path, mime)
                    xwait.settle(pid, canvas, least=0.2)
                    xwait.key(pid, "ctrl+v")

                spent, grew, now = measured(step)
                open_cpu, open_mb = opened[opened_as]
                bound(spent, grew, PASTE_CPU_TIMES * open_cpu + PASTE_CPU_MORE, open_mb + PASTE_MB_MORE)
                box = xwait.changed_box(document, now, cw, ch)
                if box is None or (box[2] - box[0] + 1, box[3] - box[1] + 1) != (pw, ph):
                    reasons.append(f"the pasted area {box} is not the {pw} x {ph} document")
                elif any(xwait.crop_rgb(now, cw, ch, box[0], box[1], pw, ph)):
                    reasons.append("the pasted area is not all black")
                report(name, reasons)
                xwait.key(pid, "ctrl+z")
                if not ed.wait("the paste undone", lambda: xwait.grab_rgb(*canvas) == document, xwait.SETTLE):
                    report(name + "_undo", ["the undo did not bring the document back"])
                    document = xwait.settle(pid, canvas)
                continue
            rgb_path, pw, ph = steps[i], int(steps[i + 1]), int(steps[i + 2])
            i += 3
            offer(path, mime)
            xwait.settle(pid, canvas, least=0.2)
            xwait.key(pid, "ctrl+v")
            ed.wait("the picture pasted", lambda: xwait.grab_rgb(*canvas) != document, xwait.SETTLE)
            now = xwait.settle(pid, canvas)
            xwait.save_rgb(now, cw, ch, os.path.join(out, f"paste_{name}.png"))
            box = xwait.changed_box(document, now, cw, ch)
            if box is None:
                reasons.append("nothing was pasted")
            elif (box[2] - box[0] + 1, box[3] - box[1] + 1) != (pw, ph):
                reasons.append(f"the pasted area {box} is not {pw} x {ph}")
            else:
                with open(rgb_path, "rb") as f:
                    want = f.read()
                got = xwait.crop_rgb(now, cw, ch, box[0], box[1], pw, ph)
                if got != want:
                    wrong = sum(1 for k in range(0, len(want), 3) if got[k:k + 3] != want[k:k + 3])
                    reasons.append(f"{wrong} of {pw * ph} pixels differ from ImageMagick's")
            report(name, reasons)
            ed.shot(f"paste_{name}_screen.png")
            xwait.key(pid, "ctrl+z")
            if not ed.wait("the paste undone", lambda: xwait.grab_rgb(*canvas) == document, xwait.SETTLE):
                report(name + "_undo", ["the undo did not bring the document back"])
                document = xwait.settle(pid, canvas)


if __name__ == "__main__":
    main()
