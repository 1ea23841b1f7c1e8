#!/usr/bin/env bash
# Writes values.txt from cases.txt with the program given (the Linux build's Project1): each
# case's arguments, then what the program printed, then an empty line. Both builds must print
# exactly this (tests/app/ValueTableTest.cpp).
# Usage: bash tests/app/data/make-values.sh build/src/app/Project1
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
{
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    read -r -a arguments <<<"${line//@OUT@/$scratch/bild.png}"
    echo "$ $line"
    "$program" "${arguments[@]}" 2>&1
    echo
  done <"$here/cases.txt"
} >"$here/values.txt"
