#!/usr/bin/env bash
# Runs tools/check-includes.sh on one-file trees: each case is a file, the include it holds, and
# whether the order allows it. A refused include must fail the check and be named as file:line.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/tools/check-includes.sh"

cases=(
    # file                          include                              allowed
    "engine/render/Mesh.cpp          engine/core/Object.h                 yes"
    "engine/core/Object.cpp          engine/core/Scene.h                  yes"
    "game/ui/Panel.cpp               game/flow/GameManager.h              yes"
    "game/runner/Road.cpp            engine/spline/Spline.h               yes"
    "game/app/Main.cpp               game/ui/Panel.h                      yes"
    "app/main.cpp                    game/app/GameMain.h                  yes"
    "game/ui/Panel.cpp               ../core/Singleton.h                  yes"
    "game/ui/Panel.cpp               imgui.h                              yes"
    "engine/core/Scene.cpp           engine/render/Renderer.h             no"
    "engine/core/Scene.cpp           game/core/Singleton.h                no"
    "engine/app/Application.cpp      app/Options.h                        no"
    "game/core/Singleton.h           game/ui/Panel.h                      no"
    "game/runner/Road.cpp            game/ending/PreEnding.h              no"
    "game/runner/Road.cpp            ../player/Stat.h                     no"
    "game/support/Audio.cpp          game/app/GameMain.h                  no"
    "game/newthing/Thing.cpp         game/core/Singleton.h                no"
    "game/core/Singleton.h           game/newthing/Thing.h                no"
)

failures=0
for entry in "${cases[@]}"; do
    read -r file include allowed <<<"$entry"
    tree="$(mktemp -d)"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n#include "%s"\n' "$include" >"$tree/$file"
    output="$("$check" "$tree" 2>&1)"
    code=$?
    rm -rf "$tree"
    if [ "$allowed" = yes ] && [ $code -ne 0 ]; then
        echo "FAIL: $file including $include was refused: $output"
        failures=$((failures + 1))
    elif [ "$allowed" = no ] && { [ $code -eq 0 ] || [[ "$output" != *"$file:3: #include \"$include\""* ]]; }; then
        echo "FAIL: $file including $include passed or was not named (exit $code): $output"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ] && echo "all include-order cases behave"
exit $((failures > 0))
