#!/bin/bash
# The screen follows the program although a frame that draws what is already shown is not drawn again:
# the window appears with its first frame, the fade-in, the automatic advance and the text cursor show
# every step, and a window that was covered or resized is repainted at once; at rest nothing is sent, and
# nothing runs at all until an event or a deadline.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

readonly WATCH="$(dirname "$0")/watch_region.py"
# Rectangles "x,y,width,height" from the layout: CARD_TEXT (the card's Spanish text in the normal view),
# PROGRESS_FS (the progress bar of the fullscreen view), CURSOR (the text cursor in the "Hola" notes field).

# Records the changes of a rectangle "x,y,w,h" for some seconds, in the background; `count_changes` waits
# for the end and sets CHANGES.
WATCHER=""
watch_region() {
    rm -f "$WORK/watch.txt"  # the last watch's lines would pass for this one's start
    python3 "$WATCH" ${1//,/ } "$2" >"$WORK/watch.txt" &
    WATCHER=$!
    wait_until 20 test -s "$WORK/watch.txt" || fail "the screen watcher did not start"
}

CHANGES=0
count_changes() {
    wait "$WATCHER"
    CHANGES=$(($(wc -l <"$WORK/watch.txt") - 1))
}

test_window_appears_with_its_first_frame() {
    new_app_dir
    mkfifo "$APP_DIR/events"
    stdbuf -oL xev -root -event substructure >"$APP_DIR/events" 2>/dev/null &
    local xev_pid=$!
    # When the window is mapped, the first frame (which writes settings.json) is already done.
    (while IFS= read -r line; do
        [[ $line == MapNotify* ]] && { [ -e "$APP_DIR/settings.json" ] && echo drawn || echo blank; break; }
    done
    cat >/dev/null) <"$APP_DIR/events" >"$APP_DIR/at_map" &
    local reader=$!
    sleep 0.3
    start_app_drawn
    kill "$xev_pid"
    wait "$reader"
    [ "$(cat "$APP_DIR/at_map")" = drawn ] || fail "the window was shown before its first frame was drawn"
}

# Automatic advance every 5 s from start.
start_advancing_app() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":true,"auto_scroll_interval":5,"index":0}' \
        >"$APP_DIR/settings.json"
    start_app_drawn
}

# The card changes by itself: a key or a click while the screen is watched can reach the program late.
test_fade_in_shows_step_by_step() {
    start_advancing_app || return
    watch_region "$CARD_TEXT" 6
    count_changes
    # Over 0.18 s at the display's rate: several frames, not just the old and the new card.
    [ "$CHANGES" -ge 4 ] || fail "the card's text changed $CHANGES times while fading in: $(tr '\n' ' ' <"$WORK/watch.txt")"
    [ "$(setting index)" -ge 1 ] || fail "the card did not advance: index $(setting index)"
}

test_fullscreen_auto_advance_moves_on() {
    start_advancing_app || return
    click "$FULLSCREEN_X" "$FULLSCREEN_Y"
    watch_region "$PROGRESS_FS" 7
    count_changes
    [ "$CHANGES" -ge 1 ] || fail "the progress bar did not move in 7 s of automatic advance"
    [ "$(setting index)" -ge 1 ] || fail "the card did not advance: index $(setting index)"
}

test_notes_cursor_blinks() {
    new_app_dir
    start_app_drawn || return
    scroll_card_to_bottom
    click "$NOTES_X" "$NOTES_Y"
    watch_region "$CURSOR" 3
    count_changes
    # On for 0.8 s, off for 0.4 s.
    [ "$CHANGES" -ge 3 ] || fail "the text cursor changed $CHANGES times in 3 s: $(tr '\n' ' ' <"$WORK/watch.txt")"
}

test_uncovered_window_is_repainted_at_once() {
    new_app_dir
    start_app_drawn || return
    xmessage -geometry 500x300+$((CARD_X - 300))+$((CARD_Y - 100)) -bg white covering 2>/dev/null &
    local cover=$!
    wait_until 5 pixel_is "$CARD_X" "$CARD_Y" FFFFFF || fail "the covering window did not appear"
    kill "$cover"
    wait "$cover"
    wait_until 1 pixel_is "$CARD_X" "$CARD_Y" 1A1A24 || fail "card not repainted once uncovered: #$(pixel "$CARD_X" "$CARD_Y")"
}

test_resized_window_is_repainted_at_once() {
    new_app_dir
    start_app_drawn || return
    xdotool windowsize "$WIN" 1400 900
    wait_until 1 pixel_is 1390 890 0D0D12 || fail "the new area was not drawn: #$(pixel 1390 890)"
    # The panel's empty foot moves down with the window's bottom edge.
    check_pixel "$SIDE_PANEL_X" $((SIDE_PANEL_Y + 100)) 12121A "side panel after resizing"
}

# At rest nothing reaches the window system: no frame is drawn, and nothing is asked of it every frame (each
# question is a round trip to the X server). Traced for 2 s once the card has faded in.
test_at_rest_nothing_goes_to_the_window_system() {
    new_app_dir
    start_app_drawn || return
    sleep 1
    timeout -s INT 2 strace -f -qq -e trace=write,writev,sendmsg,sendto -o "$WORK/at_rest.trace" -p "$APP_PID"
    local calls
    calls=$(grep -c . "$WORK/at_rest.trace")
    [ "$calls" -eq 0 ] || fail "at rest the program wrote $calls times in 2 s, first: $(head -1 "$WORK/at_rest.trace")"
}

# At rest every thread sleeps in a wait it was already in (the window system's poll, the renderer's idle
# workers): traced for 3 s, no system call completes. A key then draws the next card at once, fading in.
test_at_rest_nothing_runs_until_a_key() {
    new_app_dir
    start_app_drawn || return
    sleep 1
    timeout -s INT 3 strace -f -qq -o "$WORK/asleep.trace" -p "$APP_PID"
    local calls
    grep -v -E '^[0-9]+ +(poll|ppoll|select|pselect6|futex|restart_syscall)\(.*<(unfinished|detached) \.\.\.>$' \
        "$WORK/asleep.trace" >"$WORK/calls.trace"
    calls=$(grep -c . "$WORK/calls.trace")
    [ "$calls" -eq 0 ] || fail "at rest the program made $calls system calls in 3 s, first: $(head -1 "$WORK/calls.trace")"
    watch_region "$CARD_TEXT" 1.5
    sleep 0.2
    xdotool key Right
    count_changes
    local first
    first=$(sed -n 2p "$WORK/watch.txt" | cut -d' ' -f1)
    [ -n "$first" ] && [ "$first" -lt 800 ] || fail "the next card was not drawn at once: $(tr '\n' ' ' <"$WORK/watch.txt")"
    [ "$CHANGES" -ge 4 ] || fail "the card's text changed $CHANGES times while fading in: $(tr '\n' ' ' <"$WORK/watch.txt")"
    expect_setting index 1
}

run_tests test_window_appears_with_its_first_frame test_fade_in_shows_step_by_step \
    test_fullscreen_auto_advance_moves_on test_notes_cursor_blinks test_uncovered_window_is_repainted_at_once \
    test_resized_window_is_repainted_at_once test_at_rest_nothing_goes_to_the_window_system \
    test_at_rest_nothing_runs_until_a_key
