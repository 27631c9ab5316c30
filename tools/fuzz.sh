#!/usr/bin/env bash
# Runs each libFuzzer target for the given seconds (60 by default, as CI does; 3600 for the long
# run), from its seed corpus in tests/fuzz/corpus. Inputs it finds go to build/fuzz/corpus, crashes
# to build/fuzz/crashes; a crash stops the script with a failure.
#   tools/fuzz.sh [seconds] [target name pattern]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
pattern="${2:-}"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "${JOBS:-3}"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
mkdir -p build/fuzz/crashes
for seeds in tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  [[ -z "$pattern" || "$name" == *$pattern* ]] || continue
  found="build/fuzz/corpus/$name"
  mkdir -p "$found"
  echo "fuzz: $name for $seconds s"
  log="build/fuzz/$name.log"
  status=0
  "build/fuzz/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/crashes/$name-" -print_final_stats=1 "$found" "$seeds" > "$log" 2>&1 || status=$?
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "fuzz: $name failed; the input is in build/fuzz/crashes" >&2
    exit 1
  fi
done
