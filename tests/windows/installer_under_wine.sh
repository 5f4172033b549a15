#!/bin/bash
# The installer under Wine: a silent install into a folder of the prefix, the installed window
# started (on a virtual X display, with the Windows platform plugin it ships) until it reports its
# start, then a silent uninstall that must leave none of the installed files.
#   installer_under_wine.sh WINE_RUN WINE_PREFIX SETUP_EXE STAGE_DIR
set -euo pipefail
wine_run=$1 prefix=$2 setup=$3 stage=$4
target_win='C:\liftdesk-installer-test'
target=$prefix/drive_c/liftdesk-installer-test
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Liftdesk"

work=$(mktemp -d)
cleanup() { rm -rf "$work" "$target"; }
trap cleanup EXIT
cd "$work"  # no Language folder or setting.ini here: the installed program's own rules apply

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
# The files a folder holds, one relative path a line, sorted.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }

rm -rf "$target"
"$wine_run" "$prefix" "$setup" /S "/D=$target_win"
expect "every staged file is installed, and the uninstaller" \
  "$( (files_in "$stage"; echo uninstall.exe) | sort)" "$(files_in "$target" 2>/dev/null)"
expect "Start-menu entries" "3" "$(ls "$menu" 2>/dev/null | grep -c '\.lnk$' || true)"

report=$(LIFTDESK_EXIT_AFTER_START=1 xvfb-run -a -s '-screen 0 1280x1024x24' \
  "$wine_run" "$prefix" "$target/liftdesk.exe" 2>/dev/null | tr -d '\r')
expect "the installed window starts" "1" "$(grep -c '^caption=.' <<<"$report" || true)"
expect "its language files come from the installation" "1" "$(grep -ci '^languages=.*liftdesk-installer-test/Language' <<<"$report" || true)"
expect "its settings go to the user's application data" "1" "$(grep -ci '^settings=.*/Liftdesk/setting.ini$' <<<"$report" || true)"

"$wine_run" "$prefix" "$target/uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
for _ in $(seq 600); do [ -e "$target" ] || break; sleep 0.1; done
expect "the uninstaller removes every installed file" "" "$(files_in "$target" 2>/dev/null)"
expect "and the installation folder" "no" "$([ -e "$target" ] && echo yes || echo no)"
expect "and the Start-menu entries" "no" "$([ -e "$menu" ] && echo yes || echo no)"
[ "$failures" -eq 0 ] || { echo "--- start report"; echo "$report"; exit 1; }
