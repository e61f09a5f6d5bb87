// cSkinDIB: the pixel effects (grey picture, glow, colour keys, alpha
// inversion, saturation and lightness, brightness and contrast).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Controls/buttons/cSkinDIB.h"
#include "Controls/buttons/mColor.h"

namespace {

inline uint8_t RoundByte(double v) {
  const double r = std::nearbyint(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace

// Every effect except the last two starts here. A bitmap that is not 32-bit is converted first,
// and ColorBit is read again afterwards, so a conversion that leaves the depth unchanged still
// stops the caller.
bool cSkinDIB::Ensure32() {
  if (ColorBit() != 32) ChangeBitMode(32, nullptr, 0);
  return ColorBit() == 32 && lpBits() != nullptr;
}

void cSkinDIB::GreyIt(uint32_t clrGrey, uint32_t clrTrans, int16_t 容差) {
  if (!Ensure32()) return;
  // Colours arrive as 0x00BBGGRR, while the loops read the stored bytes in blue, green, red, alpha
  // order.
  const int gR = clrGrey % 256, gG = (clrGrey / 256) % 256, gB = (clrGrey / 65536) % 256;
  const int kR = clrTrans % 256, kG = (clrTrans / 256) % 256, kB = (clrTrans / 65536) % 256;
  // The tables map a luminance of 0..255 to the grey colour scaled by it. For example, a red part
  // of 200 at luminance 128 gives 200*128/255 = 100.4, which is stored as 100.
  uint8_t tR[256], tG[256], tB[256];
  for (int i = 0; i < 256; ++i) {
    tR[i] = RoundByte(gR * i / 255.0);
    tG[i] = RoundByte(gG * i / 255.0);
    tB[i] = RoundByte(gB * i / 255.0);
  }
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    for (int x = 0; x < W; ++x, p += 4) {
      // Fully transparent pixels keep their bytes.
      if (p[3] == 0) continue;
      // A pixel within the tolerance of the key in every channel is cleared to transparent black.
      // A negative tolerance matches nothing.
      if (std::abs(kB - p[0]) <= 容差 && std::abs(kG - p[1]) <= 容差 && std::abs(kR - p[2]) <= 容差) {
        p[0] = p[1] = p[2] = p[3] = 0;
        continue;
      }
      // Luminance is weighted 0.299 R, 0.587 G and 0.114 B. The alpha byte is left as it was.
      const uint8_t Y = RoundByte(0.587 * p[1] + 0.299 * p[2] + 0.114 * p[0]);
      p[0] = tB[Y];
      p[1] = tG[Y];
      p[2] = tR[Y];
    }
    // RowFinish receives the count of rows done, from 1 through Height.
    if (events.RowFinish) events.RowFinish(r + 1);
  }
}

void cSkinDIB::Shine(int64_t clrTrans, uint32_t clrFore, uint32_t clrShine, int32_t snWidth, int16_t 容差) {
  if (snWidth < 1 || !Ensure32()) return;
  const int W = Width(), H = Height();
  const int64_t stride = widthBytes();
  uint8_t* bits = lpBits();
  int kB, kG, kR;
  if (clrTrans == -1) {
    // With clrTrans -1 the key comes from the first pixel of the last stored row, the one the
    // header calls top-left.
    const uint8_t* tl = bits + (H - 1) * stride;
    kB = tl[0], kG = tl[1], kR = tl[2];
  } else {
    kR = clrTrans & 0xFF, kG = (clrTrans >> 8) & 0xFF, kB = (clrTrans >> 16) & 0xFF;
  }
  const int fR = clrFore & 0xFF, fG = (clrFore >> 8) & 0xFF, fB = (clrFore >> 16) & 0xFF;
  const int sR = clrShine & 0xFF, sG = (clrShine >> 8) & 0xFF, sB = (clrShine >> 16) & 0xFF;

  // The mask holds 255 for a text pixel and 0 for nothing; after the spread, other cells hold
  // 1..rad, the distance to the nearest text pixel.
  std::vector<uint8_t> M(static_cast<size_t>(W) * H, 0);
  for (int r = 0; r < H; ++r) {
    const uint8_t* p = bits + r * stride;
    for (int x = 0; x < W; ++x, p += 4) {
      const bool offKey = std::abs(p[0] - kB) > 容差 || std::abs(p[1] - kG) > 容差 || std::abs(p[2] - kR) > 容差;
      const bool fore = p[0] == fB && p[1] == fG && p[2] == fR;
      // A pixel seeds the glow when it is off the key and is either exactly the foreground colour
      // or has an alpha of at least 32.
      if (offKey && (fore || p[3] >= 32)) M[static_cast<size_t>(r) * W + x] = 255;
    }
  }
  const int rad = snWidth;
  // Rounded distances of the square around a text pixel.
  std::vector<uint8_t> dist(static_cast<size_t>(2 * rad + 1) * (2 * rad + 1));
  for (int dy = -rad; dy <= rad; ++dy)
    for (int dx = -rad; dx <= rad; ++dx) {
      const double d = std::nearbyint(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      // The centre and the cells beyond the radius get 0, which the spread skips. For example, rad
      // 2 gives 1 at (1,1) and 0 at (2,2), since sqrt(8) rounds to 3.
      dist[static_cast<size_t>(dy + rad) * (2 * rad + 1) + (dx + rad)] = d > rad ? 0 : static_cast<uint8_t>(d);
    }
  for (int x = 0; x < W; ++x)
    for (int r = 0; r < H; ++r) {
      if (M[static_cast<size_t>(r) * W + x] != 255) continue;
      for (int dx = -rad; dx <= rad; ++dx) {
        const int nx = x + dx;
        if (nx < 0 || nx >= W) continue;
        for (int dy = -rad; dy <= rad; ++dy) {
          const int ny = r + dy;
          if (ny < 0 || ny >= H) continue;
          const uint8_t d = dist[static_cast<size_t>(dy + rad) * (2 * rad + 1) + (dx + rad)];
          if (d < 1) continue;
          uint8_t& m = M[static_cast<size_t>(ny) * W + nx];
          // Values of 250 and above are seeds and stay unchanged. Every other cell keeps the
          // smallest distance seen, so the order of visits does not change the result.
          if (m < 250 && (m == 0 || m > d)) m = d;
        }
      }
    }
  // Glow colour and alpha fall linearly with distance and are scaled together. For rad 4 and a
  // shine red of 200, distance 1 gives alpha 255 and red 200, and distance 4 gives alpha 64 and
  // red 50.
  std::vector<uint8_t> aK(static_cast<size_t>(rad) + 1), rK(aK.size()), gK(aK.size()), bK(aK.size());
  for (int k = 1; k <= rad; ++k) {
    const double f = rad - k + 1;
    aK[k] = RoundByte(255.0 / rad * f);
    rK[k] = RoundByte(sR / static_cast<double>(rad) * f);
    gK[k] = RoundByte(sG / static_cast<double>(rad) * f);
    bK[k] = RoundByte(sB / static_cast<double>(rad) * f);
  }
  for (int r = 0; r < H; ++r) {
    uint8_t* p = bits + r * stride;
    for (int x = 0; x < W; ++x, p += 4) {
      const uint8_t m = M[static_cast<size_t>(r) * W + x];
      if (m >= 1 && m <= 249 && m <= rad) {
        p[0] = bK[m], p[1] = gK[m], p[2] = rK[m], p[3] = aK[m];
      } else {
        // Seeds are cleared as well, so the result holds only the halo and the text pixels become
        // transparent.
        p[0] = p[1] = p[2] = p[3] = 0;
      }
    }
  }
}

void cSkinDIB::SetTransparent() {
  if (!Ensure32()) return;
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    // Only the alpha byte is inverted; the colour bytes stay as they are.
    for (int x = 0; x < W; ++x, p += 4) p[3] = static_cast<uint8_t>(255 - p[3]);
  }
}

void cSkinDIB::SetColourTransparent(uint32_t oColor, int32_t lOtherColorAlpha, bool bPreMult) {
  // The key goes through TranslateSysColor before the conversion, so a system colour index with
  // the high bit set is matched by its current colour.
  const uint32_t key = mColor::TranslateSysColor(oColor);
  if (!Ensure32()) return;
  if (lOtherColorAlpha > 255) lOtherColorAlpha = 255;
  const int kR = key & 0xFF, kG = (key >> 8) & 0xFF, kB = (key >> 16) & 0xFF;
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    for (int x = 0; x < W; ++x, p += 4) {
      if (p[0] == kB && p[1] == kG && p[2] == kR) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else if (lOtherColorAlpha > 0) {
        p[3] = static_cast<uint8_t>(lOtherColorAlpha);
        // Premultiplying scales each colour byte by the alpha, so 200 at alpha 128 gives 100.
        if (bPreMult)
          for (int c = 0; c < 3; ++c) p[c] = RoundByte(lOtherColorAlpha * p[c] / 255.0);
      }
    }
  }
}

void cSkinDIB::SetColourTransparentTolerance(uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha) {
  const uint32_t key = mColor::TranslateSysColor(oColor);
  if (!Ensure32()) return;
  // Tolerance is clamped to 0..255. Alpha is only capped from above, and a non-positive alpha
  // leaves the alpha of far pixels alone.
  const int t = std::clamp(lTolerance, 0, 255);
  const int a = std::min(lOtherColorAlpha, 255);
  const int kR = key & 0xFF, kG = (key >> 8) & 0xFF, kB = (key >> 16) & 0xFF;
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    for (int x = 0; x < W; ++x, p += 4) {
      const int B = p[0], G = p[1], R = p[2];
      if (B == kB && G == kG && R == kR) {
        p[0] = p[1] = p[2] = p[3] = 0;
      } else if (std::abs(B - kB) > t || std::abs(G - kG) > t || std::abs(R - kR) > t) {
        if (a > 0) p[3] = static_cast<uint8_t>(a);
      } else {
        // For a near-key pixel, alpha is the gap between the tolerance and the mean difference of
        // the channel sums, and the colour becomes a grey of the mean per-channel difference. For
        // example, key 100,100,100 with t 30 and a pixel with red 110 gives alpha |3.33-30| = 27
        // and grey 3.
        const double sum = std::abs((R + G + B) - (kR + kG + kB)) / 3.0;
        p[3] = RoundByte(std::fabs(sum - t));
        const uint8_t grey = RoundByte((std::abs(kG - G) + std::abs(kR - R) + std::abs(kB - B)) / 3.0);
        p[0] = p[1] = p[2] = grey;
      }
    }
  }
}

