#!/usr/bin/env bash
# SQLite for the Windows build, which links it statically into brontelix.exe. Debian ships no
# MinGW build of it, so its amalgamation sqlite3.c is made from Debian's own source package of
# the pinned version, fetched through a private apt folder under the build folder: the system's
# apt configuration and lists stay as they are. Quick when the amalgamation is already there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BRONTELIX_BUILD:-$root/build}
# The version of Debian 12's libsqlite3-dev, which the native build uses.
version=3.40.1-2+deb12u2
dir=$build/sqlite
out=$dir/amalgamation
[ -f "$out/sqlite3.c" ] && [ "$(cat "$out/VERSION" 2>/dev/null)" = "$version" ] && exit 0

apt=$dir/apt
mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial"
# The binary entries' archives, as source entries.
{
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -n 's/^Types:.*\bdeb\b.*/Types: deb-src/p; /^Types:/!p' "$f"
    echo
  done
} > "$apt/sources/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list > "$apt/sources/debian-src.list"
fi
opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
      -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
echo "setup: fetching Debian's sqlite3 $version source" >&2
apt-get "${opts[@]}" update -qq >/dev/null
rm -rf "$dir/src"
mkdir -p "$dir/src"
(cd "$dir/src" && apt-get "${opts[@]}" source -qq --download-only "sqlite3=$version" >/dev/null)
(cd "$dir/src" && dpkg-source -x --no-check sqlite3_*.dsc tree >/dev/null)
echo "setup: making sqlite3.c" >&2
(cd "$dir/src/tree" && ./configure >/dev/null && make sqlite3.c >/dev/null)
mkdir -p "$out"
cp "$dir/src/tree/sqlite3.c" "$dir/src/tree/sqlite3.h" "$out/"
echo "$version" > "$out/VERSION"
rm -rf "$dir/src"
