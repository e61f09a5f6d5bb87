#!/bin/sh
# Draws the text position pad's nine cell pictures (15 x 13 GIFs: a light page
# with three black text lines of 11, 9 and 7 pixels, aligned left, centre or
# right and set at the top, middle or bottom as the cell's place) and writes
# them, base64-encoded, as Controls/widgets/TextNinePadPictures.h; the cells'
# rows store them as their pictures. Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")/../.."
out=Controls/widgets/TextNinePadPictures.h
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# cell k: column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom)
cols="1 0 1 2 2 2 1 0 0"
rows="1 0 0 0 1 2 2 2 1"
{
  echo "// The text position pad's cell pictures, base64 GIFs (resources/tools/make_textnine.sh)."
  echo "#pragma once"
  echo
  echo "namespace TextNinePadPictures {"
  echo "inline constexpr const char* Page[9] = {"
  k=0
  for c in $cols; do
    r=$(echo "$rows" | cut -d' ' -f$((k + 1)))
    top=$((2 + 2 * r))
    draw=""
    i=0
    for len in 11 9 7; do
      case $c in
        0) x0=2 ;;
        1) x0=$((7 - (len - 1) / 2)) ;;
        *) x0=$((13 - len)) ;;
      esac
      y=$((top + 2 * i))
      draw="$draw -draw 'line $x0,$y $((x0 + len - 1)),$y'"
      i=$((i + 1))
    done
    eval convert -size 15x13 "xc:'#FFFFFF'" +antialias -fill none -stroke "'#8C8C8C'" -draw "'rectangle 0,0 14,12'" \
      -stroke "'#000000'" $draw -colors 32 -strip "GIF:$tmp/$k.gif"
    printf '    "%s",\n' "$(base64 -w0 "$tmp/$k.gif")"
    k=$((k + 1))
  done
  echo "};"
  echo "}  // namespace TextNinePadPictures"
} >"$out"
