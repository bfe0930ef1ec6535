#!/bin/bash
# Builds the Debian package from the build folder, has Debian's checker (lintian) judge it, and checks what it
# holds, unpacked into a throw-away root: the files, the manual page, the changelog and the notices.
# Usage: test_deb.sh <build folder>
set -u -o pipefail
BUILD=$(realpath "$1")
readonly APP_ID=org.tavorin.Tavorin
HERE=$(dirname "$(realpath "$0")")

source "$(dirname "$(realpath "$0")")/check.sh" deb

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || {
    cat "$WORK/cpack.log"
    echo "FAIL: cpack"
    exit 1
}
# Tavorin's own version (VERSION, 1.0.0) and the package's, which adds the Debian release it is built for
# (PACKAGE_VERSION, 1.0.0+deb12).
cpack_setting() {
    sed -n 's/^set('"$1"' "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake"
}
VERSION=$(cpack_setting CPACK_PACKAGE_VERSION)
PACKAGE_VERSION=$(cpack_setting CPACK_DEBIAN_PACKAGE_VERSION)
DEB="$WORK/out/tavorin_${PACKAGE_VERSION}_amd64.deb"
[ -f "$DEB" ] || { ls "$WORK/out"; echo "FAIL: no tavorin_${PACKAGE_VERSION}_amd64.deb"; exit 1; }

field() {
    dpkg-deb -f "$DEB" "$1"
}
[ "$(field Package)" = tavorin ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$PACKAGE_VERSION" ] || fail "Version is '$(field Version)', not $PACKAGE_VERSION"
# The release in the version, as /etc/debian_version says it on a stable release (12.11: +deb12); testing's
# reads "forky/sid", and there the version needs only some release number.
release=$(sed -En 's/^([0-9]+)(\..*)?$/\1/p' /etc/debian_version)
case "$PACKAGE_VERSION" in
    "$VERSION+deb${release:-}") ;;
    "$VERSION+deb"[1-9][0-9]) [ -z "$release" ] || fail "the version $PACKAGE_VERSION names another release than Debian $release" ;;
    *) fail "the version $PACKAGE_VERSION is not $VERSION with the Debian release (+debNN)" ;;
esac
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -ge 2 ] || fail "no long Description"

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
# Depends names the packages that hold the libraries the program links (as dpkg-shlibdeps finds them) and those
# it opens with dlopen when first used (read-aloud's speech and recording's sound library, found as the library
# names among the program's strings), under this release's names; and nothing else, so no name left from
# another release (libutf8proc2 is libutf8proc3 on Debian 13) or from a library the program no longer uses.
holder() {
    local path
    path=$(PATH=$PATH:/usr/sbin:/sbin ldconfig -p | awk -v name="$1" '$1 == name && /x86-64/ { print $NF; exit }')
    [ -n "$path" ] || return 1
    { dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null; } | sed -E 's/^([^:, ]+).*/\1/' | head -n 1
}
needed=$(objdump -p "$ROOT/usr/bin/tavorin" | awk '$1 == "NEEDED" { print $2 }')
opened=$(strings -a "$ROOT/usr/bin/tavorin" | grep -E '^lib[A-Za-z0-9_.+-]+\.so\.[0-9]+$' | grep -vxF "$needed")
[ -n "$opened" ] || fail "found no library that the program opens with dlopen"
: >"$WORK/holders"
for soname in $needed; do
    package=$(holder "$soname") && [ -n "$package" ] || { fail "no installed package holds $soname"; continue; }
    echo "$package $soname" >>"$WORK/holders"
done
# A name the program opens that no package holds is one it tries in case another is missing (libGL.so.3,
# NetBSD's name); a library it needs is installed here, where it was built.
for soname in $opened; do
    if package=$(holder "$soname") && [ -n "$package" ]; then
        echo "$package $soname" >>"$WORK/holders"
    else
        echo "the program may open $soname, which no package holds here"
    fi
done
depends=$(field Depends | sed -E 's/ \([^)]*\)//g; s/ *[,|] */\n/g' | sort -u)
while read -r package soname; do
    grep -qxF "$package" <<<"$depends" || fail "Depends lacks $package, which holds $soname: $(field Depends)"
done <"$WORK/holders"
for package in $depends; do
    grep -q "^$package " "$WORK/holders" ||
        fail "Depends names $package, which holds no library the program links or opens: $(field Depends)"
