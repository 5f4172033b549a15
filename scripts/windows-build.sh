#!/bin/bash
# Cross-builds the Windows programs and their tests with MinGW-w64 and runs the tests under Wine:
#   scripts/windows-build.sh [BUILD_DIR] [JOBS]
# GoogleTest is cross-built once from Debian's source (/usr/src/googletest) into BUILD_DIR and
# reused while the googletest package keeps its version. Qt 6 for Windows comes from
# ../shared/win/qt6-mingw-6.4.2.tar.xz beside the repository when that archive is there, and is
# otherwise cross-built from Debian's qt6-base source by scripts/build-qt-mingw.sh (about 30 min
# on 2 cores); either way it is kept in BUILD_DIR/qt6-mingw. The Wine prefix lives in BUILD_DIR too.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(mkdir -p "${1:-build-windows}" && cd "${1:-build-windows}" && pwd)
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
wine_run=$source_dir/scripts/wine-run.sh
wine_prefix=$build_dir/wine-prefix
gtest_source=/usr/src/googletest
gtest_prefix=$build_dir/googletest-prefix
gtest_stamp=$gtest_prefix/debian-version

seconds_since() { echo $(($(date +%s) - $1)); }

# GoogleTest with the same compiler and runtime flags as the tests that link it.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
if [ "$(cat "$gtest_stamp" 2>/dev/null)" != "$gtest_version" ]; then
  started=$(date +%s)
  rm -rf "$build_dir/googletest-build" "$gtest_prefix"
  cmake -S "$gtest_source" -B "$build_dir/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build "$build_dir/googletest-build" -j "$jobs"
  cmake --install "$build_dir/googletest-build" >/dev/null
  echo "$gtest_version" >"$gtest_stamp"
  echo "windows: GoogleTest cross-built in $(seconds_since "$started") s"
fi

# Qt 6.4.2 for Windows, the version of the host's Qt tools (moc, rcc, uic) that build against it.
qt_version=6.4.2
qt_prefix=$build_dir/qt6-mingw
qt_stamp=$qt_prefix/liftdesk-qt-version
if [ "$(cat "$qt_stamp" 2>/dev/null)" != "$qt_version" ]; then
  started=$(date +%s)
  rm -rf "$qt_prefix"
  # Beside the clone (CI), or beside the main checkout when this is one of its worktrees.
  qt_archive=
  for checkout in "$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null || echo "$source_dir")" \
                  "$(dirname "$(git -C "$source_dir" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo "$source_dir/.git")")"; do
    [ -f "$checkout/../shared/win/qt6-mingw-$qt_version.tar.xz" ] && qt_archive=$(realpath "$checkout/../shared/win/qt6-mingw-$qt_version.tar.xz") && break
  done
  if [ -n "$qt_archive" ]; then
    tar -C "$build_dir" -xJf "$qt_archive"
    echo "windows: Qt $qt_version for Windows unpacked from $qt_archive in $(seconds_since "$started") s"
  else
    echo "windows: no ../shared/win/qt6-mingw-$qt_version.tar.xz beside the repository; building Qt $qt_version for Windows from Debian's source (about 30 min)"
    "$source_dir/scripts/build-qt-mingw.sh" "$qt_prefix" "$build_dir/qt6-mingw-work"
    rm -rf "$build_dir/qt6-mingw-work"
    echo "windows: Qt $qt_version for Windows built in $(seconds_since "$started") s"
  fi
  echo "$qt_version" >"$qt_stamp"
fi

# The end-to-end test runs liftctl.exe against the Linux simulated unit, built here without the window.
host_dir=$build_dir/host
if [ ! -f "$host_dir/build.ninja" ]; then
  cmake -S "$source_dir" -B "$host_dir" -G Ninja -DLIFTDESK_WITH_GUI=OFF -DLIFTDESK_WITH_TESTS=OFF >/dev/null
fi
cmake --build "$host_dir" -j "$jobs" --target liftdesk-sim

# The prefix is created while the build runs (its first start takes about 20 s).
started=$(date +%s)
"$wine_run" "$wine_prefix" &
wine_ready=$!

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_PREFIX_PATH="$gtest_prefix;$qt_prefix" -DQT_HOST_PATH=/usr \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run;$wine_prefix" \
    -DLIFTDESK_HOST_SIM="$host_dir/sim/liftdesk-sim" -DLIFTDESK_NOT_PORTED=install
fi
# Signing (README, "On Windows"): the certificate and key given now, or none.
cmake -S "$source_dir" -B "$build_dir" -DLIFTDESK_WERROR="${LIFTDESK_WERROR:-OFF}" \
  -DLIFTDESK_SIGN_CERT="${LIFTDESK_SIGN_CERT:-}" -DLIFTDESK_SIGN_KEY="${LIFTDESK_SIGN_KEY:-}" \
  -DLIFTDESK_SIGN_TIMESTAMP="${LIFTDESK_SIGN_TIMESTAMP:-}" >/dev/null
cmake --build "$build_dir" -j "$jobs"

wait "$wine_ready"
echo "windows: Wine prefix ready $(seconds_since "$started") s after the build started"

# The tests find Qt's DLLs (and through them Qt's plugins) and the MinGW runtime DLLs that Qt's
# DLLs import on Wine's search path.
wine_path() { local dir; for dir in "$@"; do printf 'Z:%s;' "${dir//\//\\}"; done; }
WINEPATH=$(wine_path "$qt_prefix/bin" \
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")" /usr/x86_64-w64-mingw32/lib)
export WINEPATH
# Kept beside the prefix, where scripts/wine-run.sh finds it: ctest rerun by hand works too.
printf '%s\n' "$WINEPATH" >"$wine_prefix.winepath"
# Left out under Wine, one reason each:
# - Layout.*/"English" (both cases): with the fonts Qt gets under Wine (offscreen and windows
#   platforms alike) the test measures "Delete all" 112 px wide in its 105 px button and finds note 6
#   outside its group, while the window Wine draws shows both whole (docs/window-windows-en.png): the
#   English layout is checked on Linux; the Chinese one runs here too.
not_under_wine='Layout\.[A-Za-z]+/"English"'
cd "$build_dir"
started=$(date +%s)
# A test program that failed without printing a line never reached its main: Wine did not start
# it (seen about once in a few thousand starts, silently, whatever the test). Such tests run once
# more; a test that failed with output fails the run.
if ! ctest --output-on-failure -j "$jobs" --timeout 300 -E "$not_under_wine"; then
  # The failed tests of the run whose output is empty, from CTest's log of it.
  unstarted=$(awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name) }
    /^Output:$/ { reading = 1; printed = 0; getline; next }
    /^<end of output>$/ { reading = 0; next }
    reading && NF { printed = 1 }
    /^Test Failed\.$/ && !printed { print name }
  ' Testing/Temporary/LastTest.log)
  failed=$(cut -d: -f2- Testing/Temporary/LastTestsFailed.log)
  if [ -z "$unstarted" ] || [ "$(sort <<<"$unstarted")" != "$(sort <<<"$failed")" ]; then
    echo "windows: tests failed under Wine"; exit 1
  fi
  echo "windows: these tests failed without a line of output (Wine did not start them); once more:"
  sed 's/^/  /' <<<"$unstarted"
  ctest --output-on-failure --rerun-failed --timeout 300
fi
echo "windows: tests under Wine in $(seconds_since "$started") s"
ls -l "$build_dir"/liftdesk-*-windows-x86_64.zip "$build_dir"/liftdesk-*-setup.exe
"$source_dir/scripts/windows-figures.sh" "$build_dir"
