# Helpers for driving the real tavorin binary in an Xvfb window. Sourced by test_*.sh.
# Usage in a script: source lib.sh; setup "$1"; define test_* functions; run_tests test_a test_b ...

set -u -o pipefail

# Where the program draws what the tests click and look at (LANG_ES_X, LEVEL_A1_Y, NOTES_X, COUNTER_STRIP, ...),
# and the window and screen sizes they are for: written from the program's own layout by tavorin_window_layout
# (the CTest fixture window.layout), for the window at 0,0 (no window manager, so the layout is fixed).
if [ ! -f "${TAVORIN_WINDOW_LAYOUT:-}" ]; then
    echo "no layout file in TAVORIN_WINDOW_LAYOUT ('${TAVORIN_WINDOW_LAYOUT:-}'): run through ctest," \
        "or make one with tavorin_window_layout FILE" >&2
    exit 2
fi
source "$TAVORIN_WINDOW_LAYOUT"

readonly DEFAULT_SETTINGS='{
  "ui_language": "English",
  "show_transcription": true,
  "show_translation": true,
  "active_levels": [
    "A1",
    "A2",
    "B1",
    "B2"
  ],
  "auto_scroll": false,
  "auto_scroll_interval": 10.0,
  "index": 0
}'

# The program's file name and what starts it: the Windows program's tests set tavorin.exe and wine.
APP_FILE=tavorin
APP_LAUNCHER=""

BIN=""
WORK=""
XVFB_PID=""
APP_PID=""
APP_DIR=""
APP_BIN=""     # the program that start_app runs
APP_RUN=()     # words before it, such as running it as another user
DATA_DIR=""    # where the running program is expected to keep its files
WIN=""
TEST_FAILED=0

fail() {
    echo "    FAIL: $*"
    TEST_FAILED=1
}

cleanup() {
    stop_app
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if [ -n "$WORK" ]; then
        chmod -R u+w "$WORK" 2>/dev/null  # a folder made read-only for a test, too
        rm -rf "$WORK"
    fi
}

# Starts a private Xvfb on a free display, which Xvfb itself picks and reports: two scripts looking for a free
# number at once could otherwise take the same one, and drive each other's windows.
start_xvfb() {
    local display_fd display_number
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 "${SCREEN_W}x${SCREEN_H}x24" -nolisten tcp -noreset \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if read -r -t 10 -u "$display_fd" display_number; then
        exec {display_fd}<&-
        export DISPLAY=":$display_number"
        wait_until 10 xvfb_ready && return 0
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    echo "could not start Xvfb: $(cat "$WORK/xvfb.log")" >&2
    return 1
}

# The Windows program's tests: tavorin.exe ($1) run by Wine in the prefix $2, made by make_prefix.sh.
setup_windows_program() {
    export WINEPREFIX=${2:-} WINEDEBUG=-all
    [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix at '$WINEPREFIX'" >&2; exit 2; }
    APP_FILE=tavorin.exe
    APP_LAUNCHER=wine
    setup "${1:-}"
}

# The Windows program run by the learner (run_as_learner) in a copy of the shared prefix that the learner owns
# ($LEARNER_PREFIX, made from $SHARED_PREFIX once): Wine serves only the owner of a prefix.
use_learner_prefix() {
    if [ ! -d "$LEARNER_PREFIX" ]; then
        cp -a "$SHARED_PREFIX" "$LEARNER_PREFIX"
        rm -f "$LEARNER_PREFIX/wineserver"  # names the owner's private server folder
        [ "$(id -u)" -ne 0 ] || chown -R tavorin-learner: "$LEARNER_PREFIX"
    fi
    APP_RUN+=(WINEPREFIX="$LEARNER_PREFIX")
}

xvfb_ready() {
    kill -0 "$XVFB_PID" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1
}

setup() {
    BIN=${1:-}
    if [ -z "$BIN" ] || [ ! -x "$BIN" ]; then
        echo "usage: $0 <path-to-built-tavorin>" >&2
        exit 2
    fi
    unset WAYLAND_DISPLAY
    WORK=$(mktemp -d /tmp/tavorin-window.XXXXXX)
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    # One snapshot for the whole script, so every run in it tests the same build.
    cp "$BIN" "$WORK/$APP_FILE"
    BIN="$WORK/$APP_FILE"
    start_xvfb || exit 1
}

# Polls a command until it succeeds; returns 1 after the deadline (seconds).
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    while true; do
        "$@" && return 0
        [ "$SECONDS" -ge "$deadline" ] && { "$@"; return; }
        sleep 0.05
    done
}

