#!/bin/sh
# Runs inside xvfb-run: starts the editor on FILE, clicks a tool button with
# the real pointer, grabs the screen, opens the file menu with a click and
# quits through it from the keyboard. Prints the window's place and the
# editor's exit code.
#   xvfb_e2e.sh LUMORA FILE OUTDIR TOOLX TOOLY PARKX PARKY MENUX MENUY
set -u
lumora=$1 file=$2 out=$3
rm -f "$out/ready"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$lumora" --ready "$out/ready" "$file" &
pid=$!
# The editor says when its main window shows on the display as drawn.
for i in $(seq 1 600); do
  [ -e "$out/ready" ] && break
  sleep 0.1
done
# The main window's caption starts with the program's name and version.
wid=$(xdotool search --onlyvisible --name '^Lumora [0-9]' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $X $Y $WIDTH $HEIGHT"
xdotool mousemove $((X + $4)) $((Y + $5)) click 1
xdotool mousemove $((X + $6)) $((Y + $7))
sleep 3
import -window root "$out/tool.png"
xdotool mousemove $((X + $8)) $((Y + $9)) click 1
sleep 2
import -window root "$out/menu.png"
xdotool key Up
sleep 0.3
xdotool key Return
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "exit hung"
else
  wait "$pid"
  echo "exit $?"
fi