done
# Read-aloud speaks through the system's speech service and its Spanish voice, which the package recommends.
[ "$(field Recommends)" = "speech-dispatcher, speech-dispatcher-espeak-ng" ] ||
    fail "Recommends is '$(field Recommends)'"
grep -q "<release version=\"$VERSION\"" "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "the AppStream metadata has no release $VERSION"

# lintian: no error and no warning; what it says at info level is shown.
lintian --display-info --tag-display-limit 0 --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 ||
    fail "lintian:
$(cat "$WORK/lintian.log")"
grep -q '^I: ' "$WORK/lintian.log" && echo "lintian, at info level:" && grep '^I: ' "$WORK/lintian.log"

expected="./usr/bin/tavorin
./usr/share/applications/$APP_ID.desktop
./usr/share/doc/tavorin/changelog.gz
./usr/share/doc/tavorin/copyright
./usr/share/icons/hicolor/256x256/apps/$APP_ID.png
./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg
./usr/share/man/man1/tavorin.1.gz
./usr/share/metainfo/$APP_ID.metainfo.xml"
files=$(cd "$ROOT" && find . -type f -o -type l | sort)
[ "$files" = "$expected" ] || fail "the package holds
$files
expected
$expected"

[ -x "$ROOT/usr/bin/tavorin" ] || fail "/usr/bin/tavorin is not executable"
file -b "$ROOT/usr/bin/tavorin" | grep -q 'ELF 64-bit.*x86-64' || fail "/usr/bin/tavorin is no x86-64 program"
[ "$(identify -format '%wx%h' "$ROOT/usr/share/icons/hicolor/256x256/apps/$APP_ID.png")" = 256x256 ] ||
    fail "the PNG icon is not 256 x 256"
grep -q '<svg' "$ROOT/usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "the scalable icon is no SVG"
grep -qx "Icon=$APP_ID" "$ROOT/usr/share/applications/$APP_ID.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=tavorin" "$ROOT/usr/share/applications/$APP_ID.desktop" || fail "the desktop entry starts something else"
# The manual page renders without a complaint and says what the learner needs.
manual=$(MANWIDTH=80 man --warnings -l "$ROOT/usr/share/man/man1/tavorin.1.gz" 2>"$WORK/man.err")
[ $? -eq 0 ] && [ ! -s "$WORK/man.err" ] || fail "man -l tavorin.1.gz: $(cat "$WORK/man.err")"
for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT 'EXIT STATUS' BUGS; do
    grep -qx "$section" <<<"$manual" || fail "the manual page has no $section section"
done
# Looked for in the text as read, whatever the line breaks and hyphens of this release's groff.
flat=$(sed -z 's/\xe2\x80\x90\n *//g; s/-\n *//g; s/\n */ /g' <<<"$manual" | tr -s ' ')
for word in settings.json comments.json XDG_DATA_HOME "Tavorin $VERSION" "$(field Maintainer)"; do
    grep -qF "$word" <<<"$flat" || fail "the manual page does not mention $word"
done
changelog_version=$(zcat "$ROOT/usr/share/doc/tavorin/changelog.gz" | sed -n '1s/^tavorin (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$PACKAGE_VERSION" ] ||
    fail "the changelog's latest entry is '$changelog_version', not $PACKAGE_VERSION"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "the AppStream metadata names another licence"
bash "$HERE/test_notices.sh" "$BUILD" "$ROOT/usr/share/doc/tavorin/copyright" || fail "the notices in copyright"

# As installed: the metadata finds its desktop entry in the same tree.
bash "$HERE/validate.sh" desktop-file-validate "$ROOT/usr/share/applications/$APP_ID.desktop" ||
    fail "desktop-file-validate"
bash "$HERE/validate.sh" appstreamcli validate-tree --no-net --no-color "$ROOT" || fail "appstreamcli validate-tree"

# Installing for real needs root and apt; a tavorin installed by other hands is left alone.
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "not root or no apt-get: the package is not installed for real"
elif dpkg-query -W -f='${Status}' tavorin 2>/dev/null | grep -q ' installed'; then
    echo "a tavorin package is already installed: the package is not installed for real"
else
    bash "$HERE/installed_journey.sh" "$DEB" || fail "the installed program"
fi

[ "$FAILED" -eq 0 ] && echo "package ok: $(basename "$DEB")"
exit "$FAILED"
