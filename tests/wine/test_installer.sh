#!/bin/bash
# The Windows installer under Wine, as the real tavorin-<version>-setup.exe: silent installs for all users and
# for the current user, each with its Start-menu shortcut and its entry under Apps & features; the installed
# program with a note across a restart; and silent uninstalls that remove the program, the shortcut and the
# entry and leave the learner's notes.
# Usage: test_installer.sh <tavorin-<version>-setup.exe> <Wine prefix made by make_prefix.sh> <version>
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/notes.sh"

readonly SHARED_PREFIX=${2:-}
readonly VERSION=${3:-}
[ -f "$SHARED_PREFIX/system.reg" ] || { echo "no Wine prefix at '$SHARED_PREFIX'" >&2; exit 2; }
[ -n "$VERSION" ] || { echo "usage: $0 <setup.exe> <Wine prefix> <version>" >&2; exit 2; }
export WINEDEBUG=-all
APP_FILE=tavorin-setup.exe
setup "${1:-}"
SETUP=$BIN
APP_FILE=tavorin.exe
APP_LAUNCHER=wine

# Installing changes the prefix: the test has a copy of its own.
export WINEPREFIX="$WORK/prefix"
cp -a "$SHARED_PREFIX" "$WINEPREFIX"
rm -f "$WINEPREFIX/wineserver"  # names the owner's private server folder
trap 'wineserver --kill 2>/dev/null; wineserver --wait 2>/dev/null; cleanup' EXIT
readonly DRIVE_C="$WINEPREFIX/drive_c"
readonly UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavorin'
readonly INSTALLED_FILES="tavorin.exe LICENSE.txt THIRD-PARTY-NOTICES.txt README-windows.txt uninstall.exe"

# The places of each mode: Windows path of the program folder, registry root, Start-menu folder.
use_mode() {
    MODE=$1
    case "$MODE" in
        AllUsers)
            PROGRAM_FOLDER='C:\Program Files\Tavorin'
            ROOT_KEY=HKLM
            START_MENU="$DRIVE_C/ProgramData/Microsoft/Windows/Start Menu/Programs" ;;
        CurrentUser)
            PROGRAM_FOLDER=$(wine cmd /c echo '%LOCALAPPDATA%\Programs\Tavorin' 2>/dev/null | tr -d '\r')
            ROOT_KEY=HKCU
            START_MENU=$(realpath -m "$(wine winepath -u "$(wine cmd /c echo '%APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)")
            START_MENU="$START_MENU/Microsoft/Windows/Start Menu/Programs" ;;
    esac
    PROGRAM_DIR=$(realpath -m "$(wine winepath -u "$PROGRAM_FOLDER" 2>/dev/null)")
    SHORTCUT="$START_MENU/Tavorin.lnk"
}

# Wine reads standard input: given none, it takes nothing meant for the caller.
registry_value() {
    wine reg query "$ROOT_KEY\\$UNINSTALL_KEY" /v "$1" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

entry_exists() {
    wine reg query "$ROOT_KEY\\$UNINSTALL_KEY" </dev/null >/dev/null 2>&1
}

# The Windows path a shortcut starts (the .lnk holds it as text).
shortcut_target() {
    strings "$SHORTCUT" | grep -ix '.:\\.*\.exe' | head -n 1
}

install_silently() {
    local args=(/S)
    [ "$MODE" = AllUsers ] || args+=("/$MODE")
    wine "$SETUP" "${args[@]}" >"$WORK/setup.log" 2>&1 || { fail "$MODE: setup.exe ${args[*]} failed"; return 1; }
    local file
    for file in $INSTALLED_FILES; do
        [ -f "$PROGRAM_DIR/$file" ] || fail "$MODE: no $file in $PROGRAM_FOLDER"
    done
    [ -f "$SHORTCUT" ] || { fail "$MODE: no Start-menu shortcut at ${SHORTCUT#"$DRIVE_C"/}"; return 1; }
    [ "$(shortcut_target)" = "$PROGRAM_FOLDER\\tavorin.exe" ] ||
        fail "$MODE: the shortcut starts '$(shortcut_target)', not $PROGRAM_FOLDER\\tavorin.exe"
    wait_until 10 entry_exists || { fail "$MODE: no $ROOT_KEY\\$UNINSTALL_KEY"; return 1; }
    local name expected
    while read -r name expected; do
        [ "$(registry_value "$name")" = "$expected" ] ||
            fail "$MODE: $name is '$(registry_value "$name")', expected '$expected'"
    done <<EOF
DisplayName Tavorin
DisplayVersion $VERSION
Publisher Tavorin developers
DisplayIcon $PROGRAM_FOLDER\\tavorin.exe,0
InstallLocation $PROGRAM_FOLDER
UninstallString "$PROGRAM_FOLDER\\uninstall.exe" /$MODE
QuietUninstallString "$PROGRAM_FOLDER\\uninstall.exe" /$MODE /S
EOF
    [ $(($(registry_value EstimatedSize))) -gt 1000 ] || fail "$MODE: EstimatedSize is '$(registry_value EstimatedSize)' KB"
}

nothing_installed_is_left() {
    local file
    for file in $INSTALLED_FILES; do
        [ -e "$PROGRAM_DIR/$file" ] && return 1
    done
    [ ! -e "$SHORTCUT" ] && ! entry_exists
}

# The uninstaller copies itself away and returns at once, so its work is awaited.
uninstall_silently() {
    local command
    command=$(registry_value QuietUninstallString)
    eval "wine $(sed 's/\\/\\\\/g' <<<"$command")" >"$WORK/uninstall.log" 2>&1 || fail "$MODE: $command failed"
    wait_until 60 nothing_installed_is_left ||
        fail "$MODE: left after uninstalling: $(ls -A "$PROGRAM_DIR" 2>&1 | tr '\n' ' ')$([ -e "$SHORTCUT" ] &&
            echo "the shortcut ")$(entry_exists && echo "the registry entry")"
}

# Where the installed program keeps its files: beside itself where it may write (Wine lets it), else in
# %APPDATA%\Tavorin.
data_written() {
    DATA_DIR=$(find "$PROGRAM_DIR" "$DRIVE_C/users" -maxdepth 5 -name settings.json -printf '%h\n' 2>/dev/null |
        head -n 1)
    [ -n "$DATA_DIR" ]
}

test_installed_for_all_users_keeps_notes_after_uninstalling() {
    use_mode AllUsers
    install_silently || return
    APP_BIN="$PROGRAM_DIR/tavorin.exe"
    start_app || return
    wait_until 20 data_written || { fail "the installed program wrote no settings.json"; return; }
    echo "    data folder: ${DATA_DIR#"$DRIVE_C"/}"
    stop_app
    note_and_language_survive_a_restart
    stop_app

    uninstall_silently
    note_is Hola "$LEARNER_NOTE!" || fail "the notes went with the program: $(ls -A "$DATA_DIR" 2>&1)"
    setting_is ui_language '"Spanish"' || fail "the settings went with the program"
}

test_installed_for_the_current_user_uninstalls() {
    use_mode CurrentUser
    install_silently || return
    wine reg query "HKLM\\$UNINSTALL_KEY" >/dev/null 2>&1 && fail "CurrentUser: an entry for all users was made"
    uninstall_silently
}

run_tests test_installed_for_all_users_keeps_notes_after_uninstalling test_installed_for_the_current_user_uninstalls
