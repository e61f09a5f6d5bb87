// Exchanging the pictures of two images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/gdi/gdi_core.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

struct DibState {
  plat::HDC dc;
  plat::HBITMAP bmp;
  uint8_t* bits;
  int32_t w, h, colorBit, pixelBit, type, mode, palCount;
  plat::HPALETTE hPal;
  Px pixels;
};

DibState Snap(const cDIB& d) {
  return {d.hdc(),      d.hDib(),    d.lpBits(),       d.Width(),       d.Height(),
          d.ColorBit(), d.PixelBit(), d.picType(),     d.DIBColorMode,  d.PAL.Count(),
          d.PAL.hPal(), imgtest::ReadPixels(d)};
}

void ExpectSame(const DibState& a, const DibState& b) {
  EXPECT_EQ(a.dc, b.dc);
  EXPECT_EQ(a.bmp, b.bmp);
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.h, b.h);
  EXPECT_EQ(a.colorBit, b.colorBit);
  EXPECT_EQ(a.pixelBit, b.pixelBit);
  EXPECT_EQ(a.type, b.type);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.palCount, b.palCount);
  EXPECT_EQ(a.hPal, b.hPal);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(cDIBSwap, ExchangesPicturesNotListenersOrSettings) {
  cDIB a, b;
  // a: 8-bit grey picture with a logical palette, shown as 4 bits, type PNG.
  ASSERT_TRUE(imgtest::MakeImage(a, 3, 2, 8, {0, 1, 2, 3, 0, 1}, {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}));
  a.PAL.pvBuildLogicalPalette();
  a.PixelBit(4);
  a.picType(4);
  a.PicFrames = 3;
  a.PicIndex = 2;
  a.BMP16Mode = 1;
  // b: 32-bit picture.
  ASSERT_TRUE(imgtest::MakeImage(b, 1, 2, 32, {0xFF102030, 0x80405060}));
  b.noARGB = true;
  const DibState pa = Snap(a), pb = Snap(b);
  ASSERT_TRUE(pa.hPal);
  ASSERT_EQ(pa.mode, 2);

  imgtest::EventRecorder ra(a), rb(b);
  a.SwapImage(b);
  ExpectSame(Snap(a), pb);
  ExpectSame(Snap(b), pa);
  // Settings and listeners stay where they were; the exchange raises nothing.
  EXPECT_EQ(b.PicFrames, 0);
  EXPECT_EQ(a.PicFrames, 3);
  EXPECT_EQ(a.PicIndex, 2);
  EXPECT_EQ(a.BMP16Mode, 1);
  EXPECT_TRUE(b.noARGB);
  EXPECT_TRUE(ra.log.empty());
  EXPECT_TRUE(rb.log.empty());
  // Each object now owns and draws the other's section.
  EXPECT_EQ(cDIB::GetHDCBit(a.hdc()), 32);
  EXPECT_EQ(cDIB::GetHDCBit(b.hdc()), 8);
  a.Create(2, 2, 24);
  EXPECT_EQ(ra.log, (std::vector<std::string>{"CreateFinish"}));
  EXPECT_TRUE(rb.log.empty());

  // With itself and with an empty image.
  b.SwapImage(b);
  ExpectSame(Snap(b), pa);
  cDIB e;
  b.SwapImage(e);
  EXPECT_FALSE(b.hDib());
  EXPECT_EQ(b.ColorBit(), 0);
  EXPECT_EQ(b.DIBColorMode, 0);
  ExpectSame(Snap(e), pa);
}

}  // namespace
