#!/bin/bash
# A card scrolled down to its notes, then another card shown by a key (Right, S) or by a search typed into the
# search field: the new card opens at its top, its Spanish text on screen.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

source "$(dirname "$0")/notes.sh"

test_next_card_opens_at_its_top() {
    new_cards_open_at_their_top
}

run_tests test_next_card_opens_at_its_top
