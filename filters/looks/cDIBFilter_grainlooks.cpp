// Photo looks with random grain: LOMO and rock black-red.
#include "filters/looks/cDIBFilter_grainlooks.h"
#include "filters/neighbourhood/cDIBFilter_unsharp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "filters/looks/LookFrame.h"
#include "platform/kernel/rnd.h"

using looks::Clamp;
using looks::RoundI;

namespace {

using u8 = uint8_t;
using Table = std::array<u8, 256>;

// Reseeds the run time's generator: from the clock, or from the engine's
// NoiseSeed when a test has set one.
void Reseed(const cDIBFilterBase& f) {
  if (f.NoiseSeed) {
    plat::ResetRnd();
    plat::Randomize(*f.NoiseSeed);
  } else {
    plat::Randomize();
  }
}

// u N 2 - N with u the generator's next number, as a 16-bit integer.
inline int32_t Grain(double N) {
  const double u = plat::Rnd();
  return std::clamp(RoundI(u * N * 2 - N), -32768, 32767);
}

// (burn_c(x) rounded and clamped 0.65 + x 0.35) 0.85 + x 0.15; entry 0 is 0.
Table BurnMix(int32_t c) {
  Table t{};
  for (int32_t x = 1; x < 256; ++x) {
    const int32_t b = Clamp(looks::Burn(x, c));
    t[static_cast<size_t>(x)] = Clamp((b * 0.65 + x * 0.35) * 0.85 + x * 0.15);
  }
  return t;
}

// lev_o(x) 0.8 + x 0.2.
Table LevMix(int32_t o) {
  Table t{};
  for (int32_t x = 0; x < 256; ++x) t[static_cast<size_t>(x)] = Clamp(looks::Lev(x, o) * 0.8 + x * 0.2);
  return t;
}

}  // namespace

bool cDIBFilter_grainlooks::LOMO图效(cDIB& DIB, uint8_t pPoint) {
  if (!looks::PhotoDepth(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  Table selfSoft{};
  for (int32_t x = 0; x < 256; ++x)
    selfSoft[static_cast<size_t>(x)] = Clamp(x * 0.4 + Clamp(looks::SoftLight(x, x)) * 0.6);
  const Table lev[3] = {LevMix(28), LevMix(13), LevMix(123)};
  const Table burn[3] = {BurnMix(199), BurnMix(253), BurnMix(249)};
  // Out[c][w][x]: the multiply of x with itself laid over x with opacity
  // w / 255, soft light with itself, levels, burn.
  std::vector<u8> out(3 * 65536);
  for (int32_t w = 0; w < 256; ++w)
    for (int32_t x = 0; x < 256; ++x) {
      const u8 fade = Clamp((x * x) / 255.0 * (w / 255.0) + (1 - w / 255.0) * x);
      const u8 s = selfSoft[fade];
      for (size_t c = 0; c < 3; ++c) out[c * 65536 + static_cast<size_t>(w << 8 | x)] = burn[c][lev[c][s]];
    }
  Reseed(fr);
  const double N = pPoint;
  const u8* o = out.data();
  looks::PixelPass(run, DIB, a, true, 0, [o, N](u8& R, u8& G, u8& B) {
    const size_t w = static_cast<size_t>(B) << 8;
    const int32_t n = Grain(N);
    R = Clamp(o[w | R] + n);
    G = Clamp(o[65536 + (w | G)] + n);
    B = Clamp(o[131072 + (w | B)] + n);
  });
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter_grainlooks::摇滚黑红效果(cDIB& DIB, int16_t MinusR, uint8_t SplitRGB, int16_t pPoint, bool USM,
                              bool Invert) {
  if (!looks::PhotoDepth(DIB)) return false;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const int32_t w = MinusR + 255;  // no 16-bit wrap for amounts beyond the dialog's range
  Table ramp{}, post{};
  for (int32_t v = 0; v < 256; ++v)
    ramp[static_cast<size_t>(v)] = Clamp(Invert ? w - (w / 255.0) * v : (w / 255.0) * v);
  // Posterised to SplitRGB levels; fewer than two levels give black.
  if (SplitRGB >= 2) {
    const float step = static_cast<float>(255.0 / SplitRGB), scale = static_cast<float>(255.0 / (SplitRGB - 1));
    for (int32_t v = 0; v < 256; ++v) {
      const float q = std::trunc(static_cast<float>(v) / step);
      post[static_cast<size_t>(v)] = Clamp(static_cast<double>(q * scale));
    }
  }
  // Rock[d][y]: the posterised ramp p, lifted by d, burnt with p.
  std::vector<u8> rock(511 * 256);
  for (int32_t d = -255; d <= 255; ++d)
    for (int32_t y = 0; y < 256; ++y) {
      const int32_t p = post[ramp[post[static_cast<size_t>(y)]]];
      const int32_t t = std::clamp(d + p, 0, 255);
      rock[static_cast<size_t>((d + 255) * 256 + y)] = static_cast<u8>(std::max(t + p - 255, 0));
    }
  Reseed(fr);
  const double P = std::clamp<int32_t>(pPoint, -255, 255);
  const u8* r0 = rock.data() + 255 * 256;
  looks::PixelPass(run, DIB, a, false, 0, [r0, P](u8& R, u8& G, u8& B) {
    const int32_t Y = RoundI(G * 0.587 + R * 0.299 + B * 0.114);
    const int32_t d = std::clamp(Grain(P), -255, 255);
    R = r0[d * 256 + Y];
    G = 0;
    B = 0;
  });
  {
    Silence quiet(fr);
    if (USM) fr.As<cDIBFilter_unsharp>().UnsharpMask(DIB, 3, 30, 5);
  }
  run.Close(a.last);
  run.End();
  return true;
}
