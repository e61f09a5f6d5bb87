#!/usr/bin/env python3
"""Runs inside xvfb-run: the screen while a picture opens. Starts openbox and
the editor on a photograph, opens 文件 > 打开 by Ctrl+O, types the path of a
large progressive JPEG into the file name box and presses Enter; then grabs
the canvas and the progress bar over and over until the bar has gone again.
  uncovered  the canvas area the dialog covered must show the
             photograph again (as before Ctrl+O) while the JPEG still
             decodes, and stay so to the decode's end;
  bar        the bar's fill over the wait (from Enter until the bar goes)
             at a quarter, a half and three quarters of it must stand
             within 15 points of 25, 50 and 75 %; up to three opens (the
             first within counts), each printed as a line "bar at its
             quarters A B C" (percent).
Prints "check NAME ok" or "check NAME FAIL reason"; saves open_dialog.png
(the path typed), open_100ms.png (the first grab 100 ms or more after Enter)
and open_done.png (of the first open).
  xvfb_open.py LUMORA PHOTO JPEG OUTDIR CANVASL CANVAST CANVASR CANVASB
               BARL BART BARR BARB
(the canvas's and the bar's insets: left and top from the main window's
outer corner, right and bottom from the opposite one)."""
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import active, client_area, prop, run  # noqa: E402


def inset(area, l, t, r, b):
    x, y, w, h = area
    return x + l, y + t, w - l - r, h - t - b


def fill(raw, w, h):
    """The share of the bar's inside that is filled: the last column, along
    its middle row, that is not the empty inside's white."""
    row = h // 2
    inside = range(3, w - 3)
    last = None
    for x in inside:
        r, g, b = raw[(row * w + x) * 3:(row * w + x) * 3 + 3]
        if max(r, g, b) < 235:
            last = x
    return 0.0 if last is None else (last - inside.start + 1) / len(inside)


def quarters(samples):
    """The bar's fill (percent) as it stood at a quarter, a half and three
    quarters of the wait (from Enter to the grab where it had gone)."""
    wait = samples[-1][0]
    stood_at = []
    for q in (0.25, 0.5, 0.75):
        stood = 0.0
        for s in samples:
            if s[0] > q * wait:
                break
            if s[3] is not None:
                stood = s[3]
        stood_at.append(stood * 100)
    return wait, stood_at


