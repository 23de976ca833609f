#!/usr/bin/env bash
# Runs every benchmark that was built, one after another (they measure; they never fail a build).
set -euo pipefail
build=${1:-build}
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || echo "(failed: $b)"
done
