#!/usr/bin/env bash
# Checks the MSVC import library: it holds exactly the symbols that MSVC C and C++ hosts of the
# public header link against, each imports a name that Brontelix.dll really exports, and it is
# for i386.
#
#   check_msvc_import_library.sh Brontelix.lib Brontelix.dll
set -euo pipefail
lib=$1
dll=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

# What an MSVC host's declarations reference: stdcall C names decorated _NAME@N, cdecl _NAME, the
# C++ ScaleRegistersSend by its decorated name; each also through its __imp_ pointer.
expected=$(cat <<'LIST'
_ItemsSend@24 ItemsSend
_RegistersSend@24 RegistersSend
_DataSend DataSend
_ScaleOutcomeCount@0 ScaleOutcomeCount
_ScaleOutcomeGet@8 ScaleOutcomeGet
?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z ?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z
LIST
)

# "SYMBOL IMPORTNAME" for every import symbol, the import name worked out as the linker does
# from the name type.
found=$(llvm-readobj --coff-imports "$lib" | awk '
  /^Name type:/ { type = $3 }
  /^Symbol:/ {
    sym = $2
    if (sym ~ /^__imp_/) next
    name = sym
    if (type == "noprefix" || type == "undecorate") sub(/^_/, "", name)
    if (type == "undecorate") sub(/@[0-9]+$/, "", name)
    print sym, name
  }' | sort)
[ "$found" = "$(sort <<<"$expected")" ] || fail "import symbols differ
expected:
$(sort <<<"$expected")
found:
$found"

# Every symbol also has its import pointer.
while read -r sym _; do
  llvm-nm "$lib" | grep -qxF "00000000 T __imp_$sym" || fail "no __imp_$sym"
done <<<"$expected"

# Every import name is an export of the DLL.
exports=$(i686-w64-mingw32-objdump -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }')
while read -r _ name; do
  grep -qxF "$name" <<<"$exports" || fail "Brontelix.dll does not export $name"
done <<<"$found"

llvm-readobj --file-headers "$lib" | grep -q '^Format: COFF-i386' || fail "not an i386 library"
[ $status -eq 0 ] && echo "Brontelix.lib: every import name a host links is there and exported"
exit $status
