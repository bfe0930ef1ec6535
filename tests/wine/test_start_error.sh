#!/bin/bash
# The Windows program under Wine on graphics without OpenGL 3 (Mesa told to offer 2.1): started with a standard
# error, it writes "Error: ..." there and ends with status 1; started as from Explorer (wine start), where
# standard error leads nowhere, it shows the same text in a message box titled "Tavorin" and ends with status 1
# once the box is closed.
# Usage: test_start_error.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"

export WINEPREFIX=${2:-} WINEDEBUG=-all
[ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix at '$WINEPREFIX'" >&2; exit 2; }
APP_FILE=tavorin.exe
APP_LAUNCHER=wine
setup "${1:-}"
trap 'cleanup; wineserver --kill 2>/dev/null' EXIT
readonly OLD_GL=MESA_GL_VERSION_OVERRIDE=2.1
readonly GRAPHICS_HINT='Tavorin needs graphics that offer OpenGL 3 or later. Updating the graphics driver may help.'

test_old_graphics_with_standard_error_print_the_error() {
    # A message box would wait for a click, and the run would end with the timeout's status instead of 1.
    expect_start_error "$OLD_GL"
    no_visible_window || fail "a window appeared although standard error was there"
}

# The text of the box is read from Wine's trace of the MessageBoxW call.
message_box_call() {
    grep -a 'Call user32.MessageBoxW(' "$WORK/relay.log" | head -n 1
}

test_old_graphics_started_from_explorer_show_a_message_box() {
    new_app_dir
    wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ /d user32.MessageBoxW /f \
        </dev/null >/dev/null 2>&1 || { fail "could not limit Wine's trace to MessageBoxW"; return; }
    env "$OLD_GL" WINEDEBUG=+relay timeout 120 wine start /wait /unix "$APP_DIR/$APP_FILE" \
        </dev/null >/dev/null 2>"$WORK/relay.log" &
    local pid=$!
    if ! wait_until 30 find_window; then
        fail "no window titled Tavorin appeared"
        kill "$pid" 2>/dev/null
        return
    fi
    local size
    size=$(xwininfo -id "$WIN" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "${size%x*}" -lt 800 ] && [ "${size#*x}" -lt 400 ] || fail "the window titled Tavorin is $size, no message box"
    local call
    call=$(message_box_call)
    grep -qF 'L"Error: WGL: ' <<<"$call" || fail "the box does not start with the error: $call"
    grep -qF "$GRAPHICS_HINT" <<<"$call" || fail "the box does not say what to do: $call"
    grep -qF ' L"Tavorin",' <<<"$call" || fail "the box is not titled Tavorin: $call"
    import -window root "$WORK/message-box.png" 2>/dev/null

    xdotool windowfocus --sync "$WIN" 2>/dev/null
    xdotool key Return
    local status
    wait "$pid"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status after the box was closed, expected 1"
    no_visible_window || fail "the box is still open"
    [ -e "$APP_DIR/settings.json" ] && fail "settings.json written without a window"
    true
}

run_tests test_old_graphics_with_standard_error_print_the_error test_old_graphics_started_from_explorer_show_a_message_box
