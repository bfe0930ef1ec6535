# What the package checks share, sourced with a name: a private folder in WORK, removed at exit, and failures
# that are counted in FAILED rather than ending the check at the first one.
WORK=$(mktemp -d "/tmp/tavorin-$1.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0
fail() {
    echo "FAIL: $*"
    FAILED=1
}
