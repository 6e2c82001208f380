# Shell helpers shared by scripts/run: a Wine prefix set up for Lullwick, and a virtual
# display with two monitors side by side. Sourced, not run.

# lullwick_wine_prefix DIR: makes the prefix once (without the Mono and Gecko installers,
# which cannot be downloaded here), with fonts that have Arabic glyphs.
lullwick_wine_prefix() {
  local prefix="$1"
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$prefix/.lullwick-ready" ]; then
    mkdir -p "$prefix"
    WINEPREFIX="$prefix" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w || true
    local f
    for f in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI"; do
      WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$f" /t REG_SZ /d "DejaVu Sans" /f >/dev/null 2>&1 || true
    done
    WINEPREFIX="$prefix" wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" wineserver -w || true
    touch "$prefix/.lullwick-ready"
  fi
}

# lullwick_start_display: an Xvfb with a nested two-monitor Xephyr (1920x1080 and 1280x1024
# side by side); exports DISPLAY to the Xephyr display.
lullwick_start_display() {
  local fd_file outer inner
  fd_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 3200x1200x24 3>"$fd_file" >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  outer=":$(head -n1 "$fd_file")"
  : >"$fd_file"
  DISPLAY="$outer" Xephyr +xinerama -screen 1920x1080+0+0 -screen 1280x1024+1920+0 -displayfd 3 3>"$fd_file" >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
  inner=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
  export DISPLAY="$inner"
}
