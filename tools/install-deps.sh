#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when all are present.
set -euo pipefail
packages=(g++ clang clang-format clang-tidy cmake ninja-build pkg-config libclang-rt-14-dev
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev nlohmann-json3-dev libsqlite3-dev
  libopenal-dev libimgui-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dri xvfb xauth gnuplot-nox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
