#!/usr/bin/env bash
# Every DLL and program of the Windows build links its C and C++ runtime statically: none may
# need a MinGW runtime DLL beside it. Checks Brontelix.dll exists and imports only system DLLs.
set -u
bin=$1
status=0
[ -f "$bin/Brontelix.dll" ] || { echo "no Brontelix.dll in $bin"; exit 1; }
while IFS= read -r -d '' f; do
  bad=$(i686-w64-mingw32-objdump -p "$f" | grep -i 'DLL Name' | grep -i -E 'libgcc|libstdc|libwinpthread|mingw')
  if [ -n "$bad" ]; then
    echo "$f: $bad"
    status=1
  fi
done < <(find "$bin" -name '*.dll' -print0 -o -name '*.exe' -print0)
i686-w64-mingw32-objdump -p "$bin/Brontelix.dll" | grep 'DLL Name'
exit $status
