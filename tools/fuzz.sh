#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 20), printing its figures.
#   tools/fuzz.sh [SECONDS]
# A failing input is kept under build-fuzz/findings/, minimised, and printed; the run then
# exits non-zero. LH_FUZZ_BUILD_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
dir=${LH_FUZZ_BUILD_DIR:-build-fuzz}
CXX=clang++ cmake -S tests/fuzz -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$dir"
mkdir -p "$dir/findings"
LH_FUZZ_DICTIONARY="$dir/scenario.dict" "$dir/fuzz_scenario" > /dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
failed=()
targets=(numbers_read numbers_write plain_decimal text_cut scenario)
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  extra=()
  if [ "$target" = scenario ]; then
    extra=(tests/scenarios -dict="$dir/scenario.dict" -max_len=4096)
  elif [ -f "tests/fuzz/$target.dict" ]; then
    extra=(-dict="tests/fuzz/$target.dict")
  fi
  log="$dir/findings/$target.log"
  echo "fuzz: $target for ${seconds} s"
  if "$dir/fuzz_$target" "$corpus" "${extra[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" > "$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
    echo "  $runs runs, $cov coverage points, corpus $(ls "$corpus" | wc -l) inputs, no finding"
  else
    failed+=("$target")
    seed=$(grep -o 'Seed: [0-9]*' "$log" | head -1 | grep -o '[0-9]*$' || echo "?")
    artifact=$(grep -o "Test unit written to [^ ]*" "$log" | tail -1 | sed 's/Test unit written to //')
    echo "  FINDING (libFuzzer seed $seed):"
    grep -E "PROPERTY FAILED|ERROR: |runtime error|SUMMARY|^  [^ #]" "$log" | grep -v "^ *#" | head -12 | sed 's/^/    /'
    if [ -n "$artifact" ] && [ -f "$artifact" ]; then
      "$dir/fuzz_$target" -minimize_crash=1 -max_total_time=60 -exact_artifact_path="$artifact.min" \
        "$artifact" > "$log.min" 2>&1 || true
      [ -f "$artifact.min" ] || cp "$artifact" "$artifact.min"
      echo "  shortest input, in $artifact.min:"
      echo "----"
      if [ "$target" = scenario ]; then cat "$artifact.min"; echo; else od -An -c "$artifact.min" | head -20; fi
      echo "----"
    fi
  fi
done
echo "fuzz: $((${#targets[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
