#!/usr/bin/env bash
# The program beside a bare Dear ImGui window, under Xvfb, with public tools only (Xvfb, xdotool, /proc):
#   bench/startup.sh [path/to/tavorin [path/to/tavorin_window_floor [tavorin.exe tavorin_window_floor.exe]]]
#   RUNS=5 REST_SECONDS=10 SOAK_SECONDS=60 OWN_CARDS=20000 bench/startup.sh
# For each binary, RUNS runs (the two in turn), each from a fresh folder (its data folder), measured from just
# before exec:
#   first frame   - settings.json appears: both write it at the end of their first frame
#   CPU to it     - user + system time the process has used by then (10 ms ticks)
#   peak RSS      - VmHWM of the process, in the normal view and again after the fullscreen one; and how far
#                   the program's is above the bare window's (the median of the runs' differences)
# The same runs of the program again with a data folder holding a generated cards.json of OWN_CARDS cards of the
# learner's (0: none), made by tavorin_own_cards_file beside the program; the three take turns, run by run.
# And on the last run, over REST_SECONDS at rest, the CPU of the process and of the X server and how often the
# process's threads woke (context switches, voluntary and not, of all its threads), in the normal view, then in
# fullscreen with automatic advance off and then on (the bare window goes fullscreen on a click).
# Then one more run of the program: SOAK_SECONDS (0: none) of stepping, searching and typing a note and taking
# it back, round after round, and its RSS after the first round and at the end: what stays is a leak.
# Then the program with its sound features as settings.json turns them on at start, one run each with nothing
# happening: nothing, read-aloud, read-aloud with Say it back; first frame, peak RSS, wake-ups at rest and the
# shared libraries mapped. Speech Dispatcher and a PulseAudio (a null sink and its monitor as the microphone) run
# privately for these runs, as a desktop's would.
# Then, when KWordQuiz is installed (a flash-card program learners might pick instead), its peak RSS, CPU and
# wake-ups at rest beside Tavorin's, each run with a fresh home folder.
# Given the two Windows builds, the same start-up and peak memory of both under Wine (a fresh prefix, made by
# tests/wine/make_prefix.sh), as a ratio, since Wine's own cost is in both.
set -euo pipefail

program=$(realpath "${1:-build-bench/tavorin}")
floor=$(realpath "${2:-$(dirname "$program")/tavorin_window_floor}")
wine_program=${3:+$(realpath "$3")}
wine_floor=${4:+$(realpath "$4")}
runs=${RUNS:-5}
rest_seconds=${REST_SECONDS:-10}
soak_seconds=${SOAK_SECONDS:-60}
own_cards=${OWN_CARDS:-20000}
tools=(Xvfb xdotool)
if [[ -n "$wine_program" ]]; then tools+=(wine wineserver); fi
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tavorin-startup-XXXXXX)
xvfb_pid=""
child=""
cleanup() {
  if [[ -n "$child" ]]; then kill "$child" 2>/dev/null || true; fi
  if [[ -n "${WINEPREFIX:-}" ]]; then wineserver -k 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The points of the side panel and the screen of the window tests, from the program's layout
# (tavorin_window_layout, built beside the program).
"$(dirname "$program")/tavorin_window_layout" "$work/layout.sh" >/dev/null ||
  { echo "no layout: build tavorin_window_layout beside $program" >&2; exit 2; }
source "$work/layout.sh"

if ((own_cards > 0)); then
  "$(dirname "$program")/tavorin_own_cards_file" "$own_cards" "$work/cards.json" ||
    { echo "no cards.json: build tavorin_own_cards_file beside $program" >&2; exit 2; }
fi

# Xvfb picks a free display and reports it; the screen of the window tests, so their points apply. Without
# -noreset it would reset whenever its last client leaves, between two runs, and refuse a client meanwhile.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display_number || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$display_number"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak_rss_mib() { awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
rss_mib() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

# Every time one of the process's threads was switched in: voluntary and involuntary context switches of all
# its threads (a thread that ends takes its count with it).
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s }'; }