def main():
    lumora, photo, jpeg, out = sys.argv[1:5]
    cl, ct, cr, cb, bl, bt, br, bb = (int(v) for v in sys.argv[5:13])
    wm = xwait.start_openbox()
    ready = os.path.join(out, "ready")
    doc = os.path.join(out, os.path.basename(photo))
    shutil.copyfile(photo, doc)
    proc = xwait.start_editor(lumora, ready, doc)
    reasons = []
    bar_reasons = []
    try:
        xwait.wait_file(ready, proc=proc)
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        xwait.wait_idle(proc.pid, others=[wm.pid])
        area = client_area(main_id)
        canvas = inset(area, cl, ct, cr, cb)
        bar = inset(area, bl, bt, br, bb)
        idle_bar = xwait.grab_rgb(*bar)

        def open_jpeg(first):
            """Ctrl+O, the path, then Enter; the grabs until the bar has gone
            (seconds after Enter, canvas whole, bar shown, bar fill), or None
            when no dialog showed. FIRST: the screenshots are saved."""
            before = xwait.settle(proc.pid, canvas)
            shown = xwait.visible_windows()
            run("xdotool", "key", "--clearmodifiers", "ctrl+o")
            dialog = xwait.wait_windows(shown, True)
            if not dialog:
                return None, None
            dlg = int(sorted(dialog)[0])
            xwait.poll("the dialog active", lambda: active() == dlg, xwait.WINDOW)
            xwait.wait_idle(proc.pid, others=[wm.pid])
            run("xdotool", "type", "--delay", "20", jpeg)
            xwait.wait_idle(proc.pid, others=[wm.pid])
            if first:
                xwait.screenshot(os.path.join(out, "open_dialog.png"))
            # What the dialog covers of the canvas (its frame included).
            dx, dy, dw, dh = client_area(dlg)
            ext = prop(dlg, "_NET_FRAME_EXTENTS").split("=")[-1].split(",")
            el, er, et, eb = (int(v) for v in ext) if len(ext) == 4 else (0, 0, 0, 0)
            cx, cy, cw, ch = canvas
            covered = (max(dx - el, cx) - cx, max(dy - et, cy) - cy,
                       min(dx + dw + er, cx + cw) - 1 - cx, min(dy + dh + eb, cy + ch) - 1 - cy)
            print(f"dialog {dx} {dy} {dw} {dh}; covers the canvas {covered}", flush=True)

            def whole(raw):
                return xwait.changed_box(before, raw, cw, ch, keep=covered) is None

            run("xdotool", "key", "Return")
            t0 = time.monotonic()
            samples = []
            shot_100 = None
            seen_bar = False
            end = t0 + 180
            while time.monotonic() < end:
                t = time.monotonic() - t0
                raw = xwait.grab_rgb(*canvas)
                braw = xwait.grab_rgb(*bar)
                on = braw != idle_bar
                samples.append((t, whole(raw), on, fill(braw, bar[2], bar[3]) if on else None))
                if first and shot_100 is None and t >= 0.1:
                    shot_100 = t
                    xwait.screenshot(os.path.join(out, "open_100ms.png"))
                seen_bar = seen_bar or on
                if seen_bar and not on:
                    break
                time.sleep(0.01)
            xwait.wait_idle(proc.pid, others=[wm.pid])
            if first:
                xwait.screenshot(os.path.join(out, "open_done.png"))
            return samples, run("xdotool", "getwindowname", str(main_id))

        samples, title = open_jpeg(True)
        if samples is None:
            print("check uncovered FAIL no Open dialog showed", flush=True)
            print("check bar FAIL no Open dialog showed", flush=True)
            return
        if os.path.basename(jpeg) not in title:
            reasons.append(f"the JPEG was not opened (title {title!r})")
        # The decode's grabs: the bar on the screen, below the step that
        # ends the decode (90 of 100).
        decoding = [s for s in samples if s[2] and s[3] is not None and s[3] < 0.88]
        if not decoding:
            reasons.append("no grab while the JPEG decoded")
        else:
            first = next((s for s in decoding if s[1]), None)
            if first is None:
                reasons.append("the canvas showed the dialog's image through the whole decode")
            else:
                print(f"canvas whole again {first[0] * 1000:.0f} ms after Enter (bar at {first[3] * 100:.0f} %)",
                      flush=True)
                later = [s for s in decoding if s[0] >= first[0] and not s[1]]
                if later:
                    reasons.append(f"the dialog's image came back {later[0][0] * 1000:.0f} ms after Enter")
        at_100 = next((s for s in samples if s[0] >= 0.1), None)
        if at_100:
            print(f"at {at_100[0] * 1000:.0f} ms after Enter: canvas {'whole' if at_100[1] else 'still the dialog'}"
                  f", bar {'%.0f %%' % (at_100[3] * 100) if at_100[3] is not None else 'not shown'}", flush=True)
        # The bar over the wait: within 15 points of the wait's share at each
        # quarter. A busy machine can stall one open at a point of its own:
        # up to three opens of the same JPEG, and the first within counts.
        for attempt in range(3):
            if attempt:
                samples, title = open_jpeg(False)
                if samples is None:
                    bar_reasons = ["no Open dialog showed"]
                    break
            wait, stood = quarters(samples)
            print(f"wait {wait * 1000:.0f} ms, {len(samples)} grabs; bar at its quarters "
                  f"{stood[0]:.0f} {stood[1]:.0f} {stood[2]:.0f}", flush=True)
            bar_reasons = [f"at {25 * (k + 1)} % of the wait the bar stood at {stood[k]:.0f} %"
                           for k in range(3) if abs(stood[k] - 25 * (k + 1)) > 15]
            if not bar_reasons:
                break
    except xwait.Timeout as e:
        reasons.append(str(e))
        bar_reasons.append(str(e))
    finally:
        xwait.end(proc)
        wm.kill()
        wm.wait()
    print(f"check uncovered {'ok' if not reasons else 'FAIL ' + '; '.join(reasons)}", flush=True)
    print(f"check bar {'ok' if not bar_reasons else 'FAIL ' + '; '.join(bar_reasons)}", flush=True)


if __name__ == "__main__":
    main()
