# Sourced by the shell scripts that run under xvfb-run (set xvfb_dir to this
# folder first). start_wm starts the openbox window manager, its process in
# $wm, and waits until it has taken the screen (fails after a generous bound);
# run_under_wm runs a command with it and stops it afterwards.
start_wm() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  python3 "$xvfb_dir/xwait.py" wm
}

run_under_wm() {
  start_wm || { kill "$wm" 2>/dev/null; return 1; }
  "$@"
  rc=$?
  kill "$wm" 2>/dev/null
  return $rc
}
