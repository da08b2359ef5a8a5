#!/usr/bin/env bash
# Writes the import definitions of an MSVC import library from the DLL's export definitions: a
# stdcall export (NAME = NAME@N) becomes NAME@N, whose symbol an MSVC C host links (_NAME@N;
# llvm-dlltool -k imports it by NAME); decorated C++ names and cdecl names stay as they are.
#
#   msvc-import-def.sh Brontelix.def OUT.def
set -euo pipefail
awk '
  /^[[:space:]]*;/ || NF == 0 { next }
  $1 == "LIBRARY" || $1 == "EXPORTS" { print; next }
  {
    name = $1
    if ($2 == "=" && name !~ /^\?/ && match($3, /@[0-9]+$/)) name = name substr($3, RSTART)
    print "  " name
  }' "$1" >"$2.tmp"
mv "$2.tmp" "$2"
