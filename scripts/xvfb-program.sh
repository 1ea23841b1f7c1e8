# Sourced by the screenshot scripts: starts a private Xvfb and the program in it with settings
# of its own (no saved settings of the user apply), and ends both when the script exits.
#   start_in_xvfb PROGRAM [SCALE]
# sets DISPLAY for the rest of the script.
start_in_xvfb() {
  local program=$1 scale=${2:-1} fifo display
  xvfb_settings=$(mktemp -d)
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 2400x1700x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$xvfb_settings" QT_SCALE_FACTOR="$scale" "$program" 2>/dev/null &
  xvfb_program_pid=$!
  trap 'kill "$xvfb_program_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$xvfb_settings"' EXIT
}
