#!/bin/bash
# The Progress view: answers given, the program restarted, the view opened from the side panel and left again.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

source "$(dirname "$0")/practice.sh"
source "$(dirname "$0")/progress.sh"

test_answers_are_in_the_view_after_a_restart() {
    progress_view_journey
}

run_tests test_answers_are_in_the_view_after_a_restart
