#!/bin/bash
# Say it back in the real program against a private PulseAudio whose microphone hears a 440 Hz tone and whose
# default sink is recorded, Speech Dispatcher speaking to it: V, a wait and V play the tone heard back and then the
# model voice says the card, Shift+V plays both again; in the automatic presentation the model says the card, the
# learner is recorded until quiet, the recording is played back, and only then the card steps; with no sound
# service the hint shows, V does nothing and the rest works.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/speech.sh"
source "$(dirname "$0")/notes.sh"
source "$(dirname "$0")/say_it_back.sh"
setup "${1:-}"
trap 'stop_paced_speech; cleanup' EXIT

test_v_records_and_plays_back_then_the_model_and_shift_v_again() {
    make_tone "$WORK/tone.raw" 120
    say_it_back_app_dir 0 "$WORK/tone.raw"
    start_app_drawn || return
    v_records_and_shift_v_replays model
    stop_paced_speech
}

readonly SHADOWED_CARD=392  # "¿Este autobús va al centro?": the model speaks long enough to be told apart

# "A–B s (N s)": a stretch between two times as seconds from the time $1, and its length.
span() {
    printf '%.2f–%.2f s (%.2f s)' "$(calc "$2 - $1")" "$(calc "$3 - $1")" "$(calc "$3 - $2")"
}

# Fullscreen with automatic advance: the model says the card; the microphone then listens, and the learner (a
# second of the tone as soon as it does) is recorded until 1.2 s of quiet; the recording is played back, and only
# after it the card steps. Automatic advance is started by Play in the fullscreen view, from which its interval
# counts: on at the start, it would step the normal view before.
test_shadowing_records_after_the_model_and_steps_after_the_playback() {
    make_tone "$WORK/burst.raw" 1
    say_it_back_app_dir "$SHADOWED_CARD" /dev/zero
    local begun recording playback model heard step
    start_app_drawn || return
    wait_for_microphone_check
    scroll_side_panel
    click "$FULLSCREEN_X" "$FULLSCREEN_AT_END_Y"
    begun=$(date +%s.%N)
    click "$PLAY_FS_X" "$PLAY_FS_Y"
    expect_setting auto_scroll true
    if ! wait_until 20 stream_came_since "$RECORDING_STREAM" "$begun"; then
        fail "the microphone never listened after the model"
        return
    fi
    play_into tavorin_room "$WORK/burst.raw"
    step=$(record_steps 15 | sed -n 2p)
    step=${step% *}
    sleep 0.5  # the recorder catching up
    recording=$(stream_times "$RECORDING_STREAM" "$begun" | head -n 1)
    playback=$(stream_times "$PLAYBACK_STREAM" "$begun" | head -n 1)
    model=$(sounds_between "$begun" "$(calc "${recording% *} + 0.3")")
    heard=$(sounds_between "$(calc "${playback% *} - 0.3")" "${playback#* }")
    echo "    from Play: the model spoke $(span "$begun" ${model:-0 0}); the microphone listened" \
        "$(span "$begun" ${recording:-0 0}); the recording played $(span "$begun" ${playback:-0 0}), its tone heard" \
        "$(span "$begun" ${heard:-0 0}); the step at $(calc "${step:-0} - $begun") s" >&2
    [ -n "$model" ] || fail "the model was not heard before the microphone listened"
    [ -n "${recording#* }" ] || { fail "the recording never ended: $recording"; return; }
    [ -n "${playback#* }" ] || { fail "the recording was not played back: $playback"; return; }
    [ -n "$heard" ] || fail "the tone recorded was not heard in the playback"
    [ -n "$step" ] || { fail "no step"; return; }
    # The model's voice reaches the sink a little after the program has seen it end.
    between "${model#* }" 0 "$(calc "${recording% *} + 0.3")" || fail "the model was still speaking while recording"
    between "$(calc "${recording#* } - ${recording% *}")" 2.2 4 ||
        fail "the recording lasted $(calc "${recording#* } - ${recording% *}") s, not a second of tone and 1.2 s of quiet"
    between "${playback% *}" "${recording#* }" "$(calc "${recording#* } + 0.3")" ||
        fail "the playback did not follow the recording"
    between "${heard% *}" "$(calc "${playback% *} - 0.1")" "${playback#* }" || fail "the tone was heard outside the playback"
    between "$step" "${playback#* }" "$(calc "${playback#* } + 2")" ||
        fail "the step came at $(calc "$step - ${playback#* }") s from the playback's end"
    stop_paced_speech
}

test_without_a_sound_service_the_hint_shows_and_the_rest_works() {
    new_app_dir
    start_private_speech "$APP_DIR"
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":5,"index":0,"read_aloud":true,"say_it_back":true}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    expect_microphone_hint_and_v_doing_nothing "$MICROPHONE_HINT_REGION" "$NO_MICROPHONE_HINT_END"
    rest_works_after_key v
}

run_tests test_v_records_and_plays_back_then_the_model_and_shift_v_again \
    test_shadowing_records_after_the_model_and_steps_after_the_playback \
    test_without_a_sound_service_the_hint_shows_and_the_rest_works
