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
