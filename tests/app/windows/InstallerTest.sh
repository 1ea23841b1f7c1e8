#!/usr/bin/env bash
# The Windows installer end to end, in a Wine prefix of its own on an X display of its own:
# installs silently (/S) without administrator rights, checks the start-menu entry and the
# entry under installed programs, starts the installed program, clicks "Obersumme" with a real
# pointer event and finds the worked example's bars, then uninstalls silently and checks that
# nothing of the program is left.
# Usage: InstallerTest.sh <setup.exe> [screenshot.png]
# The window after "Obersumme" is kept in screenshot.png when given (the README's picture).
set -euo pipefail
setup=$1
screenshot=${2:-}
fail() { echo "FAILED: $*" >&2; exit 1; }
[ -f "$setup" ] || fail "no installer at $setup (scripts/windows/package.sh writes it)"

scratch=$(mktemp -d)
server_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true
  WINEPREFIX=$scratch/prefix wineserver -k 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  [ -n "${STREIFEN_KEEP_PREFIX:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -n1 "$scratch/display")
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
wineboot -i >/dev/null 2>&1 </dev/null
wineserver -w

user_folder=$(ls -d "$WINEPREFIX"/drive_c/users/*/ | grep -v '/Public/$' | head -n1)
programs=${user_folder}AppData/Local/Programs/Streifenflaeche
shortcut="${user_folder}AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Streifenfläche.lnk"
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Streifenflaeche'

wine "$(winepath -w "$setup")" /S </dev/null >/dev/null 2>&1 || fail "the silent setup ended with exit code $?"
wineserver -w
[ -f "$programs/streifenflaeche.exe" ] || fail "not installed into the user's programs folder: $programs"
[ -f "$programs/platforms/qwindows.dll" ] || [ -f "$programs/plugins/platforms/qwindows.dll" ] || fail "no windows platform plugin"
[ -f "$shortcut" ] || fail "no start-menu entry $shortcut"
grep -q "^\[$uninstall_key\]" "$WINEPREFIX/user.reg" || fail "no entry under installed programs"
grep -A12 "^\[$uninstall_key\]" "$WINEPREFIX/user.reg" | grep -q '"DisplayName"="Streifenfl' || fail "the entry has no name"
[ ! -f "$programs/streifenflaeche.ini" ] || fail "the installed program carries the portable settings file"

# The installed program, started as the start menu starts it.
wine "C:\\users\\$(basename "$user_folder")\\AppData\\Local\\Programs\\Streifenflaeche\\streifenflaeche.exe" </dev/null >"$scratch/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 300); do
  for id in $(xdotool search --onlyvisible --name 'Lindqvar' 2>/dev/null); do
    geometry=$(xdotool getwindowgeometry "$id")
    if echo "$geometry" | grep -q 'Geometry: 834x665'; then window=$id; break; fi
  done
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program's window did not appear: $(cat "$scratch/program.log")"
read -r left top < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \(-\?[0-9]*\),\(-\?[0-9]*\).*/\1 \2/p')

pixel() { # the colour at a point of the client area as rrggbb
  convert "$scratch/shot.png" -format "%[hex:p{$(($1 + left)),$(($2 + top))}]" info: | tail -c 6
}
wait_for_pixel() { # x y rrggbb
  for _ in $(seq 100); do
    import -window root "$scratch/shot.png"
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_pixel 100 330 000000 || fail "the first picture (the x-axis) was not drawn"
# "Obersumme": panel at 668, button at (6, 168) in it, 153 x 33.
xdotool mousemove $((left + 668 + 6 + 76)) $((top + 168 + 16)) click 1
wait_for_pixel 345 300 800000 || fail "no bars after \"Obersumme\""
# Bars between columns 330 and 453, from their tops 82, 98, 144 and 222 down to row 329.
for bar in "330 361 82" "361 392 98" "392 423 144" "423 454 222"; do
  read -r bar_left bar_right bar_top <<<"$bar"
  middle=$(((bar_left + bar_right) / 2))
  [ "$(pixel "$middle" "$bar_top")" = 800000 ] || fail "bar at $bar_left does not reach row $bar_top"
  [ "$(pixel "$middle" $((bar_top - 1)))" = FFFFFF ] || fail "bar at $bar_left rises above row $bar_top"
  [ "$(pixel "$middle" 329)" = 800000 ] || fail "bar at $bar_left does not reach the axis"
done
[ -z "$screenshot" ] || convert "$scratch/shot.png" -crop "834x665+$left+$top" +repage "$screenshot"
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

wine "C:\\users\\$(basename "$user_folder")\\AppData\\Local\\Programs\\Streifenflaeche\\Deinstallieren.exe" /S </dev/null >/dev/null 2>&1 || true
# The uninstaller copies itself away and runs from there: wait for every process of the prefix.
wineserver -w
[ ! -e "$programs" ] || fail "left behind: $(cd "$programs" && find . | head -n 20 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the start-menu entry is left"
! grep -q "^\[$uninstall_key\]" "$WINEPREFIX/user.reg" || fail "the entry under installed programs is left"
! grep -qi 'lindqvar' "$WINEPREFIX/user.reg" || fail "settings are left in the registry"
echo "installed, ran, drew the bars, uninstalled without a trace"
