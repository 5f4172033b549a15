#!/usr/bin/env bash
# Renders the main window into a PNG on the offscreen platform (no display needed), from a
# scratch directory holding the shipped language files and settings.
#   scripts/screenshot.sh BUILD_DIR [OUT.png] [LANGUAGE]     defaults: docs/window-en.png English
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/screenshot.sh BUILD_DIR [OUT.png] [LANGUAGE]}" && pwd)"
out="${2:-$root/docs/window-en.png}"
language="${3:-English}"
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

cd "$scratch"
QT_QPA_PLATFORM=offscreen "$tool" "$out" "$language" >/dev/null
echo "wrote $out ($language)"
