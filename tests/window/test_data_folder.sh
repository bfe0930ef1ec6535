#!/bin/bash
# Where settings and notes live: beside the program when its folder can be written, otherwise in the learner's
# own data folder ($XDG_DATA_HOME/tavorin, by default ~/.local/share/tavorin), read back from there after a restart.
# One copy per data folder: a second start on it calls the running copy to the front and ends; a copy killed with
# kill -9 leaves no obstacle; copies in other folders, or in a folder nobody can write, run side by side.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/notes.sh"
source "$(dirname "$0")/data_folder.sh"
setup "${1:-}"

test_read_only_program_folder_keeps_data_in_the_home() {
    read_only_app_dir || return
    DATA_DIR="$HOME_DIR/.local/share/tavorin"
    note_and_language_survive_a_restart
    program_folder_untouched
}

test_read_only_program_folder_follows_xdg_data_home() {
    read_only_app_dir || return
    APP_RUN+=(XDG_DATA_HOME="$HOME_DIR/data")  # made by the program, as the folder in it
    DATA_DIR="$HOME_DIR/data/tavorin"
    note_and_language_survive_a_restart
    [ -e "$HOME_DIR/.local" ] && fail "wrote into ~/.local although XDG_DATA_HOME is set"
    program_folder_untouched
}

test_writable_program_folder_is_the_data_folder() {
    writable_app_dir || return
    note_and_language_survive_a_restart
    local left
    left=$(find "$HOME_DIR" -mindepth 1 ! -path "$HOME_DIR/.cache*" | head)
    [ -z "$left" ] && return
    fail "a writable program folder, yet the home got: $left"
}

# Beside the program, and in the home when the program's folder is read-only: wherever the data folder is.
test_second_start_on_the_same_folder_calls_the_first_to_the_front() {
    local folder
    for folder in writable_app_dir read_only_app_dir; do
        echo "    $folder"
        "$folder" || return
        [ "$folder" = read_only_app_dir ] && DATA_DIR="$HOME_DIR/.local/share/tavorin"
        second_start_calls_the_first_to_the_front
        stop_app
    done
}

# Without a window manager a hidden window is an unmapped one: the call maps it again.
test_second_start_shows_a_hidden_window_again() {
    APP_RUN=()
    new_app_dir
    start_app_drawn || return
    xdotool windowunmap --sync "$WIN" 2>/dev/null
    wait_until 5 no_visible_window || { fail "the window could not be hidden"; return; }
    second_start_is_refused
    wait_until 5 find_window || { fail "the hidden window did not come back"; return; }
    wait_until 5 window_in_front || fail "the window came back without the keyboard"
}

test_killed_copy_blocks_no_start() {
    APP_RUN=()
    killed_copy_blocks_no_start
    [ "$(cat "$DATA_DIR/tavorin.lock")" = "$APP_PID" ] ||
        fail "tavorin.lock names '$(cat "$DATA_DIR/tavorin.lock")', not the running copy, $APP_PID"
}

test_copies_on_two_folders_run_side_by_side() {
    APP_RUN=()
    copies_on_two_folders_run_side_by_side
}

# Neither the program's folder nor the home can be written: the program runs without saving and without a lock,
# so a second copy is not stopped either.
test_folder_nobody_can_write_stops_no_start() {
    read_only_app_dir || return
    chmod 555 "$HOME_DIR"
    start_app || return
    wait_until 20 pixel_is "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 12121A || fail "first frame was not drawn"
    "${APP_RUN[@]}" "$APP_BIN" </dev/null >/dev/null 2>"$WORK/second.log" &
    local second=$!
    wait_until 30 windows_are 2 || fail "the second copy opened no window; standard error: $(cat "$WORK/second.log")"
    kill -0 "$second" 2>/dev/null || fail "the second copy ended: $(cat "$WORK/second.log")"
    kill "$second" 2>/dev/null
    wait "$second" 2>/dev/null
    program_folder_untouched
    [ -z "$(ls -A "$HOME_DIR")" ] || fail "the read-only home got $(ls -A "$HOME_DIR")"
}

run_tests test_read_only_program_folder_keeps_data_in_the_home \
    test_read_only_program_folder_follows_xdg_data_home \
    test_writable_program_folder_is_the_data_folder \
    test_second_start_on_the_same_folder_calls_the_first_to_the_front \
    test_second_start_shows_a_hidden_window_again \
    test_killed_copy_blocks_no_start \
    test_copies_on_two_folders_run_side_by_side \
    test_folder_nobody_can_write_stops_no_start
