/*
 * Keeps a gradient as three parallel lists (colour, position, mid), one entry per stop, and turns
 * them into a table of packed colours. Most single-value setters reject a colour outside
 * 0..0xFFFFFF or a position or mid outside 0..1 and then change nothing, while the bulk setters
 * check only the list length. With AutoSort on, each change of position re-sorts all three lists
 * together. GetGradientColor ramps linearly from each stop through the average colour of the pair
 * to the next stop.
 */
#include "dialogs/adjust/colourmaps/clsGradient.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }
bool IsColour(int32_t c) { return c >= 0 && c <= 0xFFFFFF; }

// Nearest whole number, halves to even.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
// Rounds half to even, then clamps to 0..255, so a ramp that drifts past its end colour cannot
// spill into the neighbouring byte.
uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f)); }

struct Rgb {
  float r, g, b;
};
// The low byte is red, then green, then blue (0xBBGGRR); Join packs in the same order.
Rgb Split(int32_t c) {
  return {static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF), static_cast<float>((c >> 16) & 0xFF)};
}
uint32_t Join(const Rgb& a) { return Channel(a.r) | Channel(a.g) << 8 | Channel(a.b) << 16; }

// Entries first .. first + count - 1 of a ramp from `from` by `step` per
// entry, accumulated in single precision.
void Ramp(std::vector<uint32_t>& t, int32_t first, int32_t count, Rgb from, Rgb step) {
  // The step is added before storing, so the start colour itself is never written; from 0, step
  // 10, count 3 writes 10, 20, 30.
  for (int32_t k = 0; k < count; ++k) {
    from.r += step.r;
    from.g += step.g;
    from.b += step.b;
    t[static_cast<size_t>(first + k)] = Join(from);
  }
}

}  // namespace

void clsGradient::CopyTo(clsGradient& cGra) const {
  cGra.AutoSort(AutoSort_);
  cGra.SetGradientData(color_, position_, mid_, GradientColorCount());
}

void clsGradient::Clear() {
  color_.clear();
  position_.clear();
  mid_.clear();
}

void clsGradient::RemoveGradientColor(int32_t ByIndex, float ByPosition) {
  int32_t i = ByIndex;
  // A negative index means the stop is looked up by its exact position instead.
  if (i < 0) {
    if (!InUnit(ByPosition)) return;
    i = GradientPositionIndex(ByPosition);
  }
  if (!Valid(i)) return;
  // Removing the only stop empties all three lists.
  if (GradientColorCount() <= 1) {
    Clear();
    return;
  }
  color_.erase(color_.begin() + i);
  position_.erase(position_.begin() + i);
  mid_.erase(mid_.begin() + i);
}

void clsGradient::AddGradientColor(int32_t cColor, float cPosition, float cMid, bool cReplace) {
  if (!IsColour(cColor) || !InUnit(cPosition) || !InUnit(cMid)) return;
  // An existing stop at exactly this position is overwritten (colour and mid) or left alone, so
  // this call never adds a second stop at one position.
  const int32_t at = GradientPositionIndex(cPosition);
  if (at >= 0) {
    if (cReplace) {
      color_[static_cast<size_t>(at)] = cColor;
      mid_[static_cast<size_t>(at)] = cMid;
    }
    return;
  }
  color_.push_back(cColor);
  position_.push_back(cPosition);
  mid_.push_back(cMid);
  if (AutoSort_) SortColors();
}

void clsGradient::SortColors() {
  const size_t n = color_.size();
  if (n < 2) return;
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // The index permutation is sorted stably, so stops with equal positions keep their order, and
  // the same permutation is applied to all three lists to keep them in step.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return position_[a] < position_[b]; });
  std::vector<int32_t> c(n);
  std::vector<float> p(n), m(n);
  for (size_t k = 0; k < n; ++k) {
    c[k] = color_[order[k]];
    p[k] = position_[order[k]];
    m[k] = mid_[order[k]];
  }
  color_.swap(c);
  position_.swap(p);
  mid_.swap(m);
}

int32_t clsGradient::GradientPositionIndex(float inPosition) const {
  if (!InUnit(inPosition)) return -1;
  // Exact float equality: positions differing in the last bit count as different stops.
  for (size_t k = 0; k < position_.size(); ++k)
    if (position_[k] == inPosition) return static_cast<int32_t>(k);
  return -1;
}

int32_t clsGradient::GradientColor(int32_t i) const { return Valid(i) ? color_[static_cast<size_t>(i)] : 0; }

void clsGradient::GradientColor(int32_t i, int32_t v) {
  if (Valid(i) && IsColour(v)) color_[static_cast<size_t>(i)] = v;
}

float clsGradient::GradientColorPosition(int32_t i) const {
  return Valid(i) ? position_[static_cast<size_t>(i)] : 0.0f;
}

void clsGradient::GradientColorPosition(int32_t i, float v) {
  if (!Valid(i) || !InUnit(v)) return;
  position_[static_cast<size_t>(i)] = v;
  if (AutoSort_) SortColors();
}

float clsGradient::GradientColorMid(int32_t i) const { return Valid(i) ? mid_[static_cast<size_t>(i)] : 0.0f; }

void clsGradient::GradientColorMid(int32_t i, float v) {
  if (Valid(i) && InUnit(v)) mid_[static_cast<size_t>(i)] = v;
}

