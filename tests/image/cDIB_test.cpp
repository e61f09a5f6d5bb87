/*
 * Checks the cDIB contract through its public accessors and the platform's object calls. It covers
 * the empty state, row stride, how Create handles bad arguments and which events it fires, the
 * pixel size limit, the colour-mode rule, Destroy, the back-colour fill, bottom-up row layout,
 * indexed round trips and handle release. Events are observed with imgtest::EventRecorder, pixels
 * are written with imgtest::MakeImage and read back with imgtest::ReadPixels, and leaks are
 * counted with plat::registry::LiveCount.
 */
#include "image/cDIB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/handles.h"
#include "platform/gdi/gdi_core.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Log = std::vector<std::string>;

TEST(cDIB, NewObjectIsEmpty) {
  cDIB d;
  EXPECT_FALSE(d.hDib());
  EXPECT_FALSE(d.hdc());
  EXPECT_EQ(d.lpBits(), nullptr);
  EXPECT_EQ(d.ColorBit(), 0);
  EXPECT_EQ(d.PixelBit(), 0);
  EXPECT_EQ(d.DIBColorMode, 0);
  EXPECT_EQ(d.BMP16Mode, 0);
}

TEST(cDIB, RowSizes) {
  // Stride is width times bits, rounded up to a multiple of 32 bits and then given in bytes. For
  // example, 33 at 1 bit is 33 bits, which rounds to 64 bits or 8 bytes, and 5 at 24 bits is 120
  // bits, which rounds to 128 bits or 16 bytes.
  struct Case { int w, bits; int64_t stride; } cases[] = {
      {3, 24, 12}, {3, 1, 4},  {3, 32, 12}, {1, 1, 4},   {32, 1, 4},  {33, 1, 8},
      {8, 4, 4},   {9, 4, 8},  {4, 8, 4},   {5, 8, 8},   {2, 16, 4},  {3, 16, 8},
      {4, 24, 12}, {5, 24, 16}, {7, 32, 28},
  };
  for (const auto& c : cases) {
    cDIB d;
    ASSERT_TRUE(d.Create(c.w, 2, c.bits)) << c.w << "x2 at " << c.bits;
    EXPECT_EQ(d.widthBytes(), c.stride) << c.w << " at " << c.bits;
    EXPECT_EQ(d.BytesPerScanLine(), c.stride) << c.w << " at " << c.bits;
    EXPECT_EQ(cDIB::GetWidthBytes(c.w, static_cast<uint8_t>(c.bits)), c.stride);
    // Size covers the pixel rows only, so it is stride times the height of 2.
    EXPECT_EQ(d.Size(), static_cast<uint32_t>(c.stride * 2));
    EXPECT_EQ(d.Rows().stride, c.stride);
    // The platform's section has the same rows.
    plat::DIBSECTION ds{};
    // A nonzero result shows the handle is a live DIB section, whose stride and bits must match
    // cDIB's own.
    ASSERT_NE(plat::GetObject(d.hDib(), sizeof ds, &ds), 0);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, c.stride);
    EXPECT_EQ(ds.dsBm.bmBits, d.lpBits());
    EXPECT_EQ(d.ColorBit(), c.bits);
    EXPECT_EQ(d.PixelBit(), c.bits);
    EXPECT_EQ(cDIB::GetHDCBit(d.hdc()), c.bits);
  }
}

