#!/bin/bash
# The main window as the X server sees it: title, size, size hints, icon, panel colours and the pointer's shape.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

test_window_properties() {
    new_app_dir
    start_app_drawn || return

    local name geometry hints
    name=$(xdotool getwindowname "$WIN")
    [ "$name" = "Tavorin" ] || fail "title is '$name'"
    xprop -id "$WIN" WM_NAME | grep -qx 'WM_NAME(STRING) = "Tavorin"' || fail "WM_NAME: $(xprop -id "$WIN" WM_NAME)"

    geometry=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$geometry" = "1200x800" ] || fail "window is $geometry, expected 1200x800"

    hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
    # Here-strings, not pipes: with pipefail, grep -q leaving early can fail the echo that feeds it.
    grep -q 'program specified minimum size: 640 by 480' <<<"$hints" || fail "minimum size hint: $hints"
    # No maximum size is set.
    grep -q 'maximum size' <<<"$hints" && fail "unexpected maximum size hint: $hints"
    # The class by which a desktop finds the desktop entry (its StartupWMClass) and so the dock's icon.
    xprop -id "$WIN" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "Tavorin", "Tavorin"' ||
        fail "WM_CLASS: $(xprop -id "$WIN" WM_CLASS)"
    local entry_class
    entry_class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../packaging/linux/org.tavorin.Tavorin.desktop")
    [ "$entry_class" = "Tavorin" ] || fail "the desktop entry's StartupWMClass is '$entry_class'"
}

# Where a Wayland compositor runs beside X11 (a desktop with XWayland; here weston's headless backend), the
# window opens on X11, and nothing speaks on standard error; with no display at all, the program's own line
# comes first.
test_x11_chosen_beside_wayland() {
    new_app_dir
    local runtime="$WORK/runtime" weston_pid
    mkdir -p -m 700 "$runtime"
    XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket=wayland-tavorin --idle-time=0 \
        </dev/null >"$WORK/weston.log" 2>&1 &
    weston_pid=$!
    wait_until 10 test -S "$runtime/wayland-tavorin" || fail "weston did not start: $(cat "$WORK/weston.log")"
    APP_RUN=(env WAYLAND_DISPLAY=wayland-tavorin XDG_RUNTIME_DIR="$runtime")
    start_app_drawn
    APP_RUN=()
    [ -s "$WORK/stderr.log" ] && fail "stderr with Wayland offered: $(cat "$WORK/stderr.log")"
    stop_app
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
    true
}

test_no_display_says_so_first() {
    new_app_dir
    local stderr
    stderr=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR timeout 60 "$APP_DIR/$APP_FILE" 2>&1 >/dev/null </dev/null)
    [ "$(head -n 1 <<<"$stderr")" = "Error: no display to open the window on: neither an X11 display (DISPLAY) nor a Wayland display (WAYLAND_DISPLAY) is set" ] ||
        fail "first line on stderr: '$(head -n 1 <<<"$stderr")'"
}

test_window_icon_is_256_square() {
    new_app_dir
    start_app_drawn || return

    # One icon: width, height, then width x height ARGB pixels.
    local values
    values=$(xprop -len 1000000 -id "$WIN" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
        sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n')
    local width height count opaque
    width=$(echo "$values" | sed -n 1p)
    height=$(echo "$values" | sed -n 2p)
    count=$(echo "$values" | wc -l)
    [ "$width x $height" = "256 x 256" ] || fail "icon is $width x $height"
    [ "$count" -eq $((2 + 256 * 256)) ] || fail "icon property holds $count values, expected one 256 x 256 image"
    # A decoded picture, not an empty buffer: most of the rounded square is opaque.
    opaque=$(echo "$values" | awk 'NR > 2 && $1 >= 4278190080 {n++} END {print n + 0}')
    [ "$opaque" -gt 30000 ] || fail "icon has only $opaque opaque pixels"
}

test_panel_and_card_colours() {
    new_app_dir
    start_app_drawn || return

    # The first card ("Hola") is A1: green stripe on a #1A1A24 box, once the fade-in is over.
    expect_pixel "$STRIPE_X" "$STRIPE_Y" 33B24C "A1 accent stripe"
    check_pixel "$CARD_X" "$CARD_Y" 1A1A24 "card fill"
    check_pixel "$SIDE_PANEL_X" "$SIDE_PANEL_Y" 12121A "side panel fill"
    check_pixel 5 5 12121A "side panel fill, top left"
    check_pixel $((SIDE_PANEL_RIGHT - 10)) $((WINDOW_H / 2)) 12121A "side panel fill, near its right edge"
    check_pixel $((SIDE_PANEL_RIGHT + 5)) $((WINDOW_H / 2)) 0D0D12 "central panel fill, near its left edge"
    check_pixel "$MAIN_PANEL_X" "$MAIN_PANEL_Y" 0D0D12 "central panel fill"
    check_pixel "$ABOVE_CARD_X" "$ABOVE_CARD_Y" 0D0D12 "central panel above the card"
}

# Whether a pixel of the current shot is within 8 per channel of a colour (an anti-aliased line).
pixel_near() {
    local have want=$3 i d
    have=$(pixel "$1" "$2")
    for i in 0 2 4; do
        d=$((16#${have:i:2} - 16#${want:i:2}))
        [ "${d#-}" -le 8 ] || return 1
    done
}

# The side panel's right edge carries a 1-point #2A2A3A line.
test_side_panel_separator_line() {
    new_app_dir
    start_app_drawn || return
    shot
    local y missing="" left=$((SIDE_PANEL_RIGHT - 1)) right=$SIDE_PANEL_RIGHT middle=$((WINDOW_H / 2))
    for y in 5 "$middle" $((WINDOW_H - 10)); do
        pixel_near "$left" "$y" 2A2A3A || pixel_near "$right" "$y" 2A2A3A || missing+=" $y"
    done
    if [ -n "$missing" ]; then
        fail "no #2A2A3A separator line along the side panel's right edge at y$missing" \
            "(x $left/$right is #$(pixel "$left" "$middle")/#$(pixel "$right" "$middle"))"
    fi
}

# An OpenGL 3 context that cannot be had ends the program as a missing display does.
test_opengl_too_old_fails_with_error() {
    expect_start_error MESA_GL_VERSION_OVERRIDE=2.1
    no_visible_window || fail "a window was shown"
}

# The pointer's shape follows what is under it, and comes back: a hand over a level, a text cursor over the
# search field, the arrow (no name) elsewhere.
cursor_name() { python3 "$(dirname "$0")/cursor_name.py"; }
cursor_is() { [ "$(cursor_name)" = "$1" ]; }

test_cursor_shape_follows_the_pointer() {
    new_app_dir
    start_app_drawn || return
    local x y expected
    while read -r x y expected; do
        xdotool mousemove "$x" "$y"
        wait_until 2 cursor_is "$expected" || fail "cursor at $x,$y is '$(cursor_name)', expected '$expected'"
    done <<<"$NEUTRAL_X $NEUTRAL_Y
$LEVEL_X $LEVEL_A1_Y hand2
$SEARCH_X $SEARCH_Y xterm
$NEUTRAL_X $NEUTRAL_Y"
}

run_tests test_window_properties test_window_icon_is_256_square test_panel_and_card_colours \
    test_side_panel_separator_line test_no_display_fails_with_error test_no_display_says_so_first \
    test_x11_chosen_beside_wayland test_opengl_too_old_fails_with_error test_cursor_shape_follows_the_pointer
