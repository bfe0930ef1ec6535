#!/usr/bin/env bash
# Renders the window icon (256 x 256 RGBA PNG) from icon.svg; run it again after changing icon.svg.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert --width 256 --height 256 --format png icon.svg --output icon.png
