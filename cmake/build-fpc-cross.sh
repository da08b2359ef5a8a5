#!/usr/bin/env bash
# Builds a Free Pascal compiler for i386-win32 and its RTL from Debian's fpc-source, with the native
# compiler, into OUT (compiler/ppc386 and rtl/units/i386-win32). FPC's internal assembler and
# linker need nothing else. OUT/stamp is written last, so a half-made build is made again.
#
#   build-fpc-cross.sh OUT
set -euo pipefail
out=$1
version=$(fpc -iV)
src=/usr/share/fpcsrc/$version
msg=/usr/lib/$(gcc -dumpmachine)/fpc/$version/msg
[ -d "$src/compiler" ] || { echo "build-fpc-cross: no FPC sources in $src (package fpc-source)" >&2; exit 1; }
[ -d "$msg" ] || { echo "build-fpc-cross: no compiler message files in $msg" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cp -r "$src/compiler" "$src/rtl" "$out/"
# Debian's source tree lacks the message files and the list of the CPU's include files.
cp -r "$msg" "$out/compiler/"
(cd "$out/rtl/i386" && echo "CPUINCNAMES=$(ls ./*.inc | sed 's|^\./||' | tr '\n' ' ')" >makefile.cpu)
(cd "$out/compiler" && fpcmake -Tall >/dev/null)
(cd "$out/rtl" && fpcmake -Tall -r >/dev/null)

make -C "$out/compiler" compiler PPC_TARGET=i386 >"$out/compiler.log" 2>&1 ||
  { tail -n 30 "$out/compiler.log" >&2; exit 1; }
make -C "$out/rtl/win32" all FPC="$out/compiler/ppc386" OS_TARGET=win32 CPU_TARGET=i386 >"$out/rtl.log" 2>&1 ||
  { tail -n 30 "$out/rtl.log" >&2; exit 1; }
[ -f "$out/rtl/units/i386-win32/system.ppu" ] || { echo "build-fpc-cross: the win32 RTL was not built" >&2; exit 1; }
touch "$out/stamp"