# Over REST_SECONDS, sets rest_cpu to the percent of one core used by the process and by the X server,
# "program (X server)", and rest_wakeups to its threads' wake-ups per second.
rest_cpu="" rest_wakeups=""
measure_rest() {
  local pid=$1 before x_before woken after x_after
  before=$(cpu_ticks "$pid")
  x_before=$(cpu_ticks "$xvfb_pid")
  woken=$(wakeups "$pid")
  sleep "$rest_seconds"
  after=$(cpu_ticks "$pid")
  x_after=$(cpu_ticks "$xvfb_pid")
  woken=$(($(wakeups "$pid") - woken))
  rest_cpu=$(awk -v p=$((after - before)) -v x=$((x_after - x_before)) -v hz="$hz" -v s="$rest_seconds" \
    'BEGIN { printf "%.1f %% (%.1f %%)", 100 * p / hz / s, 100 * x / hz / s }')
  rest_wakeups=$(awk -v w="$woken" -v s="$rest_seconds" 'BEGIN { printf "%.1f", w / s }')
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# start_fresh FOLDER COMMAND...: starts the program copied into FOLDER, its data folder, and waits for its
# first frame; sets child and first_frame_ms.
first_frame_ms=""
start_fresh() {
  local folder=$1 start deadline
  shift
  start=$(now_ms)
  "$@" </dev/null >/dev/null 2>"$folder/stderr.txt" &
  child=$!
  deadline=$((start + 30000))
  until [[ -e "$folder/settings.json" ]]; do
    (($(now_ms) < deadline)) || { echo "$folder: no first frame within 30 s" >&2; cat "$folder/stderr.txt" >&2; exit 1; }
    sleep 0.002
  done
  first_frame_ms=$(($(now_ms) - start))
}

stop_child() {
  kill -TERM "$child"
  wait "$child" || true
  child=""
}

# measure_run NAME BINARY RUN [CARDS]: one run, with CARDS as the data folder's cards.json when given; its
# figures are added to the lists of that name (space-separated), and the last run also measures the three views
# at rest: normal, fullscreen, fullscreen with automatic advance.
declare -A frames cpus normals fulls first_frame first_cpu rss_normal rss_full rest_normal rest_full rest_playing
declare -A wakes_normal wakes_full wakes_playing
measure_run() {
  local name=$1 binary=$2 run=$3 cards=${4:-} folder
  folder="$work/$name$run"
  mkdir -p "$folder"
  cp "$binary" "$folder/tavorin"
  if [[ -n "$cards" ]]; then cp "$cards" "$folder/cards.json"; fi
  start_fresh "$folder" "$folder/tavorin"
  frames[$name]+=" $first_frame_ms"
  cpus[$name]+=" $(($(cpu_ticks "$child") * 1000 / hz))"
  sleep 1  # past start-up work
  if ((run == runs)); then
    measure_rest "$child"
    rest_normal[$name]=$rest_cpu wakes_normal[$name]=$rest_wakeups
  fi
  normals[$name]+=" $(peak_rss_mib "$child")"
  # The pointer is left where it clicked, over a button, as a learner's would be.
  xdotool mousemove "$FULLSCREEN_X" "$FULLSCREEN_Y" sleep 0.3 click 1 sleep 1
  fulls[$name]+=" $(peak_rss_mib "$child")"
  if ((run == runs)); then
    measure_rest "$child"
    rest_full[$name]=$rest_cpu wakes_full[$name]=$rest_wakeups
    xdotool mousemove "$PLAY_FS_X" "$PLAY_FS_Y" sleep 0.3 click 1 sleep 1
    measure_rest "$child"
    rest_playing[$name]=$rest_cpu wakes_playing[$name]=$rest_wakeups
  fi
  stop_child
}

# A key held a moment, as a learner's is: text fields read the held state.
press() {
  local k
  for k in "$@"; do xdotool keydown "$k" sleep 0.08 keyup "$k" sleep 0.08; done
}

# One round of a learner's use, in the normal view from the first card: a note typed and taken back (letters
# only: with the field missed, they are no keys of the program), a search typed and cleared, steps forward and
# back.
learner_round() {
  xdotool mousemove "$SWIPE_X" "$SWIPE_Y" sleep 0.1 click --repeat 12 --delay 20 5 sleep 0.2
  xdotool mousemove "$NOTES_X" "$NOTES_Y" sleep 0.25 click 1 sleep 0.15
  press l a n o t a BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y" sleep 0.25 click 1 sleep 0.15
  xdotool mousemove "$SWIPE_X" "$SWIPE_Y" sleep 0.1 click --repeat 12 --delay 20 4 sleep 0.2
  xdotool mousemove "$SEARCH_X" "$SEARCH_Y" sleep 0.25 click 1 sleep 0.15
  press h o l BackSpace BackSpace BackSpace
  xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y" sleep 0.25 click 1 sleep 0.15
  press Right Right Right Right Left Left Left Left
}

# SOAK_SECONDS of learner rounds in one run of the program: its RSS after the first round (what first use
# allocates) and at the end, and its peak.
soak_rounds="" soak_first="" soak_last="" soak_peak=""
measure_soak() {
  local folder="$work/soak" start
  mkdir -p "$folder"
  cp "$program" "$folder/tavorin"
  start_fresh "$folder" "$folder/tavorin"
  sleep 1
  learner_round
  soak_first=$(rss_mib "$child")
  soak_rounds=1
  start=$(now_ms)
  while (($(now_ms) - start < soak_seconds * 1000)); do
    learner_round
    soak_rounds=$((soak_rounds + 1))
  done
  sleep 1.5  # the note's flush
  soak_last=$(rss_mib "$child")
  soak_peak=$(peak_rss_mib "$child")
  stop_child
}

# One run of a Windows build under Wine: first frame and peak working set (the VmHWM of the process that
# runs the .exe).
measure_wine_run() {
  local name=$1 binary=$2 run=$3 folder
  folder="$work/$name$run"
  mkdir -p "$folder"
  cp "$binary" "$folder/tavorin.exe"
  start_fresh "$folder" wine "$folder/tavorin.exe"
  frames[$name]+=" $first_frame_ms"
  sleep 1.5
  normals[$name]+=" $(peak_rss_mib "$child")"
  stop_child
}

# The median of the runs' differences between two lists of figures (the runs alternate, so each pair shares
# the machine's load).
median_difference() {
  local a=($1) b=($2) differences=() i
  for i in "${!a[@]}"; do differences+=("$(awk -v x="${a[$i]}" -v y="${b[$i]}" 'BEGIN { printf "%.1f", x - y }')"); done
  median "${differences[@]}"
}

# The medians of a name's runs.
summarise() {
  local name=$1
  first_frame[$name]=$(median ${frames[$name]})
  first_cpu[$name]=$(median ${cpus[$name]:-})
  rss_normal[$name]=$(median ${normals[$name]})
  rss_full[$name]=$(median ${fulls[$name]:-})
}

# measure_peer NAME COMMAND: peak RSS one second after its window shows (median), CPU and wake-ups at rest
# (last run).
declare -A peer_rss peer_rest peer_wakes
measure_peer() {
  local name=$1 command=$2 rss=() run home
  for run in $(seq 1 "$runs"); do
    home="$work/$name-home$run"
    mkdir -p "$home"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      "$command" </dev/null >/dev/null 2>"$home/stderr.txt" &
    child=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$child" >/dev/null ||
      { echo "$name run $run: no window within 20 s" >&2; cat "$home/stderr.txt" >&2; exit 1; }
    sleep 1
    if ((run == runs)); then
      measure_rest "$child"
      peer_rest[$name]=$rest_cpu peer_wakes[$name]=$rest_wakeups
    fi
    rss+=("$(peak_rss_mib "$child")")
    kill -TERM "$child"
    wait "$child" || true
    child=""
  done
  peer_rss[$name]=$(median "${rss[@]}")
}

# The shared libraries the process has mapped, a name a line.
mapped_libraries() { awk '$6 ~ /\.so/ { n = split($6, path, "/"); print path[n] }' "/proc/$1/maps" | sort -u; }

# A private PulseAudio and runtime folder for the sound features' runs; Speech Dispatcher is spawned into the
# same folder by the program. Without pulseaudio the microphone is simply missing.
pulse_pid=""
start_private_sound() {
  export HOME="$work/sound-home" XDG_RUNTIME_DIR="$work/sound-run" XDG_CONFIG_HOME="$work/sound-home/.config"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  command -v pulseaudio >/dev/null || return 0
  pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=bench_out" >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl set-default-source bench_out.monitor >/dev/null 2>&1 || true
}

# measure_feature NAME SETTINGS: one run of the program whose settings.json turns on what SETTINGS adds; the
# speech service and microphone are given two seconds to answer before the rest is measured.
declare -A feature_libraries
feature_names=()
measure_feature() {
  local name=$1 more=$2 folder
  folder="$work/feature-${#feature_names[@]}"
  mkdir -p "$folder"
  cp "$program" "$folder/tavorin"
  printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":10,"index":0%s}' \
    "$more" >"$folder/settings.json"
  # settings.json is there before the start: the first frame is seen as the window's showing.
  local start
  start=$(now_ms)
  "$folder/tavorin" </dev/null >/dev/null 2>"$folder/stderr.txt" &
  child=$!
  until xdotool search --onlyvisible --pid "$child" >/dev/null 2>&1; do
    (($(now_ms) - start < 30000)) || { echo "$name: no window within 30 s" >&2; exit 1; }
    sleep 0.01
  done
  frames[$name]=$(($(now_ms) - start))
  sleep 2
  measure_rest "$child"
  wakes_normal[$name]=$rest_wakeups rest_normal[$name]=$rest_cpu
  rss_normal[$name]=$(peak_rss_mib "$child")
  feature_libraries[$name]=$(mapped_libraries "$child")
  feature_names+=("$name")
  stop_child
}

# They alternate, run by run, so that a change in the machine's load falls on all alike.
for run in $(seq 1 "$runs"); do
  measure_run program "$program" "$run"
  if ((own_cards > 0)); then measure_run cards "$program" "$run" "$work/cards.json"; fi
  measure_run floor "$floor" "$run"
done
summarise program
if ((own_cards > 0)); then summarise cards; fi
summarise floor
if ((soak_seconds > 0)); then measure_soak; fi
(
  start_private_sound
  measure_feature "nothing on" ""
  measure_feature "read-aloud" ',"read_aloud":true'
  measure_feature "read-aloud, Say it back" ',"read_aloud":true,"say_it_back":true'
  [[ -n "$pulse_pid" ]] && kill "$pulse_pid" 2>/dev/null
  before=""
  echo "The sound features on from the start, nothing happening (one run each, window shown → rest):" >"$work/features.txt"
  for name in "${feature_names[@]}"; do
    added=$(comm -13 <(printf '%s\n' "$before") <(printf '%s\n' "${feature_libraries[$name]}") | tr '\n' ' ')
    printf -- '- %s: window after %s ms, peak RSS %s MiB, wake-ups/s at rest %s, CPU at rest %s, %s libraries mapped%s\n' \
      "$name" "${frames[$name]}" "${rss_normal[$name]}" "${wakes_normal[$name]}" "${rest_normal[$name]}" \
      "$(printf '%s\n' "${feature_libraries[$name]}" | grep -c .)" "${before:+ (added: ${added% })}" >>"$work/features.txt"
    before=${feature_libraries[$name]}
  done
)
peer=$(command -v kwordquiz || true)
if [[ -n "$peer" ]]; then measure_peer kwordquiz "$peer"; fi
if [[ -n "$wine_program" ]]; then
  export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all
  bash "$(dirname "$0")/../tests/wine/make_prefix.sh" "$WINEPREFIX" >"$work/wine-prefix.log" 2>&1 ||
    { echo "no Wine prefix:" >&2; cat "$work/wine-prefix.log" >&2; exit 1; }
  wineserver -p  # one server for every run, started before the first is timed
  measure_wine_run wine_warm_up "$wine_floor" 0
  for run in $(seq 1 "$runs"); do
    measure_wine_run wine_program "$wine_program" "$run"
    measure_wine_run wine_floor "$wine_floor" "$run"
  done
  summarise wine_program
  summarise wine_floor
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), Xvfb $DISPLAY," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); medians of $runs runs, rest CPU over $rest_seconds s"
row() { printf '| %-44s | %-16s | %-16s | %-5s |\n' "$1" "$2" "$3" "${4:-}"; }
header() {
  row figure tavorin "$1" ratio
  printf '|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "$(printf -- '-%.0s' {1..18})" "$(printf -- '-%.0s' {1..18})" "-------"
}
header "bare window"
row "exec to first frame (ms)" "${first_frame[program]}" "${first_frame[floor]}" "$(ratio "${first_frame[program]}" "${first_frame[floor]}")"
row "CPU to first frame (ms)" "${first_cpu[program]}" "${first_cpu[floor]}" "$(ratio "${first_cpu[program]}" "${first_cpu[floor]}")"
row "peak RSS, normal view (MiB)" "${rss_normal[program]}" "${rss_normal[floor]}" "$(ratio "${rss_normal[program]}" "${rss_normal[floor]}")"
row "  above the bare window (MiB)" "$(median_difference "${normals[program]}" "${normals[floor]}")" ""
row "peak RSS, after fullscreen (MiB)" "${rss_full[program]}" "${rss_full[floor]}" "$(ratio "${rss_full[program]}" "${rss_full[floor]}")"
row "  above the bare window (MiB)" "$(median_difference "${fulls[program]}" "${fulls[floor]}")" ""
row "CPU at rest, normal view (X server)" "${rest_normal[program]}" "${rest_normal[floor]}"
row "CPU at rest, fullscreen (X server)" "${rest_full[program]}" "${rest_full[floor]}"
row "CPU at rest, fullscreen + auto advance (X)" "${rest_playing[program]}" "${rest_playing[floor]}"
row "wake-ups/s at rest, normal view" "${wakes_normal[program]}" "${wakes_normal[floor]}"
row "wake-ups/s at rest, fullscreen" "${wakes_full[program]}" "${wakes_full[floor]}"
row "wake-ups/s at rest, fullscreen + advance" "${wakes_playing[program]}" "${wakes_playing[floor]}"

