#!/bin/bash
# Installs the package for real with apt-get, runs /usr/bin/tavorin as a learner under Xvfb (a note typed,
# a restart, the note back), removes the package again and expects the learner's files to stay.
# Usage (as root): installed_journey.sh <tavorin_*.deb>
DEB=$(realpath "$1")
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"
setup /usr/bin/true

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@" >"$WORK/apt.log" 2>&1 ||
        { cat "$WORK/apt.log"; return 1; }
}
# Whatever happens, the machine is left without the package.
trap 'dpkg -s tavorin >/dev/null 2>&1 && apt_get purge tavorin; cleanup' EXIT

test_installed_program_keeps_notes_in_the_home() {
    apt_get install --no-install-recommends "$DEB" || { fail "apt-get install"; return; }
    [ -x /usr/bin/tavorin ] || fail "no /usr/bin/tavorin after installing"
    APP_BIN=/usr/bin/tavorin
    run_as_learner "$WORK/home" || { fail "no unprivileged user"; return; }
    DATA_DIR="$WORK/home/.local/share/tavorin"
    note_and_language_survive_a_restart
    stop_app

    apt_get purge tavorin || fail "apt-get purge"
    [ -e /usr/bin/tavorin ] && fail "/usr/bin/tavorin left after removing the package"
    note_is Hola "$LEARNER_NOTE!" || fail "the notes went with the package: $(ls -A "$DATA_DIR" 2>&1)"
    setting_is ui_language '"Spanish"' || fail "the settings went with the package"
}

run_tests test_installed_program_keeps_notes_in_the_home
