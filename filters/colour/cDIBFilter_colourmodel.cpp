// Conversions between 8-bit RGB and other colour models. RGB stays on the
// 0..255 scale throughout; float results are worked out in double precision
// and stored once as singles.
#include <cmath>

#include "filters/frame/FilterFrame.h"

namespace {

// A float formula's byte: below 0 (and not a number) 0, above 255 255,
// otherwise rounded, halves to even.
inline uint8_t ToByte(double v) {
  if (!(v >= 0.0)) return 0;
  if (v > 255.0) return 255;
  return static_cast<uint8_t>(std::nearbyint(v));
}

// The XYZ -> RGB rows shared by the conversions that end in XYZ.
inline void XYZRows(double X, double Y, double Z, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = ToByte(1.91 * X - 0.532 * Y - 0.288 * Z);
  G = ToByte(-0.985 * X + 1.999 * Y - 0.028 * Z);
  B = ToByte(0.058 * X - 0.118 * Y + 0.898 * Z);
}

}  // namespace

// ---- Hunter Lab ------------------------------------------------------------------------

void cDIBFilter::qRGBtoHunterLab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a,
                                 float& b) const {
  const double X = 0.607 * R + 0.174 * G + 0.201 * B;
  const double Y = 0.299 * R + 0.587 * G + 0.114 * B;
  const double Z = 0.066 * G + 1.117 * B;
  const double sy = std::sqrt(Y);
  L = static_cast<float>(10.0 * sy);
  if (sy == 0.0) {
    a = 0.0f;
    b = 0.0f;
    return;
  }
  a = static_cast<float>(17.5 * (1.02 * X - Y) / sy);
  b = static_cast<float>(7.0 * (Y - 0.847 * Z) / sy);
}

void cDIBFilter::qHunterLabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G,
                                 uint8_t& B) const {
  const double r = L / 10.0;
  const double Y = r * r;
  const double X = (Y + r * a / 17.5) / 1.02;
  const double Z = (Y - r * b / 7.0) / 0.847;
  XYZRows(X, Y, Z, R, G, B);
}