if ((own_cards > 0)); then
  echo
  echo "The same with $own_cards cards of the learner's in cards.json ($(du -k "$work/cards.json" | cut -f1) KiB):"
  header "bare window"
  row "exec to first frame (ms)" "${first_frame[cards]}" "${first_frame[floor]}" "$(ratio "${first_frame[cards]}" "${first_frame[floor]}")"
  row "CPU to first frame (ms)" "${first_cpu[cards]}" "${first_cpu[floor]}" "$(ratio "${first_cpu[cards]}" "${first_cpu[floor]}")"
  row "peak RSS, normal view (MiB)" "${rss_normal[cards]}" "${rss_normal[floor]}" "$(ratio "${rss_normal[cards]}" "${rss_normal[floor]}")"
  row "  above the bare window (MiB)" "$(median_difference "${normals[cards]}" "${normals[floor]}")" ""
  row "  above the program without them (MiB)" "$(median_difference "${normals[cards]}" "${normals[program]}")" ""
  row "peak RSS, after fullscreen (MiB)" "${rss_full[cards]}" "${rss_full[floor]}" "$(ratio "${rss_full[cards]}" "${rss_full[floor]}")"
  row "  above the bare window (MiB)" "$(median_difference "${fulls[cards]}" "${fulls[floor]}")" ""
  row "CPU at rest, normal view (X server)" "${rest_normal[cards]}" "${rest_normal[floor]}"
  row "wake-ups/s at rest, normal view" "${wakes_normal[cards]}" "${wakes_normal[floor]}"
