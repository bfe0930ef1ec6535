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
source "$(dirname "$0")/pulse.sh"
MONITOR_PID=""
stop_pulse() {
    [ -n "$MONITOR_PID" ] && kill "$MONITOR_PID" 2>/dev/null && wait "$MONITOR_PID" 2>/dev/null
    MONITOR_PID=""
    stop_private_pulse
}
trap 'stop_pulse; rm -rf "$WORK"' EXIT
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

private_home "$WORK"

start_private_pulse "$WORK/pulse.log" tavorin_out tavorin_room || fail "no private PulseAudio"
make_tone "$WORK/tone.raw" 60
play_into tavorin_room "$WORK/tone.raw"
warm_up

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
read -r sounded heard < <(sounded "$WORK/played.wav")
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
