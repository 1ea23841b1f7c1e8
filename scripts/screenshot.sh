#!/usr/bin/env bash
# Takes the README's screenshot of the real window after "Obersumme" in a private Xvfb:
#   bash scripts/screenshot.sh build/src/app/Project1 docs/screenshot-200.png 2
# The third argument is the scale (QT_SCALE_FACTOR); no saved settings of the user apply.
set -euo pipefail
program=$1; out=$2; scale=${3:-1}
source "$(dirname "$0")/xvfb-program.sh"
start_in_xvfb "$program" "$scale"

window=$(wait_for Lindqvar)
sleep 1
geometry=$(xdotool getwindowgeometry "$window")
read -r x y <<<"$(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry")"
size=$(sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p' <<<"$geometry")
# "Obersumme" lies at (750, 184) of the client area at 100 %.
xdotool mousemove "$(awk -v x="$x" -v s="$scale" 'BEGIN { printf "%d", x + 750 * s + 0.5 }')" \
                  "$(awk -v y="$y" -v s="$scale" 'BEGIN { printf "%d", y + 184 * s + 0.5 }')"
xdotool click 1
sleep 1
import -window root png:- | convert - -crop "${size}+${x}+${y}" +repage "$out"
echo "screenshot: $out ($size)"
