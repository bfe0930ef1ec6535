#!/bin/bash
# The Windows program, tavorin.exe, under Wine on Xvfb: the window, the first-run settings beside the .exe,
# a key, and a note across a restart with its export, also from a folder whose name is not ASCII. And when it
# cannot start: without a display, and on graphics without OpenGL 3 (Mesa told to offer 2.1), started with a
# standard error ("Error: ..." there, status 1) and as from Explorer (wine start), where standard error leads
# nowhere and the same text appears in a message box titled "Tavorin" (status 1 once it is closed).
# Usage: test_windows_program.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"
source "$(dirname "$0")/../window/practice.sh"

setup_windows_program "${1:-}" "${2:-}"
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

readonly OLD_GL=MESA_GL_VERSION_OVERRIDE=2.1
readonly GRAPHICS_HINT='Tavorin needs graphics that offer OpenGL 3 or later. Updating the graphics driver may help.'

test_old_graphics_with_standard_error_print_the_error() {
    # A message box would wait for a click, and the run would end with the timeout's status instead of 1.
    expect_start_error "$OLD_GL"
    no_visible_window || fail "a window appeared although standard error was there"
}

# The text of the box is read from Wine's trace of the MessageBoxW call (the prefix's registry limits the trace
# to that one call; other runs trace nothing).
message_box_call() {
    grep -a 'Call user32.MessageBoxW(' "$WORK/relay.log" | head -n 1
}

test_old_graphics_started_from_explorer_show_a_message_box() {
    new_app_dir
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW /f \
        </dev/null >/dev/null 2>&1 || { fail "could not limit Wine's trace to MessageBoxW"; return; }
    env "$OLD_GL" WINEDEBUG=+relay timeout 120 wine start /wait /unix "$APP_DIR/$APP_FILE" \
        </dev/null >/dev/null 2>"$WORK/relay.log" &
    local pid=$!
    if ! wait_until 30 find_window; then
        fail "no window titled Tavorin appeared"
        kill "$pid" 2>/dev/null
        return
    fi
    local size
    size=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "${size%x*}" -lt 800 ] && [ "${size#*x}" -lt 400 ] || fail "the window titled Tavorin is $size, no message box"
    local call
    call=$(message_box_call)
    grep -qF 'L"Error: WGL: ' <<<"$call" || fail "the box does not start with the error: $call"
    grep -qF "$GRAPHICS_HINT" <<<"$call" || fail "the box does not say what to do: $call"
    grep -qF ' L"Tavorin",' <<<"$call" || fail "the box is not titled Tavorin: $call"

    xdotool windowfocus --sync "$WIN" 2>/dev/null
    xdotool key Return
    local status
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status after the box was closed, expected 1"
    no_visible_window || fail "the box is still open"
    [ -e "$APP_DIR/settings.json" ] && fail "settings.json written without a window"
    true
}

# Wine's SAPI has no voice that speaks: with read-aloud on the Windows hint shows, and the automatic presentation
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
    # The steps are seen by polling settings.json, which under Wine can lag by a few tenths of a second; a step
    # held for speech would come 1.5 s late or more.
    awk 'NR > 1 {gap = $1 - previous; printf "    step after %.2f s\n", gap > "/dev/stderr"; if (gap < 4.4 || gap > 5.6) bad = 1; steps++}
         {previous = $1} END {exit bad || steps < 2}' "$WORK/steps" ||
        fail "the steps did not come at the interval: $(tr '\n' ' ' <"$WORK/steps")"
}

test_note_typed_across_automatic_steps_stays_on_one_card() {
    note_typed_across_automatic_steps
}

test_practice_answers_survive_a_restart() {
    practice_answers_survive_a_restart
}

test_damaged_progress_file_is_kept() {
    damaged_progress_file_is_kept
}

run_tests test_window_and_first_run_settings test_right_arrow_steps test_leftovers_of_dead_writers_are_removed \
    test_typed_note_is_saved_exported_and_reloaded test_note_typed_across_automatic_steps_stays_on_one_card \
    test_practice_answers_survive_a_restart test_damaged_progress_file_is_kept test_folder_named_with_non_ascii_letters \
    test_read_aloud_without_a_voice_shows_the_hint_and_keeps_the_interval \
    test_no_display_fails_with_error test_old_graphics_with_standard_error_print_the_error \
    test_old_graphics_started_from_explorer_show_a_message_box
