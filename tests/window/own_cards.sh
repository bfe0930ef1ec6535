# The learner's own cards in the real program, for the Linux and the Windows program: a card made in the form,
# saved to cards.json, found by the search and practised after a restart; a damaged cards.json kept aside.
# Sourced after lib.sh, notes.sh (the card's pixels) and practice.sh.

readonly OWN_SPANISH='La manzana verde'
readonly OWN_ENGLISH='The green apple'
# What cards.json says of that card, in short (own_cards_summary).
readonly OWN_CARD="$OWN_SPANISH / $OWN_ENGLISH / A1 / Mis tarjetas / transcribed / 0 examples"
readonly BUILT_IN_CARDS=587
readonly DAMAGED_CARDS='{"expressions": [{"spanish": "Roto"'

# cards.json in short, one line per card: "spanish / english / level / category / transcribed / N examples".
own_cards_summary() {
    python3 - "$DATA_DIR/cards.json" <<'PY'
import json, sys
for card in json.load(open(sys.argv[1], encoding="utf-8"))["expressions"]:
    transcribed = "transcribed" if card["transcription"].strip() else "no transcription"
    print(" / ".join([card["spanish"], card["english"], card["level"], card["category"], transcribed,
                      f"{len(card['examples'])} examples"]))
PY
}

expect_own_cards() {
    expect_summary cards.json own_cards_summary "$1"
}

# The form opened by "Add card" (at the point given) in the panel scrolled to its end.
open_card_form_at() {
    scroll_side_panel
    click "$1" "$2"
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
}

# The card typed as a learner does: the Spanish field has the keyboard when the form opens, Tab goes on to the
# English, Enter saves.
add_card_by_keys() {
    open_card_form_at "$ADD_CARD_X" "$ADD_CARD_Y"
    [ -n "${TAVORIN_SHOTS:-}" ] && shot && cp "$SHOT" "$TAVORIN_SHOTS/card_form_empty.png"
    xdotool type --delay 30 "$OWN_SPANISH"
    key Tab
    xdotool type --delay 30 "$OWN_ENGLISH"
    [ -n "${TAVORIN_SHOTS:-}" ] && sleep 0.3 && shot && cp "$SHOT" "$TAVORIN_SHOTS/card_form_typed.png"
    key Return
}

# A card made in a fresh folder, shown once saved (the last of the 588 cards); after a restart it is still
# there, found by a search for its Spanish and drawn as it was, then ($1, if given, checks more of the card
# found) answered in practice.
own_card_journey() {
    local also=${1:-true} made
    new_app_dir
    start_app_drawn || return
    add_card_by_keys
    expect_own_cards "$OWN_CARD"
    echo "    cards.json: $(cat "$DATA_DIR/cards.json" | tr -s ' \n' ' ')"
    expect_setting index "$BUILT_IN_CARDS"
    card_settled || fail "the card made is never still"
    made=$(spanish_rows rgb | md5sum)
    [ "$(spanish_text_pixels)" -gt 100 ] || fail "no Spanish text on the card made"

    restart_app || return
    expect_setting index "$BUILT_IN_CARDS"  # clamped to the last built-in card had it not been read back
    key Right
    expect_setting index 0
    click "$SEARCH_X" "$SEARCH_Y"
    xdotool type --delay 30 "$OWN_SPANISH"
    card_settled || fail "the card found is never still"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/own_card_found.png"
    [ "$(spanish_rows rgb | md5sum)" = "$made" ] || fail "the search does not show the card made as it was drawn"
    "$also" || return

    switch_practice_on "$PRACTICE_AT_END_OWN_X" "$PRACTICE_AT_END_OWN_Y"
    know_it
    expect_progress "$OWN_SPANISH 2 +2 1 0"
}

# A damaged cards.json is kept as cards.json.bak and left as it was while the built-in cards are shown; the
# first card saved, by clicks this time, replaces it.
damaged_cards_file_is_kept() {
    new_app_dir
    printf '%s' "$DAMAGED_CARDS" >"$DATA_DIR/cards.json"
    start_app_drawn || return
    wait_until 5 test -e "$DATA_DIR/cards.json.bak" || fail "no cards.json.bak"
    file_equals "$DATA_DIR/cards.json.bak" "$DAMAGED_CARDS" || fail "cards.json.bak holds: $(cat "$DATA_DIR/cards.json.bak")"
    key Left
    expect_setting index $((BUILT_IN_CARDS - 1))
    file_equals "$DATA_DIR/cards.json" "$DAMAGED_CARDS" || fail "cards.json changed before a card was saved"

    open_card_form_at "$ADD_CARD_UNDER_NOTICE_X" "$ADD_CARD_UNDER_NOTICE_Y"
    xdotool type --delay 30 "$OWN_SPANISH"
    click "$FORM_ENGLISH_X" "$FORM_ENGLISH_Y"
    xdotool type --delay 30 "$OWN_ENGLISH"
    click "$FORM_SAVE_X" "$FORM_SAVE_Y"
    expect_own_cards "$OWN_CARD"
    file_equals "$DATA_DIR/cards.json.bak" "$DAMAGED_CARDS" || fail "cards.json.bak changed by the save"
}
