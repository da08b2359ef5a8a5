#!/usr/bin/env bash
# Assembles the release zip from this build and unpacks it into OUT/unpacked, a new empty folder,
# checking that it holds what a host programmer needs. The send from there is dist_send_test_win32.
#
#   unpack_dist.sh WIN32_BUILD OUT
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$2
rm -rf "$out"
mkdir -p "$out/unpacked"
zip=$("$here/../../scripts/lib/assemble-dist.sh" "$1" "$out")
case $(basename "$zip") in
  Brontelix-[0-9]*.[0-9]*.zip) ;;
  *) echo "FAIL: the zip is named $(basename "$zip"), not for a version"; exit 1 ;;
esac
unzip -q "$zip" -d "$out/unpacked"
folder=$out/unpacked/$(basename "$zip" .zip)
status=0
for f in Brontelix.dll wirox.dll brontelix.exe README.md include/brontelix.h lib/Brontelix.lib \
         lib/libBrontelix.dll.a lib/libBrontelix.a bindings/pascal/BrontelixTypes.pas bindings/pascal/Brontelix.pas \
         bindings/pascal/BrontelixDynamic.pas bindings/pascal/sample/BrontelixSample.dpr \
         bindings/csharp/Brontelix.cs bindings/csharp/Sample.cs scalesim.exe MANUAL.md \
         samples/brontelixScales.ini samples/brontelixItems.txt samples/try.cmd; do
  [ -s "$folder/$f" ] || { echo "FAIL: the release lacks $f"; status=1; }
done
# Every page of the manual ships, and the relative links of README.md, MANUAL.md and docs/ lead
# to files of the package and to headings in them.
for page in "$here"/../../docs/*.md; do
  [ -s "$folder/docs/$(basename "$page")" ] || { echo "FAIL: the release lacks docs/$(basename "$page")"; status=1; }
done
slug() { tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'; }
for page in "$folder/README.md" "$folder/MANUAL.md" "$folder"/docs/*.md; do
  while read -r link; do
    target=${link%%#*}
    anchor=; [[ $link == *#* ]] && anchor=${link#*#}
    file=$page; [ -n "$target" ] && file=$(dirname "$page")/$target
    if [ ! -e "$file" ]; then
      echo "FAIL: ${page#"$folder"/} links to $link, which the release lacks"; status=1
    elif [ -n "$anchor" ] && ! sed -n 's/^#\{1,\} //p' "$file" | slug | grep -qxF -- "$anchor"; then
      echo "FAIL: ${page#"$folder"/} links to $link, a heading ${target:-it} lacks"; status=1
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$page" | sed 's/^](//; s/)$//' | grep -v '://')
done
# The release's README names what the package holds, not the repository's build.
if grep -q 'build/win32\|interface/' "$folder/README.md"; then
  echo "FAIL: README.md names paths of the repository's build"; status=1
fi
[ $status -eq 0 ] && echo "unpacked $(basename "$zip") into $out/unpacked"
exit $status