fi

if ((soak_seconds > 0)); then
  echo
  echo "$soak_seconds s of stepping, searching and typing a note and taking it back ($soak_rounds rounds, one run):" \
    "RSS $soak_first MiB after the first round, $soak_last MiB at the end" \
    "($(awk -v a="$soak_last" -v b="$soak_first" 'BEGIN { printf "%+.1f", a - b }') MiB), peak $soak_peak MiB"
fi

echo
cat "$work/features.txt"

if [[ -n "$peer" ]]; then
  echo
  header KWordQuiz
  row "peak RSS, normal view (MiB)" "${rss_normal[program]}" "${peer_rss[kwordquiz]}" "$(ratio "${rss_normal[program]}" "${peer_rss[kwordquiz]}")"
  row "CPU at rest, normal view (X server)" "${rest_normal[program]}" "${peer_rest[kwordquiz]}"
  row "wake-ups/s at rest, normal view" "${wakes_normal[program]}" "${peer_wakes[kwordquiz]}"
else
  echo "(KWordQuiz is not installed: no comparison with it)"
fi

if [[ -n "$wine_program" ]]; then
  echo
  echo "Under Wine $(wine --version), tavorin.exe beside the bare window built the same way:"
  header "bare window"
  row "exec to first frame (ms)" "${first_frame[wine_program]}" "${first_frame[wine_floor]}" \
    "$(ratio "${first_frame[wine_program]}" "${first_frame[wine_floor]}")"
  row "peak working set (MiB)" "${rss_normal[wine_program]}" "${rss_normal[wine_floor]}" \
    "$(ratio "${rss_normal[wine_program]}" "${rss_normal[wine_floor]}")"
  row "  above the bare window (MiB)" "$(median_difference "${normals[wine_program]}" "${normals[wine_floor]}")" ""
fi
