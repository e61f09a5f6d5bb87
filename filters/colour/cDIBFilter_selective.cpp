// Selective colour: cyan, magenta, yellow and black amounts per colour range.
#include "filters/colour/cDIBFilter_selective.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "filters/colour/ColourTables.h"

namespace {

// The order matches the nine amount groups of 可选颜色_多通道 and the table kRangeOf, so a Range value
// indexes both.
enum Range { kReds, kYellows, kGreens, kCyans, kBlues, kMagentas, kWhites, kNeutrals, kBlacks };

// up[w][x] = (1 - x / 255) x w, rounded: how far a channel of value x may
// rise within weight w.
struct UpperLimits {
  // 256 x 256 16-bit entries, allocated on the heap by the callers. Example: w 200 and x 51 give
  // (1 - 0.2) x 200 = 160.
  int16_t up[256][256];
  UpperLimits() {
    for (int w = 0; w < 256; ++w)
      for (int x = 0; x < 256; ++x) up[w][x] = static_cast<int16_t>(std::nearbyint((1.0 - x / 255.0) * w));
  }
};

// The weight of a range for a colour, 0 when the colour is no member.
inline int RangeWeight(int range, int r, int g, int b, int mx, int md, int mn) {
  // The hue ranges weigh the gap between the largest and middle channel (reds, greens, blues) or
  // the middle and smallest (yellows, cyans, magentas). Example: 200,100,50 gives reds 100,
  // yellows 50 and neutrals (510 - 145 - 155) / 2 = 105. Whites and blacks give 0 for this colour.
  switch (range) {
    case kReds: return r == mx ? mx - md : 0;
    case kYellows: return b == mn ? md - mn : 0;
    case kGreens: return g == mx ? mx - md : 0;
    case kCyans: return r == mn ? md - mn : 0;
    case kBlues: return b == mx ? mx - md : 0;
    case kMagentas: return g == mn ? md - mn : 0;
    // Every channel is above 128 here, so the weight is at least 2 x 129 - 255 = 3.
    case kWhites: return (r > 128 && g > 128 && b > 128) ? 2 * mn - 255 : 0;
    case kNeutrals: {
      const int s = r + g + b;
      // Pure black and pure white are no neutral members.
      if (s == 0 || s == 765) return 0;
      // 255 - |max - 127.5| - |min - 127.5|, a whole number.
      return (510 - std::abs(2 * mx - 255) - std::abs(2 * mn - 255)) / 2;
    }
    // Blacks, and any other range value.
    default: return (r < 128 && g < 128 && b < 128) ? 255 - 2 * mx : 0;
  }
}

inline void Order3(int r, int g, int b, int& mx, int& md, int& mn) {
  mx = std::max({r, g, b});
  mn = std::min({r, g, b});
  // The middle value is what remains of the sum once the largest and smallest are taken away.
  md = r + g + b - mx - mn;
}

// The ink term's condition: a lowering ink where the channel can fall, a
// raising one where it can rise.
inline bool Inks(float p, int up, int low) { return (p < 0.0f && up > 0) || (p >= 0.0f && low < 0); }

// r limited to low..up.
inline float Limit(float r, int up, int low) {
  // In ChannelStep's uses low <= 0 <= up, since up lies in 0..w. A rise is capped by up and a fall
  // by low.
  if (r > 0.0f) return std::min(r, static_cast<float>(up));
  return std::max(r, static_cast<float>(low));
}

// The channel step: the change of a channel of value x from one range.
inline float ChannelStep(int x, float p, float k, int w, int up, bool absolute, int range) {
  // low is how far the channel may fall. Relative mode and whites allow up - w. Absolute blacks
  // allow -up. Other absolute ranges depend on whether x is at most 128.
  int low;
  if (!absolute || range == kWhites) low = up - w;
  else if (range == kBlacks) low = -up;
  else low = x <= 128 ? up - w : -up;
  // The ink term is -p x w, and the black amount then scales what is left of w. Example in
  // relative mode: x 51, w 200, p 0.5, k 0 give up 160 and low -40. The ink term is -100, and
  // Limit holds it to -40.
  const float a = Inks(p, up, low) ? -p * static_cast<float>(w) : 0.0f;
  const float r = static_cast<float>(a + (w - static_cast<double>(a)) * -k);
  return Limit(r, up, low);
}

// Rounds to the nearest whole number and holds the result to 0..255.
inline uint8_t AddRounded(int x, float d) {
  const double v = std::nearbyint(x + static_cast<double>(d));
  return static_cast<uint8_t>(v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
}

struct Amounts {
  float c, m, y, k;
  bool Zero() const { return c == 0.0f && m == 0.0f && y == 0.0f && k == 0.0f; }
};

}  // namespace

bool cDIBFilter_selective::可选颜色_多通道(
    cDIB& DIB, int32_t SelColorMode, float bCyan1, float bMagenta1, float bYellow1,
    float bBlack1, float bCyan2, float bMagenta2, float bYellow2, float bBlack2, float bCyan3,
    float bMagenta3, float bYellow3, float bBlack3, float bCyan4, float bMagenta4,
    float bYellow4, float bBlack4, float bCyan5, float bMagenta5, float bYellow5, float bBlack5,
    float bCyan6, float bMagenta6, float bYellow6, float bBlack6, float bCyan7, float bMagenta7,
    float bYellow7, float bBlack7, float bCyan8, float bMagenta8, float bYellow8, float bBlack8,
    float bCyan9, float bMagenta9, float bYellow9, float bBlack9) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasBits(DIB) || (bits != 24 && bits != 32)) return false;
  const Area area = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  // Begin comes before the allocations below, so their failure returns go through Run's own end
  // handling.
  run.Begin(area.first, area.last);
  const Amounts amt[9] = {{bCyan1, bMagenta1, bYellow1, bBlack1}, {bCyan2, bMagenta2, bYellow2, bBlack2},
                          {bCyan3, bMagenta3, bYellow3, bBlack3}, {bCyan4, bMagenta4, bYellow4, bBlack4},
                          {bCyan5, bMagenta5, bYellow5, bBlack5}, {bCyan6, bMagenta6, bYellow6, bBlack6},
                          {bCyan7, bMagenta7, bYellow7, bBlack7}, {bCyan8, bMagenta8, bYellow8, bBlack8},
                          {bCyan9, bMagenta9, bYellow9, bBlack9}};
  // About 128 KiB, allocated without throwing; failure returns false.
  const std::unique_ptr<UpperLimits> lim(new (std::nothrow) UpperLimits);
  if (!lim) return false;  // Run raises ProgressEnd
  // Ranges whose four amounts are 0 add nothing and are left out. For the
  // others, the change of every channel value x at every weight w is worked
  // out once: step[range][channel][w][x].
  using Steps = float[3][256][256];
  int active[9], nActive = 0;
  std::unique_ptr<Steps[]> steps;
  // In other modes nActive stays 0, so every pixel is skipped but each row is still reported.
  if (SelColorMode == 0 || SelColorMode == 1) {
    for (int k = 0; k < 9; ++k)
      if (!amt[k].Zero()) active[nActive++] = k;
    // Each active range needs 3 x 256 x 256 floats, 768 KiB. The max with 1 keeps the array size
    // above zero.
    steps.reset(new (std::nothrow) Steps[static_cast<size_t>(std::max(nActive, 1))]);
    if (!steps) return false;  // Run raises ProgressEnd
  }
  const bool absolute = SelColorMode == 1;
  for (int j = 0; j < nActive; ++j) {
    const int range = active[j];
    const Amounts& a = amt[range];
    const float ink[3] = {a.c, a.m, a.y};
    for (int c = 0; c < 3; ++c)
      for (int w = 1; w < 256; ++w)
        for (int x = 0; x < 256; ++x)
          steps[j][c][w][x] = ChannelStep(x, ink[c], a.k, w, lim->up[w][x], absolute, range);
  }
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  for (int32_t i = area.first; i <= area.last; ++i) {
    uint8_t* px = rows.Row(i) + static_cast<ptrdiff_t>(area.L) * P;
    for (int32_t n = area.w(); n > 0 && nActive > 0; --n, px += P) {
      // 32-bit pixels with alpha 0 are left unchanged.
      if (P == 4 && px[3] == 0) continue;
      const int r = px[2], g = px[1], b = px[0];
      int mx, md, mn;
      Order3(r, g, b, mx, md, mn);
      float dr = 0.0f, dg = 0.0f, db = 0.0f;
      // Every range reads the original r, g and b, and the summed changes are rounded once at the
      // end.
      for (int j = 0; j < nActive; ++j) {
        const int w = RangeWeight(active[j], r, g, b, mx, md, mn);
        if (w <= 0) continue;
        dr = dr + steps[j][0][w][r];
        dg = dg + steps[j][1][w][g];
        db = db + steps[j][2][w][b];
      }
      // Bytes are stored blue, green, red.
      px[2] = AddRounded(r, dr);
      px[1] = AddRounded(g, dg);
      px[0] = AddRounded(b, db);
    }
    run.Row(i);
  }
  run.Close(area.last);
  run.End();
  return true;
}

