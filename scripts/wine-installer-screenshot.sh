#!/usr/bin/env bash
# Renders the installer's first page after its language question under Wine into a PNG: setup.exe
# started with /LANG (no question) on a virtual X display, the screen taken once its window shows
# (xwininfo, ImageMagick's import: x11-utils, imagemagick), then the installer ended. Chinese text is drawn with WenQuanYi
# Micro Hei through the prefix's font replacements.
#   scripts/wine-installer-screenshot.sh [BUILD_DIR [OUT.png [LANGID]]]
#     defaults: build-windows, docs/installer-windows-zh.png, 2052 (Simplified Chinese; 1033 English)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-windows}" && pwd)"
out="${2:-$root/docs/installer-windows-zh.png}"
langid="${3:-2052}"
setup=$(ls "$build"/liftdesk-*-setup.exe 2>/dev/null | head -n 1)
[[ -n "$setup" ]] || { echo "wine-installer-screenshot: no installer in $build; run make windows first" >&2; exit 1; }
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"

scratch="$(mktemp -d)"
trap 'kill "${wine_pid:-}" "${x_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
x_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
"$root/scripts/wine-run.sh" "$build/wine-prefix" "$setup" "/LANG=$langid" >/dev/null 2>&1 &
wine_pid=$!
# Until the wizard's window is mapped (its caption names the product), then a moment to draw it.
window=
for _ in $(seq 600); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/Liftdesk/ && / [0-9]+x[0-9]+\+/ { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "wine-installer-screenshot: the installer's window did not show" >&2; exit 1; }
sleep 2
import -window "$window" "$out"
"$root/scripts/wine-run.sh" "$build/wine-prefix" taskkill /f /im "$(basename "$setup")" >/dev/null 2>&1 || true
[[ -s "$out" ]] || { echo "wine-installer-screenshot: nothing written to $out" >&2; exit 1; }
echo "wrote $out (installer, language $langid, under Wine)"
