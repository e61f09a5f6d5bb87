#!/bin/sh
# Runs inside xvfb-run: starts the editor on FILE, clicks a tool button with
# the real pointer, grabs the screen, opens the file menu with a click and
# quits through it from the keyboard. Prints the window's place and the
# editor's exit code. Every wait waits for a state (tests/support/xvfb).
#   xvfb_e2e.sh LUMORA FILE OUTDIR TOOLX TOOLY PARKX PARKY MENUX MENUY
set -u
lumora=$1 file=$2 out=$3
xwait="python3 $(dirname "$0")/../support/xvfb/xwait.py"
rm -f "$out/ready"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$lumora" --ready "$out/ready" "$file" &
pid=$!
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# The editor says when its main window shows on the display as drawn.
$xwait ready "$out/ready" "$pid" || { stop; exit 1; }
# The main window's caption starts with the program's name and version.
wid=$($xwait window '^Lumora [0-9]') || { stop; exit 1; }
geo=$($xwait stable "$wid") || { stop; exit 1; }
X=${geo%% *} rest=${geo#* }
Y=${rest%% *}
echo "window $geo"
xdotool mousemove $((X + $4)) $((Y + $5)) click 1
xdotool mousemove $((X + $6)) $((Y + $7))
# The tool button's hover fade ends and the screen stays the same.
$xwait settle "$pid" "$out/tool.png"
xdotool mousemove $((X + $8)) $((Y + $9)) click 1
$xwait settle "$pid" "$out/menu.png"
xdotool key Up
$xwait idle "$pid"
xdotool key Return
# Up to 30 s for the editor to end.
for i in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  stop
  echo "exit hung"
else
  wait "$pid"
  echo "exit $?"
fi
