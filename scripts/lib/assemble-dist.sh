#!/usr/bin/env bash
# Assembles the release folder Brontelix-VERSION and its zip in OUT from a finished Windows build,
# VERSION being the ProductVersion of the built DLL's version information. Prints the zip's path.
#
#   assemble-dist.sh WIN32_BUILD OUT
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1
out=$2
bin=$build/bin

version=$(i686-w64-mingw32-windres -i "$bin/Brontelix.dll" -O rc |
  sed -n 's/.*VALUE "ProductVersion", "\([0-9.]*\)".*/\1/p' | head -n 1)
[ -n "$version" ] || { echo "assemble-dist: no version information in $bin/Brontelix.dll" >&2; exit 1; }
name=Brontelix-$version
folder=$out/$name

rm -rf "$folder" "$out/$name.zip"
mkdir -p "$folder/include" "$folder/lib" "$folder/bindings/pascal/sample" "$folder/bindings/csharp" \
         "$folder/samples"
# brontelix.exe and the host's own programs find wirox.dll beside them, so it ships beside both.
cp "$bin/Brontelix.dll" "$bin/wirox.dll" "$bin/brontelix.exe" "$bin/scalesim.exe" "$folder/"
cp "$root"/samples/brontelixScales.ini "$root"/samples/brontelixItems.txt "$root"/samples/try.cmd \
   "$folder/samples/"
cp "$root/include/brontelix.h" "$folder/include/"
cp "$build/lib/Brontelix.lib" "$build/lib/libBrontelix.dll.a" "$build/lib/libBrontelix.a" "$folder/lib/"
cp "$root"/bindings/pascal/*.pas "$folder/bindings/pascal/"
cp "$root"/bindings/pascal/sample/*.dpr "$folder/bindings/pascal/sample/"
cp "$root"/bindings/csharp/*.cs "$folder/bindings/csharp/"
# The release's own README, whose paths are those of the package; the repository's README goes
# beside it as MANUAL.md, and the manual's pages into docs/, where a link to the README leads to
# MANUAL.md instead.
cp "$root/release/README.md" "$folder/README.md"
cp "$root/README.md" "$folder/MANUAL.md"
mkdir -p "$folder/docs"
for page in "$root"/docs/*.md; do
  sed 's#](\.\./README\.md#](../MANUAL.md#g' "$page" >"$folder/docs/$(basename "$page")"
done
(cd "$out" && zip -q -r -X "$name.zip" "$name")
echo "$out/$name.zip"
