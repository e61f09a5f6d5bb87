// Brightness and contrast, keeping and inverting channels, desaturation.
#include "filters/colour/cDIBFilter_brightness.h"

#include <cmath>
#include <cstring>

#include "filters/colour/ColourFrame.h"
#include "filters/colour/ColourWide.h"

namespace {

using filt::ByteTable;

// A table value: rounded half to even and clamped to 0..255 as a whole
// number of any size (NaN gives 0).
template <class T>
uint8_t TableByte(T t) {
  if (!(t > T(-1))) return 0;
  if (t > T(256)) return 255;
  const auto v = std::nearbyint(t);
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// T[v] = C v + K with K = O - (C - 1) 127, in single precision.
ByteTable ContrastTable(float O, float C) {
  ByteTable t;
  const float K = O - (C - 1.0f) * 127.0f;
  for (int v = 0; v < 256; ++v) t[v] = TableByte(C * static_cast<float>(v) + K);
  return t;
}

// Slope tan((44 C + 45) pi / 180) around 127.5, brightness O shifts by 255 O.
ByteTable AngleTable(float O, float C) {
  ByteTable t;
  const float pi = 3.1415927f;
  const float theta = (44.0f * C + 45.0f) * pi / 180.0f;
  const double s = std::tan(static_cast<double>(theta));
  const double o = O;
  for (int v = 0; v < 256; ++v) t[v] = TableByte(s * (v - 127.5 * (1.0 - o)) + 127.5 * (1.0 + o));
  return t;
}

bool NoImageOr1Bit(const cDIB& DIB) { return !filt::HasImage(DIB) || DIB.ColorBit() == 1; }

// Channel masks of a code: red when even, green when a multiple of 3, blue
// when a multiple of 5 (0 all three), as bytes in B, G, R order.
struct ChannelMask {
  uint8_t b, g, r;
};
ChannelMask MaskOf(int32_t code) {
  return {static_cast<uint8_t>(code % 5 == 0 ? 255 : 0), static_cast<uint8_t>(code % 3 == 0 ? 255 : 0),
          static_cast<uint8_t>(code % 2 == 0 ? 255 : 0)};
}

// Applies px = op(px, mask) to a row of 24 or 32-bit pixels, a word at a time
// (the mask pattern of 24-bit pixels repeats every 12 bytes).
template <class Op>
void MaskRow(uint8_t* px, int32_t n, int32_t P, const ChannelMask& m, uint8_t alphaByte, Op op) {
  uint8_t pat[12];
  for (int k = 0; k < 12; k += P) {
    pat[k] = m.b;
    pat[k + 1] = m.g;
    pat[k + 2] = m.r;
    if (P == 4) pat[k + 3] = alphaByte;
  }
  uint32_t w[3];
  std::memcpy(w, pat, 12);
  const int64_t bytes = int64_t{n} * P;
  int64_t i = 0;
  for (; i + 12 <= bytes; i += 12) {
    for (int j = 0; j < 3; ++j) {
      uint32_t v;
      std::memcpy(&v, px + i + 4 * j, 4);
      v = op(v, w[j]);
      std::memcpy(px + i + 4 * j, &v, 4);
    }
  }
  for (int j = 0; i < bytes; ++i, ++j) px[i] = static_cast<uint8_t>(op(px[i], pat[j]));
}

}  // namespace

bool cDIBFilter_brightness::亮度_对比度(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                          float GreenContrast, float BlueContrast) {
  if (NoImageOr1Bit(DIB)) return false;
  const ByteTable tr = ContrastTable(RedOffset, RedContrast), tg = ContrastTable(GreenOffset, GreenContrast),
                  tb = ContrastTable(BlueOffset, BlueContrast);
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return filt::PointTables(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_brightness::亮度_对比度2(cDIB& DIB, float RedOffset, float GreenOffset, float BlueOffset, float RedContrast,
                           float GreenContrast, float BlueContrast) {
  if (NoImageOr1Bit(DIB)) return false;
  const ByteTable tr = AngleTable(RedOffset, RedContrast), tg = AngleTable(GreenOffset, GreenContrast),
                  tb = AngleTable(BlueOffset, BlueContrast);
  filt::PointOpts o;
  o.pal8 = true;
  o.keepClear = true;
  return filt::PointTables(fr, DIB, o, tr, tg, tb);
}

bool cDIBFilter_brightness::单色(cDIB& DIB, uint8_t pStyle) {
  const ChannelMask m = MaskOf(pStyle);
  filt::PointOpts o;
  o.pal1 = o.pal8 = true;
  o.close = false;
  return filt::PointFrame(
      fr, DIB, o,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r &= m.r;
        g &= m.g;
        b &= m.b;
      },
      [&](uint8_t* px, int32_t n, int32_t P) {
        MaskRow(px, n, P, m, 255, [](uint32_t v, uint32_t k) { return v & k; });
      });
}

bool cDIBFilter_brightness::反色(cDIB& DIB, int32_t pStyle) {
  const ChannelMask m = MaskOf(pStyle);
  filt::PointOpts o;
  o.pal1 = o.pal8 = true;
  o.close = false;
  return filt::PointFrame(
      fr, DIB, o,
      [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        r ^= m.r;
        g ^= m.g;
        b ^= m.b;
      },
      [&](uint8_t* px, int32_t n, int32_t P) {
        MaskRow(px, n, P, m, 0, [](uint32_t v, uint32_t k) { return v ^ k; });
      });
}

bool cDIBFilter_brightness::去色(cDIB& DIB) {
  filt::PointOpts o;
  o.pal1 = o.pal8 = true;
  auto grey = [](uint8_t& r, uint8_t& g, uint8_t& b) {
    const int mx = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int mn = r < g ? (r < b ? r : b) : (g < b ? g : b);
    const int s = mx + mn;
    // s / 2 rounded half to even: an odd sum rounds to the even neighbour.
    const uint8_t v = static_cast<uint8_t>((s >> 1) + ((s & 1) & ((s >> 1) & 1)));
    r = g = b = v;
  };
  return filt::PointFrame(fr, DIB, o, grey, [&](uint8_t* px, int32_t n, int32_t P) {
    const int32_t done = filt::wide::DesatRow(px, n, P);
    filt::ForPixels(px + static_cast<ptrdiff_t>(done) * P, n - done, P, false, grey);
  });
}
