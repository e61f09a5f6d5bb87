#!/bin/sh
# Runs inside xvfb-run: openbox, another program's window (xmessage) and the
# editor on FILE. Draws a line on the canvas with the line tool, switches to
# the other window and back with Alt+Tab, then presses E, Ctrl+Z and Ctrl+O.
# Every step waits (with a generous bound) for the state it leads to and
# reports it: "drawn" (the canvas changed), "switched away", "switched back",
# "undone" (the canvas is as before the line), "opened" (Ctrl+O added a
# window). An E taken as Alt+E opens the 编辑 menu, which then eats Ctrl+Z.
#   xvfb_alttab.sh LUMORA FILE OUTDIR TOOLX TOOLY AX AY BX BY CX CY CW CH
# (places relative to the main window's outer corner; C the canvas's corner
# and size)
set -u
lumora=$1 file=$2 out=$3
xvfb_dir="$(dirname "$0")/../support/xvfb"
xwait="python3 $xvfb_dir/xwait.py"
. "$xvfb_dir/wm.sh"
start_wm || exit 1
xmessage -name other -geometry 300x100+650+600 "another program" &
other=$!
rm -f "$out/ready"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$lumora" --ready "$out/ready" "$file" > "$out/lumora.log" 2>&1 &
pid=$!
$xwait ready "$out/ready" "$pid" || exit 1
wid=$($xwait window '^Lumora [0-9]') || exit 1
xdotool windowactivate --sync "$wid" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$wid")"
wins() { xdotool search --onlyvisible --class . 2>/dev/null | wc -l; }
# Waits (up to 20 s) until the active window is, or is not, the editor's.
active_is() {
  for i in $(seq 1 200); do
    a=$(xdotool getactivewindow 2>/dev/null)
    if [ "$1" = yes ] && [ "$a" = "$wid" ]; then return 0; fi
    if [ "$1" = no ] && [ -n "$a" ] && [ "$a" != "$wid" ]; then return 0; fi
    sleep 0.1
  done
  return 1
}
# grab NAME "$@": the canvas now (the arguments come shifted by NAME).
grab() { import -window root -crop "${13}x${14}+$((X + ${11}))+$((Y + ${12}))" +repage "$out/$1.png"; }
differs() { [ "$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 | cut -d' ' -f1)" != 0 ]; }
# settle NAME "$@": the canvas once two grabs in a row agree (up to 30 s).
settle() {
  n=$1
  shift
  grab "$n.prev" "$@"
  for i in $(seq 1 100); do
    sleep 0.3
    grab "$n" "$@"
    differs "$n" "$n.prev" || return 0
    mv "$out/$n.png" "$out/$n.prev.png"
  done
  return 1
}
# until_ NAME REF same|other "$@": grabs NAME until it is the same as REF, or
# other than it (up to 30 s).
until_() {
  name=$1 ref=$2 want=$3
  shift 3
  for i in $(seq 1 100); do
    grab "$name" "$@"
    if differs "$name" "$ref"; then [ "$want" = other ] && return 0; else [ "$want" = same ] && return 0; fi
    sleep 0.3
  done
  return 1
}
settle before "$@" || echo "canvas never settled"
xdotool mousemove $((X + $4)) $((Y + $5)) click 1
xdotool mousemove $((X + $6)) $((Y + $7)) mousedown 1
for k in 1 2 3 4 5 6; do
  xdotool mousemove $((X + $6 + ($8 - $6) * k / 6)) $((Y + $7 + ($9 - $7) * k / 6))
done
xdotool mouseup 1
xdotool mousemove $((X + 5)) $((Y + 5))
until_ drawn before other "$@" && echo "drawn"
xdotool key alt+Tab
active_is no && echo "switched away" || echo "still active"
xdotool key alt+Tab
active_is yes && echo "switched back" || echo "not back"
xdotool key e
xdotool key ctrl+z
until_ undone before same "$@" && echo "undone"
start=$(wins)
xdotool key ctrl+o
for i in $(seq 1 200); do
  [ "$(wins)" -gt "$start" ] && echo "opened" && break
  sleep 0.1
done
xdotool key Escape
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$other" "$wm" 2>/dev/null
wait "$other" "$wm" 2>/dev/null
echo done
