// Gradient colours: tables of colours between two stops and ramps drawn
// from them.
#include "filters/colour/cDIBFilter_gradient.h"

#include <cmath>
#include <vector>

#include "filters/frame/FilterFrame.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Float channels let each table step build up without rounding; a value is clamped to a byte only
// when it is packed into an entry.
struct Rgbf {
  float r, g, b;
};

// Channels of 0x00BBGGRR.
Rgbf Split(uint32_t c) {
  return {static_cast<float>(c & 255), static_cast<float>((c >> 8) & 255), static_cast<float>((c >> 16) & 255)};
}

// filt::ClampByte turns the float into a byte before the shift puts it in place, so a channel
// cannot spill into its neighbour.
inline uint32_t Chan(float v) { return filt::ClampByte(v); }
// Blue in the low byte, as a 32-bit pixel reads.
inline uint32_t PixelOrder(const Rgbf& c) { return Chan(c.b) | Chan(c.g) << 8 | Chan(c.r) << 16; }
// Packs back into 0x00BBGGRR, the order Split reads, so GetGradientColors returns colours in the
// caller's own order.
inline uint32_t Ordinary(const Rgbf& c) { return Chan(c.r) | Chan(c.g) << 8 | Chan(c.b) << 16; }

// Two segments: in at entry 0, the mean colour at entry k, out at entry n - 1.
template <class Table>
void TwoSegments(Table& t, int32_t n, const Rgbf& in, const Rgbf& out, int32_t k) {
  // m is the mean colour, which entry k holds exactly.
  const Rgbf m{(in.r + out.r) / 2.0f, (in.g + out.g) / 2.0f, (in.b + out.b) / 2.0f};
  t[0] = PixelOrder(in);
  // With k = 0 the first segment is empty and t[k] below overwrites entry 0, so the in colour does
  // not appear.
  if (k > 0) {
    // Entry i of the first segment is in + i x a. Example: in.r 0, out.r 200, k 4 gives m.r 100
    // and a.r 25, so entries 0..4 are 0, 25, 50, 75, 100.
    const Rgbf a{(m.r - in.r) / static_cast<float>(k), (m.g - in.g) / static_cast<float>(k),
                 (m.b - in.b) / static_cast<float>(k)};
    Rgbf run = in;
    for (int32_t i = 1; i <= k - 1; ++i) {
      run.r += a.r, run.g += a.g, run.b += a.b;
      t[i] = PixelOrder(run);
    }
  }
  t[k] = PixelOrder(m);
  // d counts the entries after k; with k = n - 1 there are none and the last entry is the mean,
  // not out.
  const int32_t d = n - k - 1;
  if (d > 0) {
    const Rgbf b{(out.r - m.r) / static_cast<float>(d), (out.g - m.g) / static_cast<float>(d),
                 (out.b - m.b) / static_cast<float>(d)};
    Rgbf run = m;
    // The run starts again from m, so entry n - 1 reaches out, apart from float error.
    for (int32_t i = k + 1; i <= n - 1; ++i) {
      run.r += b.r, run.g += b.g, run.b += b.b;
      t[i] = PixelOrder(run);
    }
  }
}

// Makes one brush per band and deletes it once the fill is done.
void Fill(plat::HDC dc, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t color) {
  const plat::HBRUSH br = plat::CreateSolidBrush(color);
  const plat::RECT rc{l, t, r, b};
  plat::FillRect(dc, &rc, br);
  plat::DeleteObject(br);
}

}  // namespace

void cDIBFilter_gradient::GetGradientArr(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos,
                                int32_t gcHeight) {
  // A non-positive count returns before assign, so gClr keeps its old contents.
  if (gcHeight < 1) return;
  if (MidPos > 100) MidPos = 100;  // the midpoint entry must lie in the table
  gClr.assign(static_cast<size_t>(gcHeight), 0);
  // k = round(MidPos x (n - 1) / 100); MidPos 50 with n 11 gives k 5. The int64_t keeps the
  // product from overflowing.
  const int32_t k = filt::RoundI(static_cast<double>(int64_t{MidPos} * (gcHeight - 1)) / 100.0);
  TwoSegments(gClr, gcHeight, Split(inColor), Split(outColor), k);
}

void cDIBFilter_gradient::Get渐变映射(std::array<uint32_t, 256>& gClr, uint32_t inColor, uint32_t outColor, uint8_t MidPos) {
  // MidPos is an index here; 0 becomes 1 and 255 becomes 254, so entry 0 holds in, entry 255 holds
  // out, and each segment has at least one step.
  const int32_t k = MidPos == 0 ? 1 : (MidPos == 255 ? 254 : MidPos);
  TwoSegments(gClr, 256, Split(inColor), Split(outColor), k);
}

void cDIBFilter_gradient::GetGradientColors(std::vector<uint32_t>& gClr, uint32_t inColor, uint32_t outColor,
                                   int32_t gcHeight) {
  if (gcHeight < 1) return;
  gClr.assign(static_cast<size_t>(gcHeight), 0);
  const Rgbf in = Split(inColor), out = Split(outColor);
  const float n = static_cast<float>(gcHeight);
  // Entry 0 already takes one step, so in never appears and the last entry equals out. Example: in
  // 0, out 100, n 4 gives 25, 50, 75, 100.
  const Rgbf step{(out.r - in.r) / n, (out.g - in.g) / n, (out.b - in.b) / n};
  Rgbf run = in;
  for (int32_t i = 1; i <= gcHeight; ++i) {
    run.r += step.r, run.g += step.g, run.b += step.b;
    gClr[static_cast<size_t>(i - 1)] = Ordinary(run);
  }
}

