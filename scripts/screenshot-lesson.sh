#!/usr/bin/env bash
# Takes the README's screenshots of the lesson's extras in the real program in a private Xvfb:
#   bash scripts/screenshot-lesson.sh build/src/app/Project1 docs
# upper and lower sum in one picture (n = 8, from the plot menu), the plot menu, the window
# "Konvergenz" for exp(x) on [0; 1] with its first tab and with the tab of the trapezoid sum and
# Simpson's rule (RULES_TAB_AT="x y" where the layout moves it), and (with
# PLAY_AT="x y", the place of "Abspielen" in that window) both windows while n plays.
set -euo pipefail
program=$1; out=$2
source "$(dirname "$0")/xvfb-program.sh"
start_in_xvfb "$program"

# The client area's top left corner and size of a window.
origin() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
size() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'; }
shoot() {
  local window=$1 file=$2 x y
  read -r x y <<<"$(origin "$window")"
  import -window root png:- | convert - -crop "$(size "$window")+${x}+${y}" +repage "$file"
  echo "screenshot: $file ($(size "$window"))"
}
click_at() {
  local window=$1 cx=$2 cy=$3 button=${4:-1} x y
  read -r x y <<<"$(origin "$window")"
  xdotool mousemove $((x + cx)) $((y + cy)) click "$button"
}

main=$(wait_for Lindqvar)
sleep 1
# n = 8 typed into the n field, Enter.
click_at "$main" 740 144
xdotool key ctrl+a type 8
xdotool key Return
sleep 0.5
# The plot menu's ninth entry: "Obersumme und Untersumme zusammen".
click_at "$main" 200 200 3
sleep 0.5
for _ in $(seq 1 9); do xdotool key Down; done
xdotool key Return
sleep 1
shoot "$main" "$out/obersumme-untersumme.png"
# The plot menu with the entries of the vector pictures and the worksheet.
click_at "$main" 200 200 3
sleep 0.7
shoot "$main" "$out/menue.png"
xdotool key Escape
sleep 0.3

# exp(x) on [0; 1], the view fitted to it (Strg+I), and the window "Konvergenz" (Strg+T), its
# table computed.
click_at "$main" 740 35
xdotool key ctrl+a type 'exp(x)'
click_at "$main" 802 89
xdotool key ctrl+a type 1
click_at "$main" 740 144
xdotool key ctrl+a type 2
xdotool key Return ctrl+i ctrl+t
convergence=$(wait_for Konvergenz)
# Beside the main window, so that both show while n plays.
read -r main_x main_y <<<"$(origin "$main")"
xdotool windowmove "$convergence" $((main_x + 850)) "$main_y"
sleep 4
shoot "$convergence" "$out/konvergenz.png"
# The tab "Regeln" above the table, where the window's layout puts it at 1120 x 880.
click_at "$convergence" ${RULES_TAB_AT:-316 94}
sleep 0.5
shoot "$convergence" "$out/konvergenz-regeln.png"

# "Abspielen", beside the slider (its place is passed in, as the window's layout gives it).
if [ -n "${PLAY_AT:-}" ]; then
  click_at "$convergence" ${PLAY_AT}
  sleep "${PLAY_SECONDS:-6}"
  shoot "$convergence" "$out/abspielen-konvergenz.png"
  shoot "$main" "$out/abspielen-hauptfenster.png"
fi