# A fresh folder holding a copy of the binary, since the program writes beside its executable; $1 names it.
new_app_dir() {
    if [ -n "${1:-}" ]; then
        APP_DIR="$WORK/$1"
        mkdir -p "$APP_DIR"
    else
        APP_DIR=$(mktemp -d "$WORK/app.XXXXXX")
    fi
    cp "$BIN" "$APP_DIR/$APP_FILE"
    APP_BIN="$APP_DIR/$APP_FILE"
    DATA_DIR="$APP_DIR"
}

# Sets APP_RUN to run the program as an unprivileged user, for whom a read-only folder really is one: as root
# the user tavorin-learner (made when missing), else the current user. The user gets HOME=$1, which it owns.
run_as_learner() {
    local home=$1
    mkdir -p "$home"
    if [ "$(id -u)" -ne 0 ]; then
        APP_RUN=(env -u XDG_DATA_HOME HOME="$home")
        return
    fi
    id -u tavorin-learner >/dev/null 2>&1 ||
        useradd --system --no-create-home --shell /usr/sbin/nologin tavorin-learner || return 1
    chown tavorin-learner: "$home"
    # The learner must reach the program and the home below the test's private folder.
    chmod 755 "$WORK"
    APP_RUN=(setpriv --reuid=tavorin-learner --regid=tavorin-learner --init-groups
             env -u XDG_DATA_HOME HOME="$home")
}

no_visible_window() {
    ! xdotool search --onlyvisible --name '^Tavorin$' >/dev/null 2>&1
}

# A search that meets a window being destroyed ends with an X error (Wine makes and drops helper windows
# while it starts), so the search is repeated rather than left waiting with --sync.
find_window() {
    WIN=$(xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ]
}

# Starts the program in APP_DIR, waits for its window and gives it the keyboard focus.
start_app() {
    wait_until 5 no_visible_window || fail "a Tavorin window is still open before start"
    "${APP_RUN[@]}" $APP_LAUNCHER "$APP_BIN" </dev/null >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
    APP_PID=$!
    if ! wait_until 30 find_window; then
        fail "no window appeared; stderr: $(cat "$WORK/stderr.log")"
        return 1
    fi
    move_window_to_origin
    xdotool windowfocus --sync "$WIN" 2>/dev/null || fail "could not focus the window"
}

# The points above assume the window at 0,0, where the bare X server puts it; Wine places windows itself.
move_window_to_origin() {
    local position
    position=$(xdotool getwindowgeometry "$WIN" 2>/dev/null | awk '/Position:/ {print $2}')
    [ "$position" = "0,0" ] || xdotool windowmove --sync "$WIN" 0 0 || fail "could not move the window to 0,0"
}

# Starts the program and waits until it has drawn its first frame (the side panel fill is on screen).
start_app_drawn() {
    start_app || return 1
    wait_until 20 pixel_is "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 12121A || fail "first frame was not drawn"
    wait_until 10 test -e "$DATA_DIR/settings.json" || fail "settings.json not written on the first frame"
}

# Stops the program; one that has already ended by itself has crashed or quit, which is a failure.
stop_app() {
    [ -n "$APP_PID" ] || return 0
    if kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    else
        wait "$APP_PID" 2>/dev/null
        fail "the program ended by itself (status $?); stderr: $(cat "$WORK/stderr.log" 2>/dev/null)"
    fi
    APP_PID=""
}

restart_app() {
    stop_app
    start_app_drawn
}

# Input. Waits span a few frames even on a loaded machine: the pointer must have been seen at rest
# before a button goes down (or the jump counts as a swipe), and a drag's last step before the release.
readonly FRAMES=0.25
# Each key is held for a few frames like a real press: text fields read the held state, and a
# press and release within one frame would be lost to them.
key() {
    local k
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.1
        xdotool keyup "$k"
        sleep 0.15
    done
}

