#!/usr/bin/env bash
# Runs every benchmark that was built, one after another, and fails (after running them all)
# when one of them failed: a non-zero exit, or a benchmark that reported an error and was
# skipped, which Google Benchmark itself still exits 0 for.
set -uo pipefail
build=${1:-build}
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
failed=()
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "== $name"
  log=$(mktemp)
  "$b" --benchmark_min_time=0.2 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ] || grep -q "ERROR OCCURRED" "$log"; then
    failed+=("$name")
  fi
  rm -f "$log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed benchmarks: ${failed[*]}" >&2
  exit 1
fi
