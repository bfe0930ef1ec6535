#!/bin/bash
# The Windows program under Wine: in a program folder the learner cannot write, settings and notes go to
# %APPDATA%\Tavorin and come back from there after a restart; in a writable one nothing goes there. One copy per
# data folder: a second start calls the running copy to the front and ends; a copy killed with kill -9 leaves no
# obstacle; copies in two folders run side by side.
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
# Wine leaves a window that an X window manager may manage to that manager, and Xvfb has none: in this prefix Wine
# stacks and focuses the windows itself, as Windows does. Another window is Wine's own Notepad, stacked with Tavorin's.
UNMANAGED_PREFIX="$WORK/unmanaged-prefix"
trap 'stop_learner_wine; [ -d "$UNMANAGED_PREFIX" ] && WINEPREFIX="$UNMANAGED_PREFIX" wineserver --kill 2>/dev/null; cleanup' EXIT
use_unmanaged_prefix() {
    if [ ! -d "$UNMANAGED_PREFIX" ]; then
        cp -a "$SHARED_PREFIX" "$UNMANAGED_PREFIX"
        rm -f "$UNMANAGED_PREFIX/wineserver"
        WINEPREFIX="$UNMANAGED_PREFIX" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
            </dev/null >/dev/null 2>&1 || { fail "could not tell Wine to manage its windows"; return 1; }
    fi
    APP_RUN=(env WINEPREFIX="$UNMANAGED_PREFIX")
    COVER=(wine notepad)
    COVER_NAME='Notepad$'
    COVER_FOCUS=click
}

# The folder as the program names it, in Windows' spelling.
shown_folder() {
    "${APP_RUN[@]}" wine winepath -w "$DATA_DIR" </dev/null 2>/dev/null | tr -d '\r'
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

test_second_start_on_the_same_folder_calls_the_first_to_the_front() {
    use_unmanaged_prefix || return
    new_app_dir
    second_start_calls_the_first_to_the_front
}

# The lock is in %APPDATA%\Tavorin when the data is: a second start there is refused too.
test_second_start_on_appdata_is_refused() {
    read_only_app_dir_with_appdata || return
    start_app_drawn || return
    second_start_is_refused
    program_folder_untouched
}

test_killed_copy_blocks_no_start() {
    use_unmanaged_prefix || return
    killed_copy_blocks_no_start
}

test_copies_on_two_folders_run_side_by_side() {
    use_unmanaged_prefix || return
    copies_on_two_folders_run_side_by_side
}

run_tests test_read_only_program_folder_keeps_data_in_appdata test_read_only_program_folder_keeps_progress_in_appdata \
    test_writable_program_folder_leaves_appdata_alone test_second_start_on_the_same_folder_calls_the_first_to_the_front \
    test_second_start_on_appdata_is_refused test_killed_copy_blocks_no_start test_copies_on_two_folders_run_side_by_side
