#!/bin/bash
# What Windows shows of tavorin.exe: its resource directory holds the icon (16 to 256 px), the version and the
# manifest, and the version names Tavorin with the project's version.
# Usage: test_windows_resources.sh <tavorin.exe> <version>
set -u -o pipefail
EXE=${1:?usage: test_windows_resources.sh <tavorin.exe> <version>}
VERSION=${2:?usage: test_windows_resources.sh <tavorin.exe> <version>}
source "$(dirname "$(realpath "$0")")/check.sh" resources

# The resource types of the program, as the PE header lists them (RT_ICON 3, RT_GROUP_ICON 14, RT_VERSION 16,
# RT_MANIFEST 24).
types=$(x86_64-w64-mingw32-objdump -p "$EXE" | sed -n 's/^0[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' | tr '\n' ' ')
[ "$types" = "3 e 10 18 " ] || fail "resource types are '$types', expected icon, icon group, version and manifest"

wrestool -x --type=14 "$EXE" -o "$WORK/icon.ico" || fail "no icon group to extract"
sizes=$(icotool -l "$WORK/icon.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 --bit-depth=32.*/\1/p' | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 256 " ] || fail "the icon holds 32-bit images of '$sizes' px, expected 16 24 32 48 64 256"

# The version's strings come in pairs, name then value.
wrestool -x --raw --type=16 "$EXE" | strings -el >"$WORK/version.txt"
value() {
    grep -A1 -x "$1" "$WORK/version.txt" | sed -n 2p
}
while IFS='|' read -r name expected; do
    [ "$(value "$name")" = "$expected" ] || fail "$name is '$(value "$name")', expected '$expected'"
done <<EOF
FileDescription|Tavorin
ProductName|Tavorin
FileVersion|$VERSION
ProductVersion|$VERSION
OriginalFilename|tavorin.exe
EOF
value LegalCopyright | grep -q 'GNU GPL version 3 or later' || fail "LegalCopyright is '$(value LegalCopyright)'"

# The numbers Explorer sorts by: FILEVERSION in the fixed part, after its signature 0xFEEF04BD.
fixed=$(wrestool -x --raw --type=16 "$EXE" | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack_from("<II", data, at + 8)
print(f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")')
[ "$fixed" = "$VERSION.0" ] || fail "the fixed file version is $fixed, expected $VERSION.0"

[ "$FAILED" -eq 0 ] && echo "resources ok: icon of ${sizes% } px, version $VERSION"
exit "$FAILED"
