# Sourced by scripts/windows.sh: a Wine prefix of the build's own, a wineserver that stays up
# between the test programs (each start of a program would otherwise start one), and an Xvfb
# display for the windows platform. All three end with the calling script.

start_wine_session() {
  local prefix=$1
  export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
  # No Mono or Gecko download prompts: the tests need neither.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  local display_file
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  STREIFEN_XVFB_PID=$!
  local tries=0
  while [ ! -s "$display_file" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  [ -s "$display_file" ] || { echo "windows: Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -n1 "$display_file")
  rm -f "$display_file"
  trap stop_wine_session EXIT
  # The server and Wine's own helper processes (services, explorer) start here, away from the
  # pipes of CTest, which would otherwise wait for them to close their copies. The server
  # comes first: one that a program started would end a moment after it.
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # (one may run already)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "windows: making the Wine prefix $WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1
  fi
  wine cmd /c exit </dev/null >/dev/null 2>&1
  # Xvfb has no window manager: Wine would wait two seconds for one whenever a window hides
  # (a progress dialog closing, say). Windows it does not hand to a manager it hides at once.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
}

stop_wine_session() {
  wineserver -k 2>/dev/null || true
  [ -z "${STREIFEN_XVFB_PID:-}" ] || kill "$STREIFEN_XVFB_PID" 2>/dev/null || true
}
