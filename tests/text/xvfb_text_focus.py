#!/usr/bin/env python3
"""Runs inside xvfb-run: the text panel's box keeps the keyboard. Starts
openbox and the editor on a photograph, then:
  typed   opens the panel (tool button 8), clicks into its box and types
          "ab", then "c": the canvas's preview of each text is kept, and the
          panel is cancelled;
  open    opens the panel again and types "a" at once, without a click: the
          keys must reach the box;
  alttab  Alt+Tab to the main window and Alt+Tab back, then "b": the preview
          must be the one of "ab";
  caption a click on the main window, then one on the panel's caption bar,
          then "c": the preview must be the one of "abc".
Each wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_text_focus.py LUMORA PHOTO OUTDIR TOOLX TOOLY CANVASL CANVAST CANVASR CANVASB
(the tool button's place from the main window's outer corner; the canvas's
insets: left and top from that corner, right and bottom from the opposite
one)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import active, client_area, report, run  # noqa: E402


class Editor(xwait.Editor):
    canvas = None  # the canvas's rectangle on the screen

    def type(self, text):
        run("xdotool", "type", "--delay", "60", text)
        self.idle()

    def preview(self):
        return xwait.settle(self.proc.pid, self.canvas)

    def shows(self, want, most=20):
        return bool(self.wait("the preview", lambda: self.preview() == want, most))


def main():
    lumora, photo, out = sys.argv[1:4]
    toolx, tooly, cl, ct, cr, cb = (int(v) for v in sys.argv[4:10])
    ed = Editor(lumora, photo, out)
    try:
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        xwait.stable_geometry(str(main_id))
        mx, my, mw, mh = client_area(main_id)
        # The canvas left of where the panel shows (centred on the screen).
        right = min(mx + mw - cr, (1024 - 448) // 2 - 4)
        ed.canvas = (mx + cl, my + ct, right - mx - cl, mh - ct - cb)
        ed.idle()

        def open_panel():
            before = xwait.visible_windows()
            ed.click(mx + toolx, my + tooly)
            new = xwait.wait_windows(before, True)
            if not new:
                return None
            pid = int(sorted(new)[0])
            ed.wait("the panel active", lambda: active() == pid)
            xwait.stable_geometry(str(pid))
            ed.idle()
            return pid

        def cancel(panel):
            px, py, _, _ = client_area(panel)
            ed.click(px + 378 + 28, py + 305 + 12)
            ed.wait("the panel gone", lambda: str(panel) not in xwait.visible_windows())
            ed.idle()

        blank = ed.preview()
        # typed: the previews of "ab" and "abc" by a click into the box.
        panel = open_panel()
        if not panel:
            report("typed", ["no panel"])
            return
        px, py, _, _ = client_area(panel)
        ed.click(px + 188 + 124, py + 44 + 120)
        ed.type("ab")
        ab = ed.preview()
        ed.type("c")
        abc = ed.preview()
        ed.shot("focus_typed.png")
        report("typed", [] if blank != ab != abc else ["typing into the box drew nothing"])
        cancel(panel)

        # open: keys typed at once reach the box.
        panel = open_panel()
        if not panel:
            report("open", ["no panel the second time"])
            return
        px, py, _, _ = client_area(panel)
        ed.type("a")
        a = ed.preview()
        ed.shot("focus_open.png")
        report("open", [] if a not in (blank, ab) else ["the keys typed at once went nowhere"])

        # alttab: away to the main window and back.
        reasons = []
        run("xdotool", "key", "alt+Tab")
        if not ed.wait("the main window active", lambda: active() == main_id):
            reasons.append(f"Alt+Tab did not reach the main window ({active():#x})")
        ed.idle()
        run("xdotool", "key", "alt+Tab")
        if not ed.wait("the panel active", lambda: active() == panel):
            reasons.append(f"Alt+Tab did not come back to the panel ({active():#x})")
        ed.idle()
        ed.type("b")
        ed.shot("focus_alttab.png")
        if not ed.shows(ab):
            reasons.append("the box does not hold \"ab\"")
        report("alttab", reasons)

        # caption: a click on the main window, then on the panel's caption.
        reasons = []
        ed.click(mx + 40, my + mh - 10)
        if not ed.wait("the main window active", lambda: active() == main_id):
            reasons.append(f"the click did not activate the main window ({active():#x})")
        ed.click(px + 200, py + 10)
        if not ed.wait("the panel active", lambda: active() == panel):
            reasons.append(f"the click on the caption did not activate the panel ({active():#x})")
        ed.idle()
        ed.type("c")
        ed.shot("focus_caption.png")
        if not ed.shows(abc):
            reasons.append("the box does not hold \"abc\"")
        report("caption", reasons)
        cancel(panel)
    except xwait.Timeout as e:
        print(f"check stopped: {e}", flush=True)
    finally:
        ed.end()


if __name__ == "__main__":
    main()
