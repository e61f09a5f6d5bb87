#!/bin/sh
# Runs inside xvfb-run: starts the openbox window manager, then the check of
# Open's and Undo's progress bar on the real screen.
#   xvfb_busy.sh PROGRAM OUTDIR FILE
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for i in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$1" "$2" "$3"
rc=$?
kill "$wm" 2>/dev/null
exit $rc
