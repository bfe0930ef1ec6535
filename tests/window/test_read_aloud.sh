#!/bin/bash
# Read-aloud in the real program against a private Speech Dispatcher with espeak-ng whose speech lands in a WAV
# file: R speaks the card, a longer card speaks longer, a service killed mid-sentence is started again by the
# next R, the automatic presentation steps only after each card's speech, with no service to reach the hint
# shows while stepping, notes and settings work as before, a service without a Spanish voice gets a hint of its
# own, a service slow to start is said to be starting, and the speech library is loaded only once read-aloud is on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/speech.sh"
source "$(dirname "$0")/notes.sh"
setup "${1:-}"
trap 'stop_paced_speech; cleanup' EXIT

readonly LONG_CARD=392  # "¿Este autobús va al centro?"

# A fresh folder and speech service, changed by the command given if any (speech_unreachable, ...); settings.json
# with read-aloud on at the given position, and any more keys.
start_reading_app() {
    local index=$1 more=${2:-} change_speech=${3:-true}
    new_app_dir
    start_private_speech "$APP_DIR"
    "$change_speech"
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":5,"index":%s,"read_aloud":true%s}' \
        "$index" "$more" >"$APP_DIR/settings.json"
    start_app_drawn
}

test_r_speaks_the_card_longer_for_a_longer_card() {
    start_reading_app 0 || return
    local hola long
    hola=$(expect_r_speaks "R on Hola" 0.3 1.5) || fail "R on Hola"
    stop_app
    start_reading_app "$LONG_CARD" || return
    long=$(expect_r_speaks "R on card $LONG_CARD" 1.0 5.0) || fail "R on card $LONG_CARD"
    awk -v h="$hola" -v l="$long" 'BEGIN {exit !(l > 1.5 * h)}' || fail "the long card ($long s) is not longer than Hola ($hola s)"
}

# Until the WAV has not changed for a second: the killed service's voice module may still write its last words.
wait_for_quiet_speech() {
    local before after i
    for i in $(seq 20); do
        before=$(stat -c %s "$SPEECH_WAV" 2>/dev/null)
        sleep 1
        after=$(stat -c %s "$SPEECH_WAV" 2>/dev/null)
        [ "$before" = "$after" ] && return 0
    done
}

test_a_service_killed_mid_sentence_is_started_again_by_r() {
    start_reading_app "$LONG_CARD" ',"slow_speech":true' || return
    expect_r_speaks "before the kill" 1.0 8.0 >/dev/null
    key r
    sleep 0.15
    kill_speech_dispatcher || fail "no service to kill"
    wait_for_quiet_speech
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with the service"
    key Right  # the next card is read by a service started afresh
    expect_setting index "$((LONG_CARD + 1))"
    wait_for_quiet_speech
    expect_r_speaks "R after the kill" 0.5 8.0 >/dev/null
}

test_automatic_presentation_reads_each_card_and_steps_after_its_speech() {
    new_app_dir
    start_private_speech "$APP_DIR"
    start_paced_speech
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":true,"auto_scroll_interval":5,"index":0,"read_aloud":true}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    scroll_side_panel
    click "$FULLSCREEN_X" "$FULLSCREEN_AT_END_Y"
    # The presentation's interval counts from the start of the program: the first step comes at any time, and
    # the steps after it are measured.
    record_steps 40 | tail -n +2 >"$WORK/steps"
    local segments
    segments=$(speech_segments)
    echo "$segments" >"$WORK/segments"
    # Each card is read whole (card text and two examples: at least three stretches of sound) before the next
    # card's speech, and the first cards' readings (6 to 8 s with the pauses) hold each step well past the 5 s
    # interval, though never for long. When the speech is heard against the steps varies with the sound server's
    # buffering on a loaded machine, so the timeline is shown, and the hold checked by the length between steps.
    awk -v out=/dev/stderr 'NR == FNR {start[NR] = $1; end[NR] = $2; n = NR; next}
        FNR == 1 {previous = $1; next}
        {
            said = 0; first = 0; last = 0
            for (i = 1; i <= n; i++) if (start[i] >= previous && start[i] < $1) {if (!said++) first = start[i]; last = end[i]}
            printf "    card %d: %d stretches of speech heard from %.2f s to %.2f s after its step; the next step at %.2f s\n",
                FNR - 1, said, first - previous, last - previous, $1 - previous > out
            if (said < 3) bad = bad " card " FNR - 1 " was not read whole;"
            if ($1 - previous < 6.5) bad = bad " card " FNR - 1 " stepped " ($1 - previous) " s after the last, not held for its speech;"
            if ($1 - previous > 15) bad = bad " card " FNR - 1 " held " ($1 - previous) " s;"
            steps++; previous = $1
        }
        END {if (steps < 3) bad = bad " only " steps " steps;"; if (bad != "") {print bad; exit 1}}' \
        "$WORK/segments" "$WORK/steps" >"$WORK/verdict" || fail "automatic presentation:$(cat "$WORK/verdict")"
    stop_paced_speech
}

