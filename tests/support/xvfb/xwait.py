"""Waits on states of the editor and the X display, for the scripts that drive
the editor under Xvfb. Nothing here sleeps a fixed time in place of a state:
each wait polls for what it needs, up to a generous bound (a test machine may
be small and busy), and says what it saw when the bound runs out.

  import sys; sys.path.insert(0, "<source>/tests/support/xvfb"); import xwait
"""
import ctypes
import ctypes.util
import os
import struct
import subprocess
import tempfile
import time
import zlib

# Upper bounds, in seconds. A state is usually there in a fraction of these;
# they only end a wait that would otherwise never end.
START = 120.0  # the editor's first paint under the sanitizers
WINDOW = 30.0  # a window to show or go
SETTLE = 60.0  # the screen to stop changing after a command
IDLE = 30.0  # the editor to wait for input


class Timeout(Exception):
    pass


def run(*cmd):
    return subprocess.run(cmd, capture_output=True, text=True).stdout.strip()


def run_bytes(*cmd):
    return subprocess.run(cmd, capture_output=True).stdout


def poll(what, test, most, every=0.05):
    """Calls TEST until it returns something true, or raises Timeout after
    MOST seconds with WHAT and the last value TEST returned."""
    end = time.monotonic() + most
    last = None
    while True:
        last = test()
        if last:
            return last
        if time.monotonic() >= end:
            raise Timeout(f"{what}: not after {most:.0f} s (last saw {last!r})")
        time.sleep(every)


def wait_file(path, most=START, proc=None):
    """Waits until PATH exists (the editor's --ready file)."""

    def there():
        if proc is not None and proc.poll() is not None:
            raise Timeout(f"{path}: the program ended with {proc.returncode} first")
        return os.path.exists(path)

    return poll(f"the file {path}", there, most)


def _busy_ns(pid):
    """The time the threads of PID have spent running or waiting for the
    processor, in ns (None once the process has ended)."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    total = 0
    for t in tasks:
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                run_ns, wait_ns = f.read().split()[:2]
            total += int(run_ns) + int(wait_ns)
        except (OSError, ValueError):
            continue
    return total


_server = []


def server_pid():
    """The process of the X server on $DISPLAY (Xvfb), or None."""
    if not _server:
        display = os.environ.get("DISPLAY", "").split(".")[0]
        found = None
        for d in os.listdir("/proc"):
            if not d.isdigit():
                continue
            try:
                with open(f"/proc/{d}/cmdline", "rb") as f:
                    args = f.read().split(b"\0")
            except OSError:
                continue
            if args and os.path.basename(args[0]) in (b"Xvfb", b"Xorg", b"X") and display.encode() in args:
                found = int(d)
                break
        _server.append(found)
    return _server[0]


def _blocked(pid):
    """Whether a thread of PID waits on the disk or memory (state D): such a
    wait counts neither as running nor as ready to run, yet the command is not
    done (a busy disk stalls reading an undo step)."""
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return False
    for t in tasks:
        try:
            with open(f"/proc/{pid}/task/{t}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        if stat[stat.rfind(")") + 2:][:1] == "D":
            return True
    return False


def wait_idle(pid, most=IDLE, window=0.1, share=0.4, others=()):
    """Waits until the process PID, the X server and the processes OTHERS
    (a window manager) together have been running or ready to run for less
    than SHARE of a WINDOW of seconds: the last input has been handled and
    drawn. A command in progress keeps the editor running or queued for the
    processor all the time, however busy the machine; an idle editor wakes
    only for its timers (the marching ants), briefly. An editor waiting on the
    disk is not idle either."""
    pids = [p for p in (pid, server_pid(), *others) if p]
    end = time.monotonic() + most

    def busy():
        ns = [_busy_ns(p) for p in pids]
        return None if ns[0] is None else sum(n or 0 for n in ns)

    last_t, last_ns = time.monotonic(), busy()
    while time.monotonic() < end:
        time.sleep(window)
        now_t, now_ns = time.monotonic(), busy()
        if now_ns is None or last_ns is None:
            return True  # ended: nothing more to wait for
        if (now_ns - last_ns) / 1e9 < share * (now_t - last_t) and not _blocked(pid):
            return True
        last_t, last_ns = now_t, now_ns
    raise Timeout(f"process {pid}: still busy after {most:.0f} s")


def start_editor(lumora, ready, *args, **popen):
    """Starts the editor on this display with ARGS, writing READY (an old one
    removed first) at its first paint. Leak checks are off: a script stops the
    editor rather than closing it."""
    if os.path.exists(ready):
        os.remove(ready)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0")
    return subprocess.Popen([lumora, "--ready", ready, *args], env=env, **popen)


def start_openbox(most=WINDOW):
    """Starts the openbox window manager and waits until it has taken the
    screen; returns its process."""
    end = time.monotonic() + most
    for _ in range(3):
        errors = tempfile.TemporaryFile()
        wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=errors)
        # An openbox that ends before it has taken the screen is started
        # again, with what it said printed.
        try:
            poll("a window manager", lambda: wm_present() or wm.poll() is not None,
                 max(end - time.monotonic(), 1.0))
        except Timeout:
            break
        if wm_present():
            return wm
        errors.seek(0)
        print(f"openbox ended before taking the screen: {errors.read().decode(errors='replace').strip()}", flush=True)
    wait_wm(max(end - time.monotonic(), 1.0))
    return wm


def prop(wid, name):
    return run("xprop", "-id", str(wid), name)


def active():
    """The desktop's active window (0: none)."""
    out = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    return int(out.split("#")[-1].split(",")[0].strip(), 16) if "#" in out else 0


