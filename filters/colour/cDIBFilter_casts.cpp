// Hard and soft colour casts and the Lab greyscale.
#include <cmath>
#include <memory>
#include <new>

#include "filters/colour/ColourFrame.h"

namespace {

// (x + y) / 2 rounded half to even.
inline uint8_t Avg(int x, int y) {
  const int s = x + y;
  return static_cast<uint8_t>((s >> 1) + ((s & 1) & ((s >> 1) & 1)));
}
// x / 2 rounded half to even.
inline uint8_t Half(int x) { return Avg(x, 0); }

// boost[a * 256 + v] = clamp(round(2 atan(a) v)).
struct Boost {
  uint8_t t[256 * 256];
  Boost() {
    for (int a = 0; a < 256; ++a) {
      const double k = 2.0 * std::atan(static_cast<double>(a));
      for (int v = 0; v < 256; ++v) t[a * 256 + v] = filt::SatByte(k * v);
    }
  }
};
const Boost& BoostTable() {
  static const Boost b;
  return b;
}

filt::PointOpts CastOpts() {
  filt::PointOpts o;
  o.pal1 = o.pal8 = true;
  o.keepClear = true;
  return o;
}

}  // namespace

bool cDIBFilter::HardColor(cDIB& DIB, int32_t pStyle) {
  const uint8_t* boost = BoostTable().t;
  const filt::PointOpts o = CastOpts();
  switch (pStyle) {
    case 1:
      return filt::PointPixels(*this, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t a = Avg(g, b);
        r = boost[a * 256 + r];
        g = b = a;
      });
    case 2:
      return filt::PointPixels(*this, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t a = Avg(r, b);
        g = boost[a * 256 + g];
        r = b = a;
      });
    case 3:
      return filt::PointPixels(*this, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t a = Avg(r, g);
        b = boost[a * 256 + b];
        r = g = a;
      });
    case 4:
      return filt::PointPixels(*this, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        b = g;
        g = r;
      });
    default:
      return filt::PointPixels(*this, DIB, o, [](uint8_t&, uint8_t&, uint8_t&) {});
  }
}

bool cDIBFilter::SoftColor(cDIB& DIB, int32_t pStyle) {
  const filt::PointOpts o = CastOpts();
  switch (pStyle) {
    case 1:
      return filt::PointPixels(*this, DIB, o, [](uint8_t&, uint8_t& g, uint8_t& b) { g = b = Avg(g, b); });
    case 2:
      return filt::PointPixels(*this, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t&) { r = g = Avg(r, g); });
    case 3:
      return filt::PointPixels(*this, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        b = Half(g);
        g = Half(r);
      });
    case 4:
      return filt::PointPixels(*this, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        b = Half(g);
        r = g = Half(r);
      });
    case 5:
      return filt::PointPixels(*this, DIB, o, [](uint8_t& r, uint8_t&, uint8_t& b) { r = b = Avg(r, b); });
    default:
      return filt::PointPixels(*this, DIB, o, [](uint8_t&, uint8_t&, uint8_t&) {});
  }
}

bool cDIBFilter::Lab灰度(cDIB& DIB) {
  if (!filt::HasImage(DIB) || (DIB.ColorBit() != 24 && DIB.ColorBit() != 32)) return false;
  filt::PointOpts o;
  o.keepClear = true;
  return filt::PointPixels(*this, DIB, o, [this](uint8_t& r, uint8_t& g, uint8_t& b) {
    float L, A, B;
    qRGBtoHunterLab(r, g, b, L, A, B);
    qHunterLabtoRGB(L, 0.0f, 0.0f, r, g, b);
  });
}
