#!/usr/bin/env bash
# Installs the Debian packages that the named tasks need; does nothing when all are present.
#   install-deps.sh TASK... [--windows-sources FOLDER]
# Tasks: build (compile the program), run (and start it), test (every test of `make test`), bench, fuzz,
# windows (the MinGW-w64 cross-build), windows-installer (its NSIS installer), images (render the PNGs and the
# .ico from the SVG sources), package (the .deb), screenshots (the README's pictures).
# With --windows-sources FOLDER, also fetches the Debian source packages that the Windows build compiles
# and unpacks them there (once; later runs reuse them).
set -euo pipefail

declare -A task_packages=(
  [build]="cmake g++ make pkg-config libimgui-dev libglfw3-dev libgl-dev libstb-dev nlohmann-json3-dev
           libutf8proc-dev libspeechd-dev libpulse-dev fonts-noto-core fonttools python3"
  [run]="libgl1-mesa-dri"
  [test]="libgtest-dev libgmock-dev libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick python3 time strace
          wine wine64 desktop-file-utils appstream dpkg-dev fakeroot file lintian man-db icoutils
          speech-dispatcher speech-dispatcher-espeak-ng sox pulseaudio pulseaudio-utils"
  [bench]="libbenchmark-dev libgl1-mesa-dri xvfb xauth xdotool x11-utils time kwordquiz wine wine64
           speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils"
  [fuzz]="clang libclang-rt-14-dev llvm"
  [windows]="cmake make g++-mingw-w64-x86-64-posix dpkg-dev nlohmann-json3-dev libstb-dev fonts-noto-core fonttools python3"
  [windows-installer]="nsis"
  [images]="librsvg2-bin icoutils"
  [package]="dpkg-dev fakeroot file"
  [screenshots]="libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick sox pulseaudio pulseaudio-utils"
)
source_packages=(glfw3 imgui utf8proc)

packages=()
sources_folder=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --windows-sources) sources_folder=${2:?"--windows-sources needs a folder"}; shift 2 ;;
    *)
      [[ -n "${task_packages[$1]:-}" ]] || { echo "unknown task: $1" >&2; exit 2; }
      for package in ${task_packages[$1]}; do packages+=("$package"); done
      shift ;;
  esac
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -ne 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

[[ -n "$sources_folder" ]] || exit 0
mkdir -p "$sources_folder"
cd "$sources_folder"
unpacked=()
for package in "${source_packages[@]}"; do
  [[ -f "$package/.unpacked" ]] || unpacked+=("$package")
done
[[ ${#unpacked[@]} -eq 0 ]] && exit 0

# Source packages come from the same mirrors and suites as the machine's binary packages.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/tavorin-deb-src.sources >/dev/null
  elif grep -q '^deb ' /etc/apt/sources.list 2>/dev/null; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
      "${sudo[@]}" tee /etc/apt/sources.list.d/tavorin-deb-src.list >/dev/null
  else
    echo "no Debian sources entry to derive a deb-src entry from" >&2
    exit 1
  fi
  "${sudo[@]}" apt-get update -qq
fi
for package in "${unpacked[@]}"; do
  rm -rf "$package" "$package"_*
  apt-get source --download-only -qq "$package"
  dpkg-source --no-check -x "$package"_*.dsc "$package" >/dev/null
  touch "$package/.unpacked"
done
