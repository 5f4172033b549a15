#!/usr/bin/env bash
# Renders the main window (or one of its whole-unit dialogs) into a PNG on the offscreen platform
# (no display needed), from a scratch directory holding the shipped language files and settings.
#   scripts/screenshot.sh [--what window|progress|differences|changed|stale] BUILD_DIR [OUT.png] [LANGUAGE] [WIDTHxHEIGHT SCALE]
#     defaults: the window, docs/window-en.png English, the platform's default screen at scale 1.
#   e.g. scripts/screenshot.sh build docs/window-1366x768-150-zh.png Chinese 1366x768 1.5
#        scripts/screenshot.sh build docs/window-en.png English 1920x1080 1   (the README: natural size)
#        scripts/screenshot.sh --what progress build docs/progress-zh.png Chinese
# With a screen size the window is fitted to that screen (scrolling its page when too small).
# SHOT_PLATFORM=xcb renders on the X display in DISPLAY instead (a virtual one: Xvfb with a window
# manager such as openbox, its screen the size wanted), as a desktop frames the window.
set -euo pipefail

what=window
if [[ "${1:-}" == "--what" ]]; then
  what="${2:?usage: scripts/screenshot.sh --what window|progress|differences|changed|stale BUILD_DIR ...}"
  shift 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/screenshot.sh BUILD_DIR [OUT.png] [LANGUAGE]}" && pwd)"
out="${2:-$root/docs/window-en.png}"
language="${3:-English}"
screen="${4:-}"
scale="${5:-1}"
tool="$build/app/liftdesk-screenshot"
if [[ ! -x "$tool" ]]; then
  echo "screenshot: $tool is missing; build first (make build, or cmake --build $build)" >&2
  exit 1
fi

case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
mkdir -p "$(dirname "$out")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/res/Language" "$scratch/"
cp "$root/res/setting.ini" "$scratch/"

platform=offscreen
if [[ -n "$screen" ]]; then
  width="${screen%x*}" height="${screen#*x}"
  printf '{"screens": [{"name": "shot", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
    "$width" "$height" >"$scratch/screen.json"
  platform="offscreen:configfile=$scratch/screen.json"
fi

platform="${SHOT_PLATFORM:-$platform}"
cd "$scratch"
QT_QPA_PLATFORM="$platform" QT_SCALE_FACTOR="$scale" "$tool" "$out" "$language" "$what" >/dev/null
echo "wrote $out ($what, $language${screen:+, $screen x $scale})"
