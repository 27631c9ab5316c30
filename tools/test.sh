#!/usr/bin/env bash
# Builds everything and runs every test. With --asan also the sanitizer build's unit and play tests.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
cmake --preset release -DRUNNER_BUILD_TESTS=ON -DRUNNER_BUILD_BENCH=ON
cmake --build --preset release
ctest --preset release
if [ "${1:-}" = "--asan" ]; then
  cmake --preset asan
  cmake --build --preset asan
  ctest --preset asan
fi
