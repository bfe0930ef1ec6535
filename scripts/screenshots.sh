#!/bin/bash
# Remakes the README's pictures from the real program under Xvfb: the normal view, the fullscreen
# presentation, practice, the Progress view and a recording of Say it back (a private PulseAudio whose microphone hears a tone),
# in docs/screenshots. Usage: scripts/screenshots.sh [built tavorin, default build/tavorin];
# tavorin_window_layout, built beside it, says where its buttons are.
ROOT=$(realpath "$(dirname "$0")/..")
PROGRAM=${1:-$ROOT/build/tavorin}
export TAVORIN_WINDOW_LAYOUT="$(dirname "$PROGRAM")/window_layout.sh"
"$(dirname "$PROGRAM")/tavorin_window_layout" "$TAVORIN_WINDOW_LAYOUT" >/dev/null || exit 1
source "$ROOT/tests/window/lib.sh"
source "$ROOT/tests/sound/pulse.sh"
setup "$PROGRAM"
OUT="$ROOT/docs/screenshots"
mkdir -p "$OUT"

# A card with its examples.
new_app_dir
echo -n "${DEFAULT_SETTINGS/\"index\": 0/\"index\": 11}" >"$APP_DIR/settings.json"
start_app_drawn || exit 1
sleep 1  # past the card's fade-in
import -window "$WIN" "$OUT/normal.png"

click "$FULLSCREEN_X" "$FULLSCREEN_Y"
sleep 2  # the window fills the screen
import -window root "$OUT/fullscreen.png"
stop_app

# Practice: three cards answered, the fourth turned, the side panel scrolled to the counts and the strip.
new_app_dir
echo -n "${DEFAULT_SETTINGS/\"index\": 0/\"index\": 0, \"practice\": true}" >"$APP_DIR/settings.json"
start_app_drawn || exit 1
xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
key space Up space Down space Up space
scroll_side_panel
xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
sleep 1
import -window "$WIN" "$OUT/practice.png"
stop_app

# Progress: seven weeks of practice (a history written by sample_history.py), the view opened from the side panel.
new_app_dir
echo -n "${DEFAULT_SETTINGS/\"index\": 0/\"index\": 0, \"practice\": true}" >"$APP_DIR/settings.json"
python3 "$ROOT/scripts/sample_history.py" "$ROOT/assets/expressions.json" "$DATA_DIR" 7 || exit 1
start_app_drawn || exit 1
scroll_side_panel
click "$PROGRESS_X" "$PROGRESS_Y"
xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
scroll_side_panel_back
sleep 1
import -window "$WIN" "$OUT/progress.png"
stop_app

# Say it back: a recording in progress on the card, after one recorded and played back (the replay mark).
new_app_dir
private_home "$WORK/sound"
trap 'stop_private_pulse; cleanup' EXIT
start_private_pulse "$WORK/pulse.log" tavorin_out tavorin_room
make_tone "$WORK/tone.raw" 60
play_into tavorin_room "$WORK/tone.raw"
warm_up
echo -n "${DEFAULT_SETTINGS/\"index\": 0/\"index\": 11, \"read_aloud\": true, \"say_it_back\": true}" >"$APP_DIR/settings.json"
start_app_drawn || exit 1
xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
key v
sleep 2
key v
sleep 3  # played back
key v
sleep 1
import -window "$WIN" -crop 760x200+340+100 +repage "$OUT/say_it_back.png"
[ "$TEST_FAILED" -eq 0 ] && echo "made $OUT/normal.png, $OUT/fullscreen.png, $OUT/practice.png, $OUT/progress.png and $OUT/say_it_back.png"
