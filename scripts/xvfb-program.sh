# Sourced by the screenshot scripts: starts a private Xvfb and the program in it with settings
# of its own (no saved settings of the user apply), and ends both when the script exits.
#   start_in_xvfb PROGRAM [SCALE] [SCREEN]
# sets DISPLAY for the rest of the script; SCREEN is WIDTHxHEIGHT (default 2400x1700).
start_in_xvfb() {
  local program=$1 scale=${2:-1} screen=${3:-2400x1700} fifo display
  xvfb_settings=$(mktemp -d)
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$xvfb_settings" QT_SCALE_FACTOR="$scale" "$program" 2>/dev/null &
  xvfb_program_pid=$!
  trap 'kill "$xvfb_program_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_settings"' EXIT
}

# The id of the first visible window whose name contains NAME, waiting up to 10 s for it.
#   wait_for NAME
wait_for() {
  local name=$1 found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "screenshot: no window \"$name\"" >&2; exit 1; }
  echo "$found"
}
