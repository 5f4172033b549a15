#!/bin/bash
# The installer under Wine, as a technician uses it:
# - setup.exe's version block: product, version, publisher;
# - a silent install in Chinese (/LANG=2052) into a folder of the prefix: every staged file but the
#   zip's "portable" marker, the Start-menu entries, one uninstall entry with version, size and
#   publisher, the installed settings in the installer's language;
# - the installed programs' help texts, with Windows examples;
# - the installed window started in its own folder (as a double-click in Explorer starts it): its
#   settings go to %APPDATA%\Liftdesk (a fresh one here), never into the installation folder, it
#   starts in Chinese with Qt's own Chinese texts, and a language switch lands in %APPDATA%;
# - with the simulated unit running from the installation folder, neither a silent uninstall nor a
#   silent install over it changes anything, and both fail (exit code 3);
# - the same version installed again in English over it: one uninstall entry, the user's settings
#   kept, no file twice or left over;
# - a silent uninstall that leaves none of the installed files;
# - an install for the current user only (/CurrentUser): the user's programs folder, registry and
#   Start menu, removed again by its uninstaller.
#   installer_under_wine.sh WINE_RUN WINE_PREFIX SETUP_EXE STAGE_DIR VERSION
set -euo pipefail
wine_run=$1 prefix=$2 setup=$3 stage=$4 version=$5
target_win='C:\liftdesk-installer-test'
target=$prefix/drive_c/liftdesk-installer-test
appdata_win='C:\liftdesk-installer-test-appdata'
appdata=$prefix/drive_c/liftdesk-installer-test-appdata
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Liftdesk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Liftdesk'

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work" "$target" "$appdata"
}
trap cleanup EXIT
cd "$work"

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
# The files a folder holds, one relative path a line, sorted.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
# What the installer installs: the staged files but the zip's marker, and the uninstaller.
installed_files() { (files_in "$stage" | grep -vx portable; echo uninstall.exe) | sort; }
# One value of the uninstall entry ("" when absent), and how many entries name Liftdesk.
uninstall_value() {
  "$wine_run" "$prefix" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
uninstall_entries() {
  "$wine_run" "$prefix" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -c 'DisplayName.*Liftdesk' || true
}
# Runs the installed window in its own folder with %APPDATA% at $appdata_win; prints its report.
installed_window() {  # installed_window [TEST_STEPS]
  LIFTDESK_EXIT_AFTER_START=1 LIFTDESK_TEST_STEPS="${1:-}" xvfb-run -a -s '-screen 0 1280x1024x24' \
    "$wine_run" "$prefix" cmd /c "cd /d $target_win&& set APPDATA=$appdata_win&& liftdesk.exe" 2>/dev/null | tr -d '\r'
}
setting() { sed -n "s/^$1=//p" "$2" 2>/dev/null | tr -d '\r' | head -n 1; }

rm -rf "$target" "$appdata"
mkdir -p "$appdata"

# setup.exe's version block (Properties > Details), its texts in UTF-16.
version_block() { strings -el "$setup" | grep -A1 -x "$1" | sed -n 2p; }
expect "setup.exe names the product" "Liftdesk" "$(version_block ProductName)"
expect "its version" "$version" "$(version_block ProductVersion)"
expect "and its publisher" "Liftdesk" "$(version_block CompanyName)"

# --- A silent install in Chinese.
"$wine_run" "$prefix" "$setup" /S /LANG=2052 "/D=$target_win"
expect "every staged file but the portable marker is installed, and the uninstaller" \
  "$(installed_files)" "$(files_in "$target" 2>/dev/null)"
expect "Start-menu entries" "3" "$(ls "$menu" 2>/dev/null | grep -c '\.lnk$' || true)"
# A shortcut's working folder ("Start in") is stored as UTF-16 text: the installation folder, no
# one user's profile.
expect "the shortcut starts the window in the installation folder" "1" \
  "$(strings -el "$menu/Liftdesk.lnk" 2>/dev/null | grep -cxF "$target_win" || true)"
expect "and names no user's folder" "0" "$(strings -el "$menu/Liftdesk.lnk" 2>/dev/null | grep -ci 'users' || true)"
expect "no desktop icon unless chosen" "no" "$([ -e "$prefix/drive_c/users/Public/Desktop/Liftdesk.lnk" ] && echo yes || echo no)"
expect "the uninstall entry's version" "$version" "$(uninstall_value DisplayVersion)"
expect "its publisher" "Liftdesk" "$(uninstall_value Publisher)"
expect "its size is given" "yes" "$([ -n "$(uninstall_value EstimatedSize)" ] && echo yes || echo no)"
expect "the installer's language is the window's first" "Chinese" "$(setting Language "$target/setting.ini")"

# The installed programs' help, with Windows examples.
help_of() { "$wine_run" "$prefix" "$target_win\\$1" --help 2>/dev/null | tr -d '\r'; }
expect "liftdesk.exe --help names a COM port" "1" "$(help_of liftdesk.exe | grep -c '^  liftdesk COM3$' || true)"
expect "and the settings in %APPDATA%" "1" "$(help_of liftdesk.exe | grep -cF '%APPDATA%\Liftdesk\setting.ini' || true)"
expect "liftctl.exe --help sets the port as cmd does" "1" "$(help_of liftctl.exe | grep -c '^  set LIFTDESK_PORT=COM3$' || true)"
expect "liftdesk-sim.exe --help shows --listen first" "1" "$(help_of liftdesk-sim.exe | grep -c '^Usage: liftdesk-sim --listen' || true)"

# --- Started in the installation folder: settings in %APPDATA%\Liftdesk, in Chinese, Qt's texts too.
report=$(installed_window)
expect "the installed window starts" "1" "$(grep -c '^caption=.' <<<"$report" || true)"
expect "its language files come from the installation" "1" "$(grep -ci '^languages=.*liftdesk-installer-test/Language' <<<"$report" || true)"
expect "started in its own folder, its settings go to the user's application data" \
  "1" "$(grep -ci '^settings=C:/liftdesk-installer-test-appdata/Liftdesk/setting.ini$' <<<"$report" || true)"
expect "nothing is written into the installation folder" "$(installed_files)" "$(files_in "$target")"
expect "the first start is in the installer's language" "Chinese" "$(setting Language "$appdata/Liftdesk/setting.ini")"
expect "Qt's own texts are in Chinese" "qt-cancel=取消" "$(grep '^qt-cancel=' <<<"$report" || true)"
# The language list (control 1043) switched to English, as the technician picks it.
switched=$(installed_window "pick:1017=英语;idle")
expect "a language switch in the installed window lands in %APPDATA%" "English" "$(setting Language "$appdata/Liftdesk/setting.ini")"
expect "and not in the installation folder" "Chinese" "$(setting Language "$target/setting.ini")"

# --- A Liftdesk program running from the installation folder blocks both, changing nothing.
# Started by its Windows path, as Explorer starts it (a Z:\ path would name another file).
"$wine_run" "$prefix" "$target_win\\liftdesk-sim.exe" --listen 127.0.0.1:0 >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 600); do grep -q '^ready' "$work/sim.out" 2>/dev/null && break; sleep 0.1; done
expect "the simulated unit runs from the installation folder" "1" "$(grep -c '^ready' "$work/sim.out" || true)"
status=0
"$wine_run" "$prefix" "$target/uninstall.exe" /S "_?=$target_win" || status=$?
expect "a silent uninstall with a program running fails" "3" "$status"
expect "and removes nothing" "$(installed_files)" "$(files_in "$target")"
expect "and keeps the uninstall entry" "$version" "$(uninstall_value DisplayVersion)"
status=0
"$wine_run" "$prefix" "$setup" /S /LANG=1033 "/D=$target_win" || status=$?
expect "a silent install over a running program fails" "3" "$status"
expect "and changes nothing" "Chinese" "$(setting Language "$target/setting.ini")"
kill "$sim_pid" 2>/dev/null || true
wait "$sim_pid" 2>/dev/null || true
sim_pid=

