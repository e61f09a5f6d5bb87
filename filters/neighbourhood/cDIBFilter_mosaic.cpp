// Mosaic: the rectangle as a grid of flat square cells anchored at its
// top-left corner, coloured from a sample pixel, a sample blended with its
// neighbours, or the mean of the painted area.
#include "filters/neighbourhood/cDIBFilter_mosaic.h"

#include "filters/neighbourhood/NeighbourFrame.h"

namespace {

enum class Kind { Sample, Blend, Mean };

struct Mosaic {
  const PixelRows src, dst;  // copy and image
  int32_t P, W, H, gap;
  Kind kind;

  const uint8_t* At(int32_t x, int32_t y) const { return src.PicRow(y) + static_cast<ptrdiff_t>(x) * P; }

  // Colour of a sample pixel (Blend: half and half with its neighbours'
  // mean). Channels B, G, R (, A).
  void SampleColour(int32_t sx, int32_t sy, uint8_t* c) const {
    const uint8_t* s = At(sx, sy);
    for (int ch = 0; ch < P; ++ch) c[ch] = s[ch];
    if (kind != Kind::Blend) return;
    int32_t sum[4] = {0, 0, 0, 0}, n = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || sx + dx < 0 || sx + dx >= W || sy + dy < 0 || sy + dy >= H) continue;
        const uint8_t* p = At(sx + dx, sy + dy);
        for (int ch = 0; ch < P; ++ch) sum[ch] += p[ch];
        ++n;
      }
    if (n == 0) return;
    for (int ch = 0; ch < P; ++ch) c[ch] = filt::ClampByte((static_cast<double>(sum[ch]) / n + s[ch]) / 2.0);
  }

  // Inner rectangle of a cell, cut to the image; false when empty.
  bool Inner(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& l, int32_t& t, int32_t& r, int32_t& b) const {
    l = x + gap, t = y + gap, r = x + w - gap, b = y + h - gap;  // right and bottom exclusive
    if (r <= l || b <= t) return false;  // also a cell narrower or shorter than twice the gap
    l = std::max(l, 0), t = std::max(t, 0), r = std::min(r, W), b = std::min(b, H);
    return r > l && b > t;
  }

  void Fill(int32_t l, int32_t t, int32_t r, int32_t b, const uint8_t* c) const {
    for (int32_t y = t; y < b; ++y) {
      uint8_t* o = dst.PicRow(y) + static_cast<ptrdiff_t>(l) * P;
      for (int32_t x = l; x < r; ++x, o += P)
        for (int ch = 0; ch < P; ++ch) o[ch] = c[ch];
    }
  }

  // Paints one cell; sx, sy its sample pixel (unused for Mean).
  void Cell(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) const {
    int32_t l, t, r, b;
    if (!Inner(x, y, w, h, l, t, r, b)) return;
    uint8_t c[4] = {0, 0, 0, 0};
    if (kind == Kind::Mean) {
      int64_t sum[4] = {0, 0, 0, 0};
      for (int32_t yy = t; yy < b; ++yy) {
        const uint8_t* p = At(l, yy);
        for (int32_t xx = l; xx < r; ++xx, p += P)
          for (int ch = 0; ch < P; ++ch) sum[ch] += p[ch];
      }
      const filt::Divisor d(static_cast<int64_t>(r - l) * (b - t));
      for (int ch = 0; ch < P; ++ch) c[ch] = d(sum[ch]);
    } else {
      SampleColour(sx, sy, c);
    }
    Fill(l, t, r, b, c);
  }
};

bool RunMosaic(cDIBFilterBase& f, cDIB& DIB, int32_t pStyle, int32_t pDis, Kind kind) {
  if (!filt::HasBits(DIB)) return false;
  const int32_t gap = 2 * static_cast<int64_t>(pDis) < pStyle ? pDis : filt::FloorI(pStyle / 2.0) - 1;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  if (pStyle < 1) return false;
  const cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t s = pStyle;
  const int32_t nx = a.w() / s, ny = a.h() / s;
  const int32_t cw = nx * s, ch = ny * s, remW = a.w() - cw, remH = a.h() - ch;
  const int32_t lastX = a.L + cw - 1, lastY = a.T + ch - 1, x0 = a.L + cw, y0 = a.T + ch;
  const int32_t half = filt::RoundI(s / 2.0);
  cDIBFilterBase::Run run(f);
  run.Begin(a.T, (kind == Kind::Blend ? lastY : a.B) + 4);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const Mosaic mo{copy.Rows(), DIB.Rows(), bits / 8, a.W, a.H, gap, kind};
  // Row of a whole cell's sample; a cell whose sample row would lie above
  // the image samples its own row.
  auto wholeRow = [&](int32_t y) {
    const int32_t sy = kind == Kind::Blend ? y + half - 1 : y + half;
    return sy < 0 ? y : sy;
  };
  const int32_t cx = x0 + remW / 2, cy = y0 + remH / 2;
  if (cw > 0 && ch > 0) {
    for (int32_t y = a.T; y <= lastY; y += s) {
      for (int32_t x = a.L; x <= lastX; x += s) mo.Cell(x, y, s, s, x + half, wholeRow(y));
      run.Row(y);
    }
    run.Close(lastY);
    if (remW > 0 && remH > 0) mo.Cell(x0, y0, remW, remH, cx, cy);
    run.Close(lastY + 1);
  }
  if (kind != Kind::Mean && remW > 0 && remH > 0 && cw == 0 && ch == 0) {
    mo.Cell(a.L, a.T, remW, remH, a.L + remW / 2, a.T + remH / 2);
    run.Close(lastY + 2);
  } else {
    if (remW > 0 && ch > 0)
      for (int32_t y = a.T; y <= lastY; y += s) mo.Cell(x0, y, remW, s, cx, y + half);
    run.Close(lastY + 2);
    if (remH > 0 && cw > 0)
      for (int32_t x = a.L; x <= lastX; x += s) mo.Cell(x, y0, s, remH, x + half, cy);
    run.Close(lastY + 3);
    if (remW > 0 && remH > 0) {
      const bool clearSample = kind == Kind::Sample && bits == 32 && mo.At(cx, cy)[3] == 0;
      if (!clearSample) mo.Cell(x0, y0, remW, remH, cx, cy);
    }
    run.Close(lastY + 4);
  }
  run.Close(lastY + 4);
  run.End();
  return true;
}

}  // namespace

bool cDIBFilter_mosaic::Mozaic(cDIB& DIB, int32_t pStyle, int32_t pDis) { return RunMosaic(fr, DIB, pStyle, pDis, Kind::Sample); }
bool cDIBFilter_mosaic::MozaicDIB(cDIB& DIB, int32_t pStyle, int32_t pDis) {
  return RunMosaic(fr, DIB, pStyle, pDis, Kind::Blend);
}
bool cDIBFilter_mosaic::MozaicDIBAdv(cDIB& DIB, int32_t pStyle, int32_t pDis) {
  return RunMosaic(fr, DIB, pStyle, pDis, Kind::Mean);
}
