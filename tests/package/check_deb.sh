#!/usr/bin/env bash
# Packs the native build (the linux-gtk preset, built before the tests run) into a .deb of
# its own, in a folder of this test's, and checks it as Debian's own checker does: any error
# or warning from lintian fails. Its other notes are printed for the record.
# Usage: check_deb.sh <linux-gtk build folder> <work folder>
set -euo pipefail
build="$1"
work="$2"
[ -x "$build/lullwick" ] || { echo "check_deb: no $build/lullwick (build the linux-gtk preset first)" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack --config CPackConfig.cmake -B "$work" -D CPACK_OUTPUT_FILE_PREFIX="$work" >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; echo "check_deb: cpack failed" >&2; exit 1; }
debs=("$work"/lullwick_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "check_deb: cpack made no .deb in $work" >&2; exit 1; }
dpkg-deb --info "${debs[0]}" | sed -n 's/^ \(Package\|Version\|Depends\):/\1:/p'
rc=0
report="$(lintian --fail-on error,warning --display-info "${debs[0]}" 2>&1)" || rc=$?
grep -v 'running with root privileges' <<<"$report" || true
if [ "$rc" -ne 0 ]; then
  echo "check_deb: lintian finds errors or warnings in ${debs[0]##*/}" >&2
  exit 1
fi
echo "check_deb: lintian passes ${debs[0]##*/}"
