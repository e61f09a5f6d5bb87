// plat::Unique<H> closes its handle exactly once, on every way out.
#include "platform/base/unique.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/types.h"

namespace unique_test {
struct Thing;
}
using HTHING = plat::Handle<unique_test::Thing>;

namespace {
std::vector<uint32_t> g_closed;
}  // namespace

template <>
struct plat::Closer<HTHING> {
  static void Close(HTHING h) { g_closed.push_back(h.v); }
};

namespace {

using plat::Unique;

TEST(Unique, ClosesOnceOnEveryWayOut) {
  g_closed.clear();
  { Unique<HTHING> a(HTHING(uint32_t{4})); }
  EXPECT_EQ(g_closed, (std::vector<uint32_t>{4}));
  { Unique<HTHING> none; }  // nothing held, nothing closed
  EXPECT_EQ(g_closed.size(), 1u);

  Unique<HTHING> b(HTHING(uint32_t{8}));
  EXPECT_TRUE(b);
  EXPECT_EQ(b.release(), HTHING(uint32_t{8}));  // handed on: not closed
  EXPECT_FALSE(b);
  b.reset(HTHING(uint32_t{12}));
  b.reset(HTHING(uint32_t{12}));  // the same handle again: kept
  b.reset(HTHING(uint32_t{16}));  // 12 closed
  EXPECT_EQ(g_closed, (std::vector<uint32_t>{4, 12}));

  Unique<HTHING> c(std::move(b));  // moved: closed once, by c
  EXPECT_FALSE(b);
  EXPECT_EQ(c.get(), HTHING(uint32_t{16}));
  Unique<HTHING> d(HTHING(uint32_t{20}));
  d = std::move(c);  // 20 closed, 16 moves on
  EXPECT_EQ(g_closed, (std::vector<uint32_t>{4, 12, 20}));
  d.reset();
  EXPECT_EQ(g_closed, (std::vector<uint32_t>{4, 12, 20, 16}));
}

}  // namespace
