#!/bin/bash
# The Debian release the package's version names (cmake/debian-release.cmake), from the /etc/os-release and the
# base-files version of each kind of release: stable ones by their number, testing and unstable (which have no
# VERSION_ID) by the release they prepare; and the versions so made sort release above release.
# Usage: test_release.sh <source folder>
set -u -o pipefail
SOURCE=$(realpath "$1")
source "$(dirname "$(realpath "$0")")/check.sh" release

release_of() {
    printf '%b' "$1" >"$WORK/os-release"
    cmake -DOS_RELEASE="$WORK/os-release" -DBASE_FILES="$2" -P "$SOURCE/cmake/debian-release.cmake" 2>&1
}

# what | /etc/os-release | base-files | expected "number codename", or "error"
while IFS='|' read -r what os_release base_files expected; do
    got=$(release_of "$os_release" "$base_files")
    status=$?
    if [ "$expected" = error ]; then
        [ "$status" -ne 0 ] || fail "$what: gave '$got', expected an error"
    else
        [ "$status" -eq 0 ] && [ "$got" = "$expected" ] || fail "$what: gave '$got', expected '$expected'"
    fi
done <<'EOF'
Debian 12 at a point release|PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nNAME="Debian GNU/Linux"\nVERSION_ID="12"\nVERSION="12 (bookworm)"\nVERSION_CODENAME=bookworm\nID=debian\n|12.4+deb12u11|12 bookworm
Debian 13|PRETTY_NAME="Debian GNU/Linux 13 (trixie)"\nNAME="Debian GNU/Linux"\nVERSION_ID="13"\nVERSION="13 (trixie)"\nVERSION_CODENAME=trixie\nDEBIAN_VERSION_FULL=13.1\nID=debian\n|13.8+deb13u8|13 trixie
testing while forky is prepared|PRETTY_NAME="Debian GNU/Linux forky/sid"\nNAME="Debian GNU/Linux"\nVERSION_CODENAME=forky\nID=debian\n|14.2|14 forky
testing right after a release, base-files 14 without a point|PRETTY_NAME="Debian GNU/Linux forky/sid"\nVERSION_CODENAME=forky\nID=debian\n|14|14 forky
a stable release keeps its number with a newer base-files|VERSION_ID="13"\nVERSION_CODENAME=trixie\n|14.2|13 trixie
no codename|VERSION_ID="13"\n|13.8|13 unstable
neither VERSION_ID nor a numbered base-files|PRETTY_NAME="Debian GNU/Linux forky/sid"\nVERSION_CODENAME=forky\n||error
EOF

# Each release's package replaces the one of the release before it (an upgrade of the system upgrades it), and a
# new version of Tavorin is newer whatever the release.
dpkg --compare-versions 1.0.0+deb12 lt 1.0.0+deb13 && dpkg --compare-versions 1.0.0+deb13 lt 1.0.0+deb14 ||
    fail "+deb12 < +deb13 < +deb14 does not hold"
dpkg --compare-versions 1.0.0+deb14 lt 1.0.1+deb12 || fail "1.0.0+deb14 sorts above 1.0.1+deb12"

[ "$FAILED" -eq 0 ] && echo "release ok"
exit "$FAILED"
