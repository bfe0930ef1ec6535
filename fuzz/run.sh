#!/usr/bin/env bash
# Runs each fuzz target for a bounded time: fuzz/run.sh <fuzz build folder> <seconds per target>
# (FUZZ_TARGETS="progress" runs only the ones named).
# The seeds in fuzz/corpus/<target> are read, never written; what libFuzzer learns goes to
# <build>/corpus/<target>, and a failing input to <build>/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
mkdir -p "$build/artifacts"
failed=()
for target in ${FUZZ_TARGETS:-collection settings comments progress cards history}; do
  mkdir -p "$build/corpus/$target"
  rm -f "$build/artifacts/$target-"*
  echo "fuzz_$target: ${seconds} s"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
      -dict=fuzz/json.dict -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
      "$build/corpus/$target" "fuzz/corpus/$target" >"$build/fuzz_$target.log" 2>&1; then
    failed+=("$target")
    grep -E -A40 'property broken|ERROR: |SUMMARY' "$build/fuzz_$target.log" | head -60 >&2 || true
    for input in "$build/artifacts/$target-"*; do
      [[ -e "$input" ]] || continue
      echo "reproducer: $input (run: $build/fuzz_$target $input); base64:" >&2
      base64 -w 0 "$input" | head -c 4000 >&2
      echo >&2
    done
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$build/fuzz_$target.log" || true
done
if ((${#failed[@]})); then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no faults in ${seconds} s per target"