bool cDIBFilter_selective::可选颜色(cDIB& DIB, int32_t SelColor, int32_t SelColorMode, float bCyan,
                          float bMagenta, float bYellow, float bBlack) {
  const int32_t bits = DIB.ColorBit();
  if (!filt::HasBits(DIB) || (bits != 24 && bits != 32)) return false;
  const Area area = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(area.first, area.last);
  // SelColor 6 takes the blacks' rule, 7 the neutrals'.
  static constexpr int kRangeOf[8] = {kReds, kYellows, kGreens, kCyans, kBlues, kMagentas, kBlacks, kNeutrals};
  // When acts is false the rows are still walked and reported, but no pixel is changed and no
  // table is built.
  const bool acts = SelColor >= 0 && SelColor <= 7 && (SelColorMode == 0 || SelColorMode == 1);
  const std::unique_ptr<UpperLimits> lim(acts ? new (std::nothrow) UpperLimits : nullptr);
  if (acts && !lim) return false;
  // 0 is only a placeholder when acts is false; it is never used then.
  const int range = acts ? kRangeOf[SelColor] : 0;
  // ink is indexed by byte offset, so red takes cyan and blue takes yellow.
  const float ink[3] = {bYellow, bMagenta, bCyan};  // blue, green, red byte order
  const PixelRows rows = DIB.Rows();
  const int32_t P = bits / 8;
  for (int32_t i = area.first; i <= area.last; ++i) {
    uint8_t* px = rows.Row(i) + static_cast<ptrdiff_t>(area.L) * P;
    for (int32_t n = area.w(); n > 0 && acts; --n, px += P) {
      const int r = px[2], g = px[1], b = px[0];
      int mx, md, mn;
      Order3(r, g, b, mx, md, mn);
      const int w = RangeWeight(range, r, g, b, mx, md, mn);
      if (w <= 0) continue;
      for (int c = 0; c < 3; ++c) {
        const int x = px[c];
        const int up = lim->up[w][x];
        const float p = ink[c];
        float d;
        // Reds use the relative step. The other ranges allow a fall of up to up - 255. Example: x
        // 51 and w 200 give low -95 instead of -40.
        if (SelColorMode == 0) {
          if (SelColor == 0) {
            d = ChannelStep(x, p, bBlack, w, up, false, range);
          } else {
            const int low = up - 255;
            const float a = Inks(p, up, low) ? -p * static_cast<float>(w) : 0.0f;
            d = Limit(static_cast<float>(a + (w - static_cast<double>(a)) * -bBlack), up, low);
          }
        } else {
          // The ink term scales with the upper limit instead of the weight.
          const int low = x <= 128 ? up - w : -up;
          const float a = Inks(p, up, low) ? -p * static_cast<float>(up) : 0.0f;
          d = Limit(static_cast<float>(a + (up - static_cast<double>(a)) * -bBlack), up, low);
        }
        // Channels are written in place one at a time. The weight w was found from the colour
        // before any channel changed.
        px[c] = AddRounded(x, d);
      }
    }
    run.Row(i);
  }
  // No closing Progress here.
  run.End();
  return true;
}