def client_area(wid):
    """The client area's place on the screen and its size, inside the
    desktop's frame (zeros: the window is gone)."""
    info = run("xwininfo", "-id", str(wid))
    if "Width:" not in info:
        return 0, 0, 0, 0
    field = lambda name: int(info.split(name + ":")[1].split()[0])
    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


def double_click_title(wid):
    """A double click on openbox's title bar of WID (maximises a window,
    or restores a maximised one)."""
    x, y, w, h = client_area(wid)
    extents = prop(wid, "_NET_FRAME_EXTENTS").split("=")[-1].split(",")
    top = int(extents[2]) if len(extents) == 4 else 20
    run("xdotool", "mousemove", str(x + w // 3), str(y - top // 2 - 1), "click", "--repeat", "2", "--delay", "120",
        "1")
    return x, y, w, h


def maximise(wid, most=WINDOW):
    """Maximises WID by a double click on openbox's title bar; whether the
    desktop marked it maximised both ways within MOST seconds (then waits as
    long again at most for the larger size)."""
    x, y, w, h = double_click_title(wid)

    def marked():
        state = prop(wid, "_NET_WM_STATE")
        return "MAXIMIZED_VERT" in state and "MAXIMIZED_HORZ" in state

    try:
        maxed = bool(poll("maximised", marked, most))
    except Timeout:
        maxed = False
    try:
        poll("the maximised size", lambda: client_area(wid)[2] > w, most)
    except Timeout:
        pass
    return maxed


def visible_windows():
    return set(run("xdotool", "search", "--onlyvisible", "--class", ".").split())


def wm_present():
    return "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")


def wait_wm(most=WINDOW):
    """Waits until a window manager has taken the screen."""
    return poll("a window manager", wm_present, most)


def find_window(name_pattern, most=WINDOW):
    """The first visible window whose name matches NAME_PATTERN."""
    return poll(f"a window named {name_pattern}",
                lambda: (run("xdotool", "search", "--onlyvisible", "--name", name_pattern).split() or [None])[0],
                most)


def geometry(wid, most=WINDOW):
    """X, Y, WIDTH, HEIGHT of a mapped window, read again until the desktop
    answers with all four."""

    def read():
        g = {}
        for line in run("xdotool", "getwindowgeometry", "--shell", wid).split():
            k, _, v = line.partition("=")
            g[k] = v
        try:
            return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
        except (KeyError, ValueError):
            return None

    return poll(f"the geometry of window {wid}", read, most)


def stable_geometry(wid, most=WINDOW):
    """The geometry once two reads a moment apart agree (a window being
    placed or sized by the desktop)."""
    last = [None]

    def read():
        now = geometry(wid, most)
        same = now == last[0]
        last[0] = now
        return now if same else None

    return poll(f"a steady geometry of window {wid}", read, most, every=0.1)


def wait_windows(before, want, most=WINDOW):
    """Waits until a visible window beyond BEFORE shows (WANT true) or none
    does (WANT false); returns the new windows (empty when it timed out
    waiting for one)."""
    end = time.monotonic() + most
    while True:
        opened = visible_windows() - before
        if bool(opened) == want or time.monotonic() >= end:
            return opened
        time.sleep(0.1)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_X = {}  # the Xlib connection of this process, opened on the first grab


def _x_open():
    """Xlib and a connection to $DISPLAY, or None where either is missing."""
    if "lib" not in _X:
        _X["lib"] = None
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        try:
            x = ctypes.CDLL(name)
        except OSError:
            return None
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        # A failed request returns no image instead of ending the process.
        handler = _X["handler"] = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(handler)
        display = x.XOpenDisplay(None)
        if not display:
            return None
        _X.update(lib=x, display=display, root=x.XDefaultRootWindow(display),
                  size=(x.XDisplayWidth(display, 0), x.XDisplayHeight(display, 0)))
    return _X["lib"]


