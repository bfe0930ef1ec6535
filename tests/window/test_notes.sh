#!/bin/bash
# Notes typed into the card: comments.json, keyboard focus, restart and the Markdown export.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

source "$(dirname "$0")/notes.sh"

test_typed_note_is_saved_exported_and_reloaded() {
    typed_note_journey
}

test_keys_go_to_the_focused_notes_field() {
    new_app_dir
    start_app_drawn || return
    focus_notes_field
    xdotool type --delay 30 'ab'
    key Left                    # moves the text cursor, not the card
    xdotool type --delay 30 'X'
    expect_note Hola 'aXb'
    key S
    key Right
    expect_note Hola 'aXSb'
    expect_setting_stays index 0

    # Once the field has lost the focus the keys step again.
    click "$NEUTRAL_X" "$NEUTRAL_Y"
    key Right
    expect_setting index 1
    expect_note Hola 'aXSb'
}

test_whitespace_note_is_not_kept() {
    new_app_dir
    start_app_drawn || return
    focus_notes_field
    xdotool type --delay 30 'a'
    expect_note Hola 'a'
    key BackSpace
    wait_until 5 grep -qx '  "notes": {}' "$APP_DIR/comments.json" ||
        fail "deleting the last character left: $(comments)"
    xdotool type --delay 30 '   '
    sleep 0.3
    grep -qx '  "notes": {}' "$APP_DIR/comments.json" || fail "a note of spaces was stored: $(comments)"
}

# Rows of the counter strip holding text (red channel at least 0x40; borders and fills are darker).
counter_text_rows() {
    local x y width height
    IFS=, read -r x y width height <<<"$COUNTER_STRIP"
    convert "$SHOT" -crop "${width}x${height}+$x+$y" +repage txt:- |
        awk 'NR > 1 { split($1, p, /[,:]/); split($2, c, /[(,)]/); if (c[2] >= 64) rows[p[2]] = 1 }
             END { print length(rows) }'
}

# The counter under the notes field ("0/2000", 11 points) sits on one line.
test_note_counter_on_one_line() {
    new_app_dir
    start_app_drawn || return
    scroll_card_to_bottom
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"   # no hover border on the field
    sleep 0.2
    shot
    local rows
    rows=$(counter_text_rows)
    [ "$rows" -ge 3 ] || fail "no counter text found under the notes field"
    [ "$rows" -le 10 ] || fail "the counter 0/2000 spans $rows pixel rows: it wraps onto several lines"
}

test_note_typed_across_automatic_steps_stays_on_one_card() {
    note_typed_across_automatic_steps
}

run_tests test_typed_note_is_saved_exported_and_reloaded test_keys_go_to_the_focused_notes_field \
    test_whitespace_note_is_not_kept test_note_counter_on_one_line test_note_typed_across_automatic_steps_stays_on_one_card
