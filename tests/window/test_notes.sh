#!/bin/bash
# Notes typed into the card: comments.json, keyboard focus, restart and the Markdown export; a note that cannot be
# saved (a read-only folder, a full disk) said under the field and saved once there is room, with no key pressed;
# the 2000-character limit, which cuts nothing already written; emoji and flags typed, stored whole; the euro sign
# drawn by the fonts.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

source "$(dirname "$0")/notes.sh"
source "$(dirname "$0")/data_folder.sh"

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

test_note_in_a_read_only_folder_is_saved_once_it_can_be_written() {
    writable_app_dir || return
    note_saved_once_there_is_room data_folder_read_only data_folder_writable note_not_saved_read_only_en
    stop_app
    APP_RUN=()  # the tests after it run the program as themselves
}

# On a disk of its own (a tmpfs, which only root may mount): the data folder in the learner's XDG_DATA_HOME there,
# the program's folder read-only, the Spanish interface.
test_note_on_a_full_disk_is_saved_once_there_is_room() {
    can_mount_a_disk || return
    read_only_app_dir || return
    DISK="$HOME_DIR/disk"
    FILLER="$DISK/filler"
    mkdir -p "$DISK"
    mount -t tmpfs -o size=2m tmpfs "$DISK" || { fail "could not mount a tmpfs"; return; }
    APP_RUN+=(XDG_DATA_HOME="$DISK")
    DATA_DIR="$DISK/tavorin"
    mkdir "$DATA_DIR"
    sed 's/"English"/"Spanish"/' <<<"$DEFAULT_SETTINGS" >"$DATA_DIR/settings.json"
    chown -R tavorin-learner: "$DISK"
    note_saved_once_there_is_room fill_the_disk free_the_disk note_not_saved_disk_full_es
    stop_app
    APP_RUN=()
    umount "$DISK" || fail "could not unmount $DISK"
}

test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end() {
    nearly_full_note_keeps_its_end
}

test_emoji_typed_are_stored_whole() {
    emoji_are_stored_whole
}

test_euro_sign_is_drawn_by_the_fonts() {
    euro_sign_is_drawn
}

run_tests test_typed_note_is_saved_exported_and_reloaded test_keys_go_to_the_focused_notes_field \
    test_whitespace_note_is_not_kept test_note_counter_on_one_line test_note_typed_across_automatic_steps_stays_on_one_card \
    test_note_in_a_read_only_folder_is_saved_once_it_can_be_written test_note_on_a_full_disk_is_saved_once_there_is_room \
    test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end test_emoji_typed_are_stored_whole \
    test_euro_sign_is_drawn_by_the_fonts
