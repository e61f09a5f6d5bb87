// Zeroing a reused block of pixel memory: the pages a trim gave back to the
// system stay unbacked (they read zero already), the backed ones are written,
// and nothing outside the block changes; where the page map does not know
// which pages are backed, every byte is written.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/memory.h"

namespace {

TEST(ZeroBacked, WritesOnlyBackedPagesAndLeavesTheReleasedOnesUnbacked) {
  const size_t page = plat::PageBytes();
  constexpr size_t kPages = 64;
  void* mapped = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* m = static_cast<uint8_t*>(mapped);
  // A block used before: every page written, then pages 8..55 given back to
  // the system as a trim does.
  std::memset(m, 0xAB, kPages * page);
  ASSERT_EQ(madvise(m + 8 * page, 48 * page, MADV_DONTNEED), 0);
  const std::vector<bool> before = plat::UnbackedPages(m, kPages * page);
  if (before.empty()) GTEST_SKIP() << "the system does not tell which pages are backed";
  ASSERT_TRUE(before[8] && before[55] && !before[7] && !before[56]);

  // The block starts and ends inside a page: half of page 2 to a third of
  // page 60.
  uint8_t* from = m + 2 * page + page / 2;
  uint8_t* to = m + 60 * page + page / 3;
  plat::ZeroBacked(from, static_cast<size_t>(to - from));

  // The map first: reading a released page below backs it.
  const std::vector<bool> after = plat::UnbackedPages(m, kPages * page);
  ASSERT_EQ(after.size(), kPages);
  for (size_t k = 0; k < kPages; ++k) EXPECT_EQ(after[k], k >= 8 && k < 56) << "page " << k;
  for (uint8_t* p = m; p < m + kPages * page; ++p) {
    const bool inside = p >= from && p < to;
    const bool released = p >= m + 8 * page && p < m + 56 * page;
    ASSERT_EQ(*p, inside || released ? 0 : 0xAB) << "byte " << (p - m);
  }
  munmap(mapped, kPages * page);
}

TEST(ZeroBacked, AMapThatKnowsNoPageZeroesEveryByte) {
  const size_t page = plat::PageBytes();
  // Page maps that open but report no page in memory (every entry 0), or
  // that cannot be read.
  const plat::PageMapReader maps[] = {
      [](void* into, size_t bytes, int64_t) -> long {
        std::memset(into, 0, bytes);
        return static_cast<long>(bytes);
      },
      [](void*, size_t, int64_t) -> long { return -1; },
  };
  for (const plat::PageMapReader map : maps) {
    // A block used before: every page written.
    std::vector<uint8_t> block(16 * page, 0xAB);
    const plat::PageMapReader real = plat::SetPageMapReader(map);
    const bool empty = plat::UnbackedPages(block.data(), block.size()).empty();
    plat::ZeroBacked(block.data() + 3, block.size() - 6);
    plat::SetPageMapReader(real);
    EXPECT_TRUE(empty);
    for (size_t k = 0; k < block.size(); ++k)
      ASSERT_EQ(block[k], k < 3 || k >= block.size() - 3 ? 0xAB : 0) << "byte " << k;
  }
  // The system's map again: a page just written is in memory.
  std::vector<uint8_t> written(4 * page, 1);
  const std::vector<bool> now = plat::UnbackedPages(written.data(), written.size());
  if (!now.empty()) {
    EXPECT_FALSE(now[1]);
  }
}

}  // namespace
