#!/usr/bin/env python3
"""The display goes away under a modal dialog: starts an X server of its own
(Xvfb) and the editor on a photograph, opens 文件 > 打开 by keys, and once
the Open dialog shows stops the X server. The editor must end by itself,
soon, without a sanitizer report. Prints "exit CODE" (or "exit hung" when it
had not ended after 120 s), "snapshots left N" (the editor's snapshot files
still in its temporary folder) and the editor's error output after
"stderr:".
  xvfb_display_lost.py LUMORA PHOTO OUTDIR"""
import os
import subprocess
import sys
import time


def wait_until(what, most, step=0.1):
    end = time.time() + most
    while True:
        v = what()
        if v or time.time() > end:
            return v
        time.sleep(step)


def main():
    lumora, photo, out = sys.argv[1:4]
    r, w = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    display = ":" + number.decode().strip()
    # The editor's snapshot files go to a folder of the run's own.
    temp = os.path.join(out, "lost_tmp")
    os.makedirs(temp, exist_ok=True)
    env = {k: v for k, v in os.environ.items() if k.lower() not in ("tmp", "temp")}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0", tmp=temp)
    x = lambda *cmd: subprocess.run(cmd, capture_output=True, text=True, env=env).stdout.strip()
    ready = os.path.join(out, "lost_ready")
    if os.path.exists(ready):
        os.remove(ready)
    errors = os.path.join(out, "lost_stderr.txt")
    with open(errors, "w") as err:
        proc = subprocess.Popen([lumora, "--ready", ready, photo], env=env, stderr=err)
        try:
            wait_until(lambda: os.path.exists(ready), 90)
            shown = set(x("xdotool", "search", "--onlyvisible", "--class", ".").split())
            # The file menu drops down (a window of its own), then its item.
            x("xdotool", "key", "--clearmodifiers", "alt+f")
            shown |= wait_until(lambda: set(x("xdotool", "search", "--onlyvisible", "--class", ".").split()) - shown,
                                30)
            x("xdotool", "key", "--clearmodifiers", "o")
            dialog = wait_until(lambda: set(x("xdotool", "search", "--onlyvisible", "--class", ".").split()) - shown,
                                60)
            print(f"dialog {' '.join(dialog) if dialog else 'none'}", flush=True)
            server.terminate()
            server.wait()
            try:
                code = proc.wait(timeout=120)
                print(f"exit {code}", flush=True)
            except subprocess.TimeoutExpired:
                print("exit hung", flush=True)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
            if server.poll() is None:
                server.kill()
                server.wait()
    print(f"snapshots left {len(os.listdir(temp))}", flush=True)
    print("stderr:", flush=True)
    with open(errors) as f:
        sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
