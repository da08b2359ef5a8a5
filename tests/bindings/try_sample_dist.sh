#!/usr/bin/env bash
# The two-minute try of the release as a new user meets it: the zip unpacked into a new empty
# folder (with a blank in its name), samples\try.cmd run under Wine through "cmd /c" from another
# folder, and then its exit status, its output, samples\report.csv and what each simulated scale
# recorded. Uses 127.0.0.1 to 127.0.0.5, port 3000, as the sample does.
#
#   try_sample_dist.sh DIST_OUT     (the folder unpack_dist.sh filled: it holds the zip)
set -uo pipefail
out=$1
zip=$(ls "$out"/Brontelix-*.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "FAIL: no release zip in $out"; exit 1; }
here="$out/try here"
rm -rf "$here"
mkdir -p "$here"
unzip -q "$zip" -d "$here" || { echo "FAIL: cannot unzip $zip"; exit 1; }
samples="$here/$(basename "$zip" .zip)/samples"
status=0
fail() { echo "FAIL: $*"; status=1; }

try=$(winepath -w "$samples/try.cmd")
output=$(cd "$out" && timeout 240 wine cmd /c "$try" </dev/null 2>&1)
code=$?
echo "$output"
echo "--- try.cmd exited with $code"
[ $code -eq 1 ] || fail "try.cmd exited with $code, not 1 (the one scale without a simulator)"

expect() { grep -qF -- "$1" <<<"$output" || fail "the output lacks: $1"; }
expect "ready"
expect "brontelixItems.txt"                  # check names the sample's Chinese names under 1252
expect "5 items for 5 scales"
expect "127.0.0.5        port 3000   refused"
expect "127.0.0.1        port 3000   reached"
expect "The simulator has stopped"
# The result text on its own line: the one scale that failed.
tr -d '\r' <<<"$output" | grep -qx '127\.0\.0\.5' || fail "no result text line 127.0.0.5"

report=$(tr -d '\r' <"$samples/report.csv" 2>/dev/null)
expected_report="scale,address,outcome,accepted,total,passed over,seconds
1,127.0.0.1,sent,5,5,0,
2,127.0.0.2,sent,5,5,0,
3,127.0.0.3,sent,5,5,0,
4,127.0.0.4,sent,5,5,0,
5,127.0.0.5,connection failed,0,5,0,"
[ "$(sed 's/[0-9.]*$//' <<<"$report")" = "$expected_report" ] ||
  fail "report.csv is not as expected:"$'\n'"$report"

# Each simulated scale: five registers, 130 bytes each, stamped with its master address (positions
# 0-1) and group (4-5) from brontelixScales.ini; nothing for the one not simulated.
for n in 1 2 3 4; do
  file="$samples/records/127.0.0.${n}_3000.hex"
  [ -f "$file" ] || { fail "no record file for 127.0.0.$n"; continue; }
  lines=$(wc -l <"$file")
  [ "$lines" -eq 5 ] || fail "127.0.0.$n recorded $lines registers, not 5"
  group=$([ $n -le 2 ] && echo 3130 || echo 3230)  # "10" or "20" in hex
  while read -r line; do
    [ ${#line} -eq 260 ] || fail "127.0.0.$n: a record of ${#line} hex digits"
    [ "${line:0:4}" = "303$n" ] || fail "127.0.0.$n: master address stamp ${line:0:4}"
    [ "${line:8:4}" = "$group" ] || fail "127.0.0.$n: group stamp ${line:8:4}"
  done <"$file"
  expect "127.0.0.${n}_3000: 5 registers"
done
[ ! -e "$samples/records/127.0.0.5_3000.hex" ] || fail "127.0.0.5 recorded registers"
[ "$(tr -d '\r\n' <"$samples/brontelixResults.txt")" = "127.0.0.5" ] || fail "brontelixResults.txt"

# The simulator is gone: nothing listens any more.
for n in 1 2 3 4; do
  if (exec 3<>"/dev/tcp/127.0.0.$n/3000") 2>/dev/null; then fail "127.0.0.$n:3000 still listens"; fi
done
[ $status -eq 0 ] && echo "try.cmd ran as a new user sees it"
exit $status
