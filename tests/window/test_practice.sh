#!/bin/bash
# Practice: answers kept in progress.json across a restart, a damaged file, and a read-only program folder.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

source "$(dirname "$0")/practice.sh"
source "$(dirname "$0")/data_folder.sh"

test_answers_survive_a_restart() {
    practice_answers_survive_a_restart
}

test_damaged_progress_file_is_kept() {
    damaged_progress_file_is_kept
}

test_read_only_program_folder_keeps_progress_in_the_home() {
    read_only_app_dir || return
    DATA_DIR="$HOME_DIR/.local/share/tavorin"
    first_answer_is_kept
    program_folder_untouched
}

run_tests test_answers_survive_a_restart test_damaged_progress_file_is_kept \
    test_read_only_program_folder_keeps_progress_in_the_home
