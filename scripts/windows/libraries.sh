#!/usr/bin/env bash
# Builds asmjit (from Debian's source package, the version the Linux build uses) and GoogleTest
# (from the sources libgtest-dev ships) for 64-bit Windows into the prefix $1, once.
set -euo pipefail
prefix=$1
work=$2
jobs=$3
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/toolchain.cmake

mkdir -p "$work"
if [ ! -f "$prefix/.asmjit-complete" ]; then
  version=$(dpkg-query -W -f='${Version}' libasmjit-dev)
  rm -rf "$work/asmjit-source" "$work/asmjit-build" && mkdir "$work/asmjit-source"
  (cd "$work/asmjit-source" && apt-get source --download-only "asmjit=$version" >/dev/null 2>&1 &&
     dpkg-source -x ./*.dsc source >/dev/null 2>&1)
  echo "windows: building asmjit $version for Windows"
  cmake -S "$work/asmjit-source/source" -B "$work/asmjit-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DASMJIT_STATIC=ON >/dev/null
  cmake --build "$work/asmjit-build" -j "$jobs" >/dev/null
  cmake --install "$work/asmjit-build" >/dev/null
  rm -rf "$work/asmjit-source" "$work/asmjit-build"
  touch "$prefix/.asmjit-complete"
fi

if [ ! -f "$prefix/.gtest-complete" ]; then
  echo "windows: building GoogleTest $(dpkg-query -W -f='${Version}' libgtest-dev) for Windows"
  rm -rf "$work/gtest-build"
  cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$work/gtest-build" -j "$jobs" >/dev/null
  cmake --install "$work/gtest-build" >/dev/null
  rm -rf "$work/gtest-build"
  touch "$prefix/.gtest-complete"
fi

# Boost.Math is header-only; its headers get a folder of their own, since /usr/include on the
# cross include path would put glibc's headers before MinGW's.
if [ ! -e "$prefix/boost/include/boost" ]; then
  mkdir -p "$prefix/boost/include"
  ln -sfn /usr/include/boost "$prefix/boost/include/boost"
fi
