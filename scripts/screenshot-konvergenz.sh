#!/usr/bin/env bash
# Takes the screenshot of the window "Konvergenz" (Strg+T after "Obersumme") on a screen of a
# given size in a private Xvfb, the whole screen as the user sees it:
#   bash scripts/screenshot-konvergenz.sh build/src/app/Project1 docs/konvergenz-1600x900.png 1600x900 1
#   bash scripts/screenshot-konvergenz.sh build/src/app/Project1 docs/konvergenz-1920x1080-200.png 1920x1080 2
# The fourth argument is the scale (QT_SCALE_FACTOR); no saved settings of the user apply.
set -euo pipefail
program=$1; out=$2; screen=$3; scale=${4:-1}
settings=$(mktemp -d)
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display"
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$settings" QT_SCALE_FACTOR="$scale" "$program" 2>/dev/null &
program_pid=$!
trap 'kill "$program_pid" "$xvfb" 2>/dev/null || true; rm -rf "$settings"' EXIT

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name Lindqvar 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
sleep 1
read -r x y <<<"$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
# "Obersumme" lies at (750, 184) of the client area at 100 %.
xdotool mousemove "$(awk -v x="$x" -v s="$scale" 'BEGIN { printf "%d", x + 750 * s + 0.5 }')" \
                  "$(awk -v y="$y" -v s="$scale" 'BEGIN { printf "%d", y + 184 * s + 0.5 }')"
xdotool click 1
sleep 1
xdotool key ctrl+t
konvergenz=""
for _ in $(seq 1 100); do
  konvergenz=$(xdotool search --onlyvisible --name Konvergenz 2>/dev/null | head -1 || true)
  [ -n "$konvergenz" ] && break
  sleep 0.1
done
[ -n "$konvergenz" ] || { echo "screenshot: the window Konvergenz did not appear" >&2; exit 1; }
# The table up to 2^20 takes a few seconds on all cores.
sleep 8
import -window root "png:$out"
echo "screenshot: $out ($screen at $scale; Konvergenz: $(xdotool getwindowgeometry "$konvergenz" | tr '\n' ' '))"
