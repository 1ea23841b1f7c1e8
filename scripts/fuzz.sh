#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 300), all at once, built
# with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/.
# Inputs that reach new coverage are merged into fuzz/corpus/<target>/ (libFuzzer -merge=1,
# so the corpus stays minimal); a crash, timeout or leak ends that target's run and lands in
# build-fuzz/findings/<target>/. Logs: build-fuzz/logs/<target>.log. The targets run at the
# lowest priority, so that other work on the machine keeps its pace.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
targets=(term number_text plot_pass integral)

bash scripts/setup.sh
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DSTREIFEN_FUZZ=ON -DSTREIFEN_BENCHMARKS=OFF
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

mkdir -p build-fuzz/logs
pids=()
for target in "${targets[@]}"; do
  scratch=build-fuzz/scratch/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$scratch" "$findings"
  dict=()
  [ "$target" = number_text ] || dict=(-dict=fuzz/corpus/term.dict)
  # New inputs go to the scratch directory; the committed corpus is read only here.
  nice -n 19 build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -timeout=300 -rss_limit_mb=3072 -max_len=4096 \
    -artifact_prefix="$findings/" "${dict[@]}" "$scratch" "fuzz/corpus/$target" \
    > "build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for target in "${targets[@]}"; do
  # Only inputs that add coverage to the committed corpus are copied into it.
  nice -n 19 build-fuzz/fuzz/fuzz_$target -merge=1 "fuzz/corpus/$target" "build-fuzz/scratch/$target" \
    >> "build-fuzz/logs/$target.log" 2>&1
  echo "fuzz_$target: $(grep -E '^#[0-9]+' "build-fuzz/logs/$target.log" | tail -1)"
  grep -E '^Done [0-9]+ runs' "build-fuzz/logs/$target.log" | head -1 || true
  found=$(find "build-fuzz/findings/$target" -type f ! -name 'slow-unit-*' | wc -l)
  if [ "$found" -gt 0 ]; then
    echo "  $found finding(s) in build-fuzz/findings/$target (see build-fuzz/logs/$target.log)"
    status=1
  fi
done
exit $status
