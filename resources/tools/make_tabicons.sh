#!/bin/sh
# Draws the side panel's tab icons (resources/tabicon/*.png, stored plain,
# transparent backgrounds, 16 x 16), which the main window puts into its
# image list ilTab under the page names: TABICON 100 picPadInfo (信息),
# 101 picPadNavigate (导航), 102 picPadMap (直方图), 103 picPadLine (绘图),
# 104 picPadColor (调色), 105 picPadColorPad (色板), 106 picPadColorList (色表).
# Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../tabicon"
icon() { convert -size 16x16 xc:none -strokewidth 1 "$@"; }
out() { echo "-depth 8 PNG32:$1"; }

# Information: an "i" in a blue disc.
icon -fill '#3B78C8' -stroke '#24548F' -draw 'circle 7.5,7.5 7.5,0.5' \
  -fill '#FFFFFF' -stroke none -draw 'rectangle 7,3 8,4' -draw 'rectangle 7,6 8,12' -draw 'rectangle 6,12 9,12' $(out 100.png)
# Navigate: a frame with the view rectangle inside.
icon -fill '#FFFFFF' -stroke '#4A5566' -draw 'rectangle 0.5,2.5 15.5,13.5' \
  -fill '#9CC3EE' -stroke '#D0302A' -draw 'rectangle 4.5,5.5 10.5,10.5' $(out 101.png)
# Histogram: bars of several heights on a base line.
icon -stroke none -fill '#4A5566' -draw 'rectangle 0,14 15,15' \
  -fill '#3B78C8' -draw 'rectangle 1,9 2,13' -draw 'rectangle 4,4 5,13' -draw 'rectangle 7,2 8,13' \
  -draw 'rectangle 10,6 11,13' -draw 'rectangle 13,10 14,13' $(out 102.png)
# Drawing: a pencil across the square.
icon -fill '#F2C14E' -stroke '#8A6417' -draw 'path "M 3.5,10.5 L 11.5,2.5 L 13.5,4.5 L 5.5,12.5 Z"' \
  -fill '#F3D9B1' -draw 'path "M 3.5,10.5 L 5.5,12.5 L 1.5,14.5 Z"' \
  -stroke none -fill '#4A5566' -draw 'point 1,14' -draw 'point 2,14' -draw 'point 1,13' $(out 103.png)
# Colour: three overlapping discs.
icon -stroke none -fill '#E0403A' -draw 'circle 5.5,5.5 5.5,1.5' \
  -fill '#3FB04A' -draw 'circle 10.5,5.5 10.5,1.5' \
  -fill '#3B78C8' -draw 'circle 8,10.5 8,6.5' $(out 104.png)
# Swatches: a 3 x 3 grid of colour cells.
icon -stroke '#4A5566' -fill '#E0403A' -draw 'rectangle 0.5,0.5 4.5,4.5' -fill '#F2C14E' -draw 'rectangle 5.5,0.5 9.5,4.5' \
  -fill '#3FB04A' -draw 'rectangle 10.5,0.5 14.5,4.5' -fill '#3B78C8' -draw 'rectangle 0.5,5.5 4.5,9.5' \
  -fill '#9B59B6' -draw 'rectangle 5.5,5.5 9.5,9.5' -fill '#FFFFFF' -draw 'rectangle 10.5,5.5 14.5,9.5' \
  -fill '#808080' -draw 'rectangle 0.5,10.5 4.5,14.5' -fill '#000000' -draw 'rectangle 5.5,10.5 9.5,14.5' \
  -fill '#E67E22' -draw 'rectangle 10.5,10.5 14.5,14.5' $(out 105.png)
# Colour list: rows of a swatch and a line of text.
icon -stroke '#4A5566' -fill '#E0403A' -draw 'rectangle 0.5,1.5 4.5,4.5' -fill '#3FB04A' -draw 'rectangle 0.5,6.5 4.5,9.5' \
  -fill '#3B78C8' -draw 'rectangle 0.5,11.5 4.5,14.5' -stroke none -fill '#4A5566' \
  -draw 'rectangle 7,3 14,3' -draw 'rectangle 7,8 13,8' -draw 'rectangle 7,13 14,13' $(out 106.png)
