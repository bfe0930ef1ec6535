#!/usr/bin/env bash
# The system's microphone and playback against a private PulseAudio: the microphone is the monitor of a null
# sink into which a 440 Hz tone is played at the sound card's pace (module-sine-source would do, but it hands out
# its tone two seconds at a time), and the default sink is a null sink recorded from its monitor. A recording of
# the tone of the right length, its samples arriving as the microphone hears them, played back whole; and no sound
# service at all reported as no microphone, without any call waiting.
#   test_microphone.sh <path-to-microphone_probe>
set -u -o pipefail
PROBE=${1:?usage: $0 <microphone_probe>}
WORK=$(mktemp -d /tmp/tavorin-sound.XXXXXX)
PULSE_PID=""
TONE_PID=""
MONITOR_PID=""
stop_pulse() {
    local pid
    for pid in $MONITOR_PID $TONE_PID $PULSE_PID; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    MONITOR_PID="" TONE_PID="" PULSE_PID=""
}
trap 'stop_pulse; rm -rf "$WORK"' EXIT
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
unset PULSE_SERVER
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=tavorin_out" --load="module-null-sink sink_name=tavorin_room" \
    --log-target=file:"$WORK/pulse.log" >/dev/null 2>&1 &
PULSE_PID=$!
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl set-default-source tavorin_room.monitor && pactl set-default-sink tavorin_out || fail "no private PulseAudio"
sox -n -r 16000 -c 1 -b 16 -e signed -t raw "$WORK/tone.raw" synth 60 sine 440 vol 0.5
pacat -d tavorin_room --latency-msec=20 --raw --rate=16000 --channels=1 --format=s16le "$WORK/tone.raw" &
TONE_PID=$!
# The monitor of a null sink starts handing out small pieces only a second or two after its first recording began.
timeout 2 parec -d tavorin_room.monitor --latency-msec=20 --raw >/dev/null

# Feeds the commands to the probe; what it printed is in $WORK/out. No call of the microphone may wait.
probe() {
    printf '%s\n' "$@" | timeout 60 "$PROBE" >"$WORK/out"
    awk '/^took/ && $2 > 0.05 {exit 1}' "$WORK/out" || fail "a call took $(grep '^took' "$WORK/out" | sort -k2 -n | tail -1)"
}
said() {
    grep -v '^took' "$WORK/out"
}

echo "--- a recording of the tone, played back whole"
parec --latency-msec=20 -d tavorin_out.monitor --rate=16000 --channels=1 --format=s16le --file-format=wav \
    "$WORK/played.wav" &
MONITOR_PID=$!
probe "record 2" play state
said | sed 's/^/    /' >&2
read -r seconds level frequency first gaps < <(said | awk '/^recorded/ {gsub(/,/, ""); print $2, $5, $7, $11, $16}')
awk -v s="${seconds:-0}" 'BEGIN {exit !(s >= 1.9 && s <= 2.1)}' || fail "recorded ${seconds:-nothing} s, not 2"
awk -v f="${frequency:-0}" 'BEGIN {exit !(f >= 430 && f <= 450)}' || fail "recorded a frequency of ${frequency:-0} Hz"
awk -v l="${level:-0}" 'BEGIN {exit !(l > 0.05)}' || fail "the level was ${level:-0}"
awk -v f="${first:-9}" 'BEGIN {exit !(f >= 0 && f < 0.5)}' || fail "the first samples came after ${first:-never} s"
awk -v g="${gaps:-9}" 'BEGIN {exit !(g < 0.2)}' || fail "samples came as much as ${gaps:-?} s apart"
said | grep -qx ready || fail "the microphone is not ready after a recording: $(said | tail -1)"
sleep 0.3
kill "$MONITOR_PID" && wait "$MONITOR_PID" 2>/dev/null
MONITOR_PID=""
# What the sink played, without the silence around it: 2 s of the tone.
sox "$WORK/played.wav" "$WORK/sounded.wav" silence 1 0.02 2% reverse silence 1 0.02 2% reverse 2>/dev/null
sounded=$(soxi -D "$WORK/sounded.wav" 2>/dev/null || echo 0)
heard=$(sox "$WORK/sounded.wav" -n stat 2>&1 | awk -F: '/Rough   frequency/ {gsub(/ /, "", $2); print $2}')
echo "    the sink played $sounded s at about ${heard:-?} Hz" >&2
awk -v s="$sounded" 'BEGIN {exit !(s >= 1.85 && s <= 2.15)}' || fail "the sink played $sounded s, not 2"
awk -v f="${heard:-0}" 'BEGIN {exit !(f >= 420 && f <= 460)}' || fail "the sink played ${heard:-0} Hz, not 440"

echo "--- no sound service: no microphone, and no call waits"
stop_pulse
probe "record 1" state
said | sed 's/^/    /' >&2
said | grep -q '^recorded 0.00 s' || fail "with no service the probe recorded: $(said | head -1)"
[ "$(said | tail -1)" = missing ] || fail "with no service the state is $(said | tail -1)"

[ "$FAILED" -eq 0 ] && echo "all passed" >&2
exit "$FAILED"
