#!/bin/sh
# Runs inside xvfb-run: the openbox window manager, then the check of Open's
# and Undo's progress bar on the real screen.
#   xvfb_busy.sh PROGRAM OUTDIR FILE [JPEG]
set -u
xvfb_dir="$(dirname "$0")/../support/xvfb"
. "$xvfb_dir/wm.sh"
run_under_wm env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$@"
