# Say it back in the real program, for the Linux and the Windows program: a private PulseAudio (speech.sh's paced
# speech) whose default sink is recorded and whose microphone hears the null sink tavorin_room, into which the
# test plays the learner's voice, a 440 Hz tone. Sourced after lib.sh, speech.sh and notes.sh.

# The names the program's streams have on the sound service, by which their comings and goings are told.
RECORDING_STREAM="source-output Say it back"
PLAYBACK_STREAM="sink-input Recording"

STREAMS=""

# A fresh folder; a private PulseAudio whose room has the raw file $2 played into it, its streams watched (the one
# of an earlier test that ended early stopped first); and settings.json with read-aloud and Say it back on at
# position $1.
say_it_back_app_dir() {
    local index=$1 room_sound=$2
    [ -z "$PULSE_PID" ] || stop_paced_speech
    new_app_dir
    start_private_speech "$APP_DIR"
    start_paced_speech tavorin_room
    play_into tavorin_room "$room_sound"
    warm_up
    STREAMS="$WORK/streams"
    : >"$STREAMS"
    watch_streams "$STREAMS" || fail "the sound service's events cannot be watched"
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":5,"index":%s,"read_aloud":true,"say_it_back":true}' \
        "$index" >"$APP_DIR/settings.json"
}

# "START END" a line, in seconds of the clock, of each stream that came after the time $2, whose kind and name
# begin as $1 (RECORDING_STREAM, PLAYBACK_STREAM, or a kind alone); END is empty while it lasts.
stream_times() {
    awk -v stream="$1" -v since="$2" '
        {key = $3 " " $4; name = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", name)}
        $2 == "new" && index($3 " " name, stream) == 1 && $1 >= since {start[key] = $1; order[++n] = key}
        $2 == "remove" && (key in start) {end[key] = $1}
        END {for (i = 1; i <= n; i++) print start[order[i]], end[order[i]]}' "$STREAMS"
}

stream_came_since() {
    [ -n "$(stream_times "$1" "$2")" ]
}

# Whether a stream named $1 came after the time $2 and has gone.
stream_ended_since() {
    stream_times "$1" "$2" | awk 'NF == 2 {found = 1} END {exit !found}'
}

# The microphone is checked when Say it back comes on: the device opened and closed once, too soon to be named.
wait_for_microphone_check() {
    wait_until 20 stream_ended_since "${RECORDING_STREAM%% *}" 0 || fail "the microphone was never opened"
}

# The sounds the sink played from the time $1 on, "START END" a line.
sounds_since() {
    speech_segments | awk -v since="$1" '$1 >= since'
}

# "FIRST LAST" of the sounds the sink played from the time $1 (until the time $2): the first's start and the last's
# end; nothing when there were none.
sounds_between() {
    sounds_since "$1" | awk -v until="${2:-}" 'until == "" || $1 < until {if (first == "") first = $1; last = $2}
        END {if (first != "") print first, last}'
}

# "SECONDS HZ" of what the sink played between two times of the clock, without the silence around it.
sounded_between() {
    local from to
    from=$(calc "$1 - $SPEECH_RECORD_START")
    to=$(calc "$2 - $SPEECH_RECORD_START")
    sox --ignore-length "$SPEECH_WAV" "$WORK/stretch.wav" trim "$from" "=$to" 2>/dev/null
    sounded "$WORK/stretch.wav"
}

# Arithmetic on times of the clock, to the millisecond.
calc() {
    awk "BEGIN {printf \"%.3f\", $1}"
}

between() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN {exit !(v >= lo && v <= hi)}'
}

