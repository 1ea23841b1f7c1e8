#!/usr/bin/env bash
# Sets up, builds and runs every test: once as a release build, with the Debian package made
# from it (validated, unpacked and started by the package tests), once more built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Fails on any failing test or report.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
bash scripts/package.sh
STREIFEN_REQUIRE_PACKAGE=1 ctest --test-dir build --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTREIFEN_SANITIZE=ON -DSTREIFEN_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
