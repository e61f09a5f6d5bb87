// Noise looks: fog bands, rain streaks, sine speckle, uniform noise and
// scatter, all from the run time's random numbers.
#include "filters/neighbourhood/cDIBFilter_noise.h"

#include <cmath>
#include <cstdlib>

#include "filters/neighbourhood/NeighbourFrame.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/rnd.h"

namespace {

// True only when the image has pixel bits and is 24 or 32 bits deep; each filter here returns
// false before starting its run when this fails.
bool Depth24or32(const cDIB& DIB) {
  return filt::HasBits(DIB) && (DIB.ColorBit() == 24 || DIB.ColorBit() == 32);
}

// Fog and rain start from the initial state, reseeded with the negated
// device context: the same image object draws the same sequence.
void SeedFromDC(const cDIB& DIB) {
  plat::ResetRnd();
  plat::Randomize(-static_cast<double>(static_cast<int32_t>(DIB.hdc())));
}

// |v + d| capped at 255, for every channel value v.
void ShiftTable(int32_t d, uint8_t* t) {
  // The absolute value reflects negative sums instead of clipping them: v = 3, d = -5 gives 2, not
  // 0, while v = 250, d = 10 caps at 255.
  for (int32_t v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(std::min(255, std::abs(v + d)));
}

}  // namespace

bool cDIBFilter_noise::FogPic(cDIB& DIB, int32_t pStyle) {
  if (!Depth24or32(DIB)) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  SeedFromDC(DIB);
  const PixelRows rows = DIB.Rows();
  uint8_t t[256];
  for (int32_t m = a.first; m <= a.last; ++m) {
    const float u = plat::Rnd();
    // One shift per row, so the image gets horizontal bands: u = 0.5 and pStyle = 10 give round(5
    // - 2) = 3 for that whole row.
    const int32_t d = filt::RoundI(static_cast<double>(u) * pStyle - 2.0);
    ShiftTable(d, t);
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, p += P) {
      // 32-bit pixels with zero alpha are skipped, and the alpha byte itself is never changed.
      if (P == 4 && p[3] == 0) continue;
      p[0] = t[p[0]], p[1] = t[p[1]], p[2] = t[p[2]];
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter_noise::RainPic(cDIB& DIB, int32_t pStyle) {
  if (!Depth24or32(DIB)) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  SeedFromDC(DIB);
  // One shift per column of the rectangle, drawn once and reused on every row, which gives
  // vertical streaks; each value is clamped to the int16 range first.
  std::vector<int16_t> d(static_cast<size_t>(a.w()));
  for (auto& v : d) {
    const float u = plat::Rnd();
    v = static_cast<int16_t>(std::clamp(filt::RoundI(static_cast<double>(u) * pStyle - 2.0), -32768, 32767));
  }
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = 0; x < a.w(); ++x, p += P) {
      if (P == 4 && p[3] == 0) continue;
      const int32_t s = d[static_cast<size_t>(x)];
      // The same reflecting absolute value as ShiftTable, applied inline because the shift changes
      // from column to column.
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(std::min(255, std::abs(p[ch] + s)));
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter_noise::斑点(cDIB& DIB, int32_t pDV, bool pStyle) {
  if (!Depth24or32(DIB)) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  // With a NoiseSeed set, the sequence restarts from the initial state and repeats from run to
  // run; otherwise Randomize is called with no argument.
  if (fr.NoiseSeed) plat::ResetRnd(), plat::Randomize(*fr.NoiseSeed);
  else plat::Randomize();
  // entry(k, v) = v + round(k / 128 pDV), clamped; k = -128 .. 128.
  std::vector<uint8_t> table(257 * 256);
  // Table row k + 128 holds v shifted by round(k / 128 pDV), giving 257 rows of 256 entries; for
  // pDV = 20 and k = 64 the step is 10, so v = 250 becomes 255.
  for (int32_t k = -128; k <= 128; ++k) {
    const int64_t step = filt::RoundI(k / 128.0 * pDV);
    for (int32_t v = 0; v < 256; ++v)
      table[static_cast<size_t>((k + 128) * 256 + v)] = static_cast<uint8_t>(std::clamp<int64_t>(v + step, 0, 255));
  }
  const float K = static_cast<float>(pDV * 3.1415926);
  float s = static_cast<float>(plat::Rnd() * K);
  // A sine recurrence keeps s between -1 and 1, so round(128 s) + 128 picks one of the 257 table
  // rows: s = 0.5 gives row 192, offset 192 * 256.
  auto next = [&](int32_t x, int32_t m) {
    s = static_cast<float>(std::sin(static_cast<double>(K) * s + x + m));
    return static_cast<size_t>((filt::RoundI(s * 128.0) + 128) * 256);
  };
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, p += P) {
      // Unlike the other filters here, zero-alpha pixels are changed too; pStyle false shifts all
      // three channels by one row, while true makes three draws per pixel, taken for red, green
      // and blue in that order.
      if (!pStyle) {
        const uint8_t* t = table.data() + next(x, m);
        p[0] = t[p[0]], p[1] = t[p[1]], p[2] = t[p[2]];
      } else {
        const size_t kr = next(x, m), kg = next(x, m), kb = next(x, m);
        p[2] = table[kr + p[2]], p[1] = table[kg + p[1]], p[0] = table[kb + p[0]];
      }
    }
    run.Row(m);
  }
  run.End();  // no closing Progress
  return true;
}

bool cDIBFilter_noise::斑点RND(cDIB& DIB, int16_t pDV, bool pStyle) {
  if (!Depth24or32(DIB)) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  if (fr.NoiseSeed) plat::ResetRnd(), plat::Randomize(*fr.NoiseSeed);
  else plat::Randomize();
  const double amp = pDV;
  // Clamps the rounded value to the int16 range before the channel clamp.
  auto i16 = [](double v) { return std::clamp(filt::RoundI(v), -32768, 32767); };
  const PixelRows rows = DIB.Rows();
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* p = rows.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, p += P) {
      if (P == 4 && p[3] == 0) continue;
      if (!pStyle) {
        // One offset for the whole pixel, between -amp and +amp: amp = 10 and a draw of 0.75 add 5
        // to each colour channel.
        const int32_t d = i16(plat::Rnd() * amp * 2 - amp);
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>(std::clamp(p[ch] + d, 0, 255));
      } else {
        // A fresh draw for each channel, red first, so the channels drift apart.
        for (int ch = 2; ch >= 0; --ch)  // red, green, blue
          p[ch] = static_cast<uint8_t>(std::clamp(i16(plat::Rnd() * amp * 2 - amp + p[ch]), 0, 255));
      }
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}

bool cDIBFilter_noise::点化(cDIB& DIB, int32_t pDV) {
  if (!Depth24or32(DIB)) return false;
  const int32_t P = DIB.ColorBit() / 8;
  const Area a = fr.ClampedArea(DIB.Width(), DIB.Height());
  Run run(fr);
  run.Begin(a.first, a.last);
  const filt::PixelCopy copy(DIB.Rows());
  if (!copy) return false;  // image unchanged; the run raises ProgressEnd
  if (fr.NoiseSeed) plat::ResetRnd(), plat::Randomize(*fr.NoiseSeed);
  else plat::Randomize(static_cast<double>(plat::Timer()));
  const double h = pDV / 2.0;
  const PixelRows src = copy.Rows(), dst = DIB.Rows();
  // Points outside the image are drawn again; a pixel for which no point
  // inside turns up in many draws (a distance far beyond the image) keeps
  // its own colour.
  constexpr int kMaxDraws = 4096;
  for (int32_t m = a.first; m <= a.last; ++m) {
    uint8_t* o = dst.Row(m) + static_cast<ptrdiff_t>(a.L) * P;
    for (int32_t x = a.L; x <= a.R; ++x, o += P) {
      int64_t sx = x, sy = m;
      for (int i = 0; i < kMaxDraws; ++i) {
        const double u1 = plat::Rnd(), u2 = plat::Rnd();
        // The candidate lies in a square of side pDV centred on the pixel: pDV = 6, u1 = 0.1 and x
        // = 10 give llrint(0.6 - 3 + 10) = 8.
        const int64_t cx = std::llrint(u1 * pDV - h + x), cy = std::llrint(u2 * pDV - h + m);
        // The test is against the whole image, not the rectangle, so a pixel may take its colour
        // from outside the rectangle.
        if (cx >= 0 && cx < a.W && cy >= 0 && cy < a.H) {
          sx = cx, sy = cy;
          break;
        }
      }
      // Reads from the copy, so pixels written earlier never feed later ones; all P bytes are
      // copied, alpha included.
      std::memcpy(o, src.Row(static_cast<int32_t>(sy)) + sx * P, static_cast<size_t>(P));
    }
    run.Row(m);
  }
  run.Close(a.last);
  run.End();
  return true;
}
