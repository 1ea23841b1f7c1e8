#!/usr/bin/env bash
# Installs the Debian packages the Windows build needs (cross compiler, Wine, NSIS, ...) and a
# deb-src entry beside the binary ones, so that the sources of qt6-base and asmjit can be fetched.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine wine64 nsis zip unzip xvfb xdotool imagemagick
  cmake ninja-build dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgtest-dev libboost-math-dev
)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# Debian's deb822 sources list the binary archives; the same archives serve the sources.
sources_file=/etc/apt/sources.list.d/streifenflaeche-src.sources
updated=0
if [ ! -f "$sources_file" ] && ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "windows: adding deb-src entries"
  binary_sources=/etc/apt/sources.list.d/debian.sources
  [ -f "$binary_sources" ] || { echo "windows: $binary_sources not found; add a deb-src entry by hand" >&2; exit 1; }
  sed 's/^Types: deb$/Types: deb-src/' "$binary_sources" | ${sudo_cmd[@]+"${sudo_cmd[@]}"} tee "$sources_file" >/dev/null
  ${sudo_cmd[@]+"${sudo_cmd[@]}"} apt-get update -qq
  updated=1
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: installing ${missing[*]}"
  [ "$updated" -eq 1 ] || ${sudo_cmd[@]+"${sudo_cmd[@]}"} apt-get update -qq
  ${sudo_cmd[@]+"${sudo_cmd[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
