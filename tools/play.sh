#!/usr/bin/env bash
# Builds the game and plays it in a window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
for arg in "$@"; do
    if [[ "$arg" == "--help" || "$arg" == "-h" ]]; then
        echo "tools/play.sh [game options]: builds the game if needed, then runs it with these options."
        if [[ -x build/release/game ]]; then
            exec build/release/game --help
        fi
        echo "The game is not built yet: run tools/play.sh once, then tools/play.sh --help lists its options."
        exit 0
    fi
done
tools/install-deps.sh
cmake --preset release -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target game
exec build/release/game "$@"
