# The Progress view in the real program, for the Linux and the Windows program: cards answered, a restart, the
# view opened from the side panel, its calendar shaded for today, and Escape and Back back to the card. Sourced
# after lib.sh and practice.sh.

# Pixels of the accent in the calendar: the squares of the days with the most answers.
calendar_accent_pixels() {
    local x y width height
    IFS=, read -r x y width height <<<"$CALENDAR"
    shot
    convert "$SHOT" -crop "${width}x${height}+${x}+${y}" +repage txt:- | grep -c '#7C6CF0'
}

calendar_shaded() {
    [ "$(calendar_accent_pixels)" -gt 50 ]
}

card_shown() {
    pixel_is "$CARD_X" "$CARD_Y" 1A1A24
}

# The view opened by the side panel's button, the panel scrolled to its end as the layout found it.
open_progress_view() {
    scroll_side_panel
    click "$PROGRESS_X" "$PROGRESS_Y"
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    scroll_side_panel_back
}

# Three answers today (Hola known, Buenos días missed, Buenas tardes known), read back after a restart: today's
# square is the busiest, in the full accent. Escape leaves the view, and Back does too.
progress_view_journey() {
    new_app_dir
    start_practising || return
    know_it
    key space Down
    know_it
    [ "$(wc -l <"$DATA_DIR/history.jsonl")" -eq 3 ] || fail "history.jsonl: $(cat "$DATA_DIR/history.jsonl")"
    restart_app || return
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    open_progress_view
    wait_until 5 calendar_shaded || fail "no shaded day in the calendar ($(calendar_accent_pixels) pixels)"
    card_shown && fail "the card is still shown beside the view"
    [ -n "${TAVORIN_SHOTS:-}" ] && cp "$SHOT" "$TAVORIN_SHOTS/progress_view.png"
    key Escape
    wait_until 5 card_shown || fail "Escape did not bring the card back"
    calendar_shaded && fail "the calendar stays after Escape"
    open_progress_view
    wait_until 5 calendar_shaded || fail "the view did not open again"
    click "$PROGRESS_BACK_X" "$PROGRESS_BACK_Y"
    wait_until 5 card_shown || fail "Back did not bring the card back"
}
