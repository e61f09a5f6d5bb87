#include "platform/kernel/global.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/memory.h"
#include "platform/base/trace.h"
#include "platform/kernel/process.h"

using namespace plat;

TEST(Global, BlocksAreCheckedHandles) {
  size_t live = registry::LiveCount(ObjKind::Global);
  HGLOBAL h = GlobalAlloc(GHND, 10);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 10u);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0);
  std::memcpy(p, "abcdefghij", 10);
  EXPECT_TRUE(GlobalLock(h));
  EXPECT_EQ(GlobalUnlock(h), TRUE);  // one lock left
  EXPECT_EQ(GlobalUnlock(h), FALSE);
  EXPECT_EQ(GlobalBytes(h)[9], 'j');
  EXPECT_FALSE(GlobalFree(h));
  // Stale handle: every call fails quietly.
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_TRUE(GlobalBytes(h).empty());
  EXPECT_EQ(GlobalLock(HGLOBAL()), nullptr);
  EXPECT_EQ(registry::LiveCount(ObjKind::Global), live);

  EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, size_t{1} << 40));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  HGLOBAL z = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_TRUE(z);
  EXPECT_EQ(GlobalSize(z), 0u);
  EXPECT_NE(GlobalLock(z), nullptr);
  GlobalFree(z);
}

TEST(Global, StreamReadsWritesSeeks) {
  const uint8_t data[] = {1, 2, 3, 4, 5};
  HGLOBAL h = GlobalFromBytes(data);
  std::shared_ptr<IStream> s;
  ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, &s), S_OK);
  uint8_t buf[8] = {};
  ULONG_PTR n = 0;
  EXPECT_EQ(s->Read(buf, 3, &n), S_OK);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(buf[2], 3);
  EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE);  // short read is visible
  EXPECT_EQ(n, 2u);
  uint64_t pos;
  EXPECT_EQ(s->Seek(-1, STREAM_SEEK_END, &pos), S_OK);
  EXPECT_EQ(pos, 4u);
  EXPECT_NE(s->Seek(-10, STREAM_SEEK_CUR, &pos), S_OK);
  const uint8_t more[] = {9, 9, 9};
  EXPECT_EQ(s->Write(more, 3, &n), S_OK);  // grows the block
  STATSTG st;
  s->Stat(&st);
  EXPECT_EQ(st.cbSize, 7u);
  EXPECT_EQ(GlobalSize(h), 7u);
  s.reset();
  EXPECT_EQ(GlobalSize(h), 7u);  // not freed with the stream
  ASSERT_EQ(CreateStreamOnHGlobal(h, TRUE, &s), S_OK);
  HGLOBAL under;
  EXPECT_EQ(GetHGlobalFromStream(s, &under), S_OK);
  EXPECT_EQ(under, h);
  s.reset();
  EXPECT_EQ(GlobalSize(h), 0u);  // freed with the stream
  EXPECT_EQ(CreateStreamOnHGlobal(h, TRUE, &s), E_INVALIDARG);
  ASSERT_EQ(CreateStreamOnHGlobal(HGLOBAL(), TRUE, &s), S_OK);  // fresh block
  EXPECT_EQ(s->Write(data, 5, nullptr), S_OK);
  s->Stat(&st);
  EXPECT_EQ(st.cbSize, 5u);
}

// A large block reads zero without the system backing its pages: one the
// heap hands out again after a picture used it and the working set was
// trimmed is not written whole (a huge picture of a few pixels decoded into
// a block costs those pixels). Growing keeps the new bytes zero, shrinking
// gives up the old ones.
TEST(Global, LargeBlocksReadZeroAndStayUnbacked) {
  SetUpProcessMemory();  // freed blocks stay with the heap, as in the program
  constexpr size_t kBytes = size_t{64} << 20;
  {
    auto* used = static_cast<uint8_t*>(std::malloc(kBytes));
    ASSERT_NE(used, nullptr);
    std::memset(used, 0xA5, kBytes);
    std::free(used);
    SetProcessWorkingSetSize(-1, -1);  // the pages go back to the system
  }
  HGLOBAL h = GlobalAlloc(GHND, kBytes);
  ASSERT_TRUE(h);
  const std::span<uint8_t> b = GlobalBytes(h);
  const std::vector<bool> unbacked = UnbackedPages(b.data(), b.size());
  if (unbacked.empty()) GTEST_SKIP() << "the system does not tell which pages are backed";
  const size_t backed = static_cast<size_t>(std::count(unbacked.begin(), unbacked.end(), false));
  EXPECT_LT(backed, unbacked.size() / 16) << "of " << unbacked.size() << " pages";
  EXPECT_EQ(std::count(b.begin(), b.end(), 0), static_cast<ptrdiff_t>(kBytes));

  b[kBytes - 1] = 7;
  ASSERT_EQ(GlobalReAlloc(h, kBytes + 100, 0), h);
  std::span<uint8_t> grown = GlobalBytes(h);
  EXPECT_EQ(grown[kBytes - 1], 7);
  EXPECT_EQ(std::count(grown.begin() + kBytes, grown.end(), 0), 100);
  grown[kBytes + 50] = 9;
  ASSERT_EQ(GlobalReAlloc(h, 10, 0), h);
  ASSERT_EQ(GlobalReAlloc(h, kBytes + 100, 0), h);
  grown = GlobalBytes(h);
  EXPECT_EQ(std::count(grown.begin(), grown.end(), 0), static_cast<ptrdiff_t>(kBytes + 100));
  GlobalFree(h);
}
