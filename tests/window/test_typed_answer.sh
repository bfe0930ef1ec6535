#!/bin/bash
# Typing the answer in recall practice: "Buenos dias" for "Buenos días" is right but for the accents, and Enter
# takes the answer it suggests.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/typed_answer.sh"
setup "${1:-}"
trap cleanup EXIT

test_typed_answers_are_compared_and_kept() {
    typed_answer_journey
}

run_tests test_typed_answers_are_compared_and_kept
