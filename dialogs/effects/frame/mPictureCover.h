// Coverage (0 to 1) of the soft-edged shapes the dialogs' small pictures are
// drawn with, at pixel (x, y): a pixel's share of the shape, measured at its
// centre for lines and by a 4 x 4 grid of samples for triangles.
#pragma once

#include <algorithm>
#include <cmath>

namespace mPictureCover {

// Distance from the centre of pixel (x, y) to the segment (x1, y1)-(x2, y2).
inline float SegmentDistance(int x, int y, float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  const float px = x + 0.5f, py = y + 0.5f;
  const float t = std::clamp(len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0.0f, 0.0f, 1.0f);
  const float ex = x1 + t * dx - px, ey = y1 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// A band of the given width around the points at distance 0, its edges
// softened over one pixel.
inline float BandCover(float distance, float width) { return std::clamp(width / 2 - distance + 0.5f, 0.0f, 1.0f); }

// A line of the given width along the segment, with round ends.
inline float StrokeCover(int x, int y, float x1, float y1, float x2, float y2, float width) {
  return BandCover(SegmentDistance(x, y, x1, y1, x2, y2), width);
}

// A filled triangle.
inline float TriangleCover(int x, int y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [](float x1, float y1, float x2, float y2, float px, float py) {
    return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
  };
  int in = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
      const float s1 = side(ax, ay, bx, by, px, py), s2 = side(bx, by, cx, cy, px, py),
                  s3 = side(cx, cy, ax, ay, px, py);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) ++in;
    }
  return in / 16.0f;
}

}  // namespace mPictureCover