# A service installed that cannot start, and none installed, are told apart under the switch; the rest works.
test_without_a_service_the_hint_shows_and_the_rest_works() {
    start_reading_app 0 "" speech_unreachable || return
    wait_until 10 voice_hint_shown || fail "no hint under the switch"
    voice_hint_ends_at "$SERVICE_FAILED_HINT_END" || fail "the hint is not the one for a service that does not start"
    rest_works_after_key r
    stop_app
    start_reading_app 0 "" speech_not_installed || return
    wait_until 10 voice_hint_shown || fail "no hint under the switch"
    voice_hint_ends_at "$NO_SERVICE_HINT_END" || fail "the hint is not the one for no service installed"
    unset SPEECHD_CMD
}

test_a_service_without_a_spanish_voice_names_the_voice_to_install() {
    start_reading_app 0 "" speech_without_voices || return
    wait_until 10 voice_hint_shown || fail "no hint under the switches"
    voice_hint_ends_at "$NO_SPANISH_VOICE_HINT_END" || fail "the hint is not the one for a service without a voice"
    key r
    key Right
    expect_setting index 1
}

# The shared libraries the running program has mapped, one a line.
mapped_libraries() {
    awk '$6 ~ /\.so/ {n = split($6, part, "/"); print part[n]}' "/proc/$APP_PID/maps" | sort -u
}

speech_library_mapped() {
    mapped_libraries | grep -q '^libspeechd\.so'
}

# Speech Dispatcher's library, and glib with it, are loaded when read-aloud is first on, not at start.
test_the_speech_library_is_loaded_only_for_read_aloud() {
    new_app_dir
    start_private_speech "$APP_DIR"
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":5,"index":0}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    key Right
    expect_setting index 1
    local loaded
    loaded=$(mapped_libraries | grep -E '^lib(speechd|glib-2\.0|pcre2-8)\.so' | tr '\n' ' ')
    [ -z "$loaded" ] || fail "read-aloud off, yet loaded: $loaded"
    echo "    $(mapped_libraries | wc -l) libraries mapped with read-aloud off" >&2
    stop_app
    start_reading_app 0 || return
    wait_until 10 speech_library_mapped || fail "read-aloud on, and libspeechd not loaded"
    echo "    $(mapped_libraries | wc -l) libraries mapped with read-aloud on" >&2
}

hint_pixels_above() {
    [ "$(voice_hint_size)" -gt "$1" ]
}

# A service that takes half a minute to fail to start: the hint says it is starting after 3 s and that there is
# no service after 10 s, and the rest works meanwhile.
test_a_service_slow_to_start_says_so_then_gives_up() {
    local start=$SECONDS starting no_voice
    start_reading_app 0 "" speech_slow_to_start || return
    if [ $((SECONDS - start)) -lt 2 ]; then voice_hint_shown && fail "a hint before the service had a moment to start"; fi
    wait_until 8 hint_pixels_above 100 || fail "nothing said while the service starts"
    [ $((SECONDS - start)) -ge 2 ] || fail "the starting hint came $((SECONDS - start)) s after the start"
    starting=$(voice_hint_size)
    key Right
    expect_setting index 1
    wait_until 12 hint_pixels_above $((starting * 3 / 2)) ||
        fail "no no-voice hint after the wait: $(voice_hint_size) pixels of hint against $starting while starting"
    no_voice=$(voice_hint_size)
    voice_hint_ends_at "$SERVICE_FAILED_HINT_END" || fail "the hint after the wait is not the one for a service that does not start"
    echo "    hint pixels: $starting while starting, $no_voice with no voice, $((SECONDS - start)) s after the start" >&2
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
    stop_private_speech
}

run_tests test_r_speaks_the_card_longer_for_a_longer_card test_a_service_killed_mid_sentence_is_started_again_by_r \
    test_automatic_presentation_reads_each_card_and_steps_after_its_speech test_without_a_service_the_hint_shows_and_the_rest_works \
    test_a_service_without_a_spanish_voice_names_the_voice_to_install test_a_service_slow_to_start_says_so_then_gives_up \
    test_the_speech_library_is_loaded_only_for_read_aloud
