#!/bin/bash
# Every part of other authors that the program is built from has its notice in the notices that ship with it.
# What the program is built from is read from the build itself, not from the list the notices are made from:
# the objects and archives the linker takes (the link of the program run again with --trace), the headers each
# of the program's objects included (the compiler's dependency files) and the files embedded with .incbin.
# Each of those that is not Tavorin's own comes from a Debian package (dpkg -S) or, in the Windows build, from a
# Debian source package unpacked in <build>/deps; every dated line of that package's copyright file must be
# in the notices.
# Usage: test_notices.sh <build folder> <notices file: the .deb's copyright or THIRD-PARTY-NOTICES.txt>
set -u -o pipefail
BUILD=$(realpath "$1")
NOTICES=$(realpath "$2")
SOURCE=$(realpath "$(dirname "$0")/../..")
[ -f "$BUILD/CMakeFiles/tavorin.dir/link.txt" ] || { echo "no link command of tavorin in $BUILD" >&2; exit 2; }
[ -f "$NOTICES" ] || { echo "FAIL: no notices at $NOTICES"; exit 1; }

source "$(dirname "$(realpath "$0")")/check.sh" notices

# The Linux program takes the C library, libstdc++ and OpenGL from the system as shared libraries; what it
# compiles in from their headers and start files is under the system's own terms (the GCC runtime exception).
# The Windows program carries all of it, so there every package counts.
if grep -q -- '-o tavorin\.exe' "$BUILD/CMakeFiles/tavorin.dir/link.txt"; then
    SYSTEM_PACKAGES=""
else
    SYSTEM_PACKAGES="libc6-dev linux-libc-dev libstdc++-12-dev libgcc-12-dev libgl-dev libglx-dev libopengl-dev"
fi

# 1. The inputs of the link: the link command of the program, again, into a scratch file, with the trace on.
link_inputs() {
    local command
    command=$(grep -E -- ' -o tavorin(\.exe)? ' "$BUILD/CMakeFiles/tavorin.dir/link.txt" | head -n 1)
    command=$(sed -E 's/ -o tavorin(\.exe)? / -o '"${WORK//\//\\/}"'\/traced /; s/ -Wl,--out-implib,[^ ]*//' <<<"$command")
    (cd "$BUILD" && eval "$command -Wl,--trace") >"$WORK/trace" 2>&1 ||
        { cat "$WORK/trace" >&2; echo "FAIL: the traced link failed" >&2; return 1; }
    # "archive(member)" names the archive; ld's own chatter has spaces.
    sed -E 's/\(.*//' "$WORK/trace" | grep -v ' ' | sort -u
}

# 2. The headers of every object in the program: those of its own folder and of each archive built here.
target_folders() {
    echo "$BUILD/CMakeFiles/tavorin.dir"
    local input archive
    while read -r input; do
        case "$input" in /*) continue ;; *.a) ;; *) continue ;; esac
        archive=$(basename "$input")
        grep -l "\"$archive\"" "$BUILD/$(dirname "$input")"/CMakeFiles/*.dir/cmake_clean_target.cmake 2>/dev/null |
            xargs -r -n 1 dirname
    done <"$WORK/inputs"
}

included_headers() {
    local folder
    target_folders | while read -r folder; do
        find "$folder" -name '*.d' -print0 | xargs -0 -r cat
    done | sed -E 's/^[^ ]*: //; s/\\$//' | tr ' ' '\n' | grep '^/' | sort -u
}

embedded_files() {
    cat "$BUILD"/*_embedded.S 2>/dev/null | sed -n 's/^ *\.incbin "\(.*\)"$/\1/p'
}

link_inputs >"$WORK/inputs" || exit 1
{
    grep '^/' "$WORK/inputs" | grep -v '\.so\(\.[0-9.]*\)\?$'   # shared libraries ship their own notices
    included_headers
    embedded_files
} | sort -u >"$WORK/files"
[ -s "$WORK/files" ] || { echo "FAIL: found nothing the program is built from"; exit 1; }

# Where each file comes from: "source <package>" for the Windows build's unpacked sources, else a Debian
# package; Tavorin's own files (the sources and what the build made from them) are left out.
: >"$WORK/system-files"
while read -r file; do
    case "$file" in
        "$BUILD"/deps/*)
            package=${file#"$BUILD"/deps/}
            echo "source ${package%%/*} $file" ;;
        "$BUILD"/deps-include/*) echo "/usr/include/${file#"$BUILD"/deps-include/}" >>"$WORK/system-files" ;;
        "$SOURCE"/*) ;;
        *) realpath -s "$file" >>"$WORK/system-files" ;;
    esac
done <"$WORK/files" >"$WORK/origins"
sort -u "$WORK/system-files" | xargs -r dpkg -S 2>"$WORK/dpkg.err" |
    sed -E 's/^([^:, ]+)(:[a-z0-9]+)?(, [^:]*)?: (.*)$/package \1 \4/' >>"$WORK/origins"
# Files dpkg knows only under another name (/lib and /usr/lib are one folder): asked again by their real path.
sed -n 's/^dpkg-query: no path found matching pattern //p' "$WORK/dpkg.err" | while read -r file; do
    dpkg -S "$(realpath "$file")" 2>/dev/null | sed -E 's/^([^:, ]+)(:[a-z0-9]+)?(, [^:]*)?: (.*)$/package \1 \2/' |
        head -n 1 | grep . || fail "$file is in no Debian package: its notice cannot be checked"
done >>"$WORK/origins"

# Every dated line of each package's copyright file (its copyright holders) must be in the notices.
normalized() {
    tr -d '\r' <"$1" | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'
}
normalized "$NOTICES" >"$WORK/notices"
checked=()
while read -r kind package example; do
    case " $SYSTEM_PACKAGES " in *" $package "*) continue ;; esac
    case " ${checked[*]} " in *" $kind:$package "*) continue ;; esac
    checked+=("$kind:$package")
    if [ "$kind" = source ]; then
        copyright="$BUILD/deps/$package/debian/copyright"
    else
        copyright="/usr/share/doc/$package/copyright"
    fi
    [ -f "$copyright" ] || { fail "built from $package ($example), which has no copyright file"; continue; }
    normalized "$copyright" | grep -E '(^|[^0-9])(19|20)[0-9]{2}([^0-9]|$)' |
        grep -v -e '^Files:' -e '^[^ ]*$' >"$WORK/dated"
    [ -s "$WORK/dated" ] || normalized "$copyright" | grep -m 3 . >"$WORK/dated"
    missing=$(grep -vxF -f "$WORK/notices" "$WORK/dated" | head -n 3)
    if [ -n "$missing" ]; then
        fail "built from $kind $package (for example $example), but $(basename "$NOTICES") lacks its notice; first lines missing:
$missing"
    fi
done < <(sort -u -k1,2 "$WORK/origins")

echo "checked the notices of: ${checked[*]}"
[ "$FAILED" -eq 0 ] && echo "notices ok: $(basename "$NOTICES")"
exit "$FAILED"
