#!/bin/bash
# Cross-builds the Windows programs and their tests with MinGW-w64 and runs the tests under Wine:
#   scripts/windows-build.sh [BUILD_DIR] [JOBS]
# GoogleTest is cross-built once from Debian's source (/usr/src/googletest) into BUILD_DIR and
# reused while the googletest package keeps its version. The Wine prefix lives in BUILD_DIR too.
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
    -DCMAKE_PREFIX_PATH="$gtest_prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run;$wine_prefix" \
    -DLIFTDESK_HOST_SIM="$host_dir/sim/liftdesk-sim" \
    -DLIFTDESK_WITH_GUI=OFF
fi
cmake --build "$build_dir" -j "$jobs"

wait "$wine_ready"
echo "windows: Wine prefix ready $(seconds_since "$started") s after the build started"

# Every ui/ and app/ source must compile for Windows: checked against the host's Qt headers.
"$source_dir/scripts/windows-gui-syntax.sh" "$build_dir/gui-syntax"

cd "$build_dir"
ctest --output-on-failure -j "$jobs" --timeout 300
ls "$build_dir"/liftdesk-*-windows-x86_64.zip
