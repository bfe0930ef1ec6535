# Practice in the real program, for the Linux and the Windows program: answers by keys and a click, kept in
# progress.json across a restart; a damaged progress.json. Sourced after lib.sh.

readonly COLLECTION="$(dirname "${BASH_SOURCE[0]}")/../../assets/expressions.json"

progress() {
    cat "$DATA_DIR/progress.json" 2>/dev/null
}

# progress.json in short, one line per card in collection order, then the learner's own (cards.json): "card box
# due answers misses", the due day as days after today's study day (which starts at 04:00). A new card known comes
# back in 2 days (FSRS's first Good), box 2 for older versions; one missed and then known the same day, the next
# day, box 1.
progress_summary() {
    python3 - "$DATA_DIR/progress.json" "$COLLECTION" "$DATA_DIR/cards.json" <<'PY'
import datetime, json, os, sys
progress = json.load(open(sys.argv[1], encoding="utf-8"))
cards = [e["spanish"] for file in sys.argv[2:] if os.path.exists(file)
         for e in json.load(open(file, encoding="utf-8"))["expressions"]]
today = (datetime.datetime.now() - datetime.timedelta(hours=4)).date()
for card in cards:
    entry = progress.get(card, {}).get("spanish_to_english")
    if entry:
        due = (datetime.date.fromisoformat(entry["due"]) - today).days
        print(card, entry["box"], f"{due:+d}", entry["answers"], entry["misses"])
PY
}

expect_progress() {
    expect_summary progress.json progress_summary "$1"
}

know_it() {
    key space Up
}

# The program started, practice switched on by its checkbox, the pointer on the central area's empty corner.
start_practising() {
    start_app_drawn || return
    switch_practice_on
}

# The checkbox where the layout found it ($1 $2: the layout's point for another panel).
switch_practice_on() {
    scroll_side_panel
    click "${1:-$PRACTICE_AT_END_X}" "${2:-$PRACTICE_AT_END_Y}"
    expect_setting practice true
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
}

# Practice switched on, the first card known: progress.json in DATA_DIR.
first_answer_is_kept() {
    start_practising || return
    know_it
    expect_progress "Hola 2 +2 1 0"
}

# Practice switched on; Hola known by keys, Buenos días not yet, Buenas tardes known by a click; four more cards
# known, after which Buenos días comes back and is known; all of it read back after a restart.
practice_answers_survive_a_restart() {
    new_app_dir "${1:-}"
    start_practising || return
    know_it
    key space Down
    key space
    click "$KNOW_IT_X" "$KNOW_IT_Y"
    expect_progress "Hola 2 +2 1 0
Buenos días 1 +0 1 1
Buenas tardes 2 +2 1 0"
    [ -n "${TAVORIN_SHOTS:-}" ] && shot && cp "$SHOT" "$TAVORIN_SHOTS/practice_strip.png"

    # Buenas tardes was the first of the five others; Buenos días comes back after the fifth.
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    know_it
    know_it
    know_it
    know_it
    know_it
    local answered="Hola 2 +2 1 0
Buenos días 1 +1 2 1
Buenas tardes 2 +2 1 0
Buenas noches 2 +2 1 0
¿Qué tal? 2 +2 1 0
¿Cómo estás? 2 +2 1 0
¿Cómo está usted? 2 +2 1 0"
    expect_progress "$answered"
    restart_app || return
    expect_setting_stays practice true
    expect_progress "$answered"
    # The next new card in collection order, after the seven answered.
    know_it
    expect_progress "$answered
¡Buenas! 2 +2 1 0"
    [ -n "${TAVORIN_SHOTS:-}" ] && progress >"$TAVORIN_SHOTS/progress_after_restart.json"
}


# A damaged progress.json is kept as progress.json.bak, and practice starts afresh and saves.
damaged_progress_file_is_kept() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":10,"index":0,"practice":true}' \
        >"$APP_DIR/settings.json"
    printf '{"Hola": {"spanish_to_english": ' >"$DATA_DIR/progress.json"
    start_app_drawn || return
    wait_until 5 test -e "$DATA_DIR/progress.json.bak" || fail "no progress.json.bak"
    [ "$(cat "$DATA_DIR/progress.json.bak")" = '{"Hola": {"spanish_to_english": ' ] ||
        fail "progress.json.bak holds: $(cat "$DATA_DIR/progress.json.bak")"
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    know_it
    expect_progress "Hola 2 +2 1 0"
}