# Types text into the window with the keyboard focus, characters that no key types (emoji, "€") included: each
# gets a key of its own first (bind_keys.py says why). The Linux and the Windows program read them alike.
type_text() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/bind_keys.py" "$1" || { fail "could not give '$1' keys"; return 1; }
    xdotool type --delay 30 "$1"
}

click() {
    xdotool mousemove "$1" "$2"
    sleep "$FRAMES"
    xdotool click 1
    sleep 0.15
}

# Drag from the card by the given horizontal steps (points), one frame or more apart, then release.
swipe() {
    local step
    xdotool mousemove "$SWIPE_X" "$SWIPE_Y"
    sleep "$FRAMES"
    xdotool mousedown 1
    sleep 0.1
    for step in "$@"; do
        xdotool mousemove_relative -- "$step" 0
        sleep 0.05
    done
    sleep "$FRAMES"
    xdotool mouseup 1
    sleep 0.15
}

# Wheel turns down (button 5) or up (button 4) over a point: where and how far, as the layout was found.
turn_wheel() {
    xdotool mousemove "$2" "$3"
    sleep 0.1
    xdotool click --repeat "$4" --delay 20 "$1"
    sleep 0.2
}

scroll_down() {
    turn_wheel 5 "$@"
}

scroll_side_panel() {
    scroll_down "$SIDE_SCROLL_X" "$SIDE_SCROLL_Y" "$SIDE_SCROLL_TURNS"
}

scroll_side_panel_back() {
    turn_wheel 4 "$SIDE_SCROLL_X" "$SIDE_SCROLL_Y" "$SIDE_SCROLL_TURNS"
}

scroll_card_to_bottom() {
    scroll_down "$SWIPE_X" "$SWIPE_Y" "$CARD_SCROLL_TURNS"
}

# Screen: one shot per check, then pixels read from it.
SHOT=""
shot() {
    SHOT="$WORK/shot.png"
    import -window root "$SHOT"
}

pixel() {
    convert "$SHOT" -format "%[hex:u.p{$1,$2}]" info:
}

# "X Y" a line, in screen pixels, of each pixel of small #78788C text on the side panel's #12121A (grey with a touch
# of blue) in a region of the layout where hints are written ("x,y,width,height": VOICE_HINT_REGION, ...). The
# hints lie below the fold of the panel, which is scrolled to its end, as the layout found them, and back.
hint_pixels() {
    local x y width height
    IFS=, read -r x y width height <<<"$1"
    scroll_side_panel
    shot
    scroll_side_panel_back
    convert "$SHOT" -crop "${width}x${height}+${x}+${y}" +repage txt:- | python3 -c '
import re, sys
left, top = int(sys.argv[1]), int(sys.argv[2])
for px, py, r, g, b in re.findall(r"^(\d+),(\d+):.*#([0-9A-F]{2})([0-9A-F]{2})([0-9A-F]{2})", sys.stdin.read(), re.M):
    r, g, b = int(r, 16), int(g, 16), int(b, 16)
    if r == g and r >= 0x30 and 8 <= b - r <= 20:
        print(left + int(px), top + int(py))' "$x" "$y"
}

# How many pixels of hint there are in a region: a longer hint has more.
hint_size() {
    hint_pixels "$1" | wc -l
}

hint_shown() {
    [ "$(hint_size "$1")" -gt 200 ]
}

