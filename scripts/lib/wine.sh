# Shell helpers shared by scripts/run: a Wine prefix set up for Lullwick, and a virtual
# display with two monitors side by side. Sourced, not run.

# lullwick_wine_prefix DIR: makes the prefix once (without the Mono and Gecko installers,
# which cannot be downloaded here), with two monitors read without XRandR and fonts that
# have Arabic glyphs for the dialog faces.
lullwick_wine_prefix() {
  local prefix="$1"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$prefix/.lullwick-ready" ] && return 0
  mkdir -p "$prefix"
  echo "run: making the Wine prefix $prefix (once)" >&2
  WINEPREFIX="$prefix" timeout 300 wineboot -i >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" timeout 300 wineserver -w || true
  local f
  for f in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI"; do
    WINEPREFIX="$prefix" timeout 120 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v "$f" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1
  done
  WINEPREFIX="$prefix" timeout 120 wine reg add 'HKCU\Software\Wine\X11 Driver' \
    /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
  WINEPREFIX="$prefix" timeout 300 wineserver -w || true
  if ! grep -q '"UseXRandR"="N"' "$prefix/user.reg" 2>/dev/null; then
    echo "run: could not set up the Wine prefix $prefix" >&2
    return 1
  fi
  touch "$prefix/.lullwick-ready"
}

# _lullwick_x_server FD_FILE CMD...: starts an X server that writes its display number to
# FD_FILE (through -displayfd 3) and waits for it (bounded); sets LULLWICK_X_DISPLAY to
# ":N" and LULLWICK_X_PID to the server's process id.
_lullwick_x_server() {
  local fd_file="$1"; shift
  : >"$fd_file"
  "$@" -displayfd 3 3>"$fd_file" >/dev/null 2>&1 &
  LULLWICK_X_PID=$!
  local i n
  for i in $(seq 100); do
    [ -s "$fd_file" ] && break
    kill -0 "$LULLWICK_X_PID" 2>/dev/null || break
    sleep 0.1
  done
  n="$(head -n1 "$fd_file" | tr -dc '0-9')"
  if [ -z "$n" ]; then
    kill "$LULLWICK_X_PID" 2>/dev/null || true
    echo "run: $1 did not start" >&2
    return 1
  fi
  LULLWICK_X_DISPLAY=":$n"
}

_lullwick_wmstate="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e" && pwd)/wmstate.py"

# lullwick_start_display: an Xvfb with a nested two-monitor Xephyr (1920x1080 and 1280x1024
# side by side) and the stand-in that sets each window's ICCCM state there (without it Wine
# waits two seconds for a window manager at each hide of a captioned or full-screen window);
# exports DISPLAY to the Xephyr display and sets LULLWICK_DISPLAY_PIDS to the process ids of
# the three (for lullwick_stop_display).
lullwick_start_display() {
  local fd_file rc=0 i
  fd_file="$(mktemp)"
  LULLWICK_DISPLAY_PIDS=""
  if _lullwick_x_server "$fd_file" Xvfb -screen 0 3200x1080x24 -nolisten tcp; then
    LULLWICK_DISPLAY_PIDS="$LULLWICK_X_PID"
    if DISPLAY="$LULLWICK_X_DISPLAY" _lullwick_x_server "$fd_file" Xephyr +xinerama \
        -screen 1920x1080+0+0 -screen 1280x1024+1920+0 -nolisten tcp; then
      LULLWICK_DISPLAY_PIDS="$LULLWICK_X_PID $LULLWICK_DISPLAY_PIDS"
      export DISPLAY="$LULLWICK_X_DISPLAY"
      python3 "$_lullwick_wmstate" >"$fd_file" 2>/dev/null &
      LULLWICK_DISPLAY_PIDS="$! $LULLWICK_DISPLAY_PIDS"
      for i in $(seq 100); do
        grep -q ready "$fd_file" 2>/dev/null && break
        sleep 0.1
      done
    else
      lullwick_stop_display
      rc=1
    fi
  else
    rc=1
  fi
  rm -f "$fd_file"
  return $rc
}

# lullwick_stop_display: stops the servers lullwick_start_display started, and only those.
lullwick_stop_display() {
  local p
  for p in ${LULLWICK_DISPLAY_PIDS:-}; do kill "$p" 2>/dev/null || true; done
  LULLWICK_DISPLAY_PIDS=""
}
