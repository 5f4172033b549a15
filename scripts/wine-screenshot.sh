#!/usr/bin/env bash
# Renders the Windows window under Wine into a PNG: liftdesk-screenshot.exe with Qt's Windows
# platform plugin on a virtual X display, from a scratch folder holding the shipped language files
# and settings (Chinese text drawn with WenQuanYi Micro Hei through the prefix's font replacements).
#   scripts/wine-screenshot.sh [BUILD_DIR [OUT.png [LANGUAGE]]]
#     defaults: build-windows, docs/window-windows-en.png, English
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-windows}" && pwd)"
out="${2:-$root/docs/window-windows-en.png}"
language="${3:-English}"
tool="$build/app/liftdesk-screenshot.exe"
[[ -f "$tool" ]] || { echo "wine-screenshot: $tool is missing; run make windows first" >&2; exit 1; }
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/res/Language" "$root/res/setting.ini" "$scratch/"
wine_dirs=("$build/qt6-mingw/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
           /usr/x86_64-w64-mingw32/lib)
WINEPATH=$(for dir in "${wine_dirs[@]}"; do printf 'Z:%s;' "${dir//\//\\}"; done)
export WINEPATH
cd "$scratch"
xvfb-run -a -s '-screen 0 1600x1200x24' "$root/scripts/wine-run.sh" "$build/wine-prefix" \
  "$tool" "Z:${out//\//\\}" "$language" window >/dev/null 2>&1
[[ -s "$out" ]] || { echo "wine-screenshot: nothing written to $out" >&2; exit 1; }
echo "wrote $out ($language, under Wine)"
