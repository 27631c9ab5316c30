#!/usr/bin/env bash
# Builds the game and plays it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target game
exec build/release/game "$@"
