#!/bin/bash
# Compiles every ui/ and app/ source for Windows with MinGW-w64, syntax only, against the host's
# Qt 6 headers (there is no Qt for Windows here): Linux-only calls outside the platform seams fail.
#   scripts/windows-gui-syntax.sh [STAMP_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
stamp_dir=${1:-}
qt=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
[ -d "$qt/QtWidgets" ] || { echo "windows-gui-syntax: no Qt 6 headers at $qt (package qt6-base-dev)"; exit 1; }
# Qt as system headers: built for Linux, they warn about dllimport when read as Windows headers.
flags=(-std=c++17 -fsyntax-only -Wall -Wextra -fPIC -DQT_NO_CAST_FROM_ASCII -DQT_NO_CONTEXTLESS_CONNECT
       -I"$source_dir" -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets")
failed=0
count=0
for source in "$source_dir"/ui/*.cpp "$source_dir"/app/*.cpp; do
  case $source in *_eventfd.cpp | *_inotify.cpp | *_posix.cpp) continue ;; esac  # the Linux halves of the seams
  count=$((count + 1))
  x86_64-w64-mingw32-g++-posix "${flags[@]}" "$source" || { echo "windows-gui-syntax: $source"; failed=$((failed + 1)); }
done
echo "windows-gui-syntax: $((count - failed)) of $count ui/ and app/ sources compile for Windows"
[ -n "$stamp_dir" ] && mkdir -p "$stamp_dir" && date >"$stamp_dir/checked"
[ "$failed" -eq 0 ]
