/*
 * Tests the two 256-entry byte tables and the in-place scrambling of vectors and global blocks
 * built on them. It also checks that loaded resources come back as plain data and that a missing
 * resource raises an error. The last test shows that scrambling unbinds the shared data views.
 */
#include "image/mdlRes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "image/mDataPtr.h"
#include "platform/base/errors.h"
#include "platform/kernel/global.h"

// Every output appears once, so s is a permutation. u undoes s, and the count of 256 moved bytes
// means no byte maps to itself.
TEST(mdlRes, TablesAreInversePermutations) {
  const auto& s = mdlRes::ScrambleTable();
  const auto& u = mdlRes::UnscrambleTable();
  bool seen[256] = {};
  int moved = 0;
  for (int b = 0; b < 256; ++b) {
    EXPECT_FALSE(seen[s[b]]);
    seen[s[b]] = true;
    EXPECT_EQ(u[s[b]], b);
    moved += s[b] != b;
  }
  EXPECT_EQ(moved, 256);
}

TEST(mdlRes, ScrambleThenUnscrambleGivesTheBlockBack) {
  std::vector<uint8_t> block(1000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
  std::vector<uint8_t> orig = block;
  mdlRes::ScrambleBytes(block);
  EXPECT_NE(block, orig);
  // Each byte is replaced independently through the table, position by position.
  EXPECT_EQ(block[5], mdlRes::ScrambleTable()[orig[5]]);
  mdlRes::UnscrambleBytes(block);
  EXPECT_EQ(block, orig);

  // Global blocks: the whole block by its size; stale handles and empty blocks
  // change nothing.
  plat::HGLOBAL h = plat::GlobalFromBytes(orig);
  mdlRes::ScrambleBytes(h);
  EXPECT_EQ(plat::GlobalBytes(h)[999], mdlRes::ScrambleTable()[orig[999]]);
  mdlRes::UnscrambleBytes(h);
  EXPECT_EQ(std::memcmp(plat::GlobalBytes(h).data(), orig.data(), orig.size()), 0);
  plat::GlobalFree(h);
  // After GlobalFree the handle is stale. Scrambling it must change nothing and not fail, as must
  // unscrambling an empty vector.
  mdlRes::ScrambleBytes(h);
  std::vector<uint8_t> empty;
  mdlRes::UnscrambleBytes(empty);
}

TEST(mdlRes, LoadResBytesGivesThePlainData) {
  // Resource 106 holds 256 RGB triples with n, n, n at entry n, already unscrambled.
  std::vector<uint8_t> grey = mdlRes::LoadResBytes(106, "COLORPAD");
  ASSERT_EQ(grey.size(), 768u);
  for (int n = 0; n < 256; ++n) {
    ASSERT_EQ(grey[3 * n], n);
    ASSERT_EQ(grey[3 * n + 1], n);
    ASSERT_EQ(grey[3 * n + 2], n);
  }
  // The resource type name matches regardless of case.
  std::vector<uint8_t> web = mdlRes::LoadResBytes(105, "colorpad");
  ASSERT_EQ(web.size(), 768u);
  EXPECT_EQ((std::vector<uint8_t>(web.begin(), web.begin() + 6)), (std::vector<uint8_t>{0, 0, 0, 0, 0, 51}));
  EXPECT_EQ(web[3 * 215], 255);
  EXPECT_EQ(web[3 * 215 + 2], 255);
  // Every id from 100 to 111 holds 768 bytes.
  for (int id = 100; id <= 111; ++id) EXPECT_EQ(mdlRes::LoadResBytes(id, "COLORPAD").size(), 768u) << id;
}

TEST(mdlRes, MissingResourcePassesTheErrorOn) {
  try {
    // Id 112 does not exist, and the load passes on error 326 instead of returning empty data.
    mdlRes::LoadResBytes(112, "COLORPAD");
    FAIL();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.Number, 326);
  }
}

TEST(mdlRes, SubstitutionLeavesTheSharedViewsUnbound) {
  mDataPtr::MapDataPointers();
  ASSERT_TRUE(mDataPtr::ViewsMapped());
  std::vector<uint8_t> block{1, 2, 3};
  mdlRes::ScrambleBytes(block);
  // Scrambling leaves the shared views unmapped, even though they were mapped before the call.
  EXPECT_FALSE(mDataPtr::ViewsMapped());
  EXPECT_TRUE(mDataPtr::ByteA.AtHome());
}
