# Sourced by the scripts: the Wine environment of the Windows build, and the Xvfb display and
# persistent wineserver that its programs run under. Call wine_session_start once; it arranges for
# wine_session_stop to run on exit, also when the caller fails.

BRONTELIX_ROOT=${BRONTELIX_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
BRONTELIX_BUILD=${BRONTELIX_BUILD:-$BRONTELIX_ROOT/build}
export WINEPREFIX=${WINEPREFIX:-$BRONTELIX_BUILD/win32/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

_xvfb_pid=
_wineserver_started=

wine_session_stop() {
  if [ -n "$_wineserver_started" ]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    _wineserver_started=
  fi
  if [ -n "$_xvfb_pid" ]; then
    kill "$_xvfb_pid" 2>/dev/null || true
    wait "$_xvfb_pid" 2>/dev/null || true
    _xvfb_pid=
  fi
}

wine_session_start() {
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM
  # A display of our own: Xvfb picks a free number and tells it on a pipe.
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
  _xvfb_pid=$!
  local n
  read -r n <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$n"
  mkdir -p "$WINEPREFIX"
  # Started with stdio on /dev/null and DISPLAY set: otherwise Wine's services keep the callers'
  # pipes open and every program waits for the server to exit.
  wineserver -p </dev/null >/dev/null 2>&1
  _wineserver_started=1
  if [ ! -f "$WINEPREFIX/.brontelix-ready-3" ]; then
    wine wineboot -i </dev/null >/dev/null 2>&1 || true
    # Without a window manager, Wine waits 2 s for one at every top-level window it destroys;
    # unmanaged windows close at once.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
    # Chinese titles need a CJK font linked behind Arial, as Windows has.
    local face
    for face in Arial Tahoma; do  # Tahoma: window captions
      wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f </dev/null >/dev/null 2>&1 || true
    done
    touch "$WINEPREFIX/.brontelix-ready-3"
  else
    wine wineboot </dev/null >/dev/null 2>&1 || true
  fi
}