# Whether the last line of the hints in a region ends at $2 (NO_SERVICE_HINT_END, NO_MICROPHONE_HINT_END, ...),
# give or take 3 pixels: the rightmost of its pixels in the four lowest rows that hold any.
hint_ends_at() {
    local end
    end=$(hint_pixels "$1" | awk '{x[NR] = $1; y[NR] = $2; if ($2 > bottom) bottom = $2}
        END {for (i = 1; i <= NR; i++) if (y[i] > bottom - 4 && x[i] > right) right = x[i]; print right + 0}')
    echo "    the hint's last line ends at $end, expected $2" >&2
    [ "$end" -ge $(($2 - 3)) ] && [ "$end" -le $(($2 + 3)) ]
}

voice_hint_size() {
    hint_size "$VOICE_HINT_REGION"
}

voice_hint_shown() {
    hint_shown "$VOICE_HINT_REGION"
}

voice_hint_ends_at() {
    hint_ends_at "$VOICE_HINT_REGION" "$1"
}

pixel_is() {
    shot && [ "$(pixel "$1" "$2")" = "$3" ]
}

# Checks the current shot only; for a screen known to be settled.
check_pixel() {
    [ "$(pixel "$1" "$2")" = "$3" ] || fail "$4: pixel ($1,$2) is #$(pixel "$1" "$2"), expected #$3"
}

expect_pixel() {
    local x=$1 y=$2 want=$3 what=$4
    wait_until 5 pixel_is "$x" "$y" "$want" || fail "$what: pixel ($x,$y) is #$(pixel "$x" "$y"), expected #$want"
}

# Files.
settings() {
    cat "$DATA_DIR/settings.json" 2>/dev/null
}

# The value of one key of settings.json, white space removed.
setting() {
    settings | tr -d ' \n' | grep -o "\"$1\":\(\[[^]]*\]\|[^,}]*\)" | cut -d: -f2-
}

setting_is() {
    [ "$(setting "$1")" = "$2" ]
}

expect_setting() {
    wait_until "${3:-5}" setting_is "$1" "$2" || fail "settings.json $1 is '$(setting "$1")', expected '$2'"
}

# Steps of the position as "TIME INDEX" lines (seconds of date +%s.%N), read from settings.json for some seconds;
# the first line is the position at the start.
record_steps() {
    local until=$((SECONDS + $1)) last="" index
    while [ "$SECONDS" -lt "$until" ]; do
        index=$(setting index)
        [ "$index" != "$last" ] && echo "$(date +%s.%N) $index"
        last=$index
        sleep 0.05
    done
}

# Asserts that a value stays put for a few frames (for inputs that must do nothing).
expect_setting_stays() {
    sleep 0.4
    setting_is "$1" "$2" || fail "settings.json $1 changed to '$(setting "$1")', expected it to stay '$2'"
}

# What a command prints of a file in short (progress_summary, ...) is $2: its errors, as of a file not there, aside.
summary_is() {
    [ "$("$1" 2>/dev/null)" = "$2" ]
}

# Waits until the summary of a file ($1 names it, the command $2 prints it) is $3.
expect_summary() {
    wait_until 5 summary_is "$2" "$3" || fail "$1, in short:
$("$2" 2>&1)
expected:
$3"
}

file_equals() {
    [ -f "$1" ] && [ "$(cat "$1"; echo x)" = "$2x" ]
}

# Started with the given environment changes (as for env), the program ends with "Error: ..." and status 1.
expect_start_error() {
    new_app_dir
    local status stderr
    stderr=$(env "$@" timeout 60 $APP_LAUNCHER "$APP_DIR/$APP_FILE" 2>&1 >/dev/null </dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$*: exit status $status, expected 1"
    # A here-string, not a pipe: with pipefail, grep -q leaving early can fail the echo that feeds it.
    grep -q '^Error: .' <<<"$stderr" || fail "$*: stderr has no 'Error: ' line: '$stderr'"
    [ -e "$APP_DIR/settings.json" ] && fail "$*: settings.json written without a window"
    true
}

# Shared by the Linux and the Windows program: with no display to open a window on, "Error: ..." and status 1.
test_no_display_fails_with_error() {
    expect_start_error -u DISPLAY -u WAYLAND_DISPLAY
}

run_tests() {
    local t start failed=()
    for t in "$@"; do
        echo "--- $t"
        TEST_FAILED=0
        start=$SECONDS
        "$t"
        stop_app
        if [ "$TEST_FAILED" -ne 0 ]; then
            failed+=("$t")
            echo "FAIL $t ($((SECONDS - start)) s)"
        else
            echo "ok   $t ($((SECONDS - start)) s)"
        fi
    done
    if [ "${#failed[@]}" -ne 0 ]; then
        echo "failed: ${failed[*]}"
        return 1
    fi
    echo "all passed"
}
