#!/usr/bin/env bash
# The Linux build and tests on fresh systems of other Debian releases, as root.
#   tests/releases/run.sh [--keep] [--committed] RELEASE...   RELEASE: trixie (Debian 13), testing, bookworm, ...
#   tests/releases/run.sh --clean                              removes every system left in build-releases
# For each release, in build-releases/RELEASE:
#   base     a minimal system made with debootstrap from the machine's own Debian archive (its apt sources set,
#            nothing installed), kept untouched;
#   build    a copy of it with the source tree in /tavorin (the tracked files and the untracked ones git does not
#            ignore, as they are in the work tree; --committed: HEAD's alone), where scripts/install-deps.sh, make
#            build, make build-tests-linux, make test-linux and make package run in a clean environment;
#   install  the untouched system again, where the .deb is installed with apt-get as a learner would, then
#            tests/package/installed_journey.sh runs the installed program.
# Both systems share one apt archive cache (archives), bound onto /var/cache/apt/archives. A failure names the
# release and the part that failed; the next release runs all the same, and the exit status says whether any
# failed. The time of each part is printed per release. Systems are removed when their release is done (not with
# --keep) and at the start of the next run, never while anything is mounted below them. The tests run in a network
# namespace of their own, where no X display or sound service of the machine's, or of another run's, is found.
set -u -o pipefail

REPO=$(cd "$(dirname "$0")/../.." && pwd)
TOP="$REPO/build-releases"
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg
SYSTEM_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

usage() {
    echo "usage: $0 [--keep] [--committed] RELEASE...   or   $0 --clean" >&2
    exit 2
}

KEEP=0
COMMITTED=0
CLEAN=0
RELEASES=()
for argument in "$@"; do
    case "$argument" in
        --keep) KEEP=1 ;;
        --committed) COMMITTED=1 ;;
        --clean) CLEAN=1 ;;
        -*) usage ;;
        *) [[ "$argument" =~ ^[a-z][a-z0-9-]*$ ]] || usage; RELEASES+=("$argument") ;;
    esac