// Only 24- or 32-bit storage is changed, and no conversion is made. Hue is kept, saturation and
// lightness are shifted and clamped to 0..1, and the fourth byte of 32-bit pixels is untouched.
int32_t cSkinDIB::调整色相(float addS, float addL) {
  const int bpp = ColorBit() / 8;
  if ((bpp != 3 && bpp != 4) || !lpBits()) return 0;
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    for (int x = 0; x < W; ++x, p += bpp) {
      float h, s, l;
      mColor::RGBToHLS(p[2], p[1], p[0], h, s, l);
      s = std::clamp(s + addS, 0.0f, 1.0f);
      l = std::clamp(l + addL, 0.0f, 1.0f);
      mColor::HLSToRGB(h, s, l, p[2], p[1], p[0]);
    }
  }
  return 0;
}

int32_t cSkinDIB::亮度_对比度(float Offset, float Contrast) {
  // Contrast pivots on 127: entry i becomes i*Contrast + Offset - (Contrast-1)*127, so 127 maps to
  // 127+Offset. With Contrast 2 and Offset 0, 100 maps to 73 and 200 clamps to 255.
  const float o = static_cast<float>(Offset - (Contrast - 1.0) * 127.0);
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) {
    const double v = std::nearbyint(i * static_cast<double>(Contrast) + o);
    t[i] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  // The table is built before the depth check. Only 24- and 32-bit storage is changed, and alpha
  // bytes are skipped.
  const int bpp = ColorBit() / 8;
  if ((bpp != 3 && bpp != 4) || !lpBits()) return 0;
  const int W = Width(), H = Height();
  for (int r = 0; r < H; ++r) {
    uint8_t* p = lpBits() + r * widthBytes();
    for (int x = 0; x < W; ++x, p += bpp) {
      p[0] = t[p[0]];
      p[1] = t[p[1]];
      p[2] = t[p[2]];
    }
  }
  return 0;
}
