// Levels (two straight segments per channel) and posterize.
#include "filters/colour/cDIBFilter_levels.h"

#include <algorithm>
#include <cmath>

#include "filters/colour/ColourTables.h"

namespace {

// The level table of one curve; limits are taken within 0..255.
filt::Table LevelTable(int32_t L, int32_t M, int32_t R, int32_t OL, int32_t OR) {
  auto lim = [](int32_t v) { return std::clamp(v, 0, 255); };
  L = lim(L);
  M = lim(M);
  R = lim(R);
  OL = lim(OL);
  OR = lim(OR);
  // Half the output span, kept fractional, so the middle input M maps midway between OL and OR.
  // Example: L 0, M 128, R 255, OL 0, OR 255 give half 127.5. Input 64 gets q 0.5 and so 63.75,
  // rounded to 64. Input 200 gets q 72 / 127 and so about 199.8, rounded to 200.
  const float half = static_cast<float>((OR - OL) / 2.0);
  filt::Table t{};
  // The four loops run in order and later ones overwrite earlier ones. So when R is below L, every
  // input from R up ends as OR.
  for (int v = 0; v < L; ++v) t[static_cast<size_t>(v)] = static_cast<uint8_t>(OL);
  // This loop runs only when M > L, and the next only when R > M, so neither division can have a
  // zero divisor. An empty segment just leaves its inputs to the neighbouring loops.
  for (int v = L; v < M; ++v) {
    const double q = static_cast<double>(v - L) / (M - L);
    t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI(q * half + OL));
  }
  for (int v = M; v < R; ++v) {
    const double q = static_cast<double>(v - M) / (R - M);
    t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI(q * half + half + OL));
  }
  for (int v = R; v < 256; ++v) t[static_cast<size_t>(v)] = static_cast<uint8_t>(OR);
  return t;
}

}  // namespace

// The four curves are clamped and tabled on their own, then each channel table is passed through
// the composite table. Only one pass over the pixels is needed.
bool cDIBFilter_levels::调整色阶_多通道(
    cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid, int32_t InputRightLimit,
    int32_t OutLeftLimit, int32_t OutRightLimit, int32_t InputLeftLimitR, int32_t InputMidR,
    int32_t InputRightLimitR, int32_t OutLeftLimitR, int32_t OutRightLimitR,
    int32_t InputLeftLimitG, int32_t InputMidG, int32_t InputRightLimitG, int32_t OutLeftLimitG,
    int32_t OutRightLimitG, int32_t InputLeftLimitB, int32_t InputMidB, int32_t InputRightLimitB,
    int32_t OutLeftLimitB, int32_t OutRightLimitB) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const filt::Table all =
      LevelTable(InputLeftLimit, InputMid, InputRightLimit, OutLeftLimit, OutRightLimit);
  filt::Table r = LevelTable(InputLeftLimitR, InputMidR, InputRightLimitR, OutLeftLimitR,
                             OutRightLimitR);
  filt::Table g = LevelTable(InputLeftLimitG, InputMidG, InputRightLimitG, OutLeftLimitG,
                             OutRightLimitG);
  filt::Table b = LevelTable(InputLeftLimitB, InputMidB, InputRightLimitB, OutLeftLimitB,
                             OutRightLimitB);
  // The channel curve first, the composite curve on its result.
  for (size_t v = 0; v < 256; ++v) {
    // Composition: if the red curve maps 100 to 150 and the composite curve maps 150 to 170, a red
    // of 100 becomes 170.
    r[v] = all[r[v]];
    g[v] = all[g[v]];
    b[v] = all[b[v]];
  }
  return filt::TableFrame(fr, DIB, r, g, b, true);
}

bool cDIBFilter_levels::调整色阶(cDIB& DIB, int32_t InputLeftLimit, int32_t InputMid,
                          int32_t InputRightLimit, int32_t OutLeftLimit, int32_t OutRightLimit,
                          int32_t& OutChanel) {
  if (!filt::HasImage(DIB) || DIB.ColorBit() == 1) return false;
  const filt::Table t =
      LevelTable(InputLeftLimit, InputMid, InputRightLimit, OutLeftLimit, OutRightLimit);
  // Channels other than the chosen one get the identity table. An OutChanel outside 0..3 therefore
  // leaves every channel as it was.
  const filt::Table id = filt::IdentityTable();
  const int32_t c = OutChanel;
  // These references point at the locals t and id, which live until the call below returns.
  const filt::Table& r = (c == 0 || c == 1) ? t : id;
  const filt::Table& g = (c == 0 || c == 2) ? t : id;
  const filt::Table& b = (c == 0 || c == 3) ? t : id;
  // One channel alone is mapped on every pixel, whatever its alpha.
  return filt::TableFrame(fr, DIB, r, g, b, c == 0);
}

bool cDIBFilter_levels::色调分离(cDIB& DIB, int16_t pDV) {
  // Holding n to at least 2 keeps the n - 1 divisor above zero.
  const int32_t n = std::clamp<int32_t>(pDV, 2, 255);
  const float step = static_cast<float>(255.0 / n);
  const float scale = static_cast<float>(255.0 / (n - 1));
  filt::Table t{};
  for (int v = 0; v < 256; ++v) {
    // The level index is the number of whole steps below v, and it is then spread over 0..255 by
    // scale. Example: n 4 gives step 63.75 and scale 85. Input 100 falls in level 1 and becomes
    // 85; input 200 falls in level 3 and becomes 255.
    const double level = std::trunc(v / static_cast<double>(step));
    t[static_cast<size_t>(v)] = filt::HoldByte(filt::RoundI(level * scale));
  }
  // The same table serves all three channels.
  return filt::TableFrame(fr, DIB, t, t, t, false);
}
