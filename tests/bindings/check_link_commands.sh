#!/usr/bin/env bash
# Runs the link commands the README gives host programmers against an unpacked release (its
# include/ and lib/ as they ship), with the header as the first include of each host: MinGW gcc
# and g++ and clang for MinGW, with and without -static, GNU ld and lld; and the MSVC command,
# here through clang-cl and lld-link, which take MSVC's command lines (no MSVC on Linux; the
# hosts use no C run-time, so none is needed). Each program must import every export it calls
# by a name Brontelix.dll exports.
#
#   check_link_commands.sh UNPACKED_FOLDER
set -euo pipefail
release=$(ls -d "$1"/Brontelix-*/ | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$release/include" "$release/lib" "$work/"
cp "$release/Brontelix.dll" "$work/"
cd "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

# A C host and a C++ host; the header comes first, before any system header.
cat >host.c <<'C'
#include "brontelix.h"
int Host(void) {
  /* Static, so that no C run-time call fills them. */
  static _Scale scale;
  static _Register reg;
  static _ScaleOutcome outcome;
  static const wchar_t* none = L"";
  (void)none;
  outcome.size = sizeof outcome;
  return ItemsSend(&scale, 0, 0, 0, 0, 0) == RegistersSend(&scale, 0, &reg, 0, 0, 0) &&
         DataSend() != 0 && ScaleOutcomeCount() == 0 && ScaleOutcomeGet(0, &outcome) == 0;
}
C
cat >host.cpp <<'C'
#include "brontelix.h"
extern "C" int Host(void) {
  static _Scale scale;
  static _Register reg;
  static _ScaleOutcome outcome;
  static int row;
  outcome.size = sizeof outcome;
  return ItemsSend(&scale, 0, nullptr, 0, 0, 0) == RegistersSend(&scale, 0, &reg, 0, 0, 0) &&
         DataSend() != nullptr && ScaleOutcomeCount() == 0 && ScaleOutcomeGet(0, &outcome) == 0 &&
         ScaleRegistersSend(nullptr, &reg, 0, &row) == -2;
}
C
# MinGW hosts have main; the MSVC ones, without a C run-time, an entry point of their own.
for host in host.c host.cpp; do
  printf '#ifndef NO_MAIN\nint main(void) { return Host() ? 0 : 1; }\n#endif\n' >>$host
done
# The MSVC hosts run without a C run-time: their entry point is their own.
printf 'extern "C" int Host(void);\nextern "C" int __stdcall HostEntry(void) { return Host() ? 0 : 1; }\n' >entry.cpp

c_names="ItemsSend RegistersSend DataSend ScaleOutcomeCount ScaleOutcomeGet"
cpp_names="$c_names ?ScaleRegistersSend@@YGHPAU_Scale@@QAU_Register@@HPAH@Z"
exports=$(i686-w64-mingw32-objdump -p Brontelix.dll | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }')

# What PROGRAM imports from Brontelix.dll must be NAMES, each an export of the DLL.
check_imports() {
  local program=$1 names=$2 imported
  imported=$(i686-w64-mingw32-objdump -p "$program" | awk '
    /DLL Name:/ { on = ($3 == "Brontelix.dll"); next }
    on && NF == 0 { on = 0 }
    on && /^\t[0-9a-f]+\t/ { print $NF }' | sort -u)
  [ "$imported" = "$(tr ' ' '\n' <<<"$names" | sort -u)" ] || fail "$program imports from Brontelix.dll:
$imported"
  while read -r name; do
    grep -qxF "$name" <<<"$exports" || fail "$program imports $name, which Brontelix.dll does not export"
  done <<<"$imported"
}

# The libgcc of Debian's MinGW cross compiler, which clang does not find by itself there.
gcc_lib=$(dirname "$(i686-w64-mingw32-gcc -print-libgcc-file-name)")
run() {
  local program=$1 names=$2
  shift 2
  echo "+ $*"
  if "$@"; then check_imports "$program" "$names"; else fail "the link failed: $*"; fi
}
for static in "" -static; do
  run "c$static.exe" "$c_names" i686-w64-mingw32-gcc $static host.c -I include -L lib -lBrontelix -o "c$static.exe"
  run "cpp$static.exe" "$cpp_names" i686-w64-mingw32-g++ $static host.cpp -I include -L lib -lBrontelix -o "cpp$static.exe"
  for ld in bfd lld; do
    run "clang-c-$ld$static.exe" "$c_names" clang --target=i686-w64-mingw32 -fuse-ld=$ld $static host.c -I include -L lib -lBrontelix -L "$gcc_lib" -o "clang-c-$ld$static.exe"
    run "clang-cpp-$ld$static.exe" "$cpp_names" clang++ --target=i686-w64-mingw32 -fuse-ld=$ld $static host.cpp -I include -L lib -lBrontelix -L "$gcc_lib" -o "clang-cpp-$ld$static.exe"
  done
done

# MSVC: cl /I include host.cpp lib\Brontelix.lib
cl() { clang --driver-mode=cl --target=i686-pc-windows-msvc /nologo /W3 /WX /Zl /GS- /c "$@"; }
for host in host.c host.cpp; do
  echo "+ cl /I include $host lib\\Brontelix.lib"
  cl /DNO_MAIN /I include "$host" /Fo"$host.obj" && cl entry.cpp /Foentry.obj || { fail "$host does not compile as MSVC compiles it"; continue; }
  names=$c_names
  [ "$host" = host.cpp ] && names=$cpp_names
  run "msvc-$host.exe" "$names" lld-link /nologo /nodefaultlib /entry:HostEntry /subsystem:console "$host.obj" entry.obj lib/Brontelix.lib /out:msvc-$host.exe
done

[ $status -eq 0 ] && echo "every documented link command links every export"
exit $status
