# Helpers and the main journey of notes typed into the card, for the Linux and the Windows program.
# Sourced after lib.sh.

readonly NOTE='saludo informal'

comments() {
    cat "$DATA_DIR/comments.json" 2>/dev/null
}

note_is() {
    comments | grep -qxF "    \"$1\": \"$2\""
}

expect_note() {
    wait_until 5 note_is "$1" "$2" || fail "comments.json lacks \"$1\": \"$2\":
$(comments)"
}

focus_notes_field() {
    scroll_card_to_bottom
    click "$NOTES_X" "$NOTES_Y"
}

# The export file of today (UTC); an export across midnight may carry either date.
export_file() {
    ls "$DATA_DIR"/notes_export_"$(date -u +%F)".md "$DATA_DIR"/notes_export_"$(date -u -d '-1 min' +%F)".md \
        2>/dev/null | head -n 1
}

export_written() {
    [ -n "$(export_file)" ]
}

expect_export_with_note() {
    wait_until 5 export_written || { fail "no notes_export_<UTC date>.md: $(ls "$DATA_DIR")"; return; }
    local file
    file=$(export_file)
    head -n 1 "$file" | grep -qx '# Tavorin — Notes' || fail "export header: $(head -n 1 "$file")"
    grep -qx '## Hola' "$file" || fail "export lacks '## Hola':
$(cat "$file")"
    grep -qxF "> $NOTE" "$file" || fail "export lacks '> $NOTE':
$(cat "$file")"
    [ "$(grep -c '^## ' "$file")" -eq 1 ] || fail "export has other sections than Hola"
}

# Starts in a fresh folder (named by $1 if given), types a note, exports, restarts and exports again.
typed_note_journey() {
    new_app_dir "${1:-}"
    start_app_drawn || return
    focus_notes_field
    # "s" in the text must not shuffle: the note lands on Hola, the first card.
    xdotool type --delay 30 "$NOTE"
    expect_note Hola "$NOTE"
    expect_setting_stays index 0
    [ "$(comments | wc -l)" -eq 4 ] || fail "comments.json is not the 5-line layout of one note:
$(comments)"

    scroll_side_panel
    click "$EXPORT_X" "$EXPORT_Y"
    expect_export_with_note

    restart_app || return
    rm -f "$DATA_DIR"/notes_export_*.md
    sleep 0.3
    expect_note Hola "$NOTE"
    # The reloaded note is in memory: a fresh export still carries it.
    scroll_side_panel
    click "$EXPORT_X" "$EXPORT_Y"
    expect_export_with_note
    expect_note Hola "$NOTE"
}

# A learner's first session, then a restart: the Spanish interface and a note on the first card must come back
# from DATA_DIR. (Settings not read back would be overwritten with the defaults by the first frame.)
# Its first letter is no command key: on a slow machine the click into the field and that key may share a frame.
readonly LEARNER_NOTE='apuntado en casa'

note_and_language_survive_a_restart() {
    start_app_drawn || return
    click "$LANG_ES_X" "$LANG_ES_Y"
    expect_setting ui_language '"Spanish"'
    focus_notes_field
    xdotool type --delay 30 "$LEARNER_NOTE"
    expect_note Hola "$LEARNER_NOTE"

    restart_app || return
    expect_setting_stays ui_language '"Spanish"'
    # The note read back: a letter typed at its end is saved after the old text.
    focus_notes_field
    key End
    xdotool type --delay 30 '!'
    expect_note Hola "$LEARNER_NOTE!"
}

# Auto-scroll on at 5 s; a note typed slowly across two intervals stays whole on the first card, and the
# automatic step comes once the field has let go.
readonly SLOW_NOTE='typing slowly while autoscroll runs'

note_typed_across_automatic_steps() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":true,"auto_scroll_interval":5,"index":0}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    focus_notes_field
    # The note in two halves with a pause of more than an interval after each: two steps fall due meanwhile.
    xdotool type --delay 60 "${SLOW_NOTE:0:18}"
    sleep 5.5
    xdotool type --delay 60 "${SLOW_NOTE:18}"
    sleep 5.5
    expect_note Hola "$SLOW_NOTE"
    setting_is index 0 || fail "the card stepped while the note had the keyboard: index $(setting index)"
    [ "$(comments | wc -l)" -eq 4 ] || fail "the typing landed on more than one card:
$(comments)"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$DATA_DIR/comments.json" "$TAVORIN_SHOTS/comments_typed_across_steps.json"
    click "$NEUTRAL_X" "$NEUTRAL_Y"
    expect_setting index 1
}

# With a service of the system missing, its key ($1) gets in the way of nothing: Right steps, a level switched on
# is saved, and a note typed lands on Hola, the first card again.
rest_works_after_key() {
    key "$1"
    key Right
    expect_setting index 1
    click "$LEVEL_X" "$LEVEL_A2_Y"
    expect_setting active_levels '["A1","A2"]'
    focus_notes_field
    xdotool type --delay 30 "$NOTE"
    expect_note Hola "$NOTE"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
}
