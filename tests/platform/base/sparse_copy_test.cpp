// Copying into memory that reads zero: the copy holds the source's bytes,
// and the pages whose source is all zero, or never backed, stay unbacked.
#include "platform/base/sparse_copy.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/memory.h"

namespace {

uint8_t* Map(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

TEST(CopyIntoZeroed, CopiesWhatIsNotZeroAndLeavesTheRestUnbacked) {
  const size_t page = plat::PageBytes();
  constexpr size_t kPages = 64;
  uint8_t* src = Map(kPages * page);
  uint8_t* dst = Map((kPages + 1) * page);
  ASSERT_TRUE(src && dst);
  // Source pages: 0-9 data; 10-19 written zero; 20-39 never touched; 40 one
  // byte at its start, 41 one byte at its end; 42-49 data; the rest untouched.
  for (size_t i = 0; i < 10 * page; ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
  std::memset(src + 10 * page, 0, 10 * page);
  src[40 * page] = 3;
  src[42 * page - 1] = 4;
  for (size_t i = 42 * page; i < 50 * page; ++i) src[i] = static_cast<uint8_t>(i * 5 + 2);
  if (plat::UnbackedPages(src, kPages * page).empty()) GTEST_SKIP() << "the system does not tell which pages are backed";

  // Both ends inside a page, and the copy shifted against the pages.
  const size_t from = 100, n = kPages * page - 300, shift = page / 2 + 9;
  plat::CopyIntoZeroed(dst + shift, src + from, n);
  // A destination page is backed only when a source page holding something
  // lands on it (the map first: reading a page maps it).
  const std::vector<bool> unbacked = plat::UnbackedPages(dst, (kPages + 1) * page);
  ASSERT_EQ(unbacked.size(), kPages + 1);
  auto holds = [&](size_t k) { return k < 10 || k == 40 || k == 41 || (k >= 42 && k < 50); };
  for (size_t d = 0; d <= kPages; ++d) {
    bool want = false;
    for (size_t k = 0; k < kPages; ++k) {
      // Source page k's part inside the copy, shifted to the destination.
      const size_t lo = std::max(k * page, from), hi = std::min((k + 1) * page, from + n);
      if (lo < hi && holds(k) && lo - from + shift < (d + 1) * page && hi - from + shift > d * page) want = true;
    }
    EXPECT_EQ(!unbacked[d], want) << "destination page " << d;
  }
  ASSERT_EQ(std::memcmp(dst + shift, src + from, n), 0);
  for (size_t i = 0; i < shift; ++i) ASSERT_EQ(dst[i], 0) << i;
  for (size_t i = shift + n; i < (kPages + 1) * page; ++i) ASSERT_EQ(dst[i], 0) << i;
  munmap(src, kPages * page);
  munmap(dst, (kPages + 1) * page);
}

// A page map that answers but knows no page (every entry 0) must not make the
// copy skip pages that hold data.
TEST(CopyIntoZeroed, AMapThatKnowsNoPageCopiesEveryByte) {
  const size_t page = plat::PageBytes();
  constexpr size_t kPages = 32;
  std::vector<uint8_t> src(kPages * page);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 3 + 1);
  std::vector<uint8_t> dst(src.size(), 0);
  const plat::PageMapReader real = plat::SetPageMapReader([](void* into, size_t bytes, int64_t) -> long {
    std::memset(into, 0, bytes);
    return static_cast<long>(bytes);
  });
  plat::CopyIntoZeroed(dst.data(), src.data(), src.size());
  plat::SetPageMapReader(real);
  EXPECT_EQ(dst, src);
}

}  // namespace
