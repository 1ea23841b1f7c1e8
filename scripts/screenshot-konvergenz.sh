#!/usr/bin/env bash
# Takes the screenshot of the window "Konvergenz" (Strg+T after "Obersumme") on a screen of a
# given size in a private Xvfb, the whole screen as the user sees it:
#   bash scripts/screenshot-konvergenz.sh build/src/app/Project1 docs/konvergenz-1600x900.png 1600x900 1
#   bash scripts/screenshot-konvergenz.sh build/src/app/Project1 docs/konvergenz-1920x1080-200.png 1920x1080 2
# The fourth argument is the scale (QT_SCALE_FACTOR); no saved settings of the user apply.
set -euo pipefail
program=$1; out=$2; screen=$3; scale=${4:-1}
source "$(dirname "$0")/xvfb-program.sh"
start_in_xvfb "$program" "$scale" "$screen"

window=$(wait_for Lindqvar)
sleep 1
read -r x y <<<"$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
# "Obersumme" lies at (750, 184) of the client area at 100 %.
xdotool mousemove "$(awk -v x="$x" -v s="$scale" 'BEGIN { printf "%d", x + 750 * s + 0.5 }')" \
                  "$(awk -v y="$y" -v s="$scale" 'BEGIN { printf "%d", y + 184 * s + 0.5 }')"
xdotool click 1
sleep 1
xdotool key ctrl+t
konvergenz=$(wait_for Konvergenz)
# The table up to 2^20 takes a few seconds on all cores.
sleep 8
import -window root "png:$out"
echo "screenshot: $out ($screen at $scale; Konvergenz: $(xdotool getwindowgeometry "$konvergenz" | tr '\n' ' '))"
