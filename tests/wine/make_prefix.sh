#!/bin/bash
# Creates a fresh Wine prefix for one test run: the set-up takes 10-20 s, so the tests share it.
# Usage: make_prefix.sh <prefix folder>
set -euo pipefail
prefix=${1:?usage: make_prefix.sh <prefix folder>}
rm -rf "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
# No display: the set-up needs none. No .NET or browser engine, whose installers would ask.
unset DISPLAY WAYLAND_DISPLAY
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
wineserver --wait
[ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
