# A private Speech Dispatcher for tests, whose speech lands in a WAV file instead of a sound card. Sourced by
# tests that speak; needs speech-dispatcher, speech-dispatcher-espeak-ng and sox.
#   start_private_speech DIR   private HOME and XDG_RUNTIME_DIR under DIR (exported for what the test starts);
#                              the service itself starts on the first request, as on a desktop
#   speech_unreachable         from now on no service can start: libspeechd's autospawn is refused
#   speech_not_installed       from now on the service's program is not there (SPEECHD_CMD names none)
#   speech_without_voices      from now on the service that starts has only the dummy module: no voice at all
#   speech_slow_to_start       from now on starting the service takes half a minute and fails, as Speech
#                              Dispatcher can when its socket cannot be made
#   kill_speech_dispatcher     kills the running service at once (SIGKILL), as a crash would
#   stop_private_speech        ends the service, if running, and waits until it has
#   speech_mark                    remembers how much audio the WAV holds
#   speech_since_mark              "SECONDS PEAK" of the audio spoken since the mark (peak from 0 to 1)
#   expect_r_speaks WHAT MIN MAX   R pressed: its speech not silent and MIN to MAX seconds long
# The ALSA file plugin starts the WAV afresh whenever the espeak-ng module opens the device, and appends while
# it stays open; it fills in the header's length only when the device closes, which the module does not do, so
# lengths are read from the data. The null device takes the audio at once: an utterance ends as soon as it is
# synthesised (0.1 to 1 s), not after the seconds it would sound for.

SPEECH_HOME=""
SPEECH_WAV=""

start_private_speech() {
    local root=$1
    SPEECH_HOME="$root/speech-home"
    SPEECH_WAV="$SPEECH_HOME/speech.wav"
    # The log folder must be there: Speech Dispatcher 0.12 (Debian 13) logs to its standard output without it,
    # which libspeechd reads when it starts the service, so starting it never ends.
    mkdir -p "$SPEECH_HOME/.config/speech-dispatcher" "$SPEECH_HOME/log" "$root/speech-run"
    chmod 700 "$root/speech-run"
    export HOME="$SPEECH_HOME" XDG_RUNTIME_DIR="$root/speech-run" XDG_CONFIG_HOME="$SPEECH_HOME/.config"
    unset SPEECHD_ADDRESS SPEECHD_CMD
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
Timeout 10
LogLevel 3
LogDir "$SPEECH_HOME/log"
CONF
    cat >"$SPEECH_HOME/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$SPEECH_WAV"
  format "wav"
}
ASOUND
}

speech_unreachable() {
    stop_private_speech
    echo "DisableAutoSpawn" >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
}

speech_not_installed() {
    stop_private_speech
    export SPEECHD_CMD="$SPEECH_HOME/no-speech-dispatcher-here"
}

speech_without_voices() {
    stop_private_speech
    sed -i -e 's/^AddModule .*/AddModule "dummy" "sd_dummy" ""/' -e 's/^DefaultModule .*/DefaultModule dummy/' \
        "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
}

# libspeechd runs SPEECHD_CMD in place of the service and waits for it to end.
speech_slow_to_start() {
    stop_private_speech
    printf '#!/bin/sh\nsleep 30 </dev/null >/dev/null 2>&1\nexit 1\n' >"$SPEECH_HOME/slow-speech-dispatcher"
    chmod +x "$SPEECH_HOME/slow-speech-dispatcher"
    export SPEECHD_CMD="$SPEECH_HOME/slow-speech-dispatcher"
}

speech_dispatcher_pid() {
    cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null
}

kill_speech_dispatcher() {
    local pid
    pid=$(speech_dispatcher_pid)
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
}

# Whether a process runs and is no zombie, which has closed its socket already.
process_running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Waits (up to 5 s) until the service has ended: one still ending would answer the next connection.
stop_private_speech() {
    local pid i
    pid=$(speech_dispatcher_pid)
    if [ -n "$pid" ] && kill "$pid" 2>/dev/null; then
        for i in $(seq 100); do process_running "$pid" || break; sleep 0.05; done
    fi
    [ -n "${SPEECHD_CMD:-}" ] && pkill -f -- "$SPEECHD_CMD"
    rm -f "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
    true
}

SPEECH_MARK_BYTES=0
SPEECH_MARK_SUM=""

# Length and peak of the WAV from a point in seconds on.
speech_stat() {
    [ -s "$SPEECH_WAV" ] || { echo "0 0"; return; }
    sox --ignore-length "$SPEECH_WAV" -n trim "$1" stat 2>&1 |
        awk -F: '/^Length/ {gsub(/ /, "", $2); length_s = $2} /^Maximum amplitude/ {gsub(/ /, "", $2); peak = $2}
                 END {print (length_s == "" ? 0 : length_s), (peak == "" ? 0 : peak)}'
}

