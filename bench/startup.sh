#!/usr/bin/env bash
# Start-up time, peak memory and idle CPU of the real program under Xvfb, with public tools only
# (Xvfb, xev from x11-utils, /usr/bin/time from the time package).
#   bench/startup.sh [path/to/tavorin]        (default: build/tavorin)
#   RUNS=10 IDLE_SECONDS=10 bench/startup.sh
# Each run copies the binary into a fresh folder (its data folder) and measures, from just before exec:
#   first frame   - settings.json appears: the program writes it at the end of its first frame
#   CPU to it     - user + system time the program has used by then (10 ms ticks; robust on a busy machine)
#   window shown  - xev, listening on the root window, sees the program's window mapped
#   peak RSS      - /usr/bin/time -v, after the program is closed
# and, on the last run, the CPU the program uses while nothing happens, over IDLE_SECONDS.
set -euo pipefail

binary=$(realpath "${1:-build/tavorin}")
runs=${RUNS:-10}
idle_seconds=${IDLE_SECONDS:-10}
for tool in Xvfb xev stdbuf /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tavorin-startup-XXXXXX)
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and reports it.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display_number || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$display_number"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# CPU ticks (user + system) the process has used so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

first_frames=()
first_frame_cpu=()
windows=()
rss=()
idle=""
for run in $(seq 1 "$runs"); do
  folder="$work/run$run"
  mkdir -p "$folder"
  cp "$binary" "$folder/tavorin"

  # Map events of the display's windows, without polling (which would steal the CPU being measured).
  mkfifo "$folder/events"
  stdbuf -oL xev -root -event substructure >"$folder/events" 2>/dev/null &
  xev_pid=$!
  (while IFS= read -r line; do
     [[ $line == MapNotify* ]] && { now_ms >"$folder/window"; break; }
   done
   cat >/dev/null) <"$folder/events" &
  sleep 0.3  # xev is listening before the program starts

  start=$(now_ms)
  # The shell notes its process id and becomes the program, so the id is the program's.
  # shellcheck disable=SC2016 # expanded by that shell
  /usr/bin/time -v -o "$folder/time.txt" sh -c 'echo $$ >"$1/pid"; exec "$1/tavorin"' sh "$folder" \
    2>"$folder/stderr.txt" &
  timer=$!

  deadline=$((start + 20000))
  until [[ -e "$folder/settings.json" ]]; do
    (($(now_ms) < deadline)) || { echo "run $run: no first frame within 20 s" >&2; cat "$folder/stderr.txt" >&2; exit 1; }
    sleep 0.002
  done
  first_frames+=($(($(now_ms) - start)))
  program=$(cat "$folder/pid")
  first_frame_cpu+=($(($(cpu_ticks "$program") * 1000 / $(getconf CLK_TCK))))
  windows+=($(($(cat "$folder/window" 2>/dev/null || now_ms) - start)))
  if ((run == runs)); then
    sleep 1  # past start-up work
    before=$(cpu_ticks "$program")
    sleep "$idle_seconds"
    after=$(cpu_ticks "$program")
    idle=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$idle_seconds" \
      'BEGIN { printf "%.1f", 100 * t / hz / s }')
  fi
  kill -TERM "$program"
  wait "$timer" || true
  kill "$xev_pid" 2>/dev/null || true
  rss+=("$(awk -F': ' '/Maximum resident set size/ {print $2}' "$folder/time.txt")")
done

summary() {  # name unit values...: median, min and max
  local name=$1 unit=$2
  shift 2
  printf '%s\n' "$@" | sort -n | awk -v name="$name" -v unit="$unit" \
    '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
       printf "%-22s median %8.1f %s   min %8.1f   max %8.1f   (%d runs)\n", name, m, unit, v[1], v[NR], NR }'
}
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), Xvfb $DISPLAY," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
summary "exec to first frame" ms "${first_frames[@]}"
summary "CPU to first frame" ms "${first_frame_cpu[@]}"
summary "exec to window shown" ms "${windows[@]}"
mapfile -t rss_mib < <(printf '%s\n' "${rss[@]}" | awk '{ printf "%.1f\n", $1 / 1024 }')
summary "peak RSS" MiB "${rss_mib[@]}"
echo "idle CPU over ${idle_seconds} s: ${idle} % of one core"
