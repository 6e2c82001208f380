#!/usr/bin/env bash
# Checks the Windows executable (the windows preset, built before the tests run) for what
# "one file, nothing to install beside it" needs: it imports only DLLs every Windows has,
# and the statically linked C++ runtime brought in no more than the program uses (a single
# file stream or string stream links the runtime's whole locale machinery, about 700 KB of
# code). Prints the stripped size for the record.
# Usage: check_exe.sh <windows build folder>
set -euo pipefail
exe="$1/Lullwick.exe"
[ -f "$exe" ] || { echo "check_exe: no $exe (build the windows preset first)" >&2; exit 1; }
rc=0
system='^(ADVAPI32|COMCTL32|GDI32|KERNEL32|msvcrt|ole32|OLEACC|OLEAUT32|SHELL32|USER32|VERSION|WINMM|UxTheme|dwmapi|SHLWAPI|IMM32|UCRTBASE|api-ms-win-[a-z0-9-]+)\.dll$'
while read -r dll; do
  if ! grep -Eiq "$system" <<<"$dll"; then
    echo "check_exe: Lullwick.exe needs $dll, which Windows does not bring" >&2
    rc=1
  fi
done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
locale="$(x86_64-w64-mingw32-nm "$exe" | grep -c '_ZNSt6locale' || true)"
if [ "$locale" -ne 0 ]; then
  echo "check_exe: Lullwick.exe links the C++ runtime's locale machinery ($locale symbols of std::locale):" \
       "a file or string stream is compiled in; read and format with C stdio instead" >&2
  rc=1
fi
stripped="$(mktemp)"
trap 'rm -f "$stripped"' EXIT
x86_64-w64-mingw32-strip -o "$stripped" "$exe"
echo "check_exe: Lullwick.exe is $(stat -c %s "$stripped") bytes stripped ($(stat -c %s "$exe") as built)"
exit "$rc"