done
[ "$CLEAN" = 1 ] || [ ${#RELEASES[@]} -gt 0 ] || usage
if [ "$CLEAN" = 1 ] && [ ! -e "$TOP" ]; then
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, mounts, chroot)" >&2; exit 2; }

# Everything runs in a mount namespace of its own, with private mounts: nothing mounted here shows on the machine,
# nor reaches its /dev through propagation, and what this run mounted goes with it however it ends.
if [ "${TAVORIN_RELEASES_NAMESPACE:-}" != "$$" ]; then
    TAVORIN_RELEASES_NAMESPACE=$$ exec unshare --mount --propagation private "$0" "$@"
fi

# ---------------------------------------------------------------------------------------------------
# Mounts, processes and removal.

# The mount points at or below a folder, the last mounted first (mountinfo's fifth field, in octal escapes).
mounts_below() {
    local folder point
    folder=$(realpath -m "$1")
    awk '{ print $5 }' /proc/self/mountinfo | while read -r point; do
        point=$(printf '%b' "$point")
        [[ "$point" == "$folder" || "$point" == "$folder"/* ]] && echo "$point"
    done | tac
}

# Ends the processes whose root is a system below the folder (services a test left, a build cut short).
stop_processes_in() {
    local folder pid root tries
    folder=$(realpath -m "$1")
    for signal in TERM KILL; do
        local pids=()
        for pid in /proc/[0-9]*; do
            root=$(readlink "$pid/root" 2>/dev/null) || continue
            [[ "$root" == "$folder" || "$root" == "$folder"/* ]] && pids+=("${pid#/proc/}")
        done
        [ ${#pids[@]} -eq 0 ] && return 0
        kill -"$signal" "${pids[@]}" 2>/dev/null
        for tries in $(seq 50); do
            kill -0 "${pids[@]}" 2>/dev/null || return 0
            sleep 0.1
        done
    done
}

# Unmounts everything below a folder; fails if anything is still mounted there.
unmount_below() {
    local point tries
    for tries in 1 2 3; do
        while read -r point; do
            [ -n "$point" ] || continue
            umount "$point" 2>/dev/null || umount --lazy "$point"
        done < <(mounts_below "$1")
    done
    [ -z "$(mounts_below "$1")" ]
}

# Removes a folder of systems, only below build-releases and only when nothing is mounted below it; the systems'
# files are on one file system, so rm stays on it.
remove_systems() {
    local folder
    folder=$(realpath -m "$1")
    [ -e "$folder" ] || return 0
    [[ "$folder" == "$TOP" || "$folder" == "$TOP"/* ]] || { echo "not removing $folder: not in $TOP" >&2; return 1; }
    stop_processes_in "$folder"
    if ! unmount_below "$folder"; then
        echo "not removing $folder: still mounted below it:" >&2
        mounts_below "$folder" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$folder"
}

if [ "$CLEAN" = 1 ]; then
    remove_systems "$TOP"
    exit
fi

# The folder of the release being run and the process group of the part running in it, for the cleanup when the
# run ends or is interrupted. Each part runs as a job of its own (job control on), so the cleanup can end all of it.
set -m
CURRENT=""
PART_PID=""
stop_part() {
    local tries
    [ -n "$PART_PID" ] || return 0
    for signal in TERM KILL; do
        kill -"$signal" -- -"$PART_PID" 2>/dev/null || break
        for tries in $(seq 100); do
            kill -0 -- -"$PART_PID" 2>/dev/null || break 2
            sleep 0.1
        done
    done
    wait "$PART_PID" 2>/dev/null
    PART_PID=""
}
SUMMARY=""   # printed
cleanup() {
    trap - EXIT INT TERM HUP
    stop_part
    if [ -n "$CURRENT" ]; then
        stop_processes_in "$CURRENT"
        unmount_below "$CURRENT" || { echo "still mounted below $CURRENT:" >&2; mounts_below "$CURRENT" >&2; }
        [ "$KEEP" = 1 ] || remove_systems "$CURRENT"
    fi
    [ -n "$SUMMARY" ] || [ -z "${RELEASE:-}" ] || summary
}
on_signal() {
    echo
    [ -z "${RELEASE:-}" ] || { NAMES[$RELEASE]=$NAME; failed "$2"; }
    exit "$1"
}
trap cleanup EXIT
trap 'on_signal 130 interrupted' INT
trap 'on_signal 143 terminated' TERM
trap 'on_signal 129 "hung up"' HUP

mount_system() {
    local root=$1 archives=$2
    mount --bind /proc "$root/proc" &&
        mount --bind -o ro /sys "$root/sys" &&
        mount --bind /dev "$root/dev" &&
        mount --bind /dev/pts "$root/dev/pts" &&
        mount -t tmpfs -o mode=1777,nosuid,nodev tavorin-shm "$root/dev/shm" &&
        mount --bind "$archives" "$root/var/cache/apt/archives"
}

# ---------------------------------------------------------------------------------------------------
# The systems.

# The machine's own Debian archive and security archive, as scripts/fetch-sources.sh finds them.
source_uris() {
    sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n'
    sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' /etc/apt/sources.list 2>/dev/null
}
ARCHIVE=$(source_uris | grep -v security | head -n 1)
ARCHIVE=${ARCHIVE:-http://deb.debian.org/debian}
SECURITY=$(source_uris | grep security | head -n 1)

# "Debian 13 trixie", "Debian testing (forky)": from the system's os-release once it is made.
release_name() {
    local release=$1 os_release=${2:-}
    if [ -f "$os_release" ]; then
        local VERSION_ID="" VERSION_CODENAME=""
        eval "$(grep -E '^(VERSION_ID|VERSION_CODENAME)=' "$os_release")"
        if [ -n "$VERSION_ID" ]; then
            echo "Debian $VERSION_ID ${VERSION_CODENAME:-$release}"
        else
            echo "Debian $release${VERSION_CODENAME:+ ($VERSION_CODENAME)}"
        fi
    else
        echo "Debian $release"
    fi
}

# A minimal system of the release, with the machine's archive as its sources; a stable release gets its updates
# and security suites too. Nothing is installed beyond what debootstrap installs.
make_base() {
    local release=$1 root=$2
    debootstrap --variant=minbase --keyring="$KEYRING" "$release" "$root" "$ARCHIVE" || return
    {
        echo "deb [signed-by=$KEYRING] $ARCHIVE $release main"
        if grep -q '^VERSION_ID=' "$root/etc/os-release"; then
            echo "deb [signed-by=$KEYRING] $ARCHIVE $release-updates main"
            [ -z "$SECURITY" ] || echo "deb [signed-by=$KEYRING] $SECURITY $release-security main"
        fi
    } >"$root/etc/apt/sources.list"
    # The archive's testing suite may be a snapshot whose Release is past its Valid-Until date; its signature is
    # still checked.
    if [ "$release" = testing ]; then
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99tavorin-valid-until"
    fi
    # No service starts when a package is installed in a chroot; the tests start their own.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
}

# The source tree into a system's /tavorin: the work tree's tracked files and the untracked ones git does not
# ignore (a developer's uncommitted work is tried too), or with --committed, HEAD's.
copy_source() {
    local target=$1/tavorin
    mkdir -p "$target"
    if [ "$COMMITTED" = 1 ]; then
        git -C "$REPO" archive HEAD | tar -x -C "$target"
        return
    fi
    (cd "$REPO" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"   # not the tracked files deleted
        done | tar --null -T - -c) | tar -x -C "$target"
}

# Runs a command in a system's /tavorin with a clean environment. offline_in_system runs it in a network
# namespace of its own as well, for the tests: an X display is found through an abstract socket, which every chroot
# of the machine shares, so a test's Xvfb would otherwise meet another run's or the machine's own on the same
# display number.
in_system() {
    local root=$1
    shift
    local environment=(HOME=/root PATH="$SYSTEM_PATH" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
    [ -z "${CI+set}" ] || environment+=(CI="$CI")
    ${OFFLINE:+unshare --net} chroot "$root" /usr/bin/env -i "${environment[@]}" \
        /bin/bash -c 'cd /tavorin && exec "$@"' in_system "$@"
}
offline_in_system() {
    OFFLINE=yes in_system "$@"
}
OFFLINE=""

# ---------------------------------------------------------------------------------------------------
# The parts of one release, each timed.

PARTS=(debootstrap installs build "test build" ctest package "package install" "installed journey")
declare -A TIMES=()
declare -A FAILURES=()
declare -A NAMES=()
NAME=""
RELEASE=""

failed() {
    echo "FAIL ($NAME): $1"
    FAILURES[$RELEASE]="${FAILURES[$RELEASE]:+${FAILURES[$RELEASE]}, }$1"
}

# Runs one part as a job, so that a signal ends the wait at once and the cleanup can end the part.
part() {
    local what=$1 start status
    shift
    echo
    echo "==== $NAME: $what"
    start=$SECONDS
    "$@" </dev/null &
    PART_PID=$!
    wait "$PART_PID"
    status=$?
    PART_PID=""
    TIMES[$RELEASE/$what]=$((SECONDS - start))
    [ "$status" -eq 0 ] || { failed "$what"; return 1; }
}

build_in_system() {
    local root=$1
    part installs in_system "$root" bash scripts/install-deps.sh build run test-linux package || return
    part build in_system "$root" make build || return
    part "test build" in_system "$root" make build-tests-linux || return
    part ctest offline_in_system "$root" make test-linux   # the package is still made and tried when a test fails
    part package in_system "$root" make package
}

# The package as a learner installs it, into a system that has nothing else yet: every library the program
# links must come with it. Then the journey of the installed program, with the tools it drives it with.
install_in_system() {
    local root=$1 deb
    deb=$(basename "$(ls "$root"/tavorin/out/tavorin_*.deb)")
    part "package install" in_system "$root" sh -c '
        cd out && apt-get update -q && apt-get install -y -q "./$1" || exit
        missing=$(ldd /usr/bin/tavorin | grep "not found")
        [ -z "$missing" ] || { echo "the installed program lacks: $missing"; exit 1; }' sh "$deb" || return
    part "installed journey" installed_journey "$root" "$deb"
}

installed_journey() {
    local root=$1 deb=$2
    in_system "$root" bash scripts/install-deps.sh installed-journey &&
        offline_in_system "$root" env TAVORIN_WINDOW_LAYOUT=/tavorin/out/window_layout.sh \
            bash tests/package/installed_journey.sh "out/$deb"
}

run_release() {
    local dir="$TOP/$RELEASE"
    NAME=$(release_name "$RELEASE")
    CURRENT=$dir
    remove_systems "$dir" || { failed "removing the last run's systems"; return; }
    mkdir -p "$dir/archives/partial" "$dir/out"

    part debootstrap make_base "$RELEASE" "$dir/base" || return
    NAME=$(release_name "$RELEASE" "$dir/base/etc/os-release")
    cp -a "$dir/base" "$dir/build" && copy_source "$dir/build" && mount_system "$dir/build" "$dir/archives" ||
        { failed "making the build system"; return; }
    build_in_system "$dir/build"
    # What the install system needs from the build: the package, and where the program draws what the journey
    # clicks (written by the test window.layout).
    [ -z "${FAILURES[$RELEASE]:-}" ] || [ "${FAILURES[$RELEASE]}" = ctest ] || return
    cp "$dir"/build/tavorin/build/package/tavorin_*.deb "$dir/build/tavorin/build-test/window_layout.sh" "$dir/out/" ||
        { failed "taking the package out of the build system"; return; }
    stop_processes_in "$dir/build"
    unmount_below "$dir/build" || { failed "unmounting the build system"; return; }
    [ "$KEEP" = 1 ] || remove_systems "$dir/build"

    if [ "$KEEP" = 1 ]; then cp -a "$dir/base" "$dir/install"; else mv "$dir/base" "$dir/install"; fi &&
        copy_source "$dir/install" && cp -a "$dir/out" "$dir/install/tavorin/out" &&
        mount_system "$dir/install" "$dir/archives" || { failed "making the install system"; return; }
    install_in_system "$dir/install"
}

minutes() {
    [ -n "${1:-}" ] && printf '%d:%02d' $(($1 / 60)) $(($1 % 60)) || printf -- '-'
}

summary() {
    local release total what time
    SUMMARY=yes
    echo
    echo "Times (minutes:seconds)"
    printf '%-24s' ""
    for what in "${PARTS[@]}" total; do printf '  %s' "$what"; done
    echo
    for release in "${RELEASES[@]}"; do
        printf '%-24s' "${NAMES[$release]:-Debian $release}"
        total=0
        for what in "${PARTS[@]}"; do
            time=${TIMES[$release/$what]:-}
            total=$((total + ${time:-0}))
            printf "  %${#what}s" "$(minutes "$time")"
        done
        printf '  %5s\n' "$(minutes "$total")"
    done
    echo
    for release in "${RELEASES[@]}"; do
        if [ -n "${FAILURES[$release]:-}" ]; then
            echo "FAIL (${NAMES[$release]:-Debian $release}): ${FAILURES[$release]}"
        elif [ -z "${TIMES[$release/debootstrap]:-}" ]; then
            echo "NOT RUN (Debian $release)"
        else
            echo "PASS (${NAMES[$release]:-Debian $release})"
        fi
    done
}

"$REPO/scripts/install-deps.sh" releases || exit
for RELEASE in "${RELEASES[@]}"; do
    start=$SECONDS
    run_release
    NAMES[$RELEASE]=$NAME
    stop_processes_in "$CURRENT"
    unmount_below "$CURRENT" || failed "unmounting"
    [ "$KEEP" = 1 ] || remove_systems "$CURRENT" || failed "removing the systems"
    CURRENT=""
    echo "==== $NAME: done in $(minutes $((SECONDS - start)))"
done
summary
for release in "${RELEASES[@]}"; do
    [ -z "${FAILURES[$release]:-}" ] || exit 1
done
