#!/bin/sh
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...].
# With PREFIX alone it only prepares the prefix and its server. The Windows build uses it as
# CMAKE_CROSSCOMPILING_EMULATOR, so CTest and test discovery run the tests through it.
#
# Wine starts its server and its background services from the first program it runs, and they keep
# that program's stdout and stderr open. A caller that reads them to the end (test discovery does)
# would then wait for ever. So the server and the services are started here first, by a start-up
# run with no inherited pipes, under a lock so that parallel tests start them once.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 PREFIX [PROGRAM [ARGS...]]" >&2; exit 2; }
export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
# Where the DLLs the programs import live (Qt's, MinGW's), as scripts/windows-build.sh left it.
if [ -z "${WINEPATH:-}" ] && [ -f "$WINEPREFIX.winepath" ]; then
  WINEPATH=$(cat "$WINEPREFIX.winepath")
  export WINEPATH
fi
# No Mono or Gecko set-up on the first start (the tests need neither), and no menu entries or file
# associations written into the home folder.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
mkdir -p "$WINEPREFIX"

(
  flock 9
  # Persist for a minute after the last program ends: consecutive tests reuse the server.
  # It exits with a non-zero status when a server is already running for this prefix.
  if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
    wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
  # Chinese text: the Chinese fonts Windows programs ask for, by their English and Chinese names
  # (the Chinese installer asks for 宋体), are replaced by WenQuanYi Micro Hei
  # (fonts-wqy-microhei); again whenever this list changes. A UTF-16 registry file, for the Chinese names.
  {
    printf '\377\376'
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
      for font in "Microsoft YaHei" "Microsoft YaHei UI" "SimSun" "NSimSun" "SimHei" "MingLiU" "PMingLiU" \
                  "宋体" "新宋体" "黑体" "微软雅黑"; do
        printf '"%s"="WenQuanYi Micro Hei"\r\n' "$font"
      done
    } | iconv -f UTF-8 -t UTF-16LE
  } >"$WINEPREFIX/liftdesk-fonts.reg.new"
  if cmp -s "$WINEPREFIX/liftdesk-fonts.reg.new" "$WINEPREFIX/liftdesk-fonts.reg"; then
    rm -f "$WINEPREFIX/liftdesk-fonts.reg.new"
  else
    wine regedit /S 'Z:'"$(printf '%s' "$WINEPREFIX/liftdesk-fonts.reg.new" | tr / '\\')" </dev/null >/dev/null 2>&1 9>&-
    mv "$WINEPREFIX/liftdesk-fonts.reg.new" "$WINEPREFIX/liftdesk-fonts.reg"
  fi
) 9>"$WINEPREFIX.lock"

[ $# -ge 1 ] || exit 0
exec wine "$@"
