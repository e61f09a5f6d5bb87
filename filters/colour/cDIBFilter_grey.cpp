// Channel exchange and greyscale: swapping and rotating channels, luminance
// grey, the grey-palette test and the weighted black and white.
#include "filters/colour/cDIBFilter_grey.h"

#include <algorithm>
#include <utility>

#include "filters/frame/FilterFrame.h"
#include "image/cDIBPal.h"
#include "image/mLuminance.h"

namespace {

// Only 24 and 32-bit images pass; 黑白 and 黑白Mk3 return false before the frame for any other depth.
bool TrueColour(const cDIB& DIB) { return DIB.ColorBit() == 24 || DIB.ColorBit() == 32; }

}  // namespace

bool cDIBFilter_grey::颜色互换(cDIB& DIB, int32_t pStyle) {
  // The lambda edits the channels in place; a pStyle outside 0..2 leaves every pixel as it is.
  return filt::PixelFrame(fr, DIB, true, [pStyle](uint8_t& r, uint8_t& g, uint8_t& b) {
    switch (pStyle) {
      case 0: std::swap(r, g); break;
      case 1: std::swap(r, b); break;
      case 2: std::swap(g, b); break;
      default: break;
    }
  });
}

bool cDIBFilter_grey::颜色轮换(cDIB& DIB, int32_t pStyle) {
  return filt::PixelFrame(fr, DIB, true, [pStyle](uint8_t& r, uint8_t& g, uint8_t& b) {
    // Copies are taken first so that no assignment reads a channel that has already been
    // overwritten. With pStyle 1, (10, 20, 30) becomes (30, 10, 20).
    const uint8_t R = r, G = g, B = b;
    if (pStyle == 1) {
      r = B;
      g = R;
      b = G;
    } else {
      r = G;
      g = B;
      b = R;
    }
  });
}

bool cDIBFilter_grey::黑白(cDIB& DIB) {
  if (!filt::HasImage(DIB) || !TrueColour(DIB)) return false;
  const mLuminance::Table& luma = mLuminance::Luma();
  return filt::RowFrame(
      fr, DIB, [](uint8_t&, uint8_t&, uint8_t&) {},
      [&luma](uint8_t* px, int32_t n, int32_t P) {
        // The per-pixel callback is empty. This row callback writes the same luma to bytes 0..2
        // and leaves byte 3 untouched.
        for (int32_t k = 0; k < n; ++k, px += P) px[0] = px[1] = px[2] = luma(px);
      });
}

bool cDIBFilter_grey::IsGreyPalette(const cDIBPal& PAL) const {
  if (PAL.Count() != 256) return false;
  // All 256 entries are grey and all 256 levels must be seen, so each level occurs exactly once.
  bool seen[256] = {};
  for (int i = 0; i < 256; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    const uint8_t r = PAL.rgbR(e), g = PAL.rgbG(e), b = PAL.rgbB(e);
    if (r != g || g != b) return false;
    seen[r] = true;
  }
  return std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; });
}

bool cDIBFilter_grey::黑白Mk3(cDIB& DIB, float bRed, float bYellow, float bGreen, float bCyan, float bBlue,
                       float bMagenta, bool AddHS, float h, float s) {
  if (!filt::HasImage(DIB) || !TrueColour(DIB)) return false;
  return filt::PixelFrame(fr, DIB, true, [&](uint8_t& R, uint8_t& G, uint8_t& B) {
    int a[3] = {R, G, B};
    std::sort(a, a + 3);
    const int mn = a[0], mid = a[1], mx = a[2];
    float gray = static_cast<float>(mn);
    // Ties satisfy several tests at once. Example: R 200, G 100, B 50 gives mn 50, mid 100, mx
    // 200, so gray = 50 + 100 x bRed + 50 x bYellow.
    if (R == mx) gray = gray + static_cast<float>(mx - mid) * bRed;
    if (B == mn) gray = gray + static_cast<float>(mid - mn) * bYellow;
    if (G == mx) gray = gray + static_cast<float>(mx - mid) * bGreen;
    if (R == mn) gray = gray + static_cast<float>(mid - mn) * bCyan;
    if (B == mx) gray = gray + static_cast<float>(mx - mid) * bBlue;
    if (G == mn) gray = gray + static_cast<float>(mid - mn) * bMagenta;
    // The negated test also sends NaN to 0.
    if (!(gray >= 0.0f)) gray = 0.0f;
    if (gray > 255.0f) gray = 255.0f;
    if (AddHS) {
      // gray / 255 is the lightness in 0..1.
      fr.qHLStoRGB(h, s, gray / 255.0f, R, G, B);
    } else {
      const uint8_t v = filt::ClampByte(gray);
      R = G = B = v;
    }
  });
}
