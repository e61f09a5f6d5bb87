// Hard and soft colour casts and the Lab greyscale.
#include "filters/colour/cDIBFilter_casts.h"
#include "filters/colour/cDIBFilter_colourmodel.h"

#include <cmath>
#include <memory>
#include <new>

#include "filters/colour/ColourFrame.h"
#include "filters/colour/ColourWide.h"

namespace {

// (x + y) / 2 rounded half to even.
inline uint8_t Avg(int x, int y) {
  // Half to even: a sum of 5 gives 2 + (1 & 0) = 2, and a sum of 7 gives 3 + (1 & 1) = 4.
  const int s = x + y;
  return static_cast<uint8_t>((s >> 1) + ((s & 1) & ((s >> 1) & 1)));
}
// x / 2 rounded half to even.
inline uint8_t Half(int x) { return Avg(x, 0); }

// boost[a * 256 + v] = clamp(round(2 atan(a) v)); k[a] = 2 atan(a).
struct Boost {
  // This is 65536 bytes with one row of 256 per gain index a. Because k[0] is 0, row 0 maps every
  // value to 0.
  uint8_t t[256 * 256];
  double k[256];
  Boost() {
    for (int a = 0; a < 256; ++a) {
      k[a] = 2.0 * std::atan(static_cast<double>(a));
      for (int v = 0; v < 256; ++v) t[a * 256 + v] = filt::SatByte(k[a] * v);
    }
  }
};

// The cast frame with a vector kernel for the rows.
template <class Px, class Wide>
bool CastFrame(cDIBFilterBase& f, cDIB& DIB, const filt::PointOpts& o, Px&& px, Wide&& wide) {
  // The vector kernel handles the first done pixels of the row, and px handles the rest under the
  // same keep-clear flag. Both paths must therefore give the same bytes.
  return filt::PointFrame(f, DIB, o, px, [&](uint8_t* row, int32_t n, int32_t P) {
    const int32_t done = wide(row, n, P);
    filt::ForPixels(row + static_cast<ptrdiff_t>(done) * P, n - done, P, o.keepClear, px);
  });
}
// Built once, on the first call, as a function-local static.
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

bool cDIBFilter_casts::HardColor(cDIB& DIB, int32_t pStyle) {
  const Boost& B = BoostTable();
  const uint8_t* boost = B.t;
  const filt::PointOpts o = CastOpts();
  // Only styles 1 to 3 use this kernel. It gets the style and the gains B.k, matching the lookups
  // in the scalar lambdas.
  auto wide = [&](uint8_t* row, int32_t n, int32_t P) {
    return filt::wide::HardRow(row, n, P, o.keepClear, pStyle, B.k);
  };
  switch (pStyle) {
    case 1:
      return CastFrame(fr, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        // For example, green 100 and blue 50 give a = 75. Red is then scaled by 2 atan(75), about
        // 3.11, so red 40 becomes about 125.
        const uint8_t a = Avg(g, b);
        r = boost[a * 256 + r];
        g = b = a;
      }, wide);
    case 2:
      return CastFrame(fr, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t a = Avg(r, b);
        g = boost[a * 256 + g];
        r = b = a;
      }, wide);
    case 3:
      return CastFrame(fr, DIB, o, [&](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t a = Avg(r, g);
        b = boost[a * 256 + b];
        r = g = a;
      }, wide);
    case 4:
      // Style 4 shifts green into blue and red into green, and leaves red unchanged. It has no
      // vector kernel.
      return filt::PointPixels(fr, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        b = g;
        g = r;
      });
    default:
      // Other styles still run the frame, but the pixels stay unchanged.
      return filt::PointPixels(fr, DIB, o, [](uint8_t&, uint8_t&, uint8_t&) {});
  }
}

bool cDIBFilter_casts::SoftColor(cDIB& DIB, int32_t pStyle) {
  const filt::PointOpts o = CastOpts();
  auto wide = [&](uint8_t* row, int32_t n, int32_t P) {
    return filt::wide::SoftRow(row, n, P, o.keepClear, pStyle);
  };
  switch (pStyle) {
    case 1:
      return CastFrame(fr, DIB, o, [](uint8_t&, uint8_t& g, uint8_t& b) { g = b = Avg(g, b); }, wide);
    case 2:
      return CastFrame(fr, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t&) { r = g = Avg(r, g); }, wide);
    case 3:
      return CastFrame(fr, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        // Blue must take half of green before green is overwritten with half of red.
        b = Half(g);
        g = Half(r);
      }, wide);
    case 4:
      return CastFrame(fr, DIB, o, [](uint8_t& r, uint8_t& g, uint8_t& b) {
        b = Half(g);
        r = g = Half(r);
      }, wide);
    case 5:
      return CastFrame(fr, DIB, o, [](uint8_t& r, uint8_t&, uint8_t& b) { r = b = Avg(r, b); }, wide);
    default:
      return filt::PointPixels(fr, DIB, o, [](uint8_t&, uint8_t&, uint8_t&) {});
  }
}

bool cDIBFilter_casts::Lab灰度(cDIB& DIB) {
  // Only 24 and 32-bit images are accepted.
  if (!filt::HasImage(DIB) || (DIB.ColorBit() != 24 && DIB.ColorBit() != 32)) return false;
  filt::PointOpts o;
  o.keepClear = true;
  const cDIBFilter_colourmodel& lab = fr.As<cDIBFilter_colourmodel>();
  return filt::PointPixels(fr, DIB, o, [&lab](uint8_t& r, uint8_t& g, uint8_t& b) {
    float L, A, B;
    lab.qRGBtoHunterLab(r, g, b, L, A, B);
    // Keeping L and zeroing a and b gives a grey of the same Hunter lightness.
    lab.qHunterLabtoRGB(L, 0.0f, 0.0f, r, g, b);
  });
}
