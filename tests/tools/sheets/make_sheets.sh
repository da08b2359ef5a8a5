#!/usr/bin/env bash
# Makes the exports of articulos.fods that the import tests read, with the spreadsheet programs
# as a clerk would use them. Run by hand (the tests need only the files it made): it wants
# Debian's libreoffice-calc-nogui and gnumeric, and writes into this folder.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Gnumeric takes the number and date forms from the C library's locale; this machine has none
# installed, so they are built into the work folder.
mkdir -p "$work/locales"
for l in de_DE es_ES en_GB; do localedef -i "$l" -f UTF-8 "$work/locales/$l.UTF-8" 2>/dev/null || true; done
export LOCPATH=$work/locales

# Calc with a profile of its own whose locale is $1 (en-US, de-DE, es-ES, en-GB).
calc_profile() {
  local dir=$work/calc-$1
  mkdir -p "$dir/user"
  cat > "$dir/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>$1</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>$1</value></prop></item>
<item oor:path="/org.openoffice.Office.Linguistic/General"><prop oor:name="DefaultLocale" oor:op="fuse"><value>$1</value></prop></item>
</oor:items>
XCU
  echo "$dir"
}

# calc LOCALE NAME [FILTER-OPTIONS]: an export as Calc's "Text CSV" filter writes it.
calc() {
  local profile filter=csv
  profile=$(calc_profile "$1")
  [ $# -ge 3 ] && filter="csv:Text - txt - csv (StarCalc):$3"
  mkdir -p "$work/out"
  soffice -env:UserInstallation=file://"$profile" --headless --convert-to "$filter" \
    --outdir "$work/out" articulos.fods >/dev/null 2>&1
  mv "$work/out/articulos.csv" "calc-$2.csv"
}

# gnumeric LC_ALL NAME [EXPORT-OPTIONS]: an export as ssconvert writes it (its plain CSV
# exporter takes no options; the configurable one does).
gnumeric() {
  local lc=$1 name=$2
  if [ $# -ge 3 ]; then
    LC_ALL=$lc ssconvert -T Gnumeric_stf:stf_assistant -O "$3" "$work/articulos.ods" \
      "gnumeric-$name.csv" >/dev/null 2>&1
  else
    LC_ALL=$lc ssconvert "$work/articulos.ods" "gnumeric-$name.csv" >/dev/null 2>&1
  fi
}

# Gnumeric reads the sheet from Calc's ODS file.
soffice -env:UserInstallation=file://"$(calc_profile en-US)" --headless --convert-to ods \
  --outdir "$work" articulos.fods >/dev/null 2>&1

calc en-US default
calc en-GB en-gb-default
calc de-DE de-default
calc es-ES es-default
calc en-US utf8 44,34,76,1
calc en-US utf16 44,34,65535,1
calc en-US tab 9,34,76,1
calc de-DE de-semicolon 59,34,76,1
calc es-ES es-semicolon 59,34,76,1
calc es-ES es-values 59,34,76,1,,0,false,true,false
calc en-US quote-all 44,34,76,1,,0,true,true,true

gnumeric C.UTF-8 default
gnumeric en_GB.UTF-8 en-gb-default
gnumeric de_DE.UTF-8 de-default
gnumeric es_ES.UTF-8 es-semicolon 'separator=; format=preserve'
gnumeric de_DE.UTF-8 de-semicolon 'separator=; format=preserve'
gnumeric de_DE.UTF-8 de-raw 'format=raw'
gnumeric de_DE.UTF-8 de-never 'quoting-mode=never format=preserve'
gnumeric C.UTF-8 raw 'format=raw'
gnumeric C.UTF-8 preserve 'quoting-mode=never format=preserve'
gnumeric C.UTF-8 utf16 'charset=UTF-16LE'
gnumeric C.UTF-8 tab 'quoting-mode=always format=preserve separator="	"'
gnumeric C.UTF-8 latin1 'charset=ISO-8859-1 format=preserve'

{
  echo "Made by tests/tools/sheets/make_sheets.sh on $(date -u +%Y-%m-%d) with:"
  soffice --version
  ssconvert --version 2>&1 | head -1
} > versions.txt
