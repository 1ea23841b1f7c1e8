#!/usr/bin/env bash
# Packs the Windows build $1: installs it into a folder, zips that folder with the portable
# settings file as dist/streifenflaeche-<version>-win64.zip, and has CPack make the installer
# dist/streifenflaeche-<version>-win64-setup.exe from the same folder.
set -euo pipefail
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "windows: no version in $build/CMakeCache.txt" >&2; exit 1; }
mkdir -p "$root/dist"

stage=$build/portable
folder=$stage/streifenflaeche-$version
rm -rf "$stage"
cmake --install "$build" --prefix "$folder" >/dev/null
# Debug symbols are no use on a school computer and make up most of the compiler's DLLs.
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Its presence makes the program keep its settings beside itself instead of in the registry.
: >"$folder/streifenflaeche.ini"
zip_file=$root/dist/streifenflaeche-$version-win64.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" "streifenflaeche-$version")
echo "windows: wrote $zip_file"

rm -rf "$build/installer"
(cd "$build" && cpack -G NSIS -B "$build/installer" >/dev/null) ||
  { echo "windows: CPack could not make the installer (see $build/installer/_CPack_Packages/win64/NSIS/NSISOutput.log)" >&2; exit 1; }
setup_file=$root/dist/streifenflaeche-$version-win64-setup.exe
cp "$build/installer/streifenflaeche-$version-win64-setup.exe" "$setup_file"
echo "windows: wrote $setup_file"
