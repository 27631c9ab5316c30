#!/usr/bin/env bash
# Kills the headless game at random moments and starts it again on the same save, checking after
# every start that no saved progress was lost (1,000 kills unless told otherwise; CI runs 5).
#   tools/crash-test.sh [kills]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -DRUNNER_BUILD_TESTS=ON > /dev/null
cmake --build --preset release -j "${JOBS:-3}" --target play_tests game
RUNNER_CRASH_KILLS="${1:-1000}" build/release/tests/play_tests --gtest_filter='CrashSafety.*'