void clsGradient::SetGradientColor(std::span<const int32_t> aColor) {
  if (aColor.empty() || aColor.size() != color_.size()) return;
  std::copy(aColor.begin(), aColor.end(), color_.begin());
}

void clsGradient::SetOneColor(int32_t aColor, int32_t aIndex) {
  if (Valid(aIndex)) color_[static_cast<size_t>(aIndex)] = aColor;
}

int32_t clsGradient::GetOneColor(int32_t aIndex) const { return GradientColor(aIndex); }

void clsGradient::SetGradientPositionColor(std::span<const float> aColorPosition) {
  if (aColorPosition.empty() || aColorPosition.size() != position_.size()) return;
  std::copy(aColorPosition.begin(), aColorPosition.end(), position_.begin());
  if (AutoSort_) SortColors();
}

void clsGradient::SetGradientMidColor(std::span<const float> aColorMid) {
  if (aColorMid.empty() || aColorMid.size() != mid_.size()) return;
  std::copy(aColorMid.begin(), aColorMid.end(), mid_.begin());
}

void clsGradient::SetGradientData(std::span<const int32_t> aColor, std::span<const float> aColorPosition,
                                  std::span<const float> aColorMid, int32_t aCount) {
  // Lists whose length differs from aCount are not copied and stay zero-filled; positions are set
  // last so any sort moves colours and mids already in place.
  if (aCount <= 0) return;
  const size_t n = static_cast<size_t>(aCount);
  // The lists may be this gradient's own: copy before resizing.
  const std::vector<int32_t> c(aColor.begin(), aColor.end());
  const std::vector<float> p(aColorPosition.begin(), aColorPosition.end()), m(aColorMid.begin(), aColorMid.end());
  color_.assign(n, 0);
  position_.assign(n, 0.0f);
  mid_.assign(n, 0.0f);
  SetGradientColor(c);
  SetGradientMidColor(m);
  SetGradientPositionColor(p);
}

bool clsGradient::GetGradientColor(std::vector<uint32_t>& gClr, int32_t GColorCount, int32_t cLBound) {
  (void)cLBound;  // gClr[k] stands for index cLBound + k
  const int32_t count = GradientColorCount();
  if (count == 0) return false;
  // With AutoSort on, the setters keep the lists sorted; otherwise they are sorted here, which
  // also reorders the stored stops.
  if (!AutoSort_) SortColors();
  const int32_t N = std::max(GColorCount, 1);
  gClr.assign(static_cast<size_t>(N), 0);
  // The bulk setters take any position and mid: a stop outside 0..1 is held
  // at the end of the table it lies beyond, a mid at 0 or 1.
  const double top = N - 1;
  // Maps a stop's position to a table index: position × (N − 1), rounded half to even and clamped
  // to 0..N−1; with N 256 a position of 0.5 gives 127.5, then 128.
  auto e = [&](int32_t i) {
    const double v = static_cast<double>(position_[static_cast<size_t>(i)]) * top;
    return v > 0 ? RoundEven(std::min(v, top)) : 0;
  };
  const int32_t head = e(0);
  for (int32_t k = 0; k <= head; ++k) gClr[static_cast<size_t>(k)] = static_cast<uint32_t>(color_[0]);
  for (int32_t d = 1; d < count; ++d) {
    // The segment fills the n entries p+1..end; stops that round to the same index produce no
    // entries.
    const int32_t p = e(d - 1), end = e(d), n = end - p;
    if (n < 1) continue;
    const Rgb A = Split(color_[static_cast<size_t>(d - 1)]), B = Split(color_[static_cast<size_t>(d)]);
    const Rgb Mc{(A.r + B.r) / 2.0f, (A.g + B.g) / 2.0f, (A.b + B.b) / 2.0f};
    const double mn = static_cast<double>(mid_[static_cast<size_t>(d)]) * n;
    // The first m = trunc(mid × n) entries ramp from A to the average colour. The rest ramp on
    // toward B; with p 0, end 10 and mid 0.5, entries 1..5 reach the average and entries 6..9
    // cover four fifths of the way to B.
    const int32_t m = mn > 0 ? static_cast<int32_t>(std::trunc(std::min(mn, static_cast<double>(n)))) : 0;
    if (m >= 1) {
      const float fm = static_cast<float>(m);
      Ramp(gClr, p + 1, m, A, {(Mc.r - A.r) / fm, (Mc.g - A.g) / fm, (Mc.b - A.b) / fm});
    }
    if (n - m >= 1) {
      const float fr = static_cast<float>(n - m);
      Ramp(gClr, p + m + 1, n - m - 1, Mc, {(B.r - Mc.r) / fr, (B.g - Mc.g) / fr, (B.b - Mc.b) / fr});
    }
    // Each stop's own entry holds its colour, also after a ramp that used
    // every entry (a mid of 1).
    gClr[static_cast<size_t>(end)] = static_cast<uint32_t>(color_[static_cast<size_t>(d)]);
  }
  // Entries after the last stop's index take the last colour.
  const int32_t last = e(count - 1);
  for (int32_t k = last + 1; k < N; ++k) gClr[static_cast<size_t>(k)] = static_cast<uint32_t>(color_.back());
  return true;
}