speech_prefix_sum() {
    head -c "$1" "$SPEECH_WAV" 2>/dev/null | md5sum
}

speech_mark() {
    SPEECH_MARK_BYTES=$(stat -c %s "$SPEECH_WAV" 2>/dev/null || echo 0)
    SPEECH_MARK_SUM=$(speech_prefix_sum "$SPEECH_MARK_BYTES")
}

# Checks the "SECONDS PEAK" of some speech read from standard input: non-silent, and between min and max seconds;
# tells it on standard error and prints its length. Fails through the caller's `fail`, and returns 1 as well for
# callers that take its length in a subshell, where `fail` is lost.
expect_speech_between() {
    local what=$1 min=$2 max=$3 seconds peak status=0
    read -r seconds peak
    echo "    $what: $seconds s, peak $peak" >&2
    awk -v s="$seconds" -v lo="$min" -v hi="$max" 'BEGIN {exit !(s >= lo && s <= hi)}' ||
        { fail "$what: $seconds s of speech, expected $min to $max s"; status=1; }
    awk -v p="$peak" 'BEGIN {exit !(p >= 0.1)}' || { fail "$what: peak $peak, silent"; status=1; }
    echo "$seconds"
    return "$status"
}

# 16-bit mono samples after the 44-byte header.
speech_since_mark() {
    if [ "$(speech_prefix_sum "$SPEECH_MARK_BYTES")" != "$SPEECH_MARK_SUM" ] || [ "$SPEECH_MARK_BYTES" -le 44 ]; then
        speech_stat 0  # started afresh since the mark: all of it is new
    else
        speech_stat "$(((SPEECH_MARK_BYTES - 44) / 2))s"
    fi
}

# Waits until the speech since the mark has stopped growing; prints "SECONDS PEAK".
speech_after_mark() {
    local last="" now i
    for i in $(seq 60); do
        sleep 0.5
        now=$(speech_since_mark)
        [ "${now%% *}" != 0 ] && [ "$now" = "$last" ] && break
        last=$now
    done
    echo "$now"
}

# R, then the speech it gave: non-silent, between min and max seconds; prints its length.
expect_r_speaks() {
    speech_mark
    key r
    expect_speech_between "$@" < <(speech_after_mark)
}

# Speech paced in real time, for tests that must see how long speech really sounds: a private PulseAudio whose
# default sink is a null sink played at the sound card's pace (tavorin_null; with a room named, the microphone
# hears a second one, as pulse.sh tells), Speech Dispatcher speaking to it, and everything the sink plays recorded from its monitor into $SPEECH_WAV
# from this moment on (silence included, so a second of the recording is a second of the clock). Call after
# start_private_speech.
source "$(dirname "${BASH_SOURCE[0]}")/../sound/pulse.sh"
RECORD_PID=""
SPEECH_RECORD_START=""
start_paced_speech() {
    sed -i 's/^AudioOutputMethod .*/AudioOutputMethod "pulse"/' "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    start_private_pulse "$SPEECH_HOME/pulse.log" tavorin_null "$@"
    # Silence played all along keeps the sink running, so the recording has no gaps while nothing speaks.
    play_into tavorin_null /dev/zero
    warm_up tavorin_null.monitor
    SPEECH_RECORD_START=$(date +%s.%N)
    # A recorder with the service's default latency would lose its last seconds when stopped.
    parec -d tavorin_null.monitor --latency-msec=20 --file-format=wav --rate=22050 --channels=1 "$SPEECH_WAV" &
    RECORD_PID=$!
}

stop_paced_speech() {
    [ -n "$RECORD_PID" ] && kill "$RECORD_PID" 2>/dev/null && wait "$RECORD_PID" 2>/dev/null
    RECORD_PID=""
    stop_private_speech
    stop_private_pulse
}

# The stretches of sound in the paced recording, "START END" in seconds of the clock (date +%s.%N) a line;
# silences shorter than 0.15 s belong to the speech around them.
speech_segments() {
    python3 - "$SPEECH_WAV" "$SPEECH_RECORD_START" <<'PY'
import array, sys
data = open(sys.argv[1], "rb").read()[44:]
samples = array.array("h", data[: len(data) // 2 * 2])
start, rate, step = float(sys.argv[2]), 22050, 441  # 20 ms windows
loud = [max(abs(s) for s in samples[i:i + step]) > 1000 for i in range(0, len(samples) - step, step)]
segments = []
for i, on in enumerate(loud):
    t = i * step / rate
    if not on:
        continue
    if segments and t - segments[-1][1] < 0.15:
        segments[-1][1] = t + step / rate
    else:
        segments.append([t, t + step / rate])
for a, b in segments:
    print(f"{start + a:.2f} {start + b:.2f}")
PY
}
