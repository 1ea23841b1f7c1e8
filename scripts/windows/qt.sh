#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's qt6-base source (the version the Linux build uses),
# once: the result is kept in $1 (the cache's prefix) and reused while it is there.
# Core, Gui, Widgets, Test and the windows platform plugin; the rest is off.
set -euo pipefail
prefix=$1
work=$2
jobs=$3
here=$(cd "$(dirname "$0")" && pwd)

[ -f "$prefix/.complete" ] && exit 0

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
mkdir -p "$work"
cd "$work"
if [ ! -d qt6-base-source ]; then
  rm -rf qt6-base-source.partial && mkdir qt6-base-source.partial
  (cd qt6-base-source.partial && apt-get source --download-only "qt6-base=$version" >/dev/null &&
     dpkg-source -x --skip-patches ./*.dsc source >/dev/null)
  mv qt6-base-source.partial qt6-base-source
fi
source_dir=$work/qt6-base-source/source

rm -rf "$work/qt-build" "$prefix"
echo "windows: building Qt $version for Windows (once; about 25 CPU-minutes)"
# wintab.h is missing from Debian's source, hence no tablet events; the windows plugin of this
# Qt needs OpenGL.
cmake -S "$source_dir" -B "$work/qt-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
  >"$work/qt-configure.log" 2>&1 || { tail -40 "$work/qt-configure.log" >&2; exit 1; }
cmake --build "$work/qt-build" -j "$jobs" >"$work/qt-build.log" 2>&1 || { grep -B2 -A10 'error' "$work/qt-build.log" | head -60 >&2; exit 1; }
cmake --install "$work/qt-build" >/dev/null
touch "$prefix/.complete"
rm -rf "$work/qt-build"
