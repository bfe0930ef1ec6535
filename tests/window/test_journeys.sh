#!/bin/bash
# User journeys through keys, swipes and side panel clicks, observed through settings.json and the screen.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

test_first_run_writes_default_settings_only() {
    new_app_dir
    start_app_drawn || return
    wait_until 5 file_equals "$APP_DIR/settings.json" "$DEFAULT_SETTINGS" ||
        fail "first-run settings.json differs from the defaults:
$(settings)"
    [ -e "$APP_DIR/comments.json" ] && fail "comments.json created without a note"
    compgen -G "$APP_DIR/notes_export_*" >/dev/null && fail "export file created without a click"
    true
}

test_keys_step_and_shuffle() {
    new_app_dir
    start_app_drawn || return
    # One press at a time: presses that land in the same frame step only once.
    key Right
    expect_setting index 1
    key Right
    expect_setting index 2
    key Right
    expect_setting index 3
    key S                       # shift+s: modifiers are not looked at
    expect_setting index 0
    key Right
    expect_setting index 1
    key ctrl+s
    expect_setting index 0
    # Wraps backwards from the first card to the last of the 587.
    key Left
    expect_setting index 586
    key Right
    expect_setting index 0
    # Escape means nothing in the normal view.
    key Escape
    expect_setting_stays index 0
}

test_swipe_needs_more_than_80_points() {
    new_app_dir
    start_app_drawn || return
    swipe -25 -25 -25 -25       # 100 left: next
    expect_setting index 1
    swipe -20 -20 -20 -20       # exactly 80 left: nothing
    expect_setting_stays index 1
    swipe 20 20 20 20           # exactly 80 right: nothing
    expect_setting_stays index 1
    swipe 27 27 27              # 81 right: previous
    expect_setting index 0
    swipe 27 27 27              # and from the first card to the last
    expect_setting index 586
}

test_language_persists_across_restart() {
    new_app_dir
    start_app_drawn || return
    click "$LANG_ES_X" "$LANG_ES_Y"
    expect_setting ui_language '"Spanish"'
    [ "$(xdotool getwindowname "$WIN")" = "Tavorin" ] || fail "title changed with the language"

    restart_app || return
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"    # no hover colour on the buttons
    # Loaded, not merely left on disk: the Espanol button is the selected one.
    expect_pixel "$LANG_ES_FILL_X" "$LANG_ES_FILL_Y" 7C6CF0 "selected Espanol button after restart"
    expect_pixel "$LANG_EN_FILL_X" "$LANG_EN_FILL_Y" 181822 "unselected English button after restart"
    expect_setting ui_language '"Spanish"'

    click "$LANG_EN_X" "$LANG_EN_Y"
    expect_setting ui_language '"English"'
}

test_level_rows_empty_the_list() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":10,"index":5}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    expect_setting index 5
    expect_pixel "$CARD_X" "$CARD_Y" 1A1A24 "card fill"

    click "$LEVEL_X" "$LEVEL_A1_Y"      # the only active level: nothing happens
    expect_setting_stays active_levels '["A1"]'
    expect_setting index 5

    click "$LEVEL_X" "$LEVEL_A2_Y"
    expect_setting active_levels '["A1","A2"]'
    expect_setting index 0

    click "$LEVEL_X" "$LEVEL_A1_Y"
    expect_setting active_levels '["A2"]'
    # No A2 entries: "No expressions" in place of the card, so no card fill and no stripe.
    expect_pixel "$CARD_X" "$CARD_Y" 0D0D12 "card area with an empty list"
    expect_pixel "$STRIPE_X" "$STRIPE_Y" 0D0D12 "stripe area with an empty list"
    # Keys and swipes have nothing to step through.
    key Left
    swipe -30 -30 -30
    expect_setting_stays index 0
}

window_geometry() {
    xwininfo -id "$WIN" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
}

geometry_is() {
    [ "$(window_geometry)" = "$1" ]
}

expect_geometry() {
    wait_until 5 geometry_is "$1" || fail "$2: window is $(window_geometry), expected $1"
}

test_fullscreen_and_back() {
    new_app_dir
    start_app_drawn || return
    click "$FULLSCREEN_X" "$FULLSCREEN_Y"
    expect_geometry "${SCREEN_W}x${SCREEN_H}+0+0" "after the Fullscreen button"
    # The fullscreen view has no side panel.
    expect_pixel "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 0D0D12 "left of the fullscreen view"
    key Right
    expect_setting index 1
    key Escape
    expect_geometry "1200x800+0+0" "after Escape"
    expect_pixel "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 12121A "side panel back after Escape"

    # The exit button leaves fullscreen too; the choice is not persisted.
    click "$FULLSCREEN_X" "$FULLSCREEN_Y"
    expect_geometry "${SCREEN_W}x${SCREEN_H}+0+0" "second time after the Fullscreen button"
    wait_until 5 pixel_is "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 0D0D12
    click "$EXIT_FS_X" "$EXIT_FS_Y"
    expect_geometry "1200x800+0+0" "after the Exit (ESC) button"
    settings | grep -qi fullscreen && fail "fullscreen written to settings.json"
    true
}

test_auto_advance_from_saved_settings() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":true,"auto_scroll_interval":5,"index":0}' \
        >"$APP_DIR/settings.json"
    local started=$SECONDS
    start_app_drawn || return
    # The first automatic step comes one interval (5 s) after start, not at once.
    sleep 2.5
    if [ $((SECONDS - started)) -lt 4 ]; then
        setting_is index 0 || fail "advanced too early: index $(setting index)"
    fi
    expect_setting index 1 10
    expect_setting auto_scroll true
    # Switching it off in the side panel stops the advance.
    click "$AUTO_SCROLL_X" "$AUTO_SCROLL_Y"
    expect_setting auto_scroll false
    local at
    at=$(setting index)
    sleep 6
    setting_is index "$at" || fail "still advancing after switching off: index $(setting index)"
}

run_tests test_first_run_writes_default_settings_only test_keys_step_and_shuffle \
    test_swipe_needs_more_than_80_points test_language_persists_across_restart \
    test_level_rows_empty_the_list test_fullscreen_and_back test_auto_advance_from_saved_settings
