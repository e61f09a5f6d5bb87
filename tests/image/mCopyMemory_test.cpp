#include "image/mCopyMemory.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  uint32_t s = seed;
  for (auto& b : v) {
    s = s * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(s >> 24);
  }
  return v;
}

// Copies len bytes between offsets inside guarded buffers and checks the
// bytes around the target stay as they were.
void CheckCopy(size_t len, size_t srcOff, size_t dstOff) {
  const size_t guard = 64;
  auto src = Pattern(len + srcOff + guard, 7);
  auto dst = Pattern(len + dstOff + guard, 99);
  auto expect = dst;
  for (size_t i = 0; i < len; ++i) expect[dstOff + i] = src[srcOff + i];
  mCopyMemory::CopyMemoryFast(dst.data() + dstOff, src.data() + srcOff, len);
  ASSERT_EQ(dst, expect) << "len " << len << " src+" << srcOff << " dst+" << dstOff;
}

TEST(CopyMemoryFast, LengthsAndAlignments) {
  const size_t big = size_t{1} << 20;
  const size_t lengths[] = {0, 1, 15, 63, 64, 65, 127, 4096 + 7, big - 1, big, big + 65, 3 * big + 13};
  const size_t offsets[][2] = {{0, 0}, {1, 0}, {0, 3}, {5, 9}, {16, 1}};
  for (size_t len : lengths)
    for (auto& o : offsets) CheckCopy(len, o[0], o[1]);
}

TEST(CopyMemoryFast, RepeatedCallsAndFloatingPointAfterwards) {
  auto src = Pattern(size_t{3} << 20, 3);
  std::vector<uint8_t> dst(src.size());
  std::fenv_t before;
  ASSERT_EQ(std::fegetenv(&before), 0);
  for (int i = 0; i < 3; ++i) {
    std::fill(dst.begin(), dst.end(), 0);
    mCopyMemory::CopyMemoryFast(dst.data(), src.data(), src.size());
    ASSERT_EQ(dst, src);
  }
  // The copy leaves the floating-point state as it found it: the rounding
  // mode the engine's conversions rely on (halves to even), and an x87
  // unit that still computes (vector code that leaves its registers in use
  // turns x87 results into NaN).
  std::fenv_t after;
  ASSERT_EQ(std::fegetenv(&after), 0);
  EXPECT_EQ(before.__control_word, after.__control_word);
  EXPECT_EQ(before.__mxcsr & 0xFF80u, after.__mxcsr & 0xFF80u);  // modes and masks, not sticky flags
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile double half = 2.5;
  EXPECT_EQ(std::nearbyint(half), 2.0);
  volatile long double a = 1.25L, b = 3.0L;
  const long double p = a * b;
  EXPECT_FALSE(std::isnan(p));
  EXPECT_EQ(p, 3.75L);
}

}  // namespace
