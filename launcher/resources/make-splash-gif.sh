#!/bin/sh
# Draws splash.gif, the moving strip of the launcher's splash window: a blue
# block running along a grey track, 569 by 19 pixels, 16 frames of 80 ms.
# The GIF is committed; the build never runs this script (it needs ImageMagick).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
i=0
while [ "$i" -lt 16 ]; do
    x=$((i * 36))
    convert -size 569x19 xc:'#E4E4E4' -fill '#1E4FC8' \
        -draw "rectangle $x,4 $((x + 72)),14" "$tmp/frame$(printf %02d "$i").gif"
    i=$((i + 1))
done
convert -delay 8 -loop 0 "$tmp"/frame*.gif -layers Optimize "$here/splash.gif"
