#!/bin/bash
# Say it back in the Windows program, tavorin.exe, under Wine, whose winmm reaches a private PulseAudio through
# Wine's PulseAudio driver: V, a wait and V play the tone the microphone heard back on the default sink, Shift+V
# again (Wine's speech has no voice, so no model follows); with no sound service the Windows hint shows under the
# one for no voice, and V does nothing.
# Usage: test_say_it_back.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/speech.sh"
source "$(dirname "$0")/../window/notes.sh"
source "$(dirname "$0")/../window/say_it_back.sh"

setup_windows_program "${1:-}" "${2:-}"
trap 'stop_paced_speech; cleanup; wineserver --kill 2>/dev/null' EXIT
# Wine's PulseAudio driver names its streams so.
RECORDING_STREAM="source-output audio stream"
PLAYBACK_STREAM="sink-input audio stream"

test_v_records_and_plays_back_and_shift_v_again() {
    make_tone "$WORK/tone.raw" 120
    say_it_back_app_dir 0 "$WORK/tone.raw"
    start_app_drawn || return
    v_records_and_shift_v_replays no_model
    stop_paced_speech
}

# No sound service to reach, and Wine's ALSA driver finding no device either (no ~/.asoundrc).
test_without_a_sound_service_the_hint_shows() {
    new_app_dir
    private_home "$APP_DIR"
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":5,"index":0,"read_aloud":true,"say_it_back":true}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    expect_microphone_hint_and_v_doing_nothing "$WINDOWS_HINTS_REGION" "$NO_MICROPHONE_WINMM_HINT_END"
    key Right
    expect_setting index 1
}

run_tests test_v_records_and_plays_back_and_shift_v_again test_without_a_sound_service_the_hint_shows
