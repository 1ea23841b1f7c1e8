#!/usr/bin/env bash
# Sets up, builds the release and writes the Debian package to dist/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target streifenflaeche install_files
# CPack installs into its own staging folder below build/, then the package goes to dist/.
(cd build && cpack -G DEB -B "$PWD/cpack")
mkdir -p dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
package=build/cpack/streifenflaeche_${version}_$(dpkg --print-architecture).deb
cp "$package" dist/
echo "package: dist/$(basename "$package")"
