# A private PulseAudio for tests: null sinks played at the sound card's pace, one of them the room a microphone
# hears, and what the streams of programs do on it. Sourced; HOME and XDG_RUNTIME_DIR name private folders
# (private_home): the service makes its socket under XDG_RUNTIME_DIR, where the programs started after it find it.
#   private_home DIR                 HOME and XDG_RUNTIME_DIR under DIR, with no sound service at all yet
#   start_private_pulse LOG SINK [ROOM]  the service with a null sink SINK, the default sink, and with ROOM a
#                                    second one whose monitor is the default source: the microphone hears what is
#                                    played into ROOM
#   warm_up SOURCE                   reads a source (by default the microphone) once, after something plays
#                                    into its sink
#   make_tone FILE SECONDS           raw 16 kHz mono s16 of a 440 Hz tone at half of full scale
#   play_into SINK FILE              plays such a raw file (or /dev/zero) into a sink in the background
#   watch_streams FILE               from now on "TIME new|remove KIND INDEX NAME" a line for each playback
#                                    (sink-input) and recording (source-output) stream that comes or goes
#   sounded WAV                      "SECONDS HZ": the length of the sound in a WAV without the silence around
#                                    it, and its rough frequency
#   stop_private_pulse               ends what plays, the watch and the service
PULSE_PID=""
PULSE_PLAYERS=""

private_home() {
    export HOME="$1/home" XDG_RUNTIME_DIR="$1/run" XDG_CONFIG_HOME="$1/home/.config"
    unset PULSE_SERVER
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# The defaults are set before any stream starts: a stream the service has no saved device for follows the default
# when it changes, even one started with -d.
start_private_pulse() {
    local log=$1 sink=$2 room=${3:-} loads=() tries
    unset PULSE_SERVER
    loads+=(--load="module-null-sink sink_name=$sink")
    [ -n "$room" ] && loads+=(--load="module-null-sink sink_name=$room")
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix "${loads[@]}" \
        --log-target=file:"$log" >/dev/null 2>&1 &
    PULSE_PID=$!
    for tries in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl set-default-sink "$sink" || return
    [ -z "$room" ] || pactl set-default-source "$room.monitor"
}

# The monitor of a null sink starts handing out small pieces only a second or two after its first recording began,
# and a recording started before then lags the clock by as much: it is read once first.
warm_up() {
    timeout 2 parec ${1:+-d "$1"} --latency-msec=20 --raw >/dev/null
    true
}

make_tone() {
    sox -n -r 16000 -c 1 -b 16 -e signed -t raw "$1" synth "$2" sine 440 vol 0.5
}

# A small latency keeps the sound at the sound card's pace rather than in the service's buffers.
play_into() {
    pacat -d "$1" --latency-msec=20 --raw --rate=16000 --channels=1 --format=s16le "$2" &
    PULSE_PLAYERS+=" $!"
}

# Streams are named by their media.name ("Say it back", "Recording", ...), looked up when they come; one that is
# gone by then is "?". Returns once the watch sees events: pactl's own connections are ones.
watch_streams() {
    python3 - "$1" <<'PY' &
import re, signal, subprocess, sys, threading, time
out = open(sys.argv[1], "a", buffering=1)
events = subprocess.Popen(["stdbuf", "-oL", "pactl", "subscribe"], stdout=subprocess.PIPE, text=True)
signal.signal(signal.SIGTERM, lambda *_: (events.terminate(), sys.exit(0)))
watching = False
def connect_until_watched():
    while not watching:
        subprocess.run(["pactl", "info"], capture_output=True)
        time.sleep(0.1)
threading.Thread(target=connect_until_watched, daemon=True).start()
names = {}
def name(kind, index):
    listing = subprocess.run(["pactl", "list", kind + "s"], capture_output=True, text=True).stdout
    for block in re.split(r"\n(?=\S)", listing):
        if re.match(r"\S[^\n]* #%s\n" % index, block + "\n"):
            found = re.search(r'media\.name = "([^"]*)"', block)
            return found.group(1) if found else "?"
    return "?"
for line in events.stdout:
    now = time.time()
    if not watching:
        out.write(f"{now:.3f} watching\n")
        watching = True
    event = re.match(r"Event '(new|remove)' on (sink-input|source-output) #(\d+)", line)
    if not event:
        continue
    what, kind, index = event.groups()
    if what == "new":
        names[(kind, index)] = name(kind, index)
    out.write(f"{now:.3f} {what} {kind} {index} {names.get((kind, index), '?')}\n")
PY
    PULSE_PLAYERS+=" $!"
    local tries
    for tries in $(seq 100); do grep -q ' watching$' "$1" 2>/dev/null && return; sleep 0.05; done
    return 1
}

sounded() {
    local trimmed=${1%.wav}.sounded.wav seconds frequency
    sox --ignore-length "$1" "$trimmed" silence 1 0.02 2% reverse silence 1 0.02 2% reverse 2>/dev/null
    seconds=$(soxi -D "$trimmed" 2>/dev/null || echo 0)
    frequency=$(sox "$trimmed" -n stat 2>&1 | awk -F: '/Rough   frequency/ {gsub(/ /, "", $2); print $2}')
    echo "$seconds ${frequency:-0}"
}

stop_private_pulse() {
    local pid
    for pid in $PULSE_PLAYERS $PULSE_PID; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    PULSE_PLAYERS="" PULSE_PID=""
}
