#!/bin/sh
# Runs inside xvfb-run: starts the openbox window manager and the editor, then
# sizes, maximises, restores and minimises the main window with the real
# pointer on openbox's own frame (corner drag, maximise and minimise buttons,
# double clicks on the title bar) and prints what the desktop says after each
# step: "<step> <x> <y> <width> <height> <state>", the client area's place and
# size and the window's _NET_WM_STATE atoms joined by commas ("-" for none).
# The first line is "min <w> <h>", the smallest size the window asks of the
# desktop. Screenshots go to OUTDIR.
#   xvfb_desktop.sh LUMORA OUTDIR
set -u
lumora=$1 out=$2
xvfb_dir="$(dirname "$0")/../support/xvfb"
xwait="python3 $xvfb_dir/xwait.py"
. "$xvfb_dir/wm.sh"
start_wm || exit 1
rm -f "$out/ready"
QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$lumora" --ready "$out/ready" &
pid=$!
$xwait ready "$out/ready" "$pid" || exit 1
wid=$($xwait window '^Lumora [0-9]') || exit 1

# The client area on the screen, and the frame's extents (left right top bottom).
place() {
  info=$(xwininfo -id "$wid")
  X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  W=$(echo "$info" | sed -n 's/.*Width: *//p')
  H=$(echo "$info" | sed -n 's/.*Height: *//p')
  MAP=$(echo "$info" | sed -n 's/.*Map State: *//p')
  set -- $(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  FL=${1:-0} FR=${2:-0} FT=${3:-0} FB=${4:-0}
}
state() {
  s=$(xprop -id "$wid" _NET_WM_STATE | sed 's/.*= *//; s/_NET_WM_STATE_//g; s/ //g')
  case "$s" in *"not found"*|"") s=- ;; esac
  echo "$s"
}
# What the desktop says once it has settled: the editor idle and three reads
# of place and state a moment apart the same (up to 30 s).
report() {
  last= same=0
  for i in $(seq 1 150); do
    $xwait idle "$pid" "$wm"
    place
    now="$X $Y $W $H $(state) $MAP"
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && break
    else
      same=0
    fi
    last=$now
    sleep 0.2
  done
  echo "$1 $now"
}
# The title bar's buttons (openbox, layout NLIMC): close, maximise, iconify
# from the right, 16 pixels apart.
button() {
  place
  bx=$((X + W + FR - 13 - 16 * $1))
  by=$((Y - FT / 2 - 1))
  xdotool mousemove "$bx" "$by" click 1
  xdotool mousemove 5 5
}
caption() {
  place
  xdotool mousemove $((X + W / 3)) $((Y - FT / 2 - 1)) click --repeat 2 --delay 120 1
  xdotool mousemove 5 5
}

echo "min $(xprop -id "$wid" WM_NORMAL_HINTS | sed -n 's/.*minimum size: *\([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
report start
import -window root "$out/desktop_start.png"
# Drag the bottom right corner with Alt and the right button far up and left.
place
xdotool mousemove $((X + W - 10)) $((Y + H - 10)) keydown alt mousedown 3
for k in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((X + W - 10 - k * 70)) $((Y + H - 10 - k * 60))
  sleep 0.1
done
xdotool mouseup 3 keyup alt
xdotool mousemove 5 5
report dragged
import -window root "$out/desktop_dragged.png"
button 1
report maxbutton
import -window root "$out/desktop_max.png"
button 1
report restorebutton
caption
report maxcaption
caption
report restorecaption
button 1
report maxagain
button 1
report restoreagain
import -window root "$out/desktop_restored.png"
button 2
report minimised
xdotool windowactivate "$wid"
# The desktop maps it back in its own time: wait for that (up to 30 s).
for i in $(seq 1 300); do
  xwininfo -id "$wid" | grep -q IsViewable && break
  sleep 0.1
done
report activated
import -window root "$out/desktop_activated.png"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
echo done
