#!/usr/bin/env bash
# The program for 64-bit Windows, built and tested here: installs the Debian packages it needs,
# builds Qt, asmjit and GoogleTest for Windows once into a cache outside the tree, cross-builds
# the program and its tests with MinGW-w64, runs every test under Wine (the window tests on an
# Xvfb display with Qt's windows platform) and writes the portable ZIP and the installer to dist/.
#
#   STREIFEN_WIN_CACHE  the cache (default: $XDG_CACHE_HOME/streifenflaeche-win64 or ~/.cache/...)
#   STREIFEN_WIN_JOBS   parallel build and test jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$SECONDS

bash scripts/windows/setup.sh

jobs=${STREIFEN_WIN_JOBS:-$(nproc)}
cache=${STREIFEN_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/streifenflaeche-win64}
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
asmjit_version=$(dpkg-query -W -f='${Version}' libasmjit-dev)
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
mingw_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# Each folder is named by what went into it, so another version builds a folder of its own.
qt_prefix=$cache/qt-${qt_version%%+*}-mingw-${mingw_version%%-*}
libs_prefix=$cache/libs-asmjit-${asmjit_version//\~/_}-gtest-${gtest_version}-mingw-${mingw_version%%-*}
mkdir -p "$cache"

bash scripts/windows/qt.sh "$qt_prefix" "$cache/work" "$jobs"
bash scripts/windows/libraries.sh "$libs_prefix" "$cache/work" "$jobs"
# Qt's German texts are the same files on every system: Debian's.
mkdir -p "$qt_prefix/translations"
cp -u /usr/share/qt6/translations/qtbase_de.qm "$qt_prefix/translations/"
echo "windows: libraries ready after $((SECONDS - started)) s"

build=$root/build-win64
export STREIFEN_WIN_PREFIX="$qt_prefix;$libs_prefix"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/scripts/windows/toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$libs_prefix" \
  -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
  -DBoost_INCLUDE_DIR="$libs_prefix/boost/include" -DBoost_NO_BOOST_CMAKE=ON \
  -DSTREIFEN_BENCHMARKS=OFF >/dev/null
# The build runs a program under Wine too (the icon), so the session starts first.
source scripts/windows/wine-session.sh
start_wine_session "$build/wine"
cmake --build "$build" -j "$jobs"
echo "windows: built after $((SECONDS - started)) s"
# A window test that waits for Wine's X events can miss its moment on a loaded machine; such a
# test gets two more tries, and one that fails three times fails the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE installer --repeat until-pass:3
echo "windows: tests passed after $((SECONDS - started)) s"

bash scripts/windows/package.sh "$build"
ctest --test-dir "$build" --output-on-failure -L installer
echo "windows: done after $((SECONDS - started)) s: dist/ holds the ZIP and the installer"
