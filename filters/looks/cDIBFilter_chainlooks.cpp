// Photo looks chained from the colour members: alternative beautify, warm
// wedding photo, and the two Hunter Lab looks.
#include "filters/looks/cDIBFilter_chainlooks.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "filters/colour/cDIBFilter_colourmodel.h"
#include "filters/colour/cDIBFilter_selective.h"

#include <array>
#include <cmath>
#include <vector>

#include "filters/looks/LookFrame.h"

using looks::Clamp;
using looks::PhotoLook;
using looks::RoundI;

namespace {

using u8 = uint8_t;

// Cyan, magenta, yellow and black for the reds, yellows, greens, cyans,
// blues, magentas, whites, neutrals and blacks.
using Selective = std::array<float, 36>;

constexpr Selective kBeautify = {
    0.29f, 0.21f, -0.36f, 0.37f,  0.29f, 0.19f, -0.13f, 0.29f,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
    0,     0,     0,      0,      0,     0.04f, 0.21f,  0.15f,  0.30f, 0.06f, -0.05f, 0.05f,
    0.25f, 0.20f, 0,      0};
constexpr Selective kWedding = {
    0,      0,      0,      -0.8f,  -0.8f, 0.4f, 0.5f, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,
    0,      0,      0,      0,      0,     0,    0,    0,  -0.13f, -0.09f, -0.10f, -0.05f,
    0.15f,  0.08f,  0,      0.10f};

bool SelectiveColour(cDIBFilterBase& f, cDIB& DIB, int32_t mode, const Selective& s) {
  return f.As<cDIBFilter_selective>().可选颜色_多通道(DIB, mode, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12],
                           s[13], s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23], s[24], s[25],
                           s[26], s[27], s[28], s[29], s[30], s[31], s[32], s[33], s[34], s[35]);
}

}  // namespace

bool cDIBFilter_chainlooks::非主流美化(cDIB& DIB) {
  if (!looks::PhotoDepth(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  {
    Silence quiet(fr);
    fr.As<cDIBFilter_brightness>().亮度_对比度(DIB, 20, 20, 20, 1, 1, 1);
    SelectiveColour(fr, DIB, 1, kBeautify);
  }
  run.End();
  return true;
}

bool cDIBFilter_chainlooks::暖色婚照(cDIB& DIB) {
  if (!looks::PhotoDepth(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  const int32_t span = a.last - a.first;
  Run run(fr);
  run.Begin(a.first - span, a.first + 2 * span);
  // Red lifted to 2 G - R / 2 - B / 2 where that is more.
  std::array<int16_t, 256> half{};
  for (int32_t v = 0; v < 256; ++v) half[static_cast<size_t>(v)] = static_cast<int16_t>(RoundI(v * -0.5));
  looks::PixelPass(run, DIB, a, true, -span, [&half](u8& R, u8& G, u8& B) {
    const u8 t = Clamp(2 * G + half[R] + half[B]);
    if (t > R) R = t;
  });
  {
    Silence quiet(fr);
    SelectiveColour(fr, DIB, 0, kWedding);
  }
  // Contrast 1.1 about 127, brightness +5.
  filt::ChannelTables con;
  const double k = 127 * 0.1;  // 12.700000000000001
  for (int32_t v = 0; v < 256; ++v) con.r[v] = Clamp(v * 1.1 + 5 - k);
  looks::PixelPass(run, DIB, a, true, span, [&con](u8& R, u8& G, u8& B) {
    R = con.r[R], G = con.r[G], B = con.r[B];
  });
  run.Close(a.first + 2 * span);
  run.End();
  return true;
}

bool cDIBFilter_chainlooks::非主流Lab蓝色(cDIB& DIB) {
  const cDIBFilter_colourmodel* lab = &fr.As<cDIBFilter_colourmodel>();
  return PhotoLook(fr, DIB, true, [lab] {
    return [lab](u8& R, u8& G, u8& B) {
      float L, A, Bh;
      lab->qRGBtoHunterLab(R, G, B, L, A, Bh);
      lab->qHunterLabtoRGB(L, A, A, R, G, B);
    };
  });
}

bool cDIBFilter_chainlooks::柔软的淡色调(cDIB& DIB, uint8_t Alpha) {
  const cDIBFilter_colourmodel* lab = &fr.As<cDIBFilter_colourmodel>();
  return PhotoLook(fr, DIB, true, [lab, Alpha] {
    const float e = static_cast<float>(Alpha / 100.0), k = 1.0f - e;
    // Mix[v][w] = v k + w e, rounded; strengths above 100 leave the range
    // and are held to 0..255.
    std::vector<u8> mix(65536);
    for (int32_t v = 0; v < 256; ++v)
      for (int32_t w = 0; w < 256; ++w) mix[static_cast<size_t>(v << 8 | w)] = filt::ClampByte(v * k + w * e);
    // Only the Hunter lightness is used: it is worked out here as
    // qRGBtoHunterLab works it out, without the a and b it would discard.
    return [lab, mix = std::move(mix)](u8& R, u8& G, u8& B) {
      const float L = static_cast<float>(10.0 * std::sqrt(0.299 * R + 0.587 * G + 0.114 * B));
      u8 r, g, b;
      lab->qHunterLabtoRGB(L, 0.0f, 0.0f, r, g, b);
      const u8* m = mix.data();
      R = m[R << 8 | r];
      G = m[G << 8 | g];
      B = m[B << 8 | b];
    };
  });
}