// Create's argument checks, results and events, each from an image that
// already holds a 4 x 4 picture.
TEST(cDIB, CreateChecksAndEvents) {
  // By these cases, only a width and a height that are both not positive leave the old image
  // alone. One bad dimension destroys it, stores the header and fires CreateFinish. An unsupported
  // bit depth also destroys it and stores the header, but fires nothing.
  struct Case {
    const char* name;
    int w, h, bits;
    bool result;
    bool keepsOld;  // the old image survives untouched
    Log events;
    int width, height, colorBit;  // header afterwards
  } cases[] = {
      {"0x0 at 24", 0, 0, 24, false, true, {}, 4, 4, 24},
      {"-1x-7 at 24", -1, -7, 24, false, true, {}, 4, 4, 24},
      {"0x5 at 24", 0, 5, 24, false, false, {"CreateFinish"}, 0, 5, 24},
      {"5x-2 at 24", 5, -2, 24, false, false, {"CreateFinish"}, 5, -2, 24},
      {"10x10 at 2", 10, 10, 2, false, false, {}, 10, 10, 2},
      {"10x10 at 48", 10, 10, 48, false, false, {}, 10, 10, 48},
      {"10x10 at 8", 10, 10, 8, true, false, {"CreateFinish"}, 10, 10, 8},
      {"1x1 at 1", 1, 1, 1, true, false, {"CreateFinish"}, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cDIB d;
    ASSERT_TRUE(d.Create(4, 4, 24));
    d.PicIndex = 3;
    d.picType(4);
    plat::HBITMAP old = d.hDib();
    // The recorder is attached after the setup Create, so only the call under test is logged.
    imgtest::EventRecorder rec(d);
    EXPECT_EQ(d.Create(c.w, c.h, c.bits), c.result);
    EXPECT_EQ(rec.log, c.events);
    EXPECT_EQ(d.Width(), c.width);
    EXPECT_EQ(d.Height(), c.height);
    EXPECT_EQ(d.ColorBit(), c.colorBit);
    if (c.keepsOld) {
      EXPECT_EQ(d.hDib(), old);
      EXPECT_EQ(d.PicIndex, 3);
      EXPECT_EQ(d.picType(), 4);
      continue;
    }
    EXPECT_EQ(d.PicIndex, 0);
    EXPECT_EQ(static_cast<bool>(d.hDib()), c.result);
    EXPECT_EQ(d.lpBits() != nullptr, c.result);
    EXPECT_EQ(static_cast<bool>(d.hdc()), c.result);
    // The previous section is gone.
    EXPECT_EQ(plat::GetObjectType(old), 0u);
    // picType is reset to 1 only on the paths that fire CreateFinish.
    if (!c.events.empty()) {
      EXPECT_EQ(d.picType(), 1);
    }
  }
}

// Pixel memory is limited to 2^31 - 1 bytes; sizes are worked out in 64 bits
// (65536 x 65536 x 4 wraps to 0 in 32 bits).
TEST(cDIB, RefusesImagesBeyondTheSizeLimit) {
  // Each case exceeds 2^31 - 1 bytes. For example, a 46341 stride times 46341 rows is 2147488281
  // bytes. 0x7FFFFFFF pixels at 32 bits already overflow a 32-bit stride.
  struct Case { int w, h, bits; } cases[] = {
      {65536, 65536, 32}, {32768, 32768, 24}, {46341, 46341, 8}, {0x7FFFFFFF, 1, 32},
      {0x40000000, 2, 8}, {1, 0x7FFFFFFF, 8},
  };
  for (const auto& c : cases) {
    cDIB d;
    ASSERT_TRUE(d.Create(2, 2, 24));
    imgtest::EventRecorder rec(d);
    EXPECT_FALSE(d.Create(c.w, c.h, c.bits)) << c.w << "x" << c.h << " at " << c.bits;
    EXPECT_FALSE(d.hDib());
    EXPECT_FALSE(d.hdc());
    EXPECT_EQ(d.lpBits(), nullptr);
    EXPECT_EQ(rec.log, Log{"CreateFinish"});
    EXPECT_EQ(d.Size(), 0u);
    // The refused dimensions stay in the header, so stride times height must still be above the
    // limit.
    EXPECT_GT(d.widthBytes() * d.Height(), cDIB::MaxPixelBytes);
  }
}

TEST(cDIB, ColorModeRule) {
  // Mode 1 is 1 bit and mode 3 is any other indexed image. Mode 2 is an 8-bit image whose palette
  // entries all have equal red, green and blue; a single 0x808081 breaks that. Mode 4 is 16 or 24
  // bits and mode 5 is 32 bits.
  struct Case { int bits; std::vector<uint32_t> palette; int mode; } cases[] = {
      {1, {}, 1},
      {4, {}, 3},
      {8, {}, 3},                             // empty palette is not grey
      {8, {0x000000, 0x808080, 0xFFFFFF}, 2},
      {8, {0x000000, 0x808081}, 3},
      {16, {}, 4},
      {24, {}, 4},
      {32, {}, 5},
  };
  for (const auto& c : cases) {
    cDIB d;
    if (!c.palette.empty()) {
      d.PAL.InitializePalette(static_cast<int16_t>(c.palette.size()));
      for (size_t i = 0; i < c.palette.size(); ++i)
        d.PAL.SetRGB(static_cast<uint8_t>(i), static_cast<int32_t>(
            ((c.palette[i] & 0xFF) << 16) | (c.palette[i] & 0xFF00) | (c.palette[i] >> 16)));
    }
    ASSERT_TRUE(d.Create(3, 3, c.bits));
    EXPECT_EQ(d.DIBColorMode, c.mode) << c.bits << " bits";
  }
}

TEST(cDIB, DestroyTwiceKeepsHeaderAndSettings) {
  cDIB d;
  ASSERT_TRUE(d.Create(6, 5, 8));
  d.PicIndex = 2;
  d.PixelBit(4);
  d.picType(7);
  plat::HDC dc = d.hdc();
  d.Destroy();
  // A second Destroy must change nothing. Afterwards the header, PixelBit and picType survive,
  // while the handles and PicIndex are cleared.
  d.Destroy();
  EXPECT_FALSE(d.hDib());
  EXPECT_FALSE(d.hdc());
  EXPECT_EQ(d.lpBits(), nullptr);
  EXPECT_EQ(d.PicIndex, 0);
  EXPECT_EQ(plat::GetObjectType(dc), 0u);
  EXPECT_EQ(d.Width(), 6);
  EXPECT_EQ(d.Height(), 5);
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(d.PixelBit(), 4);
  EXPECT_EQ(d.picType(), 7);
  EXPECT_TRUE(imgtest::ReadPixels(d).empty());
}

TEST(cDIB, BackColorFill) {
  // The back colour uses red in the low byte, and pixels read back as 0xRRGGBB. Any negative
  // value, including the system colours with their top bit set, skips the fill and leaves zeros.
  struct Case { int bits; int32_t back; uint32_t want; } cases[] = {
      {32, 0x00563412, 0x00123456},  // fourth byte 0
      {24, 0x00563412, 0x123456},
      {32, -1, 0},                   // no fill
      {24, static_cast<int32_t>(0x80000005), 0},  // system colours are negative: no fill
  };
  for (const auto& c : cases) {
    cDIB d;
    ASSERT_TRUE(d.Create(3, 2, c.bits, c.back));
    EXPECT_EQ(imgtest::ReadPixels(d), std::vector<uint32_t>(6, c.want)) << std::hex << c.back;
  }
}

TEST(cDIB, PixelsByAddressAndByDrawingCalls) {
  cDIB d;
  // Picture rows top first: row 0 = red, green; row 1 = blue, white.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}));
  // The first row in memory is the bottom picture row.
  const uint8_t* mem = d.lpBits();
  // Rows are stored bottom-up in blue, green, red order, so the first bytes belong to the
  // bottom-left blue pixel: byte 0 is blue 0xFF and byte 2 is red 0.
  EXPECT_EQ(mem[0], 0xFF);  // blue pixel: B
  EXPECT_EQ(mem[2], 0x00);
  // Drawing calls use top-down coordinates, so y 0 is the red top row.
  EXPECT_EQ(plat::GetPixel(d.hdc(), 0, 0), plat::RGB(255, 0, 0));
  EXPECT_EQ(plat::GetPixel(d.hdc(), 0, 1), plat::RGB(0, 0, 255));
  plat::SetPixel(d.hdc(), 1, 1, plat::RGB(1, 2, 3));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x010203}));
}

