#!/bin/bash
# Every part of other authors that the program is built from has its notice in the notices that ship with it.
# What the program is built from is read from the build itself, not from the list the notices are made from:
# the objects and archives the linker takes (the link of the program run again with --trace), the headers each
# of the program's objects included (the compiler's dependency files) and the files embedded with .incbin.
# Each of those that is not Tavorin's own comes from a Debian package (dpkg -S) or from a Debian source package
# unpacked in <build>/deps (Dear ImGui; in the Windows build GLFW and utf8proc too); what the build made itself
# is traced back to the files it made it from (the font subsets in <build>/fonts to Debian's fonts), wherever the
# build folder is. Every dated line of each such package's copyright file must be in the notices.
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
# Patterns, as GCC's packages carry its version (libstdc++-12-dev on Debian 12, -14- on 13).
if grep -q -- '-o tavorin\.exe' "$BUILD/CMakeFiles/tavorin.dir/link.txt"; then
    SYSTEM_PACKAGES=()
else
    SYSTEM_PACKAGES=(libc6-dev linux-libc-dev 'libstdc++-[0-9]*-dev' 'libgcc-[0-9]*-dev' libgl-dev libglx-dev
                     libopengl-dev)
fi
is_system_package() {
    local pattern
    for pattern in "${SYSTEM_PACKAGES[@]}"; do
        # shellcheck disable=SC2254 # a pattern
        case "$1" in $pattern) return 0 ;; esac
    done
    return 1
}

# 1. The inputs of the link: the link command of the program, again, into a scratch file, with the trace on, and
# without what it would write beside the program (the import library; the linker's dependency file, which a newer
# CMake has it write and then reads to know when to link again).
link_inputs() {
    local command
    command=$(grep -E -- ' -o tavorin(\.exe)? ' "$BUILD/CMakeFiles/tavorin.dir/link.txt" | head -n 1)
    command=$(sed -E 's/ -o tavorin(\.exe)? / -o '"${WORK//\//\\/}"'\/traced /; s/ -Wl,--out-implib,[^ ]*//
                      s/ -Wl,--dependency-file=[^ ]*//' <<<"$command")
    (cd "$BUILD" && eval "$command -Wl,--trace") >"$WORK/trace" 2>&1 ||
        { cat "$WORK/trace" >&2; echo "FAIL: the traced link failed" >&2; return 1; }
    # "archive(member)" names the archive; ld's own chatter has spaces.
    sed -E 's/\(.*//' "$WORK/trace" | grep -v ' ' | sort -u
}

# 2. The headers of every object in the program: those of its own folder and of each archive built here, from
# the compiler's dependency file of each object (OBJECT.o.d, .obj.d on Windows; not the linker's link.d).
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
        find "$folder" \( -name '*.o.d' -o -name '*.obj.d' \) -print0 | xargs -0 -r cat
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

# The files the build made FILE from: the prerequisites of the rule that makes it in the makefiles CMake wrote,
# where a path under the build folder stands relative to it.
rule_inputs() {
    find "$BUILD" -path "$BUILD/deps" -prune -o -name build.make -print0 |
        xargs -0 -r awk -v relative="${1#"$BUILD"/}" -v absolute="$1" '
            { at = index($0, ": "); target = substr($0, 1, at - 1) }
            at > 1 && (target == relative || target == absolute) { print substr($0, at + 2) }' |
        while read -r input; do
            case "$input" in /*) echo "$input" ;; *) echo "$BUILD/$input" ;; esac
        done | sort -u
}

# Where each file comes from, into origins: "source <package> <file>" for a Debian source package unpacked in
# <build>/deps, and into system-files the files to ask dpkg about. What else the build made is traced to what it
# was made from; a file in the build folder that no rule makes was written by Tavorin's own CMake code when the
# build was configured (the Windows build's stb_implementation.c), and what it includes is among the headers
# above. Tavorin's own files (its sources) are left out.
declare -A traced=()
trace() {
    local file=$1 package inputs input
    [ -n "${traced[$file]:-}" ] && return
    traced[$file]=1
    case "$file" in
        "$BUILD"/deps/*)
            package=${file#"$BUILD"/deps/}
            echo "source ${package%%/*} $file" >>"$WORK/origins" ;;
        "$BUILD"/deps-include/*) echo "/usr/include/${file#"$BUILD"/deps-include/}" >>"$WORK/system-files" ;;
        "$BUILD"/*)
            inputs=$(rule_inputs "$file")
            [ -z "$inputs" ] || while read -r input; do trace "$input"; done <<<"$inputs" ;;
        "$SOURCE"/*) ;;
        *) realpath -s "$file" >>"$WORK/system-files" ;;
    esac
}
: >"$WORK/origins"
: >"$WORK/system-files"
while read -r file; do trace "$file"; done <"$WORK/files"

# dpkg -S's lines "package[:arch][, package...]: file", less those that tell of a diversion.
owners() {
    grep -v '^diversion by ' | sed -E 's/^([^:, ]+)(:[a-z0-9]+)?(, [^:]*)?: (.*)$/package \1 \4/'
}
sort -u "$WORK/system-files" | xargs -r dpkg -S 2>"$WORK/dpkg.err" | owners >>"$WORK/origins"
# Files dpkg knows only under another name (/lib and /usr/lib are one folder): asked again by their real path.
while read -r file; do
    owner=$(dpkg -S "$(realpath "$file")" 2>/dev/null | owners | head -n 1)
    if [ -n "$owner" ]; then
        echo "$owner" >>"$WORK/origins"
    else
        fail "built from $file, which is in no Debian package: its notice cannot be checked"
    fi
done < <(sed -n 's/^dpkg-query: no path found matching pattern //p' "$WORK/dpkg.err")

# Every dated line of each package's copyright file (its copyright holders) must be in the notices.
normalized() {
    tr -d '\r' <"$1" | sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'
}
normalized "$NOTICES" >"$WORK/notices"
checked=()
while read -r kind package example; do
    is_system_package "$package" && continue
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