# --- The same version again, in English, with the programs closed.
"$wine_run" "$prefix" cmd /c "echo marker>$appdata_win\\Liftdesk\\user-profile.ini"
"$wine_run" "$prefix" "$setup" /S /LANG=1033 "/D=$target_win"
expect "installed again: the same files, none left over" "$(installed_files)" "$(files_in "$target" 2>/dev/null)"
expect "one uninstall entry" "1" "$(uninstall_entries)"
expect "the installed settings in the new installer's language" "English" "$(setting Language "$target/setting.ini")"
expect "the user's settings stay" "English" "$(setting Language "$appdata/Liftdesk/setting.ini")"
expect "and the user's profiles" "yes" "$([ -f "$appdata/Liftdesk/user-profile.ini" ] && echo yes || echo no)"

# --- Uninstalled.
"$wine_run" "$prefix" "$target/uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
for _ in $(seq 600); do [ -e "$target" ] || break; sleep 0.1; done
expect "the uninstaller removes every installed file" "" "$(files_in "$target" 2>/dev/null)"
expect "and the installation folder" "no" "$([ -e "$target" ] && echo yes || echo no)"
expect "and the Start-menu entries" "no" "$([ -e "$menu" ] && echo yes || echo no)"
expect "and the uninstall entry" "0" "$(uninstall_entries)"
expect "and leaves the user's settings" "yes" "$([ -f "$appdata/Liftdesk/setting.ini" ] && echo yes || echo no)"
# --- For the current user only: the user's own programs folder, registry and Start menu.
"$wine_run" "$prefix" "$setup" /S /CurrentUser
user_dir=$(ls -d "$prefix"/drive_c/users/*/AppData/Local/Programs/Liftdesk 2>/dev/null | head -n 1)
expect "for the current user: installed into the user's programs folder" "$(installed_files)" "$(files_in "$user_dir" 2>/dev/null)"
expect "registered for the user" "$version" "$(uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Liftdesk' uninstall_value DisplayVersion)"
expect "not for all users" "" "$(uninstall_value DisplayVersion)"
expect "its Start-menu entries are the user's" "3" \
  "$(ls "$prefix"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Liftdesk 2>/dev/null | grep -c '\.lnk$' || true)"
user=$(basename "${user_dir%/AppData/Local/Programs/Liftdesk}")
"$wine_run" "$prefix" "C:\\users\\$user\\AppData\\Local\\Programs\\Liftdesk\\uninstall.exe" /S
for _ in $(seq 600); do [ -e "$user_dir" ] || break; sleep 0.1; done
expect "and the user's uninstaller removes it" "no" "$([ -e "$user_dir" ] && echo yes || echo no)"
expect "with its entry" "" "$(uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Liftdesk' uninstall_value DisplayVersion)"
[ "$failures" -eq 0 ] || { echo "--- start report"; echo "$report"; echo "--- switched"; echo "$switched"; exit 1; }
