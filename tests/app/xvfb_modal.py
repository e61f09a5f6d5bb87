#!/usr/bin/env python3
"""Runs inside xvfb-run: the keyboard of a modal dialog after a click on its
disabled owner. Starts openbox and the editor on a copy of a photograph,
maximises the main window by a double click on openbox's title bar, then:
  levels  opens 图像 > 调整 > 色阶 by keys, clicks the main window's canvas
          beside the dialog; the dialog must be the active window again, Esc
          must close it and the canvas must be as before;
  save    inverts the picture (色彩 > 反转颜色 > 全部反转), asks 文件 > 关闭,
          whose question box comes up; clicks the main window's canvas; the
          box must be the active window again, and Enter must take its
          default answer (Yes): the box goes, the photograph's copy is written
          and the document closes.
  frames  the desktop's actions for the windows: the main window can be
          minimised, maximised and sized, and asks for the minimise and
          maximise buttons and functions; the question box of save and the
          Open dialog (Ctrl+O, then Esc), dialogs without those boxes, can
          be neither maximised nor sized and ask for neither (openbox offers
          minimising every window with a title bar, whatever it asks for; a
          screenshot of the box: modal_save_box.png).
Each wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_modal.py LUMORA PHOTO OUTDIR CANVASL CANVAST CANVASR CANVASB
(the canvas's insets: left and top from the main window's outer corner,
right and bottom from the opposite one)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xwait  # noqa: E402
from xwait import active, client_area, prop, report, run  # noqa: E402


def user_time(wid):
    """The time of the last input the toolkit saw on window WID (it sets it
    on every press), read where the window says it keeps it."""
    holder = prop(wid, "_NET_WM_USER_TIME_WINDOW")
    if "#" in holder:
        wid = int(holder.split("#")[-1].strip(), 16)
    out = prop(wid, "_NET_WM_USER_TIME")
    return out.split("=")[-1].strip() if "=" in out else ""


def boxes(wid):
    """What window WID offers of minimise, maximise and sizing: the desktop's
    allowed actions, and the functions and buttons the window asks for in
    its Motif hints (what desktops other than openbox follow; undeclared or
    "all" grants everything)."""
    out = prop(wid, "_NET_WM_ALLOWED_ACTIONS")
    acts = out.split("=")[-1] if "=" in out else ""
    motif = prop(wid, "_MOTIF_WM_HINTS")
    print(f"window {wid:#x}: allowed {acts.strip()}; {motif}", flush=True)
    try:
        flags, funcs, decor = (int(v, 16) for v in motif.split("=")[-1].split(",")[:3])
    except ValueError:
        flags = funcs = decor = 0
    func = lambda bit: not flags & 1 or bool(funcs & (1 | bit))  # noqa: E731
    button = lambda bit: not flags & 2 or bool(decor & (1 | bit))  # noqa: E731
    has = {f"allowed {a}": f"_NET_WM_ACTION_{a}" in acts for a in ("MINIMIZE", "MAXIMIZE", "RESIZE")}
    has.update({"Motif minimise function": func(8), "Motif maximise function": func(16),
                "Motif minimise button": button(32), "Motif maximise button": button(64)})
    return has


def inside(p, rect):
    x, y, w, h = rect
    return x <= p[0] < x + w and y <= p[1] < y + h


class Run(xwait.Editor):
    def open_window(self, keys):
        """Types KEYS (each key but the last drops a menu down) and returns
        the window the last one opens, once the desktop made it active."""
        for k in keys[:-1]:
            xwait.key(self.proc.pid, k)
        before = xwait.visible_windows()
        run("xdotool", "key", "--clearmodifiers", keys[-1])
        return self.new_modal(before)

    def new_modal(self, before):
        """The window shown since BEFORE (the visible windows then) that is
        marked modal, once the desktop made it active; None: none showed."""

        def modal():
            # A menu that showed late is new too: the dialog is marked modal.
            new = [w for w in xwait.visible_windows() - before if "_NET_WM_STATE_MODAL" in prop(w, "_NET_WM_STATE")]
            return int(new[0]) if new else None

        wid = self.wait("a new modal window", modal)
        if not wid:
            return None
        self.wait("the new window active", lambda: active() == wid)
        self.idle()
        return wid

    def click_owner(self, owner, point, dialog, shot):
        """Clicks the disabled owner at POINT; returns the reasons DIALOG did
        not get the activation back."""
        reasons = []
        if inside(point, client_area(dialog)):
            return [f"the point {point} lies on the dialog {client_area(dialog)}"]
        before = user_time(owner)
        run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        # The press reached the main window: the toolkit stamps its time there.
        if not self.wait("the press on the main window", lambda: user_time(owner) != before):
            reasons.append("the click never reached the main window")
        self.idle()
        if not self.wait("the dialog active again", lambda: active() == dialog, 20):
            reasons.append(f"after the click the active window is {active():#x}, not the dialog {dialog:#x}")
        xwait.screenshot(os.path.join(self.out, shot))
        return reasons

    def answer_after_click(self, keys, owner, point, key, what, shot, first=None):
        """Opens a modal WHAT by KEYS, clicks its disabled OWNER at POINT and
        presses KEY; returns the window (None: none showed) and the reasons
        it did not take the activation back or did not go on KEY. FIRST, if
        given, is called with the window before the click."""
        wid = self.open_window(keys)
        if not wid:
            return None, [f"no {what} showed"]
        if first:
            first(wid)
        reasons = self.click_owner(owner, point, wid, shot)
        run("xdotool", "key", key)
        if not self.gone(wid):
            reasons.append(f"{key} left the {what} up")
            self.close_by_hand(wid)
        return wid, reasons

    def gone(self, wid):
        return self.wait(f"window {wid:#x} gone", lambda: str(wid) not in xwait.visible_windows())

    def close_by_hand(self, wid):
        """Clicks a dialog the keys could not reach and closes it with Esc."""
        x, y, w, h = client_area(wid)
        run("xdotool", "mousemove", str(x + w // 2), str(y + 8), "click", "1")
        self.wait("the dialog active", lambda: active() == wid)
        run("xdotool", "key", "Escape")
        self.gone(wid)
        self.idle()


def main():
    lumora, photo, out = sys.argv[1:4]
    cl, ct, cr, cb = (int(v) for v in sys.argv[4:8])
    r = Run(lumora, photo, out, copy=True)
    proc, doc = r.proc, r.doc
    try:
        main_id = int(xwait.find_window("^Lumora [0-9]"))
        maxed = xwait.maximise(main_id)
        r.idle()
        x, y, w, h = client_area(main_id)
        print(f"main {main_id:#x} {x} {y} {w} {h} maximised {bool(maxed)}", flush=True)
        canvas = (x + cl, y + ct, w - cl - cr, h - ct - cb)
        # On the canvas, near its top-left corner: away from the centred dialogs.
        point = (canvas[0] + 40, canvas[1] + 40)
        picture = xwait.settle(proc.pid, canvas)
        frames = []
        lacks = [k for k, v in boxes(main_id).items() if not v]
        if lacks:
            frames.append(f"the main window lacks {lacks}")

        def no_boxes(what):
            """A dialog without the boxes: openbox allows minimising every
            window with a title bar, whatever it asks for; the rest must go."""
            def check(wid):
                has = [k for k, v in boxes(wid).items() if v and k != "allowed MINIMIZE"]
                if has:
                    frames.append(f"the {what} has {has}")
            return check

        # 色阶: a click on the main window, then Esc.
        dlg, reasons = r.answer_after_click(["alt+p", "a", "l"], main_id, point, "Escape", "dialog",
                                            "modal_levels_click.png")
        if dlg and xwait.settle(proc.pid, canvas) != picture:
            reasons.append("the picture changed")
        report("levels", reasons)

        # The Open dialog, then Esc.
        if not r.wait("the main window active", lambda: active() == main_id):
            frames.append(f"the main window did not get the activation back: {active():#x}")
        opened = r.open_window(["ctrl+o"])
        if not opened:
            frames.append("no Open dialog showed")
        else:
            no_boxes("Open dialog")(opened)
            run("xdotool", "key", "Escape")
            if not r.gone(opened):
                frames.append("Esc left the Open dialog up")
                r.close_by_hand(opened)
            r.idle()

        # The save question of 文件 > 关闭: a click on the main window, then Enter.
        reasons = []
        if not r.wait("the main window active", lambda: active() == main_id):
            reasons.append(f"the main window did not get the activation back: {active():#x}")
        xwait.key(proc.pid, "alt+c", "Down", "Down", "Right", "Return")
        if not r.wait("the picture inverted", lambda: xwait.settle(proc.pid, canvas) != picture, xwait.SETTLE):
            reasons.append("the picture did not change")
        inverted = xwait.settle(proc.pid, canvas)
        with open(doc, "rb") as f:
            written = f.read()

        def look(wid):
            no_boxes("question box")(wid)
            r.shot("modal_save_box.png")

        box, answer = r.answer_after_click(["alt+f", "l"], main_id, point, "Return", "question",
                                           "modal_save_click.png", look)
        reasons += answer
        if box:
            # The save runs after the box has gone: wait for the file, not for a quiet editor
            # (on a busy machine a starved editor can look idle).
            def saved():
                with open(doc, "rb") as f:
                    return f.read() != written
            if not r.wait("the photograph saved", saved, xwait.SETTLE):
                reasons.append("the photograph was not saved")
            if xwait.settle(proc.pid, canvas) == inverted:
                reasons.append("the document is still shown")
            xwait.screenshot(os.path.join(out, "modal_save_done.png"))
        report("save", reasons)
        if not box:
            frames.append("no question box showed")
        report("frames", frames)
    finally:
        r.end()


if __name__ == "__main__":
    main()
