# Program folders that a learner (an unprivileged user with a fresh home, HOME_DIR) can or cannot write, for the
# data-folder tests of the Linux and the Windows program. Sourced after lib.sh.

HOME_DIR=""

read_only_app_dir() {
    new_app_dir
    HOME_DIR="$WORK/home.${FUNCNAME[1]}"
    run_as_learner "$HOME_DIR" || { fail "no unprivileged user"; return 1; }
    chmod 555 "$APP_DIR"
}

writable_app_dir() {
    new_app_dir
    HOME_DIR="$WORK/home.${FUNCNAME[1]}"
    run_as_learner "$HOME_DIR" || { fail "no unprivileged user"; return 1; }
    [ "$(id -u)" -ne 0 ] || chown tavorin-learner: "$APP_DIR"
}

program_folder_untouched() {
    [ "$(ls -A "$APP_DIR")" = "$APP_FILE" ] || fail "the read-only program folder holds $(ls -A "$APP_DIR")"
}

# One copy per data folder. A second start on the folder the running copy holds (tavorin.lock) calls that copy's
# window to the front and ends with status 1 and one "Error: ..." line, writing nothing and opening no window.

# What start_app would run, with the program's status and standard error kept: SECOND_STATUS, SECOND_STDERR.
second_start() {
    SECOND_STDERR=$("${APP_RUN[@]}" timeout 60 $APP_LAUNCHER "$APP_BIN" 2>&1 >/dev/null </dev/null)
    SECOND_STATUS=$?
    SECOND_STDERR=${SECOND_STDERR//$'\r'/}  # the Windows program ends its lines with CR LF
}

# Every entry of the data folder with its inode, size and times: a file written, replaced, made or removed shows.
data_folder_state() {
    find "$DATA_DIR" -mindepth 1 -printf '%P %i %s %T@ %C@\n' | sort
}

visible_windows() {
    xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | wc -l
}

windows_are() {
    [ "$(visible_windows)" -eq "$1" ]
}

# Another window, started by COVER (Linux: xmessage; Wine: a program of Wine's own, which Wine stacks with
# Tavorin's), over the side panel's fill at SIDE_PANEL, with the keyboard: COVER_WIN. It takes the keyboard from
# xdotool, or with COVER_FOCUS=click from a click into it (Wine gives the focus that it has seen given itself).
COVER=(xmessage -title tavorin-cover -geometry 400x300 'another window')
COVER_NAME='^tavorin-cover$'
COVER_PID=""
COVER_FOCUS=windowfocus
COVER_WIN=""

find_cover() {
    COVER_WIN=$(xdotool search --onlyvisible --name "$COVER_NAME" 2>/dev/null | head -n 1)
    [ -n "$COVER_WIN" ]
}

side_panel_covered() {
    shot && [ "$(pixel "$SIDE_PANEL_X" "$SIDE_PANEL_Y")" != 12121A ]
}

cover_the_window() {
    "${APP_RUN[@]}" "${COVER[@]}" </dev/null >/dev/null 2>&1 &
    COVER_PID=$!
    wait_until 30 find_cover || { fail "the covering window did not appear"; return 1; }
    xdotool windowmove --sync "$COVER_WIN" $((SIDE_PANEL_X - 100)) $((SIDE_PANEL_Y - 100)) 2>/dev/null
    if [ "$COVER_FOCUS" = click ]; then
        click $((SIDE_PANEL_X - 50)) $((SIDE_PANEL_Y - 50))
    else
        xdotool windowfocus --sync "$COVER_WIN" 2>/dev/null
    fi
    wait_until 5 side_panel_covered || { fail "the other window does not cover the side panel"; return 1; }
    [ "$(xdotool getwindowfocus)" = "$COVER_WIN" ] || { fail "the other window did not get the keyboard"; return 1; }
}

remove_cover() {
    [ -n "$COVER_PID" ] && kill "$COVER_PID" 2>/dev/null && wait "$COVER_PID" 2>/dev/null
    COVER_PID=""
    true
}

# Tavorin's window on top of the other, with the keyboard.
window_in_front() {
    shot && [ "$(pixel "$SIDE_PANEL_X" "$SIDE_PANEL_Y")" = 12121A ] && [ "$(xdotool getwindowfocus)" = "$WIN" ]
}

# How the folder is named in the line; the Windows program's tests name it as Windows does.
shown_folder() {
    echo "$DATA_DIR"
}

already_running_line() {
    echo "Error: Tavorin is already running with this data folder ($(shown_folder)): use its window, or close it" \
        "before starting Tavorin again"
}

# The second start's status and line, and that the running copy and its files are as they were.
second_start_is_refused() {
    local before
    before=$(data_folder_state)
    second_start
    [ "$SECOND_STATUS" -eq 1 ] || fail "the second start ended with status $SECOND_STATUS, expected 1"
    [ "$SECOND_STDERR" = "$(already_running_line)" ] ||
        fail "the second start's standard error is not the one line '$(already_running_line)': '$SECOND_STDERR'"
    kill -0 "$APP_PID" 2>/dev/null || fail "the running copy ended"
    # The running copy's window may be on its way back.
    [ "$(visible_windows)" -le 1 ] || fail "$(visible_windows) Tavorin windows, expected the running copy's only"
    [ "$(data_folder_state)" = "$before" ] || fail "the data folder changed:
$(diff <(echo "$before") <(data_folder_state))"
}

# The running copy comes in front of another window with the keyboard, which then steps its cards.
second_start_calls_the_first_to_the_front() {
    start_app_drawn || return
    cover_the_window || { remove_cover; return; }
    second_start_is_refused
    wait_until 5 window_in_front || fail "the running copy's window did not come to the front with the keyboard"
    key Right
    expect_setting index 1
    remove_cover
}

# A copy ended by kill -9 lets go of the lock with its process: the next start takes the folder (and the lock
# file it left behind).
killed_copy_blocks_no_start() {
    new_app_dir
    start_app_drawn || return
    kill -9 "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    [ -e "$DATA_DIR/tavorin.lock" ] || fail "no tavorin.lock in the data folder: $(ls -A "$DATA_DIR")"
    start_app_drawn || return
    key Right
    expect_setting index 1
    second_start_is_refused
}

# Copies of the program in two folders each hold their own: both run side by side.
copies_on_two_folders_run_side_by_side() {
    new_app_dir
    local other_dir=$APP_DIR
    "${APP_RUN[@]}" $APP_LAUNCHER "$other_dir/$APP_FILE" </dev/null >/dev/null 2>"$WORK/other.log" &
    local other_pid=$!
    wait_until 30 windows_are 1 || fail "the copy in the first folder opened no window"
    new_app_dir
    "${APP_RUN[@]}" $APP_LAUNCHER "$APP_BIN" </dev/null >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
    APP_PID=$!
    wait_until 30 windows_are 2 ||
        fail "no second window beside the first; its standard error: $(cat "$WORK/stderr.log")"
    wait_until 10 test -e "$DATA_DIR/settings.json" || fail "the copy in the second folder wrote no settings.json"
    kill -0 "$other_pid" 2>/dev/null || fail "the copy in the first folder ended: $(cat "$WORK/other.log")"
    kill "$other_pid" 2>/dev/null
    wait "$other_pid" 2>/dev/null
}
