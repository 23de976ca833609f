#!/usr/bin/env bash
# Runs libFuzzer targets built by `make fuzz`: each for the given seconds, starting from its seed
# corpus in fuzz/corpus/<target> and keeping what it finds in <build>/fuzz/found/<target>.
#   fuzz/run.sh BUILD_DIR SECONDS TARGET...
# Stops at the first target that crashes; its input is saved as <build>/fuzz/crash-<target>-*.
set -euo pipefail
build=$1
seconds=$2
shift 2
source_dir="$(cd "$(dirname "$0")" && pwd)"
export XDG_STATE_HOME="$build/fuzz/state"
for target in "$@"; do
  found="$build/fuzz/found/$target"
  mkdir -p "$found"
  echo "fuzz_$target: ${seconds}s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz/crash-$target-" \
    "$found" "$source_dir/corpus/$target"
done
