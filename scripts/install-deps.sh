#!/usr/bin/env bash
# Installs the Debian packages Tavorin needs to build, run and test; does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libimgui-dev libglfw3-dev libgl-dev librsvg2-dev libstb-dev librsvg2-bin nlohmann-json3-dev libutf8proc-dev
  fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick
  clang libclang-rt-14-dev llvm time
  desktop-file-utils appstream dpkg-dev fakeroot file
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
