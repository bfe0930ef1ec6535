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

# The processor time the program has used, in clock ticks (under Wine, the process that runs tavorin.exe).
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

# A disk of its own that a test fills and frees: a tmpfs (only root may mount one) at DISK, filled by FILLER.
DISK=""
FILLER=""

fill_the_disk() {
    dd if=/dev/zero of="$FILLER" bs=64k 2>/dev/null
    [ "$(df --output=avail "$DISK" | tail -n 1)" -eq 0 ]
}

free_the_disk() {
    rm -f "$FILLER"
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
nearly_full_note_keeps_its_end() {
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
    # The counter is red for a moment (1.5 s) after the refusal: looked at first, while it still is, however slow
    # the machine.
    local red_seen=0
    for _ in 1 2 3; do
        shot
        [ "$(alert_pixels_below_note)" -gt 0 ] && { red_seen=1; break; }
    done
    [ "$red_seen" = 1 ] || fail "the counter does not turn red for the letters refused"
    wait_until 5 note_starts_with "$WORK/nearly_full.json" abcde ||
        fail "the note is not 'abcde' and the whole of what it was: $(head -c 300 "$DATA_DIR/comments.json") ..."
}

# Characters beyond the Basic Multilingual Plane typed into the field: an emoji, a sign and a flag (two regional
# indicators), between letters, so a character lost or split shows. comments.json holds their UTF-8 bytes as typed
# (grep -F compares bytes), not U+FFFD; read back after a restart, a letter typed at the end goes after them.
readonly EMOJI_NOTE='ok 😀 sí 👍 vamos 🇪🇸 cuesta 5 €'

emoji_are_stored_whole() {
    new_app_dir
    start_app_drawn || return
    focus_notes_field
    type_text "$EMOJI_NOTE" || return
    expect_note Hola "$EMOJI_NOTE"
    grep -q $'\xef\xbf\xbd' "$DATA_DIR/comments.json" && fail "comments.json holds U+FFFD: $(comments)"
    restart_app || return
    focus_notes_field
    key ctrl+End
    xdotool type --delay 30 '!'
    expect_note Hola "$EMOJI_NOTE!"
}

# The first character of the notes field, the field without the keyboard (no text cursor): its pixels' digest.
first_character_pixels() {
    click "$NEUTRAL_X" "$NEUTRAL_Y"
    sleep 0.3
    shot
    local x y width height
    IFS=, read -r x y width height <<<"$CURSOR"
    convert "$SHOT" -crop "30x${height}+$x+$y" +repage rgb:- | md5sum
}

# Light pixels (text) on the first character's place of the last shot: a glyph's are many more than 10.
first_character_drawn() {
    local x y width height
    IFS=, read -r x y width height <<<"$CURSOR"
    [ "$(convert "$SHOT" -crop "30x${height}+$x+$y" +repage -colorspace gray -threshold 40% \
        -format '%[fx:round(mean * w * h)]' info:)" -gt 10 ]
}

# "€" alone in the field is drawn with a glyph of its own: not with the one of a character the fonts lack,
# which an emoji gets.
euro_sign_is_drawn() {
    new_app_dir
    start_app_drawn || return
    focus_notes_field
    type_text '€' || return
    expect_note Hola '€'
    local euro
    euro=$(first_character_pixels)
    first_character_drawn || fail "nothing drawn for '€'"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/euro_sign.png"
    click "$NOTES_X" "$NOTES_Y"
    key ctrl+a
    type_text '😀' || return
    expect_note Hola '😀'
    [ "$(first_character_pixels)" != "$euro" ] || fail "'€' is drawn as the glyph of a character the fonts lack"
}

# A card scrolled down to its notes, then another card ($1 shows it): the new card opens at its top. Its Spanish
# text is on screen (the near-white of text in the rows of CARD_TEXT, where the first card's is, across the card),
# and the card is at its top: turning the wheel up over it changes none of its pixels.
card_pixels() {
    local x y width height
    IFS=, read -r x y width height <<<"$CARD_BOX"
    convert "$SHOT" -crop "${width}x${height}+$x+$y" +repage rgb:- | md5sum
}

# The rows of the Spanish text across the card: as text (txt) or as a digest (rgb).
spanish_rows() {
    local x y width height top rows
    IFS=, read -r x y width height <<<"$CARD_BOX"
    IFS=, read -r _ top _ rows <<<"$CARD_TEXT"
    convert "$SHOT" -crop "${width}x${rows}+$x+$top" +repage "$1":-
}

spanish_text_pixels() {
    spanish_rows txt | grep -c '#F5F5FA'
}

# Waits until the card is drawn the same in two shots in a row (its fade-in is over, the wheel's scrolling
# done): CARD_SEEN is then its pixels' digest, and SHOT the last shot.
CARD_SEEN=""
card_unchanged() {
    local before=$CARD_SEEN
    shot
    CARD_SEEN=$(card_pixels)
    [ "$CARD_SEEN" = "$before" ]
}

card_settled() {
    CARD_SEEN=""
    wait_until 5 card_unchanged
}

turn_wheel_up_over_card() {
    turn_wheel 4 "$SWIPE_X" "$SWIPE_Y" "$CARD_SCROLL_TURNS"
    card_settled
}

new_card_opens_at_its_top() {
    local show_another=$1 first_text text_pixels shown at_top try
    new_app_dir
    start_app_drawn || return
    card_settled
    first_text=$(spanish_rows rgb | md5sum)
    for try in 1 2; do
        scroll_card_to_bottom  # the pointer stays over the card, where the wheel turns
        card_settled
        [ "$(spanish_text_pixels)" -eq 0 ] || { fail "the card did not scroll down to its notes"; return; }
        "$show_another" || return
        sleep 0.3
        card_settled || fail "the new card is never still"
        [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/new_card_$show_another.png"
        text_pixels=$(spanish_text_pixels)
        shown=$CARD_SEEN
        turn_wheel_up_over_card
        at_top=$([ "$CARD_SEEN" = "$shown" ] && echo yes)
        # A shuffle draws the first card again one time in 587: that is no new card, so it is tried once more.
        [ -z "$at_top" ] && [ "$try" -eq 1 ] && [ "$(spanish_rows rgb | md5sum)" = "$first_text" ] || break
        echo "    the first card was drawn again: once more"
    done
    [ "$text_pixels" -gt 100 ] || fail "no Spanish text at the top of the new card ($text_pixels pixels of text there)"
    [ -n "$at_top" ] || fail "the new card was not at its top: the wheel scrolled it up"
}

# What shows another card: Right, S (a shuffle) or a search typed into the search field, which keeps the keyboard
# while it narrows the list to the cards that match.
show_next_by_key() {
    key Right
    expect_setting index 1
}

show_shuffled() {
    key S
}

show_by_search() {
    click "$SEARCH_X" "$SEARCH_Y"
    xdotool type --delay 30 'Buenos'
}

new_cards_open_at_their_top() {
    local show
    for show in show_next_by_key show_shuffled show_by_search; do
        echo "    $show"
        new_card_opens_at_its_top "$show"
        stop_app
    done
}

# Whether a tmpfs of its own may be mounted (only root may); says so when the full disk cannot be tried.
can_mount_a_disk() {
    [ "$(id -u)" -eq 0 ] && return 0
    echo "    not root: no tmpfs of its own to fill; the full disk is not tried"
    return 1
}
