#!/bin/bash
# Where settings and notes live: beside the program when its folder can be written, otherwise in the learner's
# own data folder ($XDG_DATA_HOME/tavorin, by default ~/.local/share/tavorin), read back from there after a restart.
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

run_tests test_read_only_program_folder_keeps_data_in_the_home \
    test_read_only_program_folder_follows_xdg_data_home \
    test_writable_program_folder_is_the_data_folder
