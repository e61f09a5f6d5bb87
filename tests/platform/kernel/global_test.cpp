#include "platform/kernel/global.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/handles.h"
#include "platform/base/trace.h"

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
