#!/bin/bash
# settings.json found beside the binary at start: what the first frame writes back over it.
source "$(dirname "$0")/lib.sh"
setup "${1:-}"

# A valid record far from the defaults, so a partly taken file would show.
readonly BASE='{"ui_language":"Spanish","show_transcription":false,"show_translation":true,"active_levels":["B2","A1","B2"],"auto_scroll":false,"auto_scroll_interval":15,"index":3}'
readonly BASE_WRITTEN='{
  "ui_language": "Spanish",
  "show_transcription": false,
  "show_translation": true,
  "active_levels": [
    "B2",
    "A1",
    "B2"
  ],
  "auto_scroll": false,
  "auto_scroll_interval": 15.0,
  "index": 3
}'

readonly ONLY_B2_WRITTEN='{
  "ui_language": "English",
  "show_transcription": true,
  "show_translation": true,
  "active_levels": [
    "B2"
  ],
  "auto_scroll": false,
  "auto_scroll_interval": 10.0,
  "index": 0
}'

# Defaults with one value replaced, in the written layout.
defaults_with() {
    echo -n "$DEFAULT_SETTINGS" | sed "s/^  \"$1\": .*\$/  \"$1\": $2/"
}

# Starts with the given file content and expects the first frame to leave exactly the given text.
expect_rewritten() {
    local what=$1 content=$2 expected=$3
    new_app_dir
    printf '%s' "$content" >"$APP_DIR/settings.json"
    start_app || return
    if ! wait_until 10 file_equals "$APP_DIR/settings.json" "$expected"; then
        fail "$what: settings.json after the first frame is
$(settings)
expected
$expected"
    fi
    stop_app
}

test_rejected_files_are_replaced_by_defaults() {
    local bom
    bom=$(printf '\xEF\xBB\xBF')
    expect_rewritten "byte-order mark" "$bom$BASE" "$DEFAULT_SETTINGS"
    expect_rewritten "negative index" "${BASE/\"index\":3/\"index\":-1}" "$DEFAULT_SETTINGS"
    expect_rewritten "fractional index" "${BASE/\"index\":3/\"index\":2.5}" "$DEFAULT_SETTINGS"
    expect_rewritten "index with exponent" "${BASE/\"index\":3/\"index\":3e0}" "$DEFAULT_SETTINGS"
    expect_rewritten "lower-case language" "${BASE/Spanish/spanish}" "$DEFAULT_SETTINGS"
    expect_rewritten "missing index" "${BASE/,\"index\":3/}" "$DEFAULT_SETTINGS"
    expect_rewritten "trailing text" "$BASE x" "$DEFAULT_SETTINGS"
    expect_rewritten "key given twice" "${BASE/\"index\":3/\"index\":3,\"index\":4}" "$DEFAULT_SETTINGS"
    expect_rewritten "null value" "${BASE/\"show_translation\":true/\"show_translation\":null}" "$DEFAULT_SETTINGS"
    expect_rewritten "unknown level" "${BASE/\"A1\"/\"C1\"}" "$DEFAULT_SETTINGS"
    expect_rewritten "interval as text" "${BASE/:15,/:\"15\",}" "$DEFAULT_SETTINGS"
    expect_rewritten "cut short" "${BASE%\}}" "$DEFAULT_SETTINGS"
    expect_rewritten "array of six" '["Spanish",false,true,["A1"],false,15]' "$DEFAULT_SETTINGS"
}

test_accepted_files_are_rewritten_canonically() {
    expect_rewritten "compact valid file" "$BASE" "$BASE_WRITTEN"
    expect_rewritten "other key order, extra key, white space" \
        $' \t{"index":3,"extra":{"a":[1,null]},"auto_scroll_interval":15,"auto_scroll":false,"active_levels":["B2","A1","B2"],"show_translation":true,"show_transcription":false,"ui_language":"Spanish"}\r\n' \
        "$BASE_WRITTEN"
    expect_rewritten "array of seven" '["Spanish",false,true,["B2","A1","B2"],false,15,3]' "$BASE_WRITTEN"
}

test_values_are_adjusted_on_the_first_frame() {
    local compact
    compact=$(echo -n "$DEFAULT_SETTINGS" | tr -d ' \n')
    # The interval is clamped to 5..60 and rounded to a multiple of 5 by the side panel's slider.
    expect_rewritten "interval 7" "${compact/10.0/7}" "$(defaults_with auto_scroll_interval '5.0,')"
    expect_rewritten "interval 7.5" "${compact/10.0/7.5}" "$(defaults_with auto_scroll_interval '10.0,')"
    expect_rewritten "interval 57.5" "${compact/10.0/57.5}" "$(defaults_with auto_scroll_interval '60.0,')"
    expect_rewritten "interval 2" "${compact/10.0/2}" "$(defaults_with auto_scroll_interval '5.0,')"
    expect_rewritten "interval 120" "${compact/10.0/120}" "$(defaults_with auto_scroll_interval '60.0,')"
    # The index is clamped to the 587 cards, or to 0 when no card has an active level.
    expect_rewritten "index past the end" "${compact/\"index\":0/\"index\":1000}" "$(defaults_with index 586)"
    expect_rewritten "index with no cards" \
        '{"ui_language":"English","show_transcription":true,"show_translation":true,"active_levels":["B2"],"auto_scroll":false,"auto_scroll_interval":10,"index":1000}' \
        "$ONLY_B2_WRITTEN"
    # An empty level list means all four.
    expect_rewritten "no levels" "${compact/\[\"A1\",\"A2\",\"B1\",\"B2\"\]/[]}" "$DEFAULT_SETTINGS"
}

# What writers killed midway left beside the files (temporaries of a process that no longer runs) is cleared at
# start, for every stored file; a live writer's, and the lock, stay. A rejected settings.json is kept as .bak.
test_dead_writers_temporaries_are_cleared_at_start() {
    new_app_dir
    local dead live=$$ name
    sh -c 'exit 0' & dead=$!
    wait "$dead"
    local removed=(".progress.json.tmp.$dead.0" ".settings.json.tmp.$dead.1" ".comments.json.bak.tmp.$dead.0"
                   ".progress.json.bak.tmp.$dead.2" ".notes_export_2027-01-05.md.tmp.$dead.0")
    local kept=(".progress.json.tmp.$live.0")
    for name in "${removed[@]}" "${kept[@]}"; do echo x >"$APP_DIR/$name"; done
    echo -n "{oops" >"$APP_DIR/settings.json"
    start_app_drawn || return
    for name in "${removed[@]}"; do [ -e "$APP_DIR/$name" ] && fail "$name left at start"; done
    for name in "${kept[@]}"; do [ -e "$APP_DIR/$name" ] || fail "$name of a live writer removed"; done
    [ "$(cat "$APP_DIR/settings.json.bak" 2>/dev/null)" = "{oops" ] || fail "the rejected settings.json was not kept"
    true
}

run_tests test_rejected_files_are_replaced_by_defaults test_accepted_files_are_rewritten_canonically \
    test_values_are_adjusted_on_the_first_frame test_dead_writers_temporaries_are_cleared_at_start
