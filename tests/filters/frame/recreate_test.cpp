// Members that re-create the image at a new size: the new image is built
// apart and swapped in only on success.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;
using Log = std::vector<std::string>;

struct State {
  plat::HDC dc;
  plat::HBITMAP bmp;
  uint8_t* bits;
  int32_t w, h, colorBit, pixelBit, type, mode, index;
  Px pixels;
  bool operator==(const State&) const = default;
};

State Snap(const cDIB& d) {
  return {d.hdc(),      d.hDib(),     d.lpBits(),   d.Width(),    d.Height(), d.ColorBit(),
          d.PixelBit(), d.picType(),  d.DIBColorMode, d.PicIndex, imgtest::ReadPixels(d)};
}

int Count(const Log& log, char c) {
  int n = 0;
  for (const std::string& e : log) n += !e.empty() && e[0] == c;
  return n;
}

struct Case {
  const char* name;
  int32_t w, h, bits;
  // Runs the member; its result (true for members without one).
  std::function<bool(cDIBFilter&, cDIB&)> run;
};

// A size the image class cannot hold for every member: false (where the
// member has a result), the image, its handles and properties untouched, no
// CreateFinish, and a ProgressEnd for every ProgressBegin.
TEST(Recreate, ImpossibleSizeLeavesEverything) {
  const Case cases[] = {
      {"DIBRotate 45", 40000, 1, 24, [](cDIBFilter& f, cDIB& d) { return f.DIBRotate(d, true, 45, 0); }},
      {"旋转", 40000, 1, 32, [](cDIBFilter& f, cDIB& d) { return f.旋转(d, 45, 0); }},
      {"旋转_双线性插值", 1, 40000, 24,
       [](cDIBFilter& f, cDIB& d) { return f.旋转_双线性插值(d, 45, 0); }},
      {"DIBScale 0", 3, 2, 24, [](cDIBFilter& f, cDIB& d) { return f.DIBScale(d, 60000, 60000, 0); }},
      {"DIBScale 1", 3, 2, 32, [](cDIBFilter& f, cDIB& d) { return f.DIBScale(d, 60000, 60000, 1); }},
      {"ResizeMap", 3, 2, 8,
       [](cDIBFilter& f, cDIB& d) {
         int32_t mode = 0, w = 70000, h = 70000, l = 0, t = 0, bk = 0xFFFFFF;
         return f.ResizeMap(d, mode, w, h, l, t, bk);
       }},
      {"ExpandFrame", 3, 2, 1,
       [](cDIBFilter& f, cDIB& d) {
         f.ExpandFrame(d, true, 20000000, 0, 20000000, 10000);
         return false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cDIB d;
    const int32_t n = c.w * c.h;
    Px px = ftest::Noise(c.w, c.h, 11, c.bits == 32);
    if (c.bits <= 8)
      for (uint32_t& v : px) v &= c.bits == 1 ? 1 : 3;
    const Px pal = c.bits == 1 ? Px{0x000000, 0xFFFFFF} : Px{0x000000, 0x808080, 0xFFFFFF, 0x202020};
    ASSERT_TRUE(imgtest::MakeImage(d, c.w, c.h, c.bits, px, c.bits <= 8 ? pal : Px{}));
    ASSERT_EQ(static_cast<int32_t>(px.size()), n);
    d.PixelBit(c.bits == 32 ? 16 : c.bits);
    d.picType(2);
    d.PicIndex = 3;
    const State before = Snap(d);
    const int32_t palCount = d.PAL.Count();
    imgtest::EventRecorder images(d);
    cDIBFilter f;
    ftest::Recorder progress(f);
    EXPECT_FALSE(c.run(f, d));
    EXPECT_TRUE(Snap(d) == before);
    EXPECT_EQ(d.PAL.Count(), palCount);
    EXPECT_TRUE(images.log.empty());
    EXPECT_EQ(Count(progress.log, 'B'), Count(progress.log, 'E')) << progress.Text();
  }
  // picRotate: a 1-bit row of 600 million pixels turned upright would need
  // 4 bytes a row.
  cDIB d;
  ASSERT_TRUE(d.Create(600000000, 1, 1));
  d.lpBits()[0] = 0x80;
  const State before{d.hdc(), d.hDib(), d.lpBits(), d.Width(), d.Height(), 1, 1, 1, d.DIBColorMode, 0, {}};
  cDIBFilter f;
  f.picRotate(d, 90);
  EXPECT_TRUE((State{d.hdc(), d.hDib(), d.lpBits(), d.Width(), d.Height(), d.ColorBit(), d.PixelBit(),
                     d.picType(), d.DIBColorMode, d.PicIndex, {}}) == before);
  EXPECT_EQ(d.lpBits()[0], 0x80);
}

// On success the image holds the new picture in new handles, CreateFinish
// has been raised once (as a re-creation in place raises it), the palette
// and colour mode of indexed images stay, and the properties are those a
// re-creation gives (PixelBit = storage depth, picType 1, PicIndex 0).
TEST(Recreate, SuccessIsOneRecreation) {
  const Case cases[] = {
      {"DIBRotate 30", 3, 2, 24, [](cDIBFilter& f, cDIB& d) { return f.DIBRotate(d, false, 30, 0); }},
      {"DIBRotate90", 3, 2, 32, [](cDIBFilter& f, cDIB& d) { return f.DIBRotate90(d, true); }},
      {"DIBScale 1", 3, 2, 24, [](cDIBFilter& f, cDIB& d) { return f.DIBScale(d, 5, 4, 1); }},
      {"DIBScale 3", 3, 2, 32, [](cDIBFilter& f, cDIB& d) { return f.DIBScale(d, 5, 4, 3); }},
      {"ResizeMap", 3, 2, 8,
       [](cDIBFilter& f, cDIB& d) {
         int32_t mode = 0, w = 5, h = 4, l = 0, t = 0, bk = 0xFFFFFF;
         return f.ResizeMap(d, mode, w, h, l, t, bk);
       }},
      {"ExpandFrame", 3, 2, 8,
       [](cDIBFilter& f, cDIB& d) {
         f.ExpandFrame(d, false, 1, 1, 1, 1);
         return true;
       }},
      {"picRotate", 3, 2, 4,
       [](cDIBFilter& f, cDIB& d) {
         f.picRotate(d, 270);
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cDIB d;
    Px px(static_cast<size_t>(c.w * c.h), c.bits == 32 ? 0xFF000000 : 0);
    for (size_t i = 0; i < px.size(); ++i) px[i] |= c.bits <= 8 ? i % 4 : 0x10203 * i;
    const Px grey{0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF};
    ASSERT_TRUE(imgtest::MakeImage(d, c.w, c.h, c.bits, px, c.bits <= 8 ? grey : Px{}));
    d.PAL.pvBuildLogicalPalette();
    const plat::HPALETTE hPal = d.PAL.hPal();
    d.PixelBit(c.bits == 8 ? 4 : 16);
    d.picType(2);
    d.PicIndex = 3;
    const plat::HBITMAP oldBmp = d.hDib();
    imgtest::EventRecorder images(d);
    cDIBFilter f;
    ASSERT_TRUE(c.run(f, d));
    EXPECT_EQ(images.log, Log{"CreateFinish"});
    EXPECT_NE(d.hDib(), oldBmp);
    EXPECT_FALSE(plat::GetObjectType(oldBmp));  // the old section is gone
    EXPECT_EQ(cDIB::GetHDCBit(d.hdc()), c.bits);
    EXPECT_EQ(d.PixelBit(), c.bits);
    EXPECT_EQ(d.picType(), 1);
    EXPECT_EQ(d.PicIndex, 0);
    if (c.bits <= 8) {
      EXPECT_EQ(d.PAL.hPal(), hPal);
      EXPECT_EQ(d.PAL.GetRGB(2), 0xAAAAAA);
      EXPECT_EQ(d.DIBColorMode, c.bits == 8 ? 2 : 3);
      // The section's colour table holds the palette.
      plat::RGBQUAD q[4] = {};
      ASSERT_EQ(plat::GetDIBColorTable(d.hdc(), 0, 4, q), 4u);
      EXPECT_EQ(q[1].rgbGreen, 0x55);
    }
  }
}

}  // namespace
