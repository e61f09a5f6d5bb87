#!/usr/bin/env python3
"""Runs inside xvfb-run: the main window's menu shortcuts while a control of
the side panes holds the keyboard. Starts openbox and the editor on a copy of
a photograph, keeps the canvas at 100 % and at 200 % (picked from the zoom
list of the 导航 page), applies 色彩 > 补色 by keys, then in each state
presses Ctrl+Z (the picture must come back as it was) and Ctrl+Y (the
complement again):
  fill    a pattern picked from the 填充 list of 绘图 with the pointer; Ctrl+Y
          after a click on the grey canvas area beside the picture;
  rgb     a number typed into the R box of 调色 (Ctrl+Z from the box), then
          Tab (Ctrl+Y from the next box);
  zoom    200 % picked from the zoom list with the pointer; then Ctrl+S must
          write the document.
Each wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_shortcuts.py LUMORA PHOTO OUTDIR CANVASL CANVAST CANVASR CANVASB
                    FILLX FILLY FILLROW RX RY NAVX NAVY ZOOMX ZOOMY ZOOMROW
(the canvas's insets: left and top from the main window's outer corner,
right and bottom from the opposite one; the other places from the outer
corner: the 填充 list, the R box, the 导航 tab and the zoom list; FILLROW and
ZOOMROW the height of a row of the two lists)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import client_area, report, run  # noqa: E402


class Editor(xwait.Editor):
    canvas = None  # the canvas's rectangle on the screen

    def picture(self):
        return xwait.settle(self.proc.pid, self.canvas)

    def comes_to(self, want, most=20):
        """Whether the canvas shows WANT within MOST seconds."""
        return bool(self.wait("the canvas", lambda: self.picture() == want, most))

    def keys(self, *names):
        xwait.key(self.proc.pid, *names)


def pick(ed, combo, item, row, name):
    """Drops the list of the combo box at COMBO with a click and clicks the
    item ITEM rows below the current one, which the list shows at its top
    (rows of ROW pixels); the reasons it could not."""
    before = xwait.visible_windows()
    ed.click(*combo)
    try:
        new = xwait.poll(f"the list of {name}", lambda: sorted(xwait.visible_windows() - before), xwait.WINDOW)
    except xwait.Timeout:
        return [f"the list of {name} did not drop"]
    lx, ly, lw, _ = xwait.stable_geometry(new[0])
    ed.idle()
    ed.shot(f"shortcuts_{name}_list.png")
    ed.click(lx + lw // 2, ly + 1 + item * row + row // 2)
    if xwait.wait_windows(before, False):
        return [f"the list of {name} stayed up"]
    return []


def check(ed, name, original, complement, reasons, between=None):
    """In the state NAME: Ctrl+Z must bring ORIGINAL back, Ctrl+Y COMPLEMENT
    (after BETWEEN, when given); returns the reasons it did not."""
    ed.shot(f"shortcuts_{name}_state.png")
    ed.keys("ctrl+z")
    if not ed.comes_to(original):
        reasons.append("Ctrl+Z did not undo 补色")
        ed.shot(f"shortcuts_{name}_undo.png")
    if between:
        between()
    ed.keys("ctrl+y")
    if not ed.comes_to(complement):
        reasons.append("Ctrl+Y did not redo 补色")
        ed.shot(f"shortcuts_{name}_redo.png")
    return reasons


def main():
    lumora, photo, out = sys.argv[1:4]
    cl, ct, cr, cb = (int(v) for v in sys.argv[4:8])
    fill, fill_row = (int(sys.argv[8]), int(sys.argv[9])), int(sys.argv[10])
    rbox, nav, zoom = (tuple(int(v) for v in sys.argv[k:k + 2]) for k in (11, 13, 15))
    zoom_row = int(sys.argv[17])
    ed = Editor(lumora, photo, out, copy=True)
    try:
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        xwait.stable_geometry(str(main_id))
        x, y, w, h = client_area(main_id)
        at = lambda p: (x + p[0], y + p[1])  # noqa: E731
        canvas = ed.canvas = (x + cl, y + ct, w - cl - cr, h - ct - cb)
        ed.idle()
        original = ed.picture()
        # The photograph at 200 %, the item after 100 % (Up goes back).
        ed.click(*at(nav))
        reasons = pick(ed, at(zoom), 1, zoom_row, "zoom")
        xwait.poll("the photograph at 200 %", lambda: ed.picture() != original, xwait.SETTLE)
        original2 = ed.picture()
        ed.shot("shortcuts_zoom_200.png")
        ed.keys("Up")
        if not ed.comes_to(original, xwait.SETTLE):
            reasons.append("100 % did not show the photograph as before")
        # 色彩 > 补色: the tenth item.
        ed.keys("alt+c", *["Down"] * 9, "Return")
        try:
            xwait.poll("the complement", lambda: ed.picture() != original, xwait.SETTLE)
        except xwait.Timeout:
            reasons.append("补色 changed nothing")
        if reasons:
            report("start", reasons)
            return
        complement = ed.picture()
        ed.shot("shortcuts_complement.png")

        # The 填充 list: its third item (the first pattern; "无填充色" is
        # chosen); then a click on the grey area at the canvas's top-left
        # corner, beside the picture.
        reasons = pick(ed, at(fill), 2, fill_row, "fill")
        report("fill", check(ed, "fill", original, complement, reasons,
                             lambda: ed.click(canvas[0] + 4, canvas[1] + 4)))

        # The R box: a number typed, then Tab.
        ed.click(*at(rbox))
        ed.keys("ctrl+a")
        run("xdotool", "type", "--delay", "60", "128")
        ed.idle()
        ed.shot("shortcuts_rgb_typed.png")
        # Ctrl+Z from the box just typed in, Ctrl+Y after Tab.
        report("rgb", check(ed, "rgb", original, complement, [], lambda: ed.keys("Tab")))

        # The zoom list: 200 %; then Ctrl+S.
        reasons = pick(ed, at(zoom), 1, zoom_row, "zoom")
        try:
            xwait.poll("the complement at 200 %", lambda: ed.picture() != complement, xwait.SETTLE)
        except xwait.Timeout:
            reasons.append("200 % did not change the canvas")
        reasons = check(ed, "zoom", original2, ed.picture(), reasons)
        with open(ed.doc, "rb") as f:
            written = f.read()
        ed.keys("ctrl+s")

        def saved():
            with open(ed.doc, "rb") as f:
                return f.read() != written

        try:
            xwait.poll("the document saved", saved, xwait.SETTLE)
        except xwait.Timeout:
            reasons.append("Ctrl+S did not save")
        report("zoom", reasons)
    except xwait.Timeout as e:
        print(f"check stopped: {e}", flush=True)
    finally:
        ed.end()


if __name__ == "__main__":
    main()
