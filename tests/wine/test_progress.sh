#!/bin/bash
# The Progress view in the Windows program under Wine: answers given, the program restarted, the view opened from
# the side panel and left again.
# Usage: test_progress.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/practice.sh"
source "$(dirname "$0")/../window/progress.sh"

setup_windows_program "${1:-}" "${2:-}"
trap 'cleanup; wineserver --kill 2>/dev/null' EXIT

test_answers_are_in_the_view_after_a_restart() {
    progress_view_journey
}

run_tests test_answers_are_in_the_view_after_a_restart
