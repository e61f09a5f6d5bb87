#!/bin/sh
# Draws the main window's button pictures (resources/toolbar/*.png, stored
# plain, transparent backgrounds): TOOLBAR 100..108 the toolbar's 24 x 24
# pictures in button order (new, open, save, undo, redo, palette, options,
# close, about); TOOL 200 + tool number the tool palette's 20 x 20 pictures
# (pan, select, crop, line, rectangle, ellipse, text, eyedropper, fill).
# Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../toolbar"
ink='#3A4250'
icon24() { convert -size 24x24 xc:none -strokewidth 1 "$@"; }
icon20() { convert -size 20x20 xc:none -strokewidth 1 "$@"; }
out() { echo "-depth 8 PNG32:$1"; }

# New: a page with a folded corner.
icon24 -fill '#FFFFFF' -stroke "$ink" -draw 'path "M 5.5,2.5 L 14.5,2.5 L 19.5,7.5 L 19.5,21.5 L 5.5,21.5 Z"' \
  -fill '#DDE3EC' -draw 'path "M 14.5,2.5 L 14.5,7.5 L 19.5,7.5 Z"' \
  -stroke '#8FA3BF' -draw 'line 8,11 17,11' -draw 'line 8,14 17,14' -draw 'line 8,17 15,17' $(out 100.png)
# Open: a folder.
icon24 -fill '#E8B74A' -stroke '#8A6417' -draw 'path "M 2.5,6.5 L 8.5,6.5 L 10.5,8.5 L 19.5,8.5 L 19.5,19.5 L 2.5,19.5 Z"' \
  -fill '#F6D47E' -draw 'path "M 4.5,11.5 L 22.5,11.5 L 19.5,19.5 L 2.5,19.5 Z"' $(out 101.png)
# Save: a disk.
icon24 -fill '#3D6FB6' -stroke '#1F3F6E' -draw 'roundrectangle 3.5,3.5 20.5,20.5 2,2' \
  -fill '#FFFFFF' -stroke none -draw 'rectangle 7,4 17,10' \
  -fill '#C9D3E0' -draw 'rectangle 7,14 17,20' -fill '#3D6FB6' -draw 'rectangle 13,5 15,9' $(out 102.png)
# Undo and redo: curved arrows.
icon24 -fill none -stroke '#2F6DB5' -strokewidth 2.5 -draw 'path "M 7,10 Q 16,5 20,12 Q 21,18 14,19"' \
  -fill '#2F6DB5' -stroke none -draw 'path "M 2,10 L 9,5 L 9,15 Z"' $(out 103.png)
icon24 -fill none -stroke '#2F6DB5' -strokewidth 2.5 -draw 'path "M 17,10 Q 8,5 4,12 Q 3,18 10,19"' \
  -fill '#2F6DB5' -stroke none -draw 'path "M 22,10 L 15,5 L 15,15 Z"' $(out 104.png)
# Palette: an oval with paint dots.
icon24 -fill '#F1E3C8' -stroke '#8A7350' -draw 'ellipse 12,12 10,8 0,360' \
  -fill '#FFFFFF' -draw 'circle 15,16 16.5,17.5' -stroke none \
  -fill '#E03B3B' -draw 'circle 7,10 8.6,10' -fill '#F2C230' -draw 'circle 11,7 12.6,7' \
  -fill '#3FA34D' -draw 'circle 16,8 17.6,8' -fill '#2F6DB5' -draw 'circle 8,15 9.6,15' $(out 105.png)
# Options: three sliders.
icon24 -stroke "$ink" -strokewidth 2 -draw 'line 4,6 20,6' -draw 'line 4,12 20,12' -draw 'line 4,18 20,18' \
  -fill '#FFFFFF' -strokewidth 1.5 -draw 'rectangle 13,3 16,9' -draw 'rectangle 6,9 9,15' -draw 'rectangle 11,15 14,21' $(out 106.png)
# Close: a red cross in a circle.
icon24 -fill '#D94B3F' -stroke '#8E2A22' -draw 'circle 12,12 12,2.5' \
  -stroke '#FFFFFF' -strokewidth 2.5 -draw 'line 8,8 16,16' -draw 'line 16,8 8,16' $(out 107.png)
# About: an "i" in a blue circle.
icon24 -fill '#2F6DB5' -stroke '#1F3F6E' -draw 'circle 12,12 12,2.5' \
  -fill '#FFFFFF' -stroke none -draw 'circle 12,7 13.4,7' -draw 'rectangle 10.5,10 13.5,18' $(out 108.png)

# Tools.
icon20 -fill '#2F6DB5' -stroke none \
  -draw 'path "M 10,1 L 14,5 L 11,5 L 11,9 L 15,9 L 15,6 L 19,10 L 15,14 L 15,11 L 11,11 L 11,15 L 14,15 L 10,19 L 6,15 L 9,15 L 9,11 L 5,11 L 5,14 L 1,10 L 5,6 L 5,9 L 9,9 L 9,5 L 6,5 Z"' $(out 200.png)
icon20 -fill none -stroke "$ink" -strokewidth 1.5 -draw 'stroke-dasharray 3 2 rectangle 3.5,4.5 16.5,15.5' $(out 201.png)
icon20 -fill none -stroke "$ink" -strokewidth 2 -draw 'polyline 5,1 5,15 19,15' -draw 'polyline 1,5 15,5 15,19' $(out 202.png)
icon20 -stroke "$ink" -strokewidth 2 -draw 'line 3,17 17,3' $(out 205.png)
icon20 -fill '#BFD3EE' -stroke "$ink" -strokewidth 1.5 -draw 'rectangle 2.5,4.5 17.5,15.5' $(out 206.png)
icon20 -fill '#BFD3EE' -stroke "$ink" -strokewidth 1.5 -draw 'ellipse 10,10 8,6 0,360' $(out 207.png)
icon20 -fill "$ink" -stroke none -draw 'path "M 8.5,2 L 11.5,2 L 17,18 L 14,18 L 12.7,14 L 7.3,14 L 6,18 L 3,18 Z M 8.2,11.3 L 11.8,11.3 L 10,6 Z"' $(out 208.png)
icon20 -fill '#DDE7F4' -stroke "$ink" -draw 'path "M 12,5 L 15,8 L 6,17 L 3,17 L 3,14 Z"' \
  -fill "$ink" -draw 'path "M 12,3 L 14,1 L 19,6 L 17,8 Z"' $(out 210.png)
icon20 -fill '#DDE7F4' -stroke "$ink" -draw 'path "M 3,9 L 10,2 L 17,9 L 10,16 Z"' \
  -fill '#2F6DB5' -stroke none -draw 'path "M 16,10 Q 19,14 17,16 Q 15,14 16,10 Z"' -draw 'path "M 3,9 L 17,9 L 10,16 Z"' $(out 211.png)
