#!/usr/bin/env bash
# Renders the program's PNG images from their SVG sources; run it again after changing an SVG.
# The window icon is 256 x 256; the Windows icon (icon.ico) holds 16 to 256 px. Each image drawn in the window is rendered at twice the largest size it is
# drawn at, so that up to a display scale of 2 it is only ever scaled down, never up.
set -euo pipefail
cd "$(dirname "$0")"

render() {  # <svg> <png> <rsvg-convert size options...>
  rsvg-convert "${@:3}" --format png "$1" --output "$2"
}

render icon.svg icon.png --width 256 --height 256
render icon.svg icon_112.png --width 112 --height 112             # fullscreen header, 56 x 56
render logo.svg logo_128.png --height 128                          # side panel, at most 64 high
render arrow_left.svg arrow_left_36.png --width 36 --height 36     # buttons, at most 18 x 18
render arrow_right.svg arrow_right_36.png --width 36 --height 36
render shuffle.svg shuffle_36.png --width 36 --height 36
render speaker.svg speaker_36.png --width 36 --height 36         # card badge row, at most 18 x 18
render microphone.svg microphone_36.png --width 36 --height 36
render replay.svg replay_36.png --width 36 --height 36

# The Windows program's icon, for Explorer, the Start menu and the installer: every size Windows asks for,
# the largest kept as PNG inside the .ico.
ico_parts=$(mktemp -d)
trap 'rm -rf "$ico_parts"' EXIT
for size in 16 24 32 48 64 256; do
  render icon.svg "$ico_parts/$size.png" --width "$size" --height "$size"
done
icotool --create --output icon.ico "$ico_parts"/{16,24,32,48,64}.png --raw="$ico_parts/256.png"
