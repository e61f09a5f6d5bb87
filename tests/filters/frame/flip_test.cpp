// Flip and mirror on small strips at every depth.
#include <gtest/gtest.h>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

// "abcde" as pixel values of a depth.
Px Letters(int bits, const std::string& s) {
  // Letter n of the alphabet becomes a value for each depth: 1 bit keeps only its parity (a 1, b
  // 0), 4 and 8 bits use n as a palette index, and 'c' becomes 0x0C63 at 16 bits, 0x030609 at 24
  // and 0x83030609 at 32.
  Px v;
  for (char c : s) {
    uint32_t k = static_cast<uint32_t>(c - 'a' + 1);
    if (bits == 1) k &= 1;
    else if (bits == 24) k *= 0x010203;
    else if (bits == 32) k = k * 0x01010203 | 0x80000000;
    else if (bits == 16) k *= 0x0421;
    v.push_back(k);
  }
  return v;
}

Px Palette16() {
  Px p;
  // Sixteen distinct grey entries, so every index the letters use at 4 and 8 bits is in the
  // palette.
  for (uint32_t i = 0; i < 16; ++i) p.push_back(i * 0x101010);
  return p;
}

TEST(Flip, RowsOfFiveAtEveryDepth) {
  // Each case names a member through a pointer to member, so one loop runs them all, each on a
  // fresh image and filter.
  struct Case {
    void (cDIBFilter::*member)(cDIB&);
    const char* result;
  };
  // On a one-row strip the vertical members leave the row as it was.
  const Case cases[] = {
      {&cDIBFilter::FlipX, "edcba"},     {&cDIBFilter::MirrorX, "abcba"},
      {&cDIBFilter::MirrorXRev, "edcde"}, {&cDIBFilter::FlipY, "abcde"},
      {&cDIBFilter::MirrorY, "abcde"},   {&cDIBFilter::MirrorYRev, "abcde"},
  };
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    for (const Case& c : cases) {
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, 5, 1, bits, Letters(bits, "abcde"), bits <= 8 ? Palette16() : Px{}));
      cDIBFilter f;
      (f.*c.member)(d);
      EXPECT_EQ(imgtest::ReadPixels(d), Letters(bits, c.result)) << bits << " bits, " << c.result;
    }
  }
}

TEST(Flip, ColumnsOfFourAndFive) {
  struct Case {
    void (cDIBFilter::*member)(cDIB&);
    const char* four;
    const char* five;
  };
  const Case cases[] = {
      {&cDIBFilter::FlipY, "dcba", "edcba"},
      {&cDIBFilter::MirrorY, "abba", "abcba"},
      {&cDIBFilter::MirrorYRev, "dccd", "edcde"},
      {&cDIBFilter::FlipX, "abcd", "abcde"},
  };
  for (int bits : {4, 24, 32}) {
    for (const Case& c : cases) {
      // Heights 4 and 5 cover an even and an odd middle: at 5 the centre row c stays under
      // MirrorY.
      for (int h : {4, 5}) {
        cDIB d;
        const std::string src = h == 4 ? "abcd" : "abcde";
        ASSERT_TRUE(imgtest::MakeImage(d, 1, h, bits, Letters(bits, src), bits <= 8 ? Palette16() : Px{}));
        cDIBFilter f;
        (f.*c.member)(d);
        EXPECT_EQ(imgtest::ReadPixels(d), Letters(bits, h == 4 ? c.four : c.five)) << bits << " bits";
      }
    }
  }
}

TEST(Flip, SelectionOnly) {
  // 5 x 3, selection columns 1..3 of rows 1..2: only those pixels move.
  const Px src = {1, 2, 3, 4, 5,  //
                  6, 7, 8, 9, 10, //
                  11, 12, 13, 14, 15};
  struct Case {
    void (cDIBFilter::*member)(cDIB&);
    Px result;
  };
  const Case cases[] = {
      {&cDIBFilter::FlipX, {1, 2, 3, 4, 5, 6, 9, 8, 7, 10, 11, 14, 13, 12, 15}},
      {&cDIBFilter::FlipY, {1, 2, 3, 4, 5, 6, 12, 13, 14, 10, 11, 7, 8, 9, 15}},
      {&cDIBFilter::MirrorX, {1, 2, 3, 4, 5, 6, 7, 8, 7, 10, 11, 12, 13, 12, 15}},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 3, 24, src));
    cDIBFilter f;
    // Arguments are left, right, top, bottom: columns 1..3 of rows 1..2, so under MirrorX column 3
    // takes column 1's value (9 becomes 7) and the outer pixels stay.
    f.SetProcessArea(1, 3, 1, 2);
    (f.*c.member)(d);
    EXPECT_EQ(imgtest::ReadPixels(d), c.result);
  }
}

}  // namespace
