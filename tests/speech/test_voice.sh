#!/usr/bin/env bash
# The system's voice against a private Speech Dispatcher with espeak-ng, its audio caught in a WAV file:
# Spanish speech of a plausible length, slower when asked, a service killed mid-sentence and started again on
# the next request, a service without a Spanish voice told apart from no service at all, neither making any
# call wait, and a service that cannot start reported as starting.
#   test_voice.sh <path-to-voice_probe>
set -u -o pipefail
PROBE=${1:?usage: $0 <voice_probe>}
source "$(dirname "$0")/../window/speech.sh"

WORK=$(mktemp -d /tmp/tavorin-speech.XXXXXX)
trap 'stop_private_speech; rm -rf "$WORK"' EXIT
start_private_speech "$WORK"
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}

readonly HOLA="Hola"
readonly LONG="Buenos días, ¿cómo estás? Me llamo María y vivo aquí."  # 40 letters

# Feeds the commands to the probe; what it printed is in $WORK/out. Each line of commands is a probe command,
# or "!KILL" to kill the service at that moment.
probe() {
    local line
    for line in "$@"; do
        if [ "$line" = "!KILL" ]; then
            sleep 0.15
            kill_speech_dispatcher || fail "no service to kill"
        else
            echo "$line"
        fi
    done | timeout 60 "$PROBE" >"$WORK/out"
    # No call of the voice may wait for the service.
    awk '/^took/ && $2 > 0.05 {exit 1}' "$WORK/out" || fail "a call took $(grep '^took' "$WORK/out" | sort -k2 -n | tail -1)"
}

probe_said() {
    grep -v '^took' "$WORK/out" | tr '\n' ' '
}

# Checks the audio since the mark: non-silent and between min and max seconds; prints its length.
expect_speech() {
    expect_speech_between "$@" < <(speech_since_mark)
}

echo "--- a Spanish voice speaks, longer for a longer text and slower when asked"
speech_mark
probe connect state "say $HOLA" "wait 15"
[[ "$(probe_said)" == "ready ended "* ]] || fail "Hola: the probe said '$(probe_said)'"
hola=$(expect_speech "Hola" 0.3 1.5) || fail "Hola"
speech_mark
probe "say $LONG" "wait 15"
long=$(expect_speech "long sentence" 2.0 5.0) || fail "long sentence"
awk -v h="$hola" -v l="$long" 'BEGIN {exit !(l > 3 * h)}' || fail "the long sentence ($long s) is not longer than Hola ($hola s)"
speech_mark
probe "slow $LONG" "wait 15"
slow=$(expect_speech "slow" 2.5 8.0) || fail "slow"
awk -v n="$long" -v s="$slow" 'BEGIN {r = s / n; exit !(r >= 1.2 && r <= 1.8)}' ||
    fail "slow speech takes $slow s against $long s"

echo "--- the service killed mid-sentence; the next request starts it again"
probe connect "slow $LONG $LONG" "!KILL" "wait 10" state
[[ "$(probe_said)" == "ended "*"ready " ]] || fail "after the kill the probe said '$(probe_said)'"
speech_mark
probe "say $HOLA" "wait 15" state
[[ "$(probe_said)" == "ended "*"ready " ]] || fail "after a restart the probe said '$(probe_said)'"
expect_speech "Hola after a restart" 0.3 1.5 >/dev/null

echo "--- a service with no voice at all (only the dummy module): told apart from no service"
speech_without_voices
probe connect state "say $HOLA" "wait 10" state
[[ "$(probe_said)" == "no-spanish-voice ended "*"no-spanish-voice " ]] ||
    fail "with no Spanish voice the probe said '$(probe_said)'"

echo "--- a service slow to start: starting, and no call waits"
speech_slow_to_start
start=$SECONDS
probe connect state "say $HOLA" state
[[ "$(probe_said)" == "starting starting " ]] || fail "with a service slow to start the probe said '$(probe_said)'"
[ $((SECONDS - start)) -le 15 ] || fail "the probe took $((SECONDS - start)) s to end"
stop_private_speech
unset SPEECHD_CMD

echo "--- no service that can be reached: no Spanish voice, and no call waits; installed or not, told apart"
for missing in "speech_unreachable service-failed" "speech_not_installed no-service"; do
    ${missing% *}
    start=$SECONDS
    probe connect state "say $HOLA" "wait 10" state
    [[ "$(probe_said)" == "${missing#* } ended "*"${missing#* } " ]] ||
        fail "with ${missing% *} the probe said '$(probe_said)'"
    [ $((SECONDS - start)) -le 5 ] || fail "finding out that there is no service took $((SECONDS - start)) s"
done
unset SPEECHD_CMD

[ "$FAILED" -eq 0 ] && echo "all passed" >&2
exit "$FAILED"
