#!/bin/bash
# Typing the answer in recall practice in the Windows program under Wine.
# Usage: test_typed_answer.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/typed_answer.sh"

setup_windows_program "${1:-}" "${2:-}"
trap 'cleanup; wineserver --kill 2>/dev/null' EXIT

test_typed_answers_are_compared_and_kept() {
    typed_answer_journey
}

run_tests test_typed_answers_are_compared_and_kept
