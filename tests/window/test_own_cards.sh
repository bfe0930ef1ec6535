#!/bin/bash
# The learner's own cards: one made in the form by keys is saved to cards.json, and after a restart found by the
# search, read aloud by a private Speech Dispatcher and answered in practice; a damaged cards.json is kept aside.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/speech.sh"
source "$(dirname "$0")/notes.sh"
source "$(dirname "$0")/practice.sh"
source "$(dirname "$0")/own_cards.sh"
setup "${1:-}"
start_private_speech "$WORK"
trap 'stop_private_speech; cleanup' EXIT

# Read-aloud switched on by its checkbox: R reads the card found, then read-aloud goes off again.
own_card_is_read_aloud() {
    click "$READ_ALOUD_OWN_X" "$READ_ALOUD_OWN_Y"
    expect_setting read_aloud true
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    expect_r_speaks "R on the card made" 0.6 4.0 >/dev/null
    click "$READ_ALOUD_OWN_X" "$READ_ALOUD_OWN_Y"
    expect_setting read_aloud ''  # written only while on
}

test_card_made_is_saved_found_read_aloud_and_practised() {
    own_card_journey own_card_is_read_aloud
}

test_damaged_cards_file_is_kept() {
    damaged_cards_file_is_kept
}

run_tests test_card_made_is_saved_found_read_aloud_and_practised test_damaged_cards_file_is_kept
