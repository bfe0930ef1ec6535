#!/bin/bash
# The learner's own cards in the Windows program under Wine: one made in the form by keys is saved to cards.json,
# and after a restart found by the search and answered in practice; a damaged cards.json is kept aside.
# Usage: test_own_cards.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"
source "$(dirname "$0")/../window/practice.sh"
source "$(dirname "$0")/../window/own_cards.sh"

setup_windows_program "${1:-}" "${2:-}"
trap 'cleanup; wineserver --kill 2>/dev/null' EXIT

test_card_made_is_saved_found_and_practised() {
    own_card_journey
}

test_damaged_cards_file_is_kept() {
    damaged_cards_file_is_kept
}

run_tests test_card_made_is_saved_found_and_practised test_damaged_cards_file_is_kept
