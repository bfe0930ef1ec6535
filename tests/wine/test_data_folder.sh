#!/bin/bash
# The Windows program under Wine: in a program folder the learner cannot write, settings and notes go to
# %APPDATA%\Tavorin and come back from there after a restart; in a writable one nothing goes there.
# Usage: test_data_folder.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"
source "$(dirname "$0")/../window/data_folder.sh"
source "$(dirname "$0")/../window/practice.sh"

readonly SHARED_PREFIX=${2:-}
[ -f "$SHARED_PREFIX/system.reg" ] || { echo "no Wine prefix at '$SHARED_PREFIX'" >&2; exit 2; }
export WINEDEBUG=-all
APP_FILE=tavorin.exe
APP_LAUNCHER=wine
setup "${1:-}"

# Wine serves only the owner of a prefix, so the learner runs in a copy of its own.
LEARNER_PREFIX="$WORK/prefix"
stop_learner_wine() {
    [ -d "$LEARNER_PREFIX" ] && "${APP_RUN[@]}" WINEPREFIX="$LEARNER_PREFIX" wineserver --kill 2>/dev/null
}
trap 'stop_learner_wine; cleanup' EXIT

use_learner_prefix() {
    if [ ! -d "$LEARNER_PREFIX" ]; then
        cp -a "$SHARED_PREFIX" "$LEARNER_PREFIX"
        rm -f "$LEARNER_PREFIX/wineserver"  # names the owner's private server folder
        [ "$(id -u)" -ne 0 ] || chown -R tavorin-learner: "$LEARNER_PREFIX"
    fi
    APP_RUN+=(WINEPREFIX="$LEARNER_PREFIX")
}

# %APPDATA%\Tavorin of whoever Wine takes the learner for.
roaming_folders() {
    find "$LEARNER_PREFIX/drive_c/users" -mindepth 4 -maxdepth 4 -ipath '*/AppData/Roaming/Tavorin' 2>/dev/null
}

roaming_settings_written() {
    local folder
    folder=$(roaming_folders)
    [ -n "$folder" ] && [ -f "$folder/settings.json" ]
}

# A read-only program folder and the learner's own prefix; DATA_DIR becomes %APPDATA%\Tavorin. Where Wine keeps
# the profile depends on the user name it takes: it is found from a first run's settings.
read_only_app_dir_with_appdata() {
    read_only_app_dir || return
    use_learner_prefix
    start_app || return
    wait_until 20 roaming_settings_written || { fail "no settings.json in %APPDATA%\\Tavorin"; return 1; }
    DATA_DIR=$(roaming_folders)
    echo "    data folder: ${DATA_DIR#"$LEARNER_PREFIX"/}"
    stop_app
}

test_read_only_program_folder_keeps_data_in_appdata() {
    read_only_app_dir_with_appdata || return
    note_and_language_survive_a_restart
    program_folder_untouched
}

test_read_only_program_folder_keeps_progress_in_appdata() {
    read_only_app_dir_with_appdata || return
    first_answer_is_kept
    program_folder_untouched
}

test_writable_program_folder_leaves_appdata_alone() {
    writable_app_dir || return
    use_learner_prefix
    roaming_folders | xargs -r -d '\n' rm -rf
    note_and_language_survive_a_restart
    [ -z "$(roaming_folders)" ] || fail "a writable program folder, yet Wine's profile got $(roaming_folders)"
}

run_tests test_read_only_program_folder_keeps_data_in_appdata test_read_only_program_folder_keeps_progress_in_appdata \
    test_writable_program_folder_leaves_appdata_alone
