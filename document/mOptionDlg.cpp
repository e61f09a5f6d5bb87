// The button pictures of the option dialogs.
#include "document/mOptionDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Controls/buttons/QButtonXP.h"

namespace mOptionDlg {

namespace {

struct Seg {
  double x1, y1, x2, y2;
};

double Dist(double px, double py, const Seg& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = s.x1 + t * dx - px, ey = s.y1 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// Strokes of the given width in one colour (0xRRGGBB) on a transparent
// size x size picture; each pixel's alpha is the stroke's coverage there.
plat::rt::Picture Strokes(int size, const std::vector<Seg>& segs, double width, uint32_t rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = 1e9;
      for (const Seg& s : segs) d = std::min(d, Dist(x + 0.5, y + 0.5, s));
      const double cover = std::clamp(width / 2 + 0.5 - d, 0.0, 1.0);
      const auto a = static_cast<uint32_t>(std::lround(cover * 255));
      if (a) px[static_cast<size_t>(y) * size + x] = (a << 24) | rgb;
    }
  return plat::rt::StdPicture::FromPixels(size, size, px.data());
}

}  // namespace

plat::rt::Picture OkPicture() { return Strokes(16, {{2.5, 8.5, 6.5, 12.5}, {6.5, 12.5, 13.5, 3.5}}, 2.4, 0x1E9E32); }

plat::rt::Picture CancelPicture() { return Strokes(16, {{3.5, 3.5, 12.5, 12.5}, {12.5, 3.5, 3.5, 12.5}}, 2.4, 0xD23228); }

plat::rt::Picture StepPicture(bool up) {
  const int w = 7, h = 4;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
  for (int r = 0; r < h; ++r) {
    const int row = up ? r : h - 1 - r;  // the tip row has one pixel
    for (int x = 3 - r; x <= 3 + r; ++x) px[static_cast<size_t>(row) * w + x] = 0xFF404040;
  }
  return plat::rt::StdPicture::FromPixels(w, h, px.data());
}

void SetButtonPictures(QButtonXP& cmdOK, QButtonXP& cmdCancel) {
  cmdOK.Picture(OkPicture());
  cmdCancel.Picture(CancelPicture());
}

}  // namespace mOptionDlg
