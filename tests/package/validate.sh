#!/bin/bash
# Runs a validator and fails on any error, warning or hint it prints, not only on its exit status:
# desktop-file-validate reports warnings with status 0.
# One note is let through: AppStream before 1.0 (Debian 12) does not know the <developer> tag yet, which 1.0
# asks for (developer-info-missing) in place of <developer_name>; the metadata keeps the newer form.
set -u -o pipefail
output=$("$@" 2>&1)
status=$?
[ -n "$output" ] && echo "$output"
[ "$status" -eq 0 ] || exit 1
! grep -v -E '^\s*I: [^ ]+ unknown-tag developer$' <<<"$output" | grep -Eqi '^\s*[EWI]: |error|warning|hint'
