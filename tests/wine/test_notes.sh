#!/bin/bash
# Notes in the Windows program under Wine: a note that the data folder cannot take, on a full disk or in a folder
# the learner cannot write, said under the field and saved once there is room, with no key pressed; ten letters
# typed at the start of a note of 1995 characters, of which five go in and the note's end stays; emoji and a flag
# typed, stored whole in comments.json; the euro sign drawn by the fonts. And a card scrolled down to its notes,
# then another card (Right, S, a search): it opens at its top.
# Usage: test_notes.sh <tavorin.exe> <Wine prefix made by make_prefix.sh>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"
source "$(dirname "$0")/../window/data_folder.sh"

readonly SHARED_PREFIX=${2:-}
setup_windows_program "${1:-}" "$SHARED_PREFIX"

# Root writes wherever it likes, under Wine as anywhere: a folder is read-only only to the learner, an
# unprivileged user, and Wine serves only the owner of a prefix, so the learner runs in a copy of its own.
LEARNER_PREFIX="$WORK/prefix"
stop_learner_wine() {
    [ -d "$LEARNER_PREFIX" ] && "${APP_RUN[@]}" WINEPREFIX="$LEARNER_PREFIX" wineserver --kill 2>/dev/null
}
trap 'stop_learner_wine; wineserver --kill 2>/dev/null; [ -n "$DISK" ] && umount "$DISK" 2>/dev/null; cleanup' EXIT

# The program's folder, where it keeps its data, is the learner's; it is made read-only while the program runs.
test_note_in_a_read_only_folder_is_saved_once_it_can_be_written() {
    writable_app_dir || return
    use_learner_prefix
    note_saved_once_there_is_room data_folder_read_only data_folder_writable wine_note_not_saved_read_only_en
    stop_app
    stop_learner_wine
    APP_RUN=()  # the tests after it run the program as themselves
}

# The program's folder on a disk of its own, a tmpfs (which only root may mount) with room for tavorin.exe and a
# little more, filled while the program runs; the Spanish interface. (Under Wine root writes into any folder, so a
# full disk is the one trouble that root's program meets.)
test_note_on_a_full_disk_is_saved_once_there_is_room() {
    can_mount_a_disk || return
    DISK="$WORK/disk"
    FILLER="$DISK/filler"
    mkdir -p "$DISK"
    mount -t tmpfs -o size=$(($(stat -c %s "$BIN") / 1024 + 2048))k tmpfs "$DISK" ||
        { fail "could not mount a tmpfs"; return; }
    APP_DIR="$DISK/Tavorin"
    APP_BIN="$APP_DIR/$APP_FILE"
    DATA_DIR=$APP_DIR
    mkdir "$APP_DIR"
    cp "$BIN" "$APP_BIN"
    sed 's/"English"/"Spanish"/' <<<"$DEFAULT_SETTINGS" >"$DATA_DIR/settings.json"
    note_saved_once_there_is_room fill_the_disk free_the_disk wine_note_not_saved_disk_full_es
    stop_app
    wineserver --wait  # it keeps tavorin.exe open a little after the program has ended
    umount "$DISK" || fail "could not unmount $DISK"
    DISK=""
}

test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end() {
    nearly_full_note_keeps_its_end
}

test_emoji_typed_are_stored_whole() {
    emoji_are_stored_whole
}

test_euro_sign_is_drawn_by_the_fonts() {
    euro_sign_is_drawn
}

test_next_card_opens_at_its_top() {
    new_cards_open_at_their_top
}

run_tests test_note_in_a_read_only_folder_is_saved_once_it_can_be_written \
    test_note_on_a_full_disk_is_saved_once_there_is_room test_typing_at_the_start_of_a_nearly_full_note_keeps_its_end \
    test_emoji_typed_are_stored_whole test_euro_sign_is_drawn_by_the_fonts test_next_card_opens_at_its_top