# After the time $2 the program played a recording back of about $3 seconds and then, with $4 = model, the model
# voice said the card (else nothing more sounds): waits for both, tells the figures under the name $1 and checks
# them. PLAYED is the length played back.
PLAYED=""
expect_playback_then_model() {
    local what=$1 since=$2 expected=$3 model=${4:-model} playback start end seconds hz after_it
    if ! wait_until 20 stream_ended_since "$PLAYBACK_STREAM" "$since"; then
        fail "$what: no recording played back: $(stream_times "$PLAYBACK_STREAM" "$since")"
        return
    fi
    playback=$(stream_times "$PLAYBACK_STREAM" "$since" | head -n 1)
    sleep 4  # the pause and the model's voice after the playback, and the recorder catching up
    read -r start end <<<"$(sounds_since "$(calc "${playback% *} - 0.3")" | head -n 1)"
    [ -n "$start" ] || { fail "$what: the sink played nothing from the playback on"; return; }
    read -r seconds hz <<<"$(sounded_between "$(calc "$start - 0.1")" "$(calc "$end + 0.1")")"
    after_it=$(sounds_between "$(calc "$end + 0.05")")
    printf '    %s: the sink played %.2f s at %s Hz, from %.2f s after the playback stream opened (open %.2f s)%s\n' \
        "$what" "$seconds" "$hz" "$(calc "$start - ${playback% *}")" "$(calc "${playback#* } - ${playback% *}")" \
        "${after_it:+; then sound from $(calc "${after_it% *} - $end") s to $(calc "${after_it#* } - $end") s after it}" >&2
    between "$seconds" "$(calc "$expected - 0.3")" "$(calc "$expected + 0.3")" ||
        fail "$what: the sink played $seconds s, expected about $expected s"
    between "$hz" 420 460 || fail "$what: the sink played $hz Hz, not the 440 Hz tone"
    if [ "$model" != model ]; then
        [ -z "$after_it" ] || fail "$what: a sound after the playback with no voice to speak: $after_it"
    elif [ -z "$after_it" ]; then
        fail "$what: no model voice after the playback"
    else
        between "$(calc "${after_it% *} - $end")" 0.3 2.5 ||
            fail "$what: the model voice began $(calc "${after_it% *} - $end") s after the playback"
        between "$(calc "${after_it#* } - ${after_it% *}")" 0.2 3 ||
            fail "$what: the model voice sounded $(calc "${after_it#* } - ${after_it% *}") s"
    fi
    PLAYED=$seconds
}

# V, a wait, V: the tone heard meanwhile is played back, then (with $2 = model) the model says the card; Shift+V
# plays both again. The program is running with Say it back on and the tone sounding in the room.
v_records_and_shift_v_replays() {
    local model=${1:-model} pressed stopped recording
    wait_for_microphone_check
    pressed=$(date +%s.%N)
    key v
    sleep 2
    key v
    stopped=$(date +%s.%N)
    wait_until 10 stream_ended_since "$RECORDING_STREAM" "$pressed" || fail "the microphone was not closed after V"
    recording=$(stream_times "$RECORDING_STREAM" "$pressed" | head -n 1)
    awk -v r="$recording" -v p="$pressed" -v s="$stopped" 'BEGIN {split(r, t, " ")
        printf "    V to V: %.2f s; the microphone open %.2f s, from %.2f s after the first V\n", s - p, t[2] - t[1], t[1] - p}' >&2
    PLAYED=""
    expect_playback_then_model V "$pressed" "$(calc "${recording#* } - ${recording% *}")" "$model"
    [ -n "$PLAYED" ] || return
    pressed=$(date +%s.%N)
    key shift+v
    expect_playback_then_model Shift+V "$pressed" "$PLAYED" "$model"
}

# With no microphone the hint (in the region $1, its last line ending at $2) shows, and V changes nothing on the
# screen: no recording starts, the microphone mark does not light up.
expect_microphone_hint_and_v_doing_nothing() {
    wait_until 20 hint_shown "$1" || fail "no microphone hint under the switches"
    hint_ends_at "$1" "$2" || fail "the hint is not the one for no microphone"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/no_microphone_hint_${APP_FILE}.png"
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    sleep 1
    shot && cp "$SHOT" "$WORK/before_v.png"
    key v
    sleep 1
    shot
    local changed
    # ImageMagick 7 (Debian testing) follows the count with its normalized value: "0 (0)".
    changed=$(compare -metric AE "$WORK/before_v.png" "$SHOT" null: 2>&1)
    changed=${changed%% *}
    [ "$changed" = 0 ] || fail "V changed $changed pixels of the screen with no microphone"
}
