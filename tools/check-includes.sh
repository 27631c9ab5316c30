#!/usr/bin/env bash
# Fails on any #include "..." in engine/, game/ or app/ that goes against the layer order written
# in docs/layers.md: a folder includes itself and folders below it, the engine never includes the
# game, and app/ (the executable) sits on top of everything. Prints file:line and the include.
# Usage: tools/check-includes.sh [root]   (root defaults to the repository)
set -euo pipefail

# Bottom to top; keep docs/layers.md in step.
ENGINE_ORDER=(core time prefs tween spline physics input audio render ui platform app)
GAME_ORDER=(core support economy runner ending track player minigame marketing offers flow debug ui app)

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

sources=()
for dir in engine game app; do
    [ -d "$dir" ] && sources+=("$dir")
done
if [ ${#sources[@]} -eq 0 ]; then
    echo "check-includes: no engine/, game/ or app/ under $root" >&2
    exit 1
fi

grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${sources[@]}" | sort -t: -k1,1 -k2,2n |
    awk -v engine_order="${ENGINE_ORDER[*]}" -v game_order="${GAME_ORDER[*]}" '
    BEGIN {
        n = split(engine_order, names, " ")
        for (i = 1; i <= n; i++) rank["engine/" names[i]] = i
        n = split(game_order, names, " ")
        for (i = 1; i <= n; i++) rank["game/" names[i]] = 100 + i
        rank["app"] = 200
        status = 0
    }
    # The layer of a path ("engine/core", "game/ui", "app"), or "" when it is in none.
    function layer(path, parts, n) {
        n = split(path, parts, "/")
        if (parts[1] == "app") return "app"
        if ((parts[1] == "engine" || parts[1] == "game") && n >= 3) return parts[1] "/" parts[2]
        return ""
    }
    # An include as a path from the root: as written when it starts at a layer, else beside the file.
    function resolve(file, include, parts, n, i, out, k, path) {
        if (include ~ /^(engine|game|app)\//) return include
        sub(/[^\/]*$/, "", file)
        n = split(file include, parts, "/")
        k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (k > 0) k--; continue }
            out[++k] = parts[i]
        }
        path = ""
        for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
        return path
    }
    function fail(message) {
        print message > "/dev/stderr"
        status = 1
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        include = substr(rest, length(line) + 2)
        sub(/^[^"]*"/, "", include); sub(/".*/, "", include)
        where = file ":" line ": #include \"" include "\""
        from = layer(file)
        to = layer(resolve(file, include))
        if (!(from in rank)) fail(where ": " (from == "" ? file : from) " is not in the layer order (tools/check-includes.sh, docs/layers.md)")
        else if (to == "") next  # not one of ours (a library header written with quotes)
        else if (!(to in rank)) fail(where ": " to " is not in the layer order (tools/check-includes.sh, docs/layers.md)")
        else if (from != to && rank[to] > rank[from]) fail(where ": " from " must not include " to ", which is above it")
    }
    END { exit status }'