TEST(cDIB, IndexedImagesRoundTrip) {
  // 16-bit values up to 0x7FFF and 32-bit values with any top byte must come back unchanged.
  struct Case { int bits; std::vector<uint32_t> px; std::vector<uint32_t> pal; } cases[] = {
      {1, {1, 0, 1, 0, 0, 1, 1, 1, 0}, {0x000000, 0xFFFFFF}},
      {4, {15, 0, 3, 7, 8, 1, 2, 14, 9}, std::vector<uint32_t>(16, 0x102030)},
      {8, {200, 0, 255, 1, 17, 3, 9, 128, 64}, std::vector<uint32_t>(256, 0x445566)},
      {16, {0x7FFF, 0, 0x1234, 0x001F, 0x03E0, 0x7C00, 1, 2, 3}, {}},
      {32, {0xFF000000, 0x01020304, 0, 0x80FFFFFF, 5, 6, 7, 8, 9}, {}},
  };
  for (const auto& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, c.bits, c.px, c.pal)) << c.bits;
    EXPECT_EQ(imgtest::ReadPixels(d), c.px) << c.bits;
  }
  // The section's colour table holds the palette.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 1, {1}, {0x102030, 0xA0B0C0}));
  plat::RGBQUAD table[2];
  ASSERT_EQ(plat::GetDIBColorTable(d.hdc(), 0, 2, table), 2u);
  EXPECT_EQ(table[1].rgbRed, 0xA0);
  EXPECT_EQ(table[1].rgbBlue, 0xC0);
  EXPECT_EQ(plat::GetPixel(d.hdc(), 0, 0), plat::RGB(0xA0, 0xB0, 0xC0));
}

TEST(cDIB, GetHDCBitOfAContextWithoutBitmap) {
  // A fresh memory context has no DIB selected, and both it and a null context report 0 bits.
  plat::HDC dc = plat::CreateCompatibleDC(plat::HDC());
  EXPECT_EQ(cDIB::GetHDCBit(dc), 0);
  plat::DeleteDC(dc);
  EXPECT_EQ(cDIB::GetHDCBit(plat::HDC()), 0);
}

TEST(cDIB, ReleasesItsPlatformObjects) {
  {
    // Objects the platform creates on first use are made here, so they are not counted in the
    // before value.
    cDIB warm;  // the platform's stock objects come into being on first use
    warm.Create(1, 1, 24, 0);
  }
  size_t before = plat::registry::LiveCount();
  {
    cDIB d;
    ASSERT_TRUE(d.Create(4, 4, 8, 0xFF));
    d.PAL.CreateGreys_256();
    // Re-creating must release the 8-bit section, its context and whatever CreateGreys_256
    // allocated. The destructor must then free the 32-bit image, or the live count grows.
    ASSERT_TRUE(d.Create(8, 8, 32, 0));
  }
  EXPECT_EQ(plat::registry::LiveCount(), before);
}

}  // namespace
