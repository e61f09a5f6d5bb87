#!/bin/sh
# Draws the about window's two pictures (resources/about/*.png, stored
# scrambled): 100 the background (440 x 320, rounded, pale blue with soft
# light spots; the corners are see-through) and 101 the emblem beside the
# scrolling text (32 x 32, with alpha). Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../about"
W=440
H=320
convert -size ${W}x${H} xc:none \
  \( -size ${W}x${H} gradient:'#FFFFFF-#D5E1F6' \) -compose over -composite \
  \( -size ${W}x${H} xc:none \
     -fill 'rgba(255,214,120,0.35)' -draw 'circle 360,70 360,150' \
     -fill 'rgba(150,190,255,0.35)' -draw 'circle 70,260 70,330' \
     -fill 'rgba(255,160,200,0.25)' -draw 'circle 300,270 300,310' \
     -blur 0x18 \) -compose over -composite \
  \( -size ${W}x${H} xc:black -fill white -draw "roundrectangle 0,0 $((W - 1)),$((H - 1)) 18,18" \) \
  -alpha off -compose copy_opacity -composite \
  -fill none -stroke 'rgba(90,110,170,0.9)' -strokewidth 2 -draw "roundrectangle 1,1 $((W - 2)),$((H - 2)) 17,17" \
  -depth 8 PNG32:100.png
convert -size 32x32 xc:none \
  -fill 'radial-gradient:#FFF3B0-#FF8A3D' -draw 'circle 16,16 16,2' \
  \( -size 32x32 radial-gradient:'#FFF6C0-#FF7A30' \) -compose src-in -composite \
  -fill 'rgba(255,255,255,0.85)' -draw 'circle 11,10 11,6' \
  -fill none -stroke '#C0561E' -strokewidth 1.5 -draw 'circle 16,16 16,2' \
  -depth 8 PNG32:101.png
