#!/bin/bash
# Runs a validator and fails on any error, warning or hint it prints, not only on its exit status:
# desktop-file-validate reports warnings with status 0.
set -u -o pipefail
output=$("$@" 2>&1)
status=$?
[ -n "$output" ] && echo "$output"
[ "$status" -eq 0 ] || exit 1
! grep -Eqi '^\s*[EWI]: |error|warning|hint' <<<"$output"
