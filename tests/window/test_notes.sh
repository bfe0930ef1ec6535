#!/bin/bash
# Notes typed into the card: comments.json, keyboard focus, restart and the Markdown export; a note that cannot be
# saved (a read-only folder, a full disk) said under the field and saved once there is room, with no key pressed;
# the 2000-character limit, which cuts nothing already written.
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

# Pixels of the alert red below the notes field: the line of notes not saved yet (or a counter past the limit).
alert_pixels_below_note() {
    local x y width height
    IFS=, read -r x y width height <<<"$NOTE_STATUS_STRIP"
    convert "$SHOT" -crop "${width}x${height}+$x+$y" +repage txt:- |
        awk 'NR > 1 { split($2, c, /[(,)]/); if (c[2] >= 160 && c[3] < 128 && c[4] < 128 && c[2] - c[3] > 64) n++ }
             END { print n + 0 }'
}

not_saved_line_shown() {
    shot && [ "$(alert_pixels_below_note)" -gt 40 ]
}

not_saved_line_gone() {
    shot && [ "$(alert_pixels_below_note)" -eq 0 ]
}

# The processor time the program has used, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$APP_PID/stat"
}

# The journey of a note the data folder cannot take: typed while it cannot ($1 makes it so, $2 makes room again),
# said under the field in the language of settings.json, kept in memory, and on the disk within the try's five
# seconds once there is room, with no key pressed; there after a restart. $3 names the screenshot.
note_saved_once_there_is_room() {
    local make_it_fail=$1 make_room=$2 shot_name=$3
    start_app_drawn || return
    focus_notes_field
    xdotool type --delay 30 'uno'
    expect_note Hola 'uno'
    "$make_it_fail" || { fail "could not take the room away"; return; }
    xdotool type --delay 30 ' dos'
    click "$NEUTRAL_X" "$NEUTRAL_Y"  # the field lets go: nothing but the next try wakes the program now
    wait_until 5 not_saved_line_shown || fail "no line under the notes field says they are not saved"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/$shot_name.png"
    note_is Hola 'uno' || fail "comments.json changed while it could not be written: $(comments)"
    local ticks
    ticks=$(cpu_ticks)
    sleep 2
    [ $(($(cpu_ticks) - ticks)) -le 10 ] || fail "busy while waiting to try again: $(($(cpu_ticks) - ticks)) ticks in 2 s"
    "$make_room" || { fail "could not make room again"; return; }
    local room=$SECONDS
    wait_until 6 note_is Hola 'uno dos' || fail "not on the disk $((SECONDS - room)) s after there was room: $(comments)"
    wait_until 2 not_saved_line_gone || fail "the line under the notes field stays once they are saved"
    restart_app || return
    expect_note Hola 'uno dos'
}

data_folder_read_only() {
    chmod 555 "$DATA_DIR"
}

data_folder_writable() {
    chmod 755 "$DATA_DIR"
}

test_note_in_a_read_only_folder_is_saved_once_it_can_be_written() {
    writable_app_dir || return
    note_saved_once_there_is_room data_folder_read_only data_folder_writable note_not_saved_read_only_en
    stop_app
    APP_RUN=()  # the tests after it run the program as themselves
}

DISK=""
FILLER=""

fill_the_disk() {
    dd if=/dev/zero of="$FILLER" bs=64k 2>/dev/null
    [ "$(df --output=avail "$DISK" | tail -n 1)" -eq 0 ]
}

free_the_disk() {
    rm -f "$FILLER"
}

# On a disk of its own (a tmpfs, which only root may mount): the data folder in the learner's XDG_DATA_HOME there,
# the program's folder read-only, the Spanish interface.
test_note_on_a_full_disk_is_saved_once_there_is_room() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "    not root: no tmpfs of its own to fill; the full disk is not tried"
        return
    fi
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

# Code points of a comments.json note, and whether the note is the given file's with `start` before it.
note_starts_with() {
    python3 - "$DATA_DIR/comments.json" "$1" "$2" <<'PYTHON'
import json, sys
notes = json.load(open(sys.argv[1]))["notes"]
expected = sys.argv[3] + json.load(open(sys.argv[2]))["notes"]["Hola"]
sys.exit(0 if notes.get("Hola") == expected and len(expected) <= 2000 else 1)
PYTHON
}

# Ten letters typed at the start of a note of 1995 characters (in four long lines, so the field keeps its
# place): the first five go in, and the note's end stays where it was.
test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end() {
    new_app_dir
    python3 - "$DATA_DIR/comments.json" <<'PYTHON'
import json, sys
lines = ["línea %d: %s" % (n, "ñ" * 500) for n in range(1, 5)]
note = "\n".join(lines)
note = note[:1995 - 4] + " FIN"
assert len(note) == 1995
json.dump({"notes": {"Hola": note}}, open(sys.argv[1], "w"), ensure_ascii=False)
PYTHON
    cp "$DATA_DIR/comments.json" "$WORK/nearly_full.json"
    start_app_drawn || return
    focus_notes_field
    key ctrl+Home
    xdotool type --delay 30 'abcdefghij'
    wait_until 5 note_starts_with "$WORK/nearly_full.json" abcde ||
        fail "the note is not 'abcde' and the whole of what it was: $(head -c 300 "$DATA_DIR/comments.json") ..."
    shot
    [ "$(alert_pixels_below_note)" -gt 0 ] || fail "the counter does not turn red for the letters refused"
}

run_tests test_typed_note_is_saved_exported_and_reloaded test_keys_go_to_the_focused_notes_field \
    test_whitespace_note_is_not_kept test_note_counter_on_one_line test_note_typed_across_automatic_steps_stays_on_one_card \
    test_note_in_a_read_only_folder_is_saved_once_it_can_be_written test_note_on_a_full_disk_is_saved_once_there_is_room \
    test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end
