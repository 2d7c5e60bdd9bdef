#!/usr/bin/env bash
# Draws the application icon (resources/icon/skarvel_icon.png, 512 x 512) with
# ImageMagick: an orange summit under a lime-green lamp on the program's
# dark background. The result is committed; run this only to change the icon.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
/usr/bin/convert -size 512x512 xc:none \
    -fill '#303030' -draw 'roundrectangle 16,16 496,496 96,96' \
    -fill '#ffa500' -draw 'polygon 64,432 224,176 288,272 336,208 448,432' \
    -fill '#555555' -draw 'polygon 224,176 256,227 240,236 208,228' \
    -fill '#32cd32' -draw 'circle 224,112 224,132' \
    "$here/resources/icon/skarvel_icon.png"
ls -l "$here/resources/icon/skarvel_icon.png"
