#!/usr/bin/env python3
"""Runs inside xvfb-run: pictures another program (xclip) puts on the
clipboard, pasted into the editor by Ctrl+V. Starts openbox and the editor on
DOC (one flat colour, shown at full size), then for each picture:
  hostile  FILE offered as TYPE: a picture the file readers refuse; the paste
           must leave the document as it was and the editor alive (the
           editor's processor time and the growth of its peak resident size
           from the offer to the paste done are printed: "cost NAME ...");
  good     FILE offered as TYPE, whose pixels as ImageMagick reads them
           (RGBFILE, raw RGB, W x H) must show at the document's top-left
           corner; the paste is undone (Ctrl+Z) afterwards.
Prints "check NAME ok ..." or "check NAME FAIL reason" a line; screenshots
in OUTDIR.
  xvfb_paste.py LUMORA DOC OUTDIR CANVASL CANVAST CANVASR CANVASB
                (hostile NAME FILE TYPE | good NAME FILE TYPE RGBFILE W H)...
(the canvas's insets: left and top from the main window's outer corner,
right and bottom from the opposite one)."""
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


def offer(path, mime):
    """Puts PATH on the clipboard as MIME through xclip (which keeps serving
    it in the background) and waits until the display names the new owner's
    types."""
    subprocess.run(["xclip", "-selection", "clipboard", "-t", mime, "-i", path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xwait.poll(f"{mime} on the clipboard",
               lambda: mime in run("xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"), xwait.WINDOW)


def main():
    lumora, doc, out = sys.argv[1:4]
    cl, ct, cr, cb = (int(v) for v in sys.argv[4:8])
    steps = sys.argv[8:]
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
            if kind == "hostile":
                with open(f"/proc/{pid}/clear_refs", "w") as f:
                    f.write("5")  # the peak resident size starts again from now
                rss, cpu, t0 = status_kib(pid, "VmRSS"), cpu_seconds(pid), time.monotonic()
                offer(path, mime)
                xwait.settle(pid, canvas, least=0.2)  # the change notice taken up
                xwait.key(pid, "ctrl+v")
                now = xwait.settle(pid, canvas, least=0.2)
                spent, grew = cpu_seconds(pid) - cpu, (status_kib(pid, "VmHWM") - rss) / 1024
                wall = time.monotonic() - t0
                xwait.save_rgb(now, cw, ch, os.path.join(out, f"paste_{name}.png"))
                if ed.proc.poll() is not None:
                    reasons.append(f"the editor ended with {ed.proc.returncode}")
                elif now != document:
                    reasons.append(f"the document changed in {xwait.changed_box(document, now, cw, ch)}")
                print(f"cost {name}: cpu {spent:.3f} s peak +{grew:.1f} MB wall {wall:.2f} s", flush=True)
                report(name, reasons)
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
