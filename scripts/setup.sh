#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run, when missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build
  qt6-base-dev libgl-dev qt6-translations-l10n
  librsvg2-bin poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-apps imagemagick xclip locales
  dpkg-dev lintian appstream desktop-file-utils
  clang libclang-rt-14-dev
  libasmjit-dev libboost-math-dev
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

# Root changes the system directly, any other user through sudo (installing packages and
# generating a locale both need it). ${sudo_cmd[@]+...} expands an empty array to nothing,
# also in bash before 4.4 under set -u.
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  ${sudo_cmd[@]+"${sudo_cmd[@]}"} apt-get update -qq
  # Passed as an argument: sudo drops the caller's environment.
  ${sudo_cmd[@]+"${sudo_cmd[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# A German locale, so that the tests can prove that no conversion follows LC_NUMERIC.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  ${sudo_cmd[@]+"${sudo_cmd[@]}"} localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
