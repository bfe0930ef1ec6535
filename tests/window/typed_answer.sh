# Typing the answer in "English -> Spanish" practice, for the Linux and the Windows program: the field has the
# keyboard on each prompt, Enter turns the card and Enter again takes the answer the comparison suggests, which
# history.jsonl keeps with how the typed answer compared. Sourced after lib.sh.

# The answers of history.jsonl in short, one line each: "card answer typed".
typed_history() {
    python3 - "$DATA_DIR/history.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    entry = json.loads(line)
    print(entry["card"], entry["answer"], entry.get("typed", "-"))
PY
}

# Recall practice with "Type the answer" on, from the first card (Hola, then Buenos días).
typed_answer_journey() {
    new_app_dir
    printf '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["A1"],"auto_scroll":false,"auto_scroll_interval":10,"index":0,"practice":true,"type_answer":true,"practice_direction":"english_to_spanish"}' \
        >"$APP_DIR/settings.json"
    start_app_drawn || return
    xdotool mousemove "$NEUTRAL_X" "$NEUTRAL_Y"
    type_text "hola"
    key Return
    key Return
    expect_summary history.jsonl typed_history "Hola know_it exact"
    type_text "Buenos dias"
    key Return
    [ -n "${TAVORIN_SHOTS:-}" ] && sleep 0.3 && shot && cp "$SHOT" "$TAVORIN_SHOTS/typed_accents.png"
    key Return
    expect_summary history.jsonl typed_history "Hola know_it exact
Buenos días know_it accents"
}
