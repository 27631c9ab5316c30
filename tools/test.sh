#!/usr/bin/env bash
# Checks the include order, builds everything and runs every test, then the format and static
# checks. With --asan also the sanitizer build's unit and play tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/check-includes.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
jobs=$(nproc)

# Formatting: every tracked source file as .clang-format has it.
git ls-files -z '*.h' '*.cpp' | xargs -0 -n 50 -P "$jobs" clang-format --dry-run -Werror ||
  { echo "Unformatted files (fix with clang-format -i)" >&2; exit 1; }

cmake --preset release -DRUNNER_BUILD_TESTS=ON -DRUNNER_BUILD_BENCH=ON
cmake --build --preset release
ctest --preset release
# The shipped levels, templates and configuration assets, checked for hazards without playing.
build/release/game --check-content

# Static checks (.clang-tidy) over the engine, the game and the executable, at zero findings. The tidy
# preset only writes compile commands, in batches of sources, so each batch reads the shared headers once.
start=$SECONDS
cmake --preset tidy > /dev/null
run-clang-tidy -p build/tidy -quiet -j "$jobs" > build/tidy/clang-tidy.log 2>&1 ||
  { grep -E "(warning|error):" build/tidy/clang-tidy.log >&2 || cat build/tidy/clang-tidy.log >&2; exit 1; }
echo "clang-tidy: no findings ($((SECONDS - start)) s)"

if [ "${1:-}" = "--asan" ]; then
  cmake --preset asan
  cmake --build --preset asan
  # Runs that take minutes under the sanitizers and reach no code the other play tests miss are left to the
  # release run above: the whole level list, kill-and-restart, and the same-seed comparisons (replay hashes,
  # twin runs, side-by-side balance seeds), which check determinism rather than memory. This keeps CI inside
  # its time on a two-core machine.
  ctest --preset asan -E "^(Runs/ShippedLevelsRun\.|CrashSafety|ReplayTest\.RecordedBotRunReplaysToTheSameHashesEveryTime|PlayTest\.SameSeedPrintsTheSameLevelLines|BalanceSimulatorTest\.SeedsRunSideBySide)"
fi
