#!/usr/bin/env bash
# Installs the Debian packages that the named tasks need; does nothing when all are present.
#   install-deps.sh TASK...
# Tasks: build (compile the program), run (and start it), check (the unit and headless tests), test (every test
# of `make test`), bench, fuzz, windows (the MinGW-w64 cross-build), windows-installer (its NSIS installer),
# images (render the PNGs and the .ico from the SVG sources), package (the .deb), screenshots (the README's
# pictures).
# Also test-linux (make test-linux: the packages of test but Wine), releases (the fresh Debian systems
# of tests/releases/run.sh), installed-journey (what tests/package/installed_journey.sh needs beside the package).
# The Debian source packages a build compiles in are fetched by the build itself (scripts/fetch-sources.sh),
# with dpkg-dev's dpkg-source, which the build tasks install.
set -euo pipefail

declare -A task_packages=(
  [build]="cmake g++ make pkg-config dpkg-dev xz-utils ca-certificates libglfw3-dev libgl-dev libstb-dev nlohmann-json3-dev
           libutf8proc-dev libspeechd-dev libpulse-dev fonts-noto-core fonttools python3"
  [run]="libgl1-mesa-dri"
  [check]="libgtest-dev libgmock-dev"
  [test]="libgtest-dev libgmock-dev libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick python3 time strace
          wine wine64 desktop-file-utils appstream dpkg-dev fakeroot file lintian man-db icoutils
          speech-dispatcher speech-dispatcher-espeak-ng sox pulseaudio pulseaudio-utils weston adwaita-icon-theme"
  [bench]="libbenchmark-dev libgl1-mesa-dri xvfb xauth xdotool x11-utils time kwordquiz wine wine64
           speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils"
  [fuzz]="clang libclang-rt-14-dev llvm"
  [windows]="cmake make g++-mingw-w64-x86-64-posix dpkg-dev xz-utils ca-certificates nlohmann-json3-dev libstb-dev fonts-noto-core fonttools python3"
  [windows-installer]="nsis"
  [images]="librsvg2-bin icoutils"
  [package]="dpkg-dev fakeroot file"
  [screenshots]="libgl1-mesa-dri xvfb xauth xdotool x11-utils imagemagick sox pulseaudio pulseaudio-utils"
  [releases]="debootstrap debian-archive-keyring"
  [installed-journey]="xvfb xauth xdotool x11-utils imagemagick"
)
task_packages[test-linux]=$(printf '%s\n' ${task_packages[test]} | grep -vx -e wine -e wine64 | tr '\n' ' ')

packages=()
for task in "$@"; do
  [[ -n "${task_packages[$task]:-}" ]] || { echo "unknown task: $task" >&2; exit 2; }
  for package in ${task_packages[$task]}; do packages+=("$package"); done
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

# Another package manager (unattended upgrades, PackageKit on a fresh desktop) may hold apt's locks: wait for
# it, saying once who holds which. Perl (essential on Debian) asks for the fcntl lock apt and dpkg take.
lock_holder() {
  perl -MFcntl -e 'open(my $f, "+<", $ARGV[0]) or exit 0;
    my $lock = pack("s s x4 q q i x4", F_WRLCK, 0, 0, 0, 0);
    fcntl($f, F_GETLK, $lock) or exit 0;
    my ($type, $whence, $start, $len, $pid) = unpack("s s x4 q q i x4", $lock);
    exit 0 if $type == F_UNLCK;
    open(my $c, "<", "/proc/$pid/comm") and chomp(my $name = <$c>);
    print "$pid (", $name // "?", ")";' "$1" 2>/dev/null || true
}
said=""
wait_for_locks() {
  local lock holder
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock; do
    while holder=$(lock_holder "$lock") && [[ -n "$holder" ]]; do
      [[ -n "$said" ]] || echo "Waiting for another package manager to finish: process $holder holds $lock"
      said=yes
      sleep 2
    done
  done
}
apt_get() {
  wait_for_locks
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=3600 "$@"
}

echo "Installing: ${missing[*]}"
apt_get update -qq
apt_get install -y --no-install-recommends "${missing[@]}"

