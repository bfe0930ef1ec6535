#!/bin/bash
# The Windows program, tavorin.exe, under Wine on Xvfb: the window, the first-run settings beside the .exe,
# a key, and a note across a restart with its export, also from a folder whose name is not ASCII.
# Usage: test_windows_program.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"

export WINEPREFIX=${2:-} WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix at '$WINEPREFIX'" >&2; exit 2; }
APP_FILE=tavorin.exe
APP_LAUNCHER=wine
setup "${1:-}"
trap 'cleanup; wineserver --kill 2>/dev/null' EXIT

test_window_and_first_run_settings() {
    new_app_dir
    start_app_drawn || return
    [ "$(xdotool getwindowname "$WIN")" = "Tavorin" ] || fail "title is '$(xdotool getwindowname "$WIN")'"
    local geometry
    geometry=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$geometry" = "1200x800" ] || fail "window is $geometry, expected 1200x800"
    wait_until 5 file_equals "$APP_DIR/settings.json" "$DEFAULT_SETTINGS" ||
        fail "first-run settings.json differs from the defaults:
$(settings)"
    [ "$(grep -c '' "$APP_DIR/settings.json")" -eq 14 ] || fail "settings.json is not 14 lines"
}

test_right_arrow_steps() {
    new_app_dir
    start_app_drawn || return
    key Right
    expect_setting index 1
}

# Temporary files of a writer that no longer runs (Windows process ids are multiples of 4; this one is unused).
test_leftovers_of_dead_writers_are_removed() {
    new_app_dir
    touch "$APP_DIR/.comments.json.tmp.999999996.0" "$APP_DIR/.other.json.tmp.999999996.0"
    start_app_drawn || return
    [ -e "$APP_DIR/.comments.json.tmp.999999996.0" ] && fail "the leftover of a dead writer is still there"
    [ -e "$APP_DIR/.other.json.tmp.999999996.0" ] || fail "a file of another program was removed"
}

test_typed_note_is_saved_exported_and_reloaded() {
    typed_note_journey
}

test_folder_named_with_non_ascii_letters() {
    typed_note_journey "Año ñandú"
    file_equals "$APP_DIR/settings.json" "$DEFAULT_SETTINGS" || fail "settings.json there: $(settings)"
}

# Wine's SAPI has no voice that speaks: with read-aloud on the Windows hint shows, and the hands-free presentation
# steps at its interval, for nothing holds it.
test_read_aloud_without_a_voice_shows_the_hint_and_keeps_the_interval() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":true,"auto_scroll_interval":5,"index":0,"read_aloud":true}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    wait_until 15 voice_hint_shown || fail "no hint under the read-aloud switches"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/wine_hint.png"
    scroll_side_panel
    click "$FULLSCREEN_X" "$FULLSCREEN_AT_END_Y"
    record_steps 17 | tail -n +2 >"$WORK/steps"
    awk 'NR > 1 {gap = $1 - previous; printf "    step after %.2f s\n", gap > "/dev/stderr"; if (gap < 4.9 || gap > 5.6) bad = 1; steps++}
         {previous = $1} END {exit bad || steps < 2}' "$WORK/steps" ||
        fail "the steps did not come at the interval: $(tr '\n' ' ' <"$WORK/steps")"
}

run_tests test_window_and_first_run_settings test_right_arrow_steps test_leftovers_of_dead_writers_are_removed \
    test_typed_note_is_saved_exported_and_reloaded test_folder_named_with_non_ascii_letters \
    test_read_aloud_without_a_voice_shows_the_hint_and_keeps_the_interval test_no_display_fails_with_error