void cDIBFilter_gradient::GradientPlus(plat::HDC hdcGra, int32_t gpWidth, int32_t gpHeight, uint32_t inColor,
                              uint32_t outColor, int32_t GSMode, int16_t GStep) {
  // Any GStep other than -1 gives 1-pixel bands. With -1 the band is round(max(size / 100, 2)), so
  // a width of 640 gives 6.
  auto stripe = [&](int32_t governing) {
    if (GStep != -1) return 1;
    const int32_t w = filt::RoundI(MaxOfTwo(static_cast<float>(governing) / 100.0f, 2.0f));
    return w < 1 ? 1 : w;
  };
  std::vector<uint32_t> c;
  const float fW = static_cast<float>(gpWidth), fH = static_cast<float>(gpHeight);
  switch (GSMode) {
    case 1: {
      const int32_t w = stripe(gpWidth);
      GetGradientColors(c, inColor, outColor, gpWidth);
      // A non-positive size leaves c empty and nothing is drawn.
      if (c.empty()) return;
      // Each band takes the colour of its first column, so with w > 1 only every w-th colour is
      // drawn.
      for (int32_t j = 0; j <= gpWidth - 1; j += w) Fill(hdcGra, j, 0, j + w, gpHeight + w, c[j]);
      break;
    }
    case 2: {
      const int32_t w = stripe(gpHeight);
      GetGradientColors(c, inColor, outColor, gpHeight);
      if (c.empty()) return;
      for (int32_t j = 0; j <= gpHeight - 1; j += w) Fill(hdcGra, 0, j, gpWidth + w, j + w, c[j]);
      break;
    }
    case 3: {
      if (gpWidth < 1 || gpHeight < 1) return;
      const bool wide = gpHeight < gpWidth;
      // n is half the longer side. Box j is inset j along the long axis and j x r along the short
      // axis.
      const int32_t n = filt::RoundI((wide ? fW : fH) / 2.0f);
      const int32_t w = stripe(wide ? gpWidth : gpHeight);
      GetGradientColors(c, inColor, outColor, n);
      if (c.empty()) return;
      const float r = wide ? fH / fW : fW / fH;
      for (int32_t j = 0; j <= n - 2; j += w) {
        const float fj = static_cast<float>(j);
        if (wide)
          Fill(hdcGra, j, filt::RoundI(fj * r), gpWidth + w - j,
               filt::RoundI((static_cast<float>(gpWidth - j)) * r + static_cast<float>(w)), c[j]);
        else
          Fill(hdcGra, filt::RoundI(fj * r), j,
               filt::RoundI((static_cast<float>(gpHeight - j)) * r + static_cast<float>(w)), gpHeight + w - j, c[j]);
      }
      break;
    }
    case 4: {
      const double hx = gpWidth / 2.0, hy = gpHeight / 2.0;
      // R is half the diagonal, so the outermost disc (j 0) covers the corners.
      const int32_t R = filt::RoundI(std::sqrt(hx * hx + hy * hy));
      const int32_t w = stripe(gpHeight);
      GetGradientColors(c, inColor, outColor, R);
      if (c.empty()) return;
      for (int32_t j = 0; j <= R - 1; j += w) {
        // Each disc selects its own brush and pen and restores the previous objects before
        // deleting them. GDI objects must not be deleted while they are selected into a DC.
        const plat::HBRUSH br = plat::CreateSolidBrush(c[j]);
        const plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 1, c[j]);
        const plat::HGDIOBJ oldB = plat::SelectObject(hdcGra, br);
        const plat::HGDIOBJ oldP = plat::SelectObject(hdcGra, pen);
        // Discs shrink by j on every side, and each one is drawn over the larger ones before it.
        plat::Ellipse(hdcGra, filt::RoundI(hx - R + j), filt::RoundI(hy - R + j), filt::RoundI(hx + R - j),
                      filt::RoundI(hy + R - j));
        plat::SelectObject(hdcGra, oldB);
        plat::SelectObject(hdcGra, oldP);
        plat::DeleteObject(br);
        plat::DeleteObject(pen);
      }
      break;
    }
    default:
      break;
  }
}

void cDIBFilter_gradient::GradientPlus渐变映射(plat::HDC hdcGra, const std::array<uint32_t, 256>& gClr, int32_t gpHeight,
                                      int32_t GSMode) {
  cDIB strip;
  if (!strip.Create(256, gpHeight, 32) || !strip.lpBits()) return;
  // Rows are written only for GSMode 1; other values paint the strip without writing any row.
  if (GSMode == 1) {
    const PixelRows rows = strip.Rows();
    // The table is already in pixel order, so each row is a straight copy of 256 four-byte
    // entries.
    for (int32_t y = 0; y < gpHeight; ++y) std::memcpy(rows.Row(y), gClr.data(), 256 * 4);
  }
  strip.Paint(hdcGra, 0, 0, 0, 0, 0, 0, 100, 1);
}