def _grab_xlib(x, y, w, h):
    """The rectangle as RGB bytes read straight from the server (only what
    lies on the screen, as import crops it), or None where the grab cannot be
    made so."""
    lib = _x_open()
    if lib is None:
        return None
    sw, sh = _X["size"]
    l, t, r, b = max(x, 0), max(y, 0), min(x + w, sw), min(y + h, sh)
    if r <= l or b <= t:
        return b""
    img = lib.XGetImage(_X["display"], _X["root"], l, t, r - l, b - t, 0xFFFFFFFF, 2)  # ZPixmap
    if not img:
        return None
    try:
        i = img.contents
        if i.bits_per_pixel != 32 or i.byte_order != 0 or i.red_mask != 0xFF0000 or i.blue_mask != 0xFF:
            return None
        gw, gh, stride = i.width, i.height, i.bytes_per_line
        data = ctypes.string_at(i.data, stride * gh)
    finally:
        lib.XDestroyImage(img)
    if stride != gw * 4:
        data = b"".join(data[row * stride:row * stride + gw * 4] for row in range(gh))
    rgb = bytearray(gw * gh * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    return bytes(rgb)


def grab_rgb(x, y, w, h):
    """The screen's pixels in the rectangle, as raw RGB bytes."""
    raw = _grab_xlib(x, y, w, h)
    if raw is not None:
        return raw
    return run_bytes("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-")


def crop_rgb(raw, w, h, x, y, cw, ch):
    """The pixels of the W x H picture RAW inside the rectangle (as convert's
    -crop: only what lies inside the picture)."""
    l, t, r, b = max(x, 0), max(y, 0), min(x + cw, w), min(y + ch, h)
    if r <= l or b <= t or len(raw) != w * h * 3:
        return b""
    return b"".join(raw[(row * w + l) * 3:(row * w + r) * 3] for row in range(t, b))


def save_rgb(raw, w, h, path):
    """RAW (W x H RGB bytes) into the PNG file PATH; returns PATH."""
    if len(raw) != w * h * 3:
        subprocess.run(["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-", path], input=raw, check=False)
        return path
    rows = b"".join(b"\0" + raw[row * w * 3:(row + 1) * w * 3] for row in range(h))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
    return path


def screenshot(path):
    """The whole screen into the PNG file PATH."""
    lib = _x_open()
    if lib is None:
        run("import", "-window", "root", path)
        return path
    w, h = _X["size"]
    return save_rgb(grab_rgb(0, 0, w, h), w, h, path)


def blanked(raw, w, h, rects):
    """A copy of the W x H RGB picture RAW with the rectangles RECTS (left,
    top, right, bottom, inclusive; held to the picture) set to black."""
    out = bytearray(raw)
    for l, t, r, btm in rects:
        l, t, r, btm = max(l, 0), max(t, 0), min(r, w - 1), min(btm, h - 1)
        if r < l or btm < t:
            continue
        zero = bytes((r - l + 1) * 3)
        for yy in range(t, btm + 1):
            out[(yy * w + l) * 3:(yy * w + r + 1) * 3] = zero
    return out


def changed_box(a, b, w, h, blank=(), keep=None):
    """The bounding box (left, top, right, bottom) of the pixels that differ
    between the W x H RGB pictures A and B, None when none differ. The
    rectangles BLANK (left, top, right, bottom, inclusive) are left out; with
    KEEP, only the pixels inside that rectangle count."""
    if len(a) != w * h * 3 or len(b) != w * h * 3:
        return (0, 0, w - 1, h - 1) if a != b else None
    rects = list(blank)
    if keep is not None:
        kl, kt, kr, kb = keep
        rects += [(0, 0, w - 1, kt - 1), (0, kb + 1, w - 1, h - 1), (0, 0, kl - 1, h - 1), (kr + 1, 0, w - 1, h - 1)]
    a, b = blanked(a, w, h, rects), blanked(b, w, h, rects)
    stride = w * 3
    box = None
    for yy in range(h):
        s = yy * stride
        ra, rb = a[s:s + stride], b[s:s + stride]
        if ra == rb:
            continue
        # The first and last differing byte: prefix and suffix equality only
        # grow shorter past a difference, so both halve.
        lo, hi = 0, stride
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if ra[:mid] == rb[:mid]:
                lo = mid
            else:
                hi = mid
        first = lo
        lo, hi = 0, stride
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if ra[stride - mid:] == rb[stride - mid:]:
                lo = mid
            else:
                hi = mid
        last = stride - 1 - lo
        x0, x1 = first // 3, last // 3
        box = (x0, yy, x1, yy) if box is None else (min(box[0], x0), box[1], max(box[2], x1), yy)
    return box


def settle(pid, rect, mask=None, most=SETTLE, least=0.0):
    """Grabs RECT (x, y, w, h on the screen) once the editor PID is idle and
    two grabs a moment apart agree (MASK, if given, blanks parts that may
    change on their own, such as the marching ants, for that comparison).
    Returns the last grab's raw RGB bytes."""
    if least:
        time.sleep(least)
    end = time.monotonic() + most
    last = None
    while True:
        left = max(end - time.monotonic(), 1.0)
        try:
            wait_idle(pid, left)
        except Timeout:
            pass
        raw = grab_rgb(*rect)
        now = mask(raw) if mask else raw
        if now == last or time.monotonic() >= end:
            return raw
        last = now
        time.sleep(0.1)


def key(pid, *names, gap=0.05):
    """Types each key (xdotool names) and waits for the editor to handle it
    before the next: a submenu opens before the next arrow. A run of the same
    Up or Down arrow moves within one open menu and opens nothing: it is
    typed at once, then waited on."""
    groups = []
    for n in names:
        if groups and n in ("Up", "Down") and groups[-1][-1] == n:
            groups[-1].append(n)
        else:
            groups.append([n])
    for g in groups:
        run("xdotool", "key", "--clearmodifiers", *g)
        time.sleep(gap)
        try:
            wait_idle(pid)
        except Timeout:
            pass


def end(proc, most=10.0):
    """Stops the editor if it still runs (before xvfb-run takes its display
    away), and waits for it."""
    if proc is None or proc.poll() is not None:
        return
    proc.kill()
    try:
        proc.wait(timeout=most)
    except subprocess.TimeoutExpired:
        pass


def report(name, reasons):
    """Prints "check NAME ok", or "check NAME FAIL" and the REASONS."""
    print(f"check {name} {'ok' if not reasons else 'FAIL ' + '; '.join(reasons)}", flush=True)


class Editor:
    """The editor under openbox on PHOTO (a copy in OUT when COPY: a script
    that saves writes there), for the scripts that drive it: started here,
    ended by end() (or as a context manager), with waits on its states."""

    def __init__(self, lumora, photo, out, copy=False):
        import shutil

        self.out, self.doc = out, photo
        if copy:
            self.doc = os.path.join(out, os.path.basename(photo))
            shutil.copyfile(photo, self.doc)
        self.wm = start_openbox()
        ready = os.path.join(out, "ready")
        self.proc = start_editor(lumora, ready, self.doc)
        try:
            wait_file(ready, proc=self.proc)
        except Timeout:
            self.end()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.end()

    def end(self):
        end(self.proc)
        self.wm.kill()
        self.wm.wait()

    def idle(self):
        """Waits for the editor and openbox to be idle (not past IDLE)."""
        try:
            wait_idle(self.proc.pid, others=[self.wm.pid])
        except Timeout:
            pass

    def wait(self, what, test, most=WINDOW):
        """Whether TEST came true within MOST seconds."""
        try:
            return poll(what, test, most)
        except Timeout:
            return False

    def click(self, x, y):
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.idle()

    def shot(self, name):
        """The screen into OUT/NAME."""
        return screenshot(os.path.join(self.out, name))


def _main(argv):
    """For shell scripts:
      xwait.py ready FILE PID   the editor's --ready file (the editor alive)
      xwait.py wm               a window manager on the screen
      xwait.py idle PID [PID]   the editor (and a window manager) idle
      xwait.py window PATTERN   prints the first visible window named so
      xwait.py stable WID       prints X Y WIDTH HEIGHT once steady
      xwait.py settle PID OUT   the screen into OUT once the editor is idle
                                and the screen stays the same
    Exits 1, saying what it saw, when a bound runs out."""
    import sys

    try:
        if argv[0] == "ready":
            pid = int(argv[2])

            def alive_and_there():
                if not os.path.exists(f"/proc/{pid}"):
                    raise Timeout(f"{argv[1]}: process {pid} ended first")
                return os.path.exists(argv[1])

            poll(f"the file {argv[1]}", alive_and_there, START)
        elif argv[0] == "wm":
            wait_wm()
        elif argv[0] == "idle":
            wait_idle(int(argv[1]), others=[int(p) for p in argv[2:]])
        elif argv[0] == "window":
            print(find_window(argv[1]))
        elif argv[0] == "stable":
            print(*stable_geometry(argv[1]))
        elif argv[0] == "settle":
            w, h = (int(v) for v in run("xdpyinfo").split("dimensions:")[1].split()[0].split("x"))
            save_rgb(settle(int(argv[1]), (0, 0, w, h)), w, h, argv[2])
        else:
            raise SystemExit(f"xwait.py: unknown {argv[0]}")
    except Timeout as e:
        print(f"xwait: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    import sys

    sys.exit(_main(sys.argv[1:]))
