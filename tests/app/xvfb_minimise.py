#!/usr/bin/env python3
"""Runs inside xvfb-run: the editor's windows after its main window is
minimised and brought back with Alt+Tab. Starts openbox and the editor on a
small picture it writes (small enough for 图像生成字符画 to ask nothing), then:
  normal      minimises the main window (xdotool windowminimize asks openbox,
              as its minimise button does) and brings it back: same place
              and size, not maximised;
  maximised   maximises it by a double click on openbox's title bar,
              minimises it and brings it back: maximised again at the
              maximised size; a double click on the title bar then gives
              the size and place it had before maximising;
  levels      opens 图像 > 调整 > 色阶 by keys, minimises the (disabled) main
              window and brings it back: the dialog is shown again and
              active, and Esc closes it;
  stringpic   opens 字符画 > 图像生成字符画 by keys and clicks its Copy
              button, whose message box comes up over it; minimises the main
              window and brings it back: the window and the box are shown
              again, still marked modal, the box active; Enter closes the box,
              then the window is active and Esc closes it.
Each wait waits for the state it needs, with a generous bound. Prints
"check NAME ok" or "check NAME FAIL reason" a line; screenshots in OUTDIR.
  xvfb_minimise.py LUMORA OUTDIR COPYX COPYY
(COPY the Copy button's centre from the 字符画 window's outer corner)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "xvfb"))
import xvfb_modal  # noqa: E402
import xwait  # noqa: E402
from xwait import active, client_area, prop, report, run  # noqa: E402


SCREEN = (1024, 768)  # xvfb-run's screen (the test's -screen argument)


def maximised(wid):
    state = prop(wid, "_NET_WM_STATE")
    return "MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state


def mapped(wid):
    """Shown by the desktop: managed and in the normal state."""
    return "Normal" in prop(wid, "WM_STATE")


class Run(xvfb_modal.Run):
    main = None  # the main window, once found

    def shot(self, name):
        """The screen into NAME once it stopped changing."""
        w, h = SCREEN
        xwait.save_rgb(xwait.settle(self.proc.pid, (0, 0, w, h)), w, h, os.path.join(self.out, name))

    def minimise_and_back(self):
        """Minimises the main window through openbox and brings it back with
        Alt+Tab; returns the reasons either did not happen."""
        reasons = []
        run("xdotool", "windowminimize", str(self.main))
        if not self.wait("the main window minimised", lambda: "Iconic" in prop(self.main, "WM_STATE")):
            return ["openbox did not minimise the main window"]
        self.idle()
        run("xdotool", "key", "alt+Tab")
        if not self.wait("the main window back", lambda: mapped(self.main)):
            reasons.append("Alt+Tab did not bring the main window back")
        self.idle()
        return reasons

    def shown_and_active(self, windows, want_active):
        """The reasons WINDOWS ({name: id}) are not all shown again, still
        marked modal, with WANT_ACTIVE the active one."""
        reasons = []
        for name, wid in windows.items():
            if not self.wait(f"{name} shown", lambda: mapped(wid)):
                reasons.append(f"the {name} stays hidden (WM_STATE: {prop(wid, 'WM_STATE').split(':')[-1].strip()})")
            elif "_NET_WM_STATE_MODAL" not in prop(wid, "_NET_WM_STATE"):
                reasons.append(f"the {name} is no longer marked modal")
        if not self.wait("the active window", lambda: active() == want_active, 20):
            reasons.append(f"the active window is {active():#x}, not {want_active:#x}")
        return reasons

    def close_by_key(self, wid, key, what):
        """Presses KEY; the reasons WID did not go."""
        run("xdotool", "key", key)
        if self.wait(f"{what} gone", lambda: destroyed(wid)):
            self.idle()
            return []
        return [f"{key} left the {what} up"]

    def force_close(self, wid):
        """Closes a window the keys could not reach (a failed check must not
        leave the next one under a modal window)."""
        if destroyed(wid):
            return
        if mapped(wid):
            run("xdotool", "windowactivate", str(wid))
        run("xdotool", "key", "Escape")
        self.wait("the window gone", lambda: destroyed(wid), 10)
        self.idle()


def destroyed(wid):
    """The window no longer exists."""
    return client_area(wid) == (0, 0, 0, 0)


def small_picture(path):
    """A 40 x 30 grey ramp (2 x 30 x 41 = 2460 cells: 图像生成字符画 asks nothing)."""
    w, h = 40, 30
    raw = bytes(v for y in range(h) for x in range(w) for v in (x * 6, x * 6, y * 8))
    return xwait.save_rgb(raw, w, h, path)


def main():
    lumora, out = sys.argv[1:3]
    copyx, copyy = (int(v) for v in sys.argv[3:5])
    doc = small_picture(os.path.join(out, "small.png"))
    r = Run(lumora, doc, out)
    try:
        main_id = r.main = int(xwait.find_window("^Lumora [0-9]"))
        r.idle()
        r.wait("the main window active", lambda: active() == main_id)

        # Minimised from its normal state.
        normal = client_area(main_id)
        reasons = r.minimise_and_back()
        if not r.wait("the normal place", lambda: client_area(main_id) == normal, 10):
            reasons.append(f"back at {client_area(main_id)}, not at {normal}")
        if maximised(main_id):
            reasons.append("back maximised")
        report("normal", reasons)

        # Minimised from maximised.
        reasons = []
        if not xwait.maximise(main_id):
            reasons.append("the title bar's double click did not maximise the window")
        r.idle()
        big = client_area(main_id)
        print(f"main {main_id:#x} normal {normal} maximised {big}", flush=True)
        reasons += r.minimise_and_back()
        if not r.wait("maximised again", lambda: maximised(main_id), 10):
            reasons.append(f"back not maximised: {prop(main_id, '_NET_WM_STATE')}")
        if not r.wait("the maximised size", lambda: client_area(main_id) == big, 10):
            reasons.append(f"back at {client_area(main_id)}, not at the maximised {big}")
        r.shot("minimise_maximised.png")
        # The size to restore is still the one before maximising.
        xwait.double_click_title(main_id)
        if not r.wait("the normal place again", lambda: client_area(main_id) == normal):
            reasons.append(f"restored to {client_area(main_id)}, not to {normal}")
        r.idle()
        report("maximised", reasons)

        # 色阶 over the disabled main window.
        reasons = []
        dlg = r.open_window(["alt+p", "a", "l"])
        if not dlg:
            reasons.append("色阶 did not show")
        else:
            reasons += r.minimise_and_back()
            reasons += r.shown_and_active({"dialog": dlg}, dlg)
            r.shot("minimise_levels.png")
            reasons += r.close_by_key(dlg, "Escape", "dialog")
            r.force_close(dlg)
        report("levels", reasons)

        # 字符画 and a message box over it.
        reasons = []
        r.wait("the main window active", lambda: active() == main_id)
        pic = r.open_window(["F10", "Right", "Right", "Right", "Right", "Right", "Right", "Down", "Return"])
        box = None
        if not pic:
            reasons.append("the 字符画 window did not show")
        else:
            x, y, _, _ = client_area(pic)
            before = xwait.visible_windows()
            run("xdotool", "mousemove", str(x + copyx), str(y + copyy), "click", "1")
            box = r.new_modal(before)
            if not box:
                reasons.append("Copy showed no message box")
        if box:
            reasons += r.minimise_and_back()
            reasons += r.shown_and_active({"window": pic, "message box": box}, box)
            r.shot("minimise_stringpic.png")
            reasons += r.close_by_key(box, "Return", "message box")
            if not r.wait("the window active", lambda: active() == pic, 20):
                reasons.append(f"after the box the active window is {active():#x}, not the window {pic:#x}")
            reasons += r.close_by_key(pic, "Escape", "window")
        for wid in (box, pic):
            if wid:
                r.force_close(wid)
        report("stringpic", reasons)
    finally:
        r.end()


if __name__ == "__main__":
    main()
