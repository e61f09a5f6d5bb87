// Colour balance: cyan-red, magenta-green and yellow-blue moves weighted by
// tonal range, optionally keeping each pixel's lightness.
#include "filters/colour/cDIBFilter_balance.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"

namespace {

// Weight tables indexed by level. The bell curve is 0.667 at level 127 and 0 at levels 0 and 254.
// The rise curve grows from 0.075 at level 0 to about 1.016 at level 255. The fall curve is the
// rise curve mirrored, so fall[0] equals rise[255].
struct Curves {
  float bell[256], rise[256], fall[256];
  Curves() {
    for (int i = 0; i < 256; ++i) {
      const double t = (i - 127) / 127.0;
      bell[i] = static_cast<float>(0.667 * (1.0 - t * t));
      rise[i] = static_cast<float>(1.075 - 1.0 / (i / 16.0 + 1.0));
    }
    for (int i = 0; i < 256; ++i) fall[i] = rise[255 - i];
  }
};

// The table of one channel from its shadow, midtone and highlight values.
filt::Table BalanceTable(const Curves& c, int16_t shadows, int16_t midtones, int16_t highlights) {
  // Midtones always use the bell curve. A positive shadow move uses the bell curve and any other
  // uses fall; a positive highlight move uses rise and any other uses the bell curve.
  const float* curve[3] = {shadows > 0 ? c.bell : c.fall, c.bell, highlights > 0 ? c.rise : c.bell};
  const int16_t value[3] = {shadows, midtones, highlights};
  filt::Table t;
  for (int i = 0; i < 256; ++i) {
    int n = i;
    // The three moves run in order (shadows, midtones, highlights), each on the previous result
    // clamped to a byte. So each later curve is read at the already moved level; for example,
    // level 127 with midtones 10 becomes 127 + 6.67 before rounding.
    for (int k = 0; k < 3; ++k)
      n = filt::HoldByte(filt::RoundI(value[k] * static_cast<double>(curve[k][n]) + n));
    t[static_cast<size_t>(i)] = static_cast<uint8_t>(n);
  }
  return t;
}

}  // namespace

bool cDIBFilter_balance::色彩平衡(cDIB& DIB, bool bPreserveLuminosity, int16_t Cyan_Red1,
                          int16_t Magenta_Green1, int16_t Yellow_Blue1, int16_t Cyan_Red2,
                          int16_t Magenta_Green2, int16_t Yellow_Blue2, int16_t Cyan_Red3,
                          int16_t Magenta_Green3, int16_t Yellow_Blue3) {
  const int32_t bits = DIB.ColorBit();
  // Only 24 and 32-bit images are accepted.
  if (!filt::HasBits(DIB) || (bits != 24 && bits != 32)) return false;
  const Curves c;
  const filt::Table r = BalanceTable(c, Cyan_Red1, Cyan_Red2, Cyan_Red3);
  const filt::Table g = BalanceTable(c, Magenta_Green1, Magenta_Green2, Magenta_Green3);
  const filt::Table b = BalanceTable(c, Yellow_Blue1, Yellow_Blue2, Yellow_Blue3);
  if (!bPreserveLuminosity) return filt::TableFrame(fr, DIB, r, g, b, false);
  // The looked-up colour's hue and saturation at the pixel's own lightness.
  return filt::PixelFrame(fr, DIB, false, [&](uint8_t& R, uint8_t& G, uint8_t& B) {
    // The original lightness must be read here, before qHLStoRGB overwrites R, G and B. It is (max
    // + min) / 2 scaled to 0..1.
    const float l0 = static_cast<float>((std::max({R, G, B}) + std::min({R, G, B})) / 2.0 / 255.0);
    float h, s, l;
    fr.qRGBtoHLS(r[R], g[G], b[B], h, s, l);
    fr.qHLStoRGB(h, s, l0, R, G, B);
  });
}
