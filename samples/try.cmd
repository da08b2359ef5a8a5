@echo off
rem Two minutes with Brontelix and no scale. Double-click this file, or run it in a console.
rem It plays four scales with scalesim.exe (127.0.0.1 to 127.0.0.4; 127.0.0.3 refuses its second
rem register once and takes it on the repeat), checks the sample files, pings the five scales of
rem brontelixScales.ini, sends brontelixItems.txt to them with the progress window, and shows
rem the result, report.csv and what each simulated scale recorded. Nothing listens on
rem 127.0.0.5: that scale fails, as planned, so the exit status is 1.
setlocal EnableExtensions EnableDelayedExpansion
rem Started from Explorer the current folder is not this one.
cd /d "%~dp0"
set "BX_HOME=%~dp0..\"
if "%~1"==":inner" goto inner

rem Explorer starts a batch file as  cmd.exe /c ""C:\...\try.cmd" "  and closes its window at the
rem end: only then is there a pause, so that the output can be read.
set "BX_PAUSE="
set "BX_CMDLINE=!cmdcmdline!"
if defined BX_CMDLINE if not "!BX_CMDLINE:/c ""=!"=="!BX_CMDLINE!" set "BX_PAUSE=1"

if not exist "!BX_HOME!scalesim.exe" (
  echo try.cmd: scalesim.exe is not in the folder above this one; unzip the whole release.
  set "BX_EXIT=2"
  goto end
)
if exist records rmdir /s /q records
if exist report.csv del report.csv
echo == The scale simulator: four scales on 127.0.0.1 to 127.0.0.4 ==
rem The simulator prints "ready" once every scale listens, then runs this file again for the
rem steps below, and stops when they are done; its exit status is theirs.
"!BX_HOME!scalesim.exe" --scale 127.0.0.1:3000 --scale 127.0.0.2:3000 --scale 127.0.0.3:3000:nak=2 --scale 127.0.0.4:3000 --record records -- "!ComSpec!" /d /c "%~nx0" :inner
set "BX_EXIT=!errorlevel!"
echo.
echo == The simulator has stopped ==
if "!BX_EXIT!"=="1" echo Exit status 1: the scale at 127.0.0.5 failed, as planned; the others took every item.
if not "!BX_EXIT!"=="1" echo Exit status !BX_EXIT! ^(see "brontelix --help"^).
goto end

:inner
echo.
echo == brontelix check: the sample files, read as DataSend reads them ==
"!BX_HOME!brontelix.exe" check
echo.
echo == brontelix ping: does every scale answer? ==
"!BX_HOME!brontelix.exe" ping
echo.
echo == brontelix send --report report.csv ==
echo The result text comes first, then one line per scale.
"!BX_HOME!brontelix.exe" send --report report.csv
set "BX_SENT=!errorlevel!"
echo.
echo == report.csv ==
if exist report.csv type report.csv
echo.
echo == What each simulated scale recorded, in samples\records ==
for %%f in (records\*.hex) do call :count "%%f"
exit /b !BX_SENT!

rem One record file: its scale and how many registers it holds, one a line.
:count
set "BX_LINES=0"
for /f "usebackq delims=" %%l in (%1) do set /a BX_LINES+=1
echo %~n1: !BX_LINES! registers
exit /b 0

:end
if defined BX_PAUSE pause
exit /b !BX_EXIT!
