// cDIB drawing onto device contexts and the alpha byte of 32-bit images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/gdi/gdi.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using imgtest::MakeImage;
using imgtest::ReadPixels;
using Log = std::vector<std::string>;

// A w x h image at bits, every pixel `colour` (0xAARRGGBB at 32 bits,
// 0xRRGGBB at 24).
void Fill(cDIB& d, int w, int h, int bits, uint32_t colour) {
  // Builds w * h copies of `colour`, with the count widened to size_t before multiplying; a failed
  // ASSERT_TRUE returns from Fill only, so the calling test records the failure and carries on.
  ASSERT_TRUE(MakeImage(d, w, h, bits, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour)));
}

// The bounding box (w, h) of pixels that differ from `background`, checking
// that the box starts at the origin.
std::pair<int, int> DrawnBox(const cDIB& d, uint32_t background) {
  auto px = ReadPixels(d);
  // The box is measured from (0, 0): a single differing pixel at (2, 1) gives (3, 2), and an image
  // that is all background gives (0, 0).
  int w = 0, h = 0;
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x)
      if (px[y * d.Width() + x] != background) {
        w = std::max(w, x + 1);
        h = std::max(h, y + 1);
      }
  return {w, h};
}

TEST(cDIBPaint, ScaleFactorSizesRoundHalfToEven) {
  // 101 x 101 at 50 % is 50.5 -> 50; 3 x 3 at 150 % is 4.5 -> 4; other
  // depths stretch by blits, 32 bits through GDI+.
  struct Case {
    int side, bits, scale, drawn;
  } cases[] = {{101, 24, 50, 50}, {3, 32, 150, 4}, {3, 24, 150, 4}, {101, 32, 50, 50}, {5, 8, 100, 5}};
  for (const Case& c : cases) {
    cDIB src, dst;
    if (c.bits == 8) {
      // The 8-bit source has every index 1, which its two-entry palette maps to red, so each depth
      // should put the same red at the destination's top-left pixel.
      ASSERT_TRUE(MakeImage(src, c.side, c.side, 8, std::vector<uint32_t>(c.side * c.side, 1), {0, 0xFF0000}));
    } else {
      Fill(src, c.side, c.side, c.bits, 0xFFFF0000);
    }
    // The white 120 x 120 destination is larger than any drawn size, so DrawnBox measures only
    // what Paint drew.
    Fill(dst, 120, 120, 24, 0xFFFFFF);
    imgtest::EventRecorder rec(src);
    // Zero sizes with a percent scale: the drawn side is side * scale / 100, rounded half to even;
    // 3 * 150 / 100 = 4.5 gives 4, and 5 * 100 / 100 gives 5.
    src.Paint(dst.hdc(), 0, 0, 0, 0, 0, 0, c.scale);
    EXPECT_EQ(DrawnBox(dst, 0xFFFFFF), std::make_pair(c.drawn, c.drawn)) << c.side << " at " << c.bits;
    EXPECT_EQ(ReadPixels(dst)[0], 0xFF0000u);
    EXPECT_EQ(rec.log, Log{"PaintFinish"});
  }
}

TEST(cDIBPaint, EmptyImageDrawsNothingButRaisesPaintFinish) {
  cDIB empty, dst;
  Fill(dst, 4, 4, 24, 0x123456);
  imgtest::EventRecorder rec(empty);
  empty.Paint(dst.hdc());
  // A 2 x 2 destination still draws nothing, because the image has no pixels; only the event is
  // raised.
  empty.Stretch(dst.hdc(), 0, 0, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(rec.log, (Log{"PaintFinish", "PaintFinish"}));
  EXPECT_EQ(ReadPixels(dst), std::vector<uint32_t>(16, 0x123456));
}

TEST(cDIBPaint, StretchChoosesTheModeByGrowth) {
  struct Case {
    int nw, nh, dw, dh, mode;
  } cases[] = {
      {100, 100, 200, 50, plat::COLORONCOLOR},  // the width grows
      {100, 100, 50, 200, plat::COLORONCOLOR},
      {100, 100, 50, 50, plat::HALFTONE},
      {100, 100, 100, 50, plat::HALFTONE},  // one side stays, one shrinks
      {100, 100, 100, 100, plat::BLACKONWHITE},  // equal sizes: the DC's mode is left alone
  };
  cDIB src;
  Fill(src, 100, 100, 24, 0x00FF00);
  for (const Case& c : cases) {
    cDIB dst;
    // Each case gets a fresh black destination. The mode read back is either the one Stretch set
    // or, for equal sizes, the mode the new DC already had.
    Fill(dst, 200, 200, 24, 0);
    // A new recorder for each case on the shared source, so the log holds only this case's event.
    imgtest::EventRecorder rec(src);
    src.Stretch(dst.hdc(), 0, 0, 0, 0, c.nw, c.nh, c.dw, c.dh);
    EXPECT_EQ(plat::GetStretchBltMode(dst.hdc()), c.mode) << c.dw << "x" << c.dh;
    // Green differs from the black background everywhere it is drawn, so the box equals the
    // requested destination size.
    EXPECT_EQ(DrawnBox(dst, 0), std::make_pair(c.dw, c.dh));
    EXPECT_EQ(rec.log, Log{"PaintFinish"});
  }
}

TEST(cDIBPaint, HalftoneShrinkAveragesAndEnlargeRepeats) {
  cDIB src;
  // Columns alternate black and white: shrinking halftone averages them.
  ASSERT_TRUE(MakeImage(src, 4, 1, 24, {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF}));
  cDIB dst;
  Fill(dst, 8, 1, 24, 0x123456);
  // 4 to 2 columns shrinks, so HALFTONE is used: each black and white pair averages to 0x80 in
  // every channel.
  src.Stretch(dst.hdc(), 0, 0, 0, 0, 4, 1, 2, 1);
  EXPECT_EQ(ReadPixels(dst)[0], 0x808080u);  // (0 + 255) / 2 rounded half up
  // 4 to 8 columns grows, so COLORONCOLOR is used and each source column is repeated twice.
  src.Stretch(dst.hdc(), 0, 0, 0, 0, 4, 1, 8, 1);
  EXPECT_EQ(ReadPixels(dst), (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF}));
}

// A 4 x 3 picture with a different opaque colour per pixel.
std::vector<uint32_t> Grid() {
  std::vector<uint32_t> px;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) px.push_back(0xFF000000u | (x * 60u) << 16 | (y * 100u) << 8 | 7u);
  return px;
}

TEST(cDIBPaint, AlphaPaintKeepsThePictureUprightAtItsOffsets) {
  cDIB src, dst;
  ASSERT_TRUE(MakeImage(src, 4, 3, 32, Grid()));
  ASSERT_TRUE(dst.Create(9, 8, 32));
  // Source rectangle (1, 1) 2 x 2 to (5, 6).
  src.AlphaPaintPicture(dst.hdc(), 5, 6, 2, 2, 1, 1, 2, 2);
  auto g = Grid();
  auto d = ReadPixels(dst);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      // Destination (x, y) takes source column x - 5 + 1 and row y - 6 + 1. For example,
      // destination (6, 7) gets g[2 * 4 + 2], which is source (2, 2). Everything else stays at the
      // zeros of the new image.
      uint32_t want = (x >= 5 && x < 7 && y >= 6 && y < 8) ? g[(y - 5) * 4 + (x - 4)] : 0;
      EXPECT_EQ(d[y * 9 + x], want) << x << "," << y;
    }
  // Negative sizes mean the whole picture; onto zeros a straight-alpha
  // picture is copied exactly, alpha included.
  std::vector<uint32_t> translucent = g;
  translucent[5] = 0x80402010;
  translucent[0] = 0x00FFFFFF;
  ASSERT_TRUE(MakeImage(src, 4, 3, 32, translucent));
  cDIB copy;
  ASSERT_TRUE(copy.Create(4, 3, 32));
  // No sizes or offsets are passed, so the defaults draw the whole 4 x 3 picture at (0, 0).
  src.AlphaPaintPicture(copy.hdc());
  auto c = ReadPixels(copy);
  EXPECT_EQ(c[5], 0x80402010u);
  EXPECT_EQ(c[0], 0u);  // alpha 0 leaves the destination untouched
  // Pixel 11 is opaque and untouched in `translucent`, so it arrives as in the grid.
  EXPECT_EQ(c[11], g[11]);
}

TEST(cDIBPaint, AlphaPaintDrawsOtherDepthsWithTheirOwnColours) {
  struct Case {
    int bits;
    std::vector<uint32_t> pixels, palette;
  } cases[] = {
      {8, {1, 0, 2, 1}, {0x000000, 0xFF0000, 0x00FF00}},
      {1, {1, 0, 0, 1}, {0x0000FF, 0xFFFF00}},
      {24, {0x123456, 0xABCDEF, 0x000001, 0xFFFFFF}, {}},
  };
  for (const Case& c : cases) {
    cDIB src, dst;
    ASSERT_TRUE(MakeImage(src, 2, 2, c.bits, c.pixels, c.palette));
    // A grey destination shows whether anything was drawn, since none of the expected colours is
    // 0x777777.
    Fill(dst, 2, 2, 24, 0x777777);
    src.AlphaPaintPicture(dst.hdc());
    std::vector<uint32_t> want;
    // Indexed cases expect the palette entry for each index, and the 24-bit case expects the pixel
    // value itself.
    for (uint32_t p : c.pixels) want.push_back(c.palette.empty() ? p : c.palette[p]);
    EXPECT_EQ(ReadPixels(dst), want) << c.bits;
  }
  // 4 and 16 bits are not drawn.
  cDIB four, dst;
  // All 16 entries are red, so any drawing at all would change the grey pixel.
  ASSERT_TRUE(MakeImage(four, 1, 1, 4, {1}, std::vector<uint32_t>(16, 0xFF0000)));
  Fill(dst, 1, 1, 24, 0x777777);
  four.AlphaPaintPicture(dst.hdc());
  EXPECT_EQ(ReadPixels(dst)[0], 0x777777u);
}

TEST(cDIBPaint, AlphaPaintBlendsOntoOpaqueDestinations) {
  cDIB src, dst;
  Fill(src, 2, 2, 32, 0x80FF0000);  // red at alpha 128
  Fill(dst, 2, 2, 24, 0x0000FF);    // blue
  // Paint, not AlphaPaintPicture, is used here, and a 32-bit source is still blended by its alpha.
  src.Paint(dst.hdc());
  // (255 x 128 + 0 x 127) / 255 = 128.0; (0 x 128 + 255 x 127) / 255 = 127.0
  EXPECT_EQ(ReadPixels(dst)[3], 0x80007Fu);
}

TEST(cDIBPaint, DoAlphablendUsesTheConstantAlpha) {
  cDIB src, dst;
  Fill(src, 2, 2, 24, 0x000000);
  Fill(dst, 4, 4, 24, 0xFFFFFF);
  src.DoAlphablend(dst.hdc(), 1, 1, 2, 2, 99, 99, 128);
  auto d = ReadPixels(dst);
  // (0 x 128 + 255 x 127 + 127) / 255 = 127
  EXPECT_EQ(d[1 * 4 + 1], 0x7F7F7Fu);
  // (0, 0) and (3, 3) lie outside the 2 x 2 area drawn at (1, 1), so they stay white.
  EXPECT_EQ(d[0], 0xFFFFFFu);
  EXPECT_EQ(d[3 * 4 + 3], 0xFFFFFFu);
}

TEST(cDIBPaint, AlphaPaintPicture2And3BlendAndLeaveTheImage) {
  const std::vector<uint32_t> px = {0xFFFF0000, 0x00FF0000, 0x8000FF00, 0x80FFFFFF};
  for (int variant = 2; variant <= 3; ++variant) {
    cDIB src, dst;
    ASSERT_TRUE(MakeImage(src, 2, 2, 32, px));
    Fill(dst, 2, 2, 24, 0x000000);
    if (variant == 2) {
      src.AlphaPaintPicture2(dst.hdc());
    } else {
      src.AlphaPaintPicture3(dst.hdc());
    }
    auto d = ReadPixels(dst);
    EXPECT_EQ(d[0], 0xFF0000u) << variant;
    // An alpha of 0 leaves the black destination as it was.
    EXPECT_EQ(d[1], 0x000000u) << variant;
    // 255 x 128 / 255 = 128 onto black.
    EXPECT_EQ(d[2], 0x008000u) << variant;
    // 0x80FFFFFF gives 128 in each channel onto black.
    EXPECT_EQ(d[3], 0x808080u) << variant;
    EXPECT_EQ(ReadPixels(src), px) << variant;  // premultiplying was undone
  }
}

TEST(cDIBPaint, SetBackColorFillsWithAlphaZero) {
  cDIB d;
  Fill(d, 3, 2, 32, 0xFF112233);
  // RGB(1, 2, 3) packs as 0x00BBGGRR, and the pixels read back as red 1, green 2, blue 3 with
  // alpha 0.
  d.SetBackColor(plat::RGB(1, 2, 3));
  EXPECT_EQ(ReadPixels(d), std::vector<uint32_t>(6, 0x00010203));
}

TEST(cDIBPaint, LineRGBRamps) {
  cDIB d;
  ASSERT_TRUE(d.Create(256, 2, 32));
  // Channel 0 ramps red from 0 to 255 across the 256 columns, green is fixed at 10 and blue at 20,
  // and every row gets the same ramp.
  d.LineRGB(0, 10, 20);
  auto px = ReadPixels(d);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(px[i], 0xFF000000u | uint32_t(i) << 16 | 10u << 8 | 20u) << i;
    EXPECT_EQ(px[256 + i], px[i]);
  }
  struct Case {
    int width, channel;
    std::vector<uint32_t> row;
  } cases[] = {
      // 127.5 goes to the even 128.
      {3, 1, {0xFF0A0014, 0xFF0A8014, 0xFF0AFF14}},
      {3, 2, {0xFF0A1400, 0xFF0A1480, 0xFF0A14FF}},
      {2, 7, {0xFF000000, 0xFF000000}},
      // One column: ramp value 0 (no step to divide by).
      {1, 0, {0xFF000A14}},
  };
  for (const Case& c : cases) {
    cDIB e;
    ASSERT_TRUE(e.Create(c.width, 1, 32));
    e.LineRGB(c.channel, 10, 20);
    EXPECT_EQ(ReadPixels(e), c.row) << c.width << " channel " << c.channel;
  }
  cDIB rgb;
  Fill(rgb, 2, 1, 24, 0x123456);
  rgb.LineRGB(0, 1, 2);
  // A 24-bit image is left unchanged by LineRGB.
  EXPECT_EQ(ReadPixels(rgb), std::vector<uint32_t>(2, 0x123456));
}

TEST(cDIBPaint, Set32AlphaModes) {
  // Top-left pixel white; 0xAARRGGBB.
  const std::vector<uint32_t> px = {0x10FFFFFF, 0x800A141E, 0x00C86432, 0xFFFFFFFF};
  struct Case {
    // mode 0 sets the low byte of alpha (-1 gives 0xFF); mode 1 inverts alpha (0x10 becomes 0xEF);
    // mode 5 clears the colour of pixels whose alpha is 0; mode 6 adds alpha, clamped to 0..255
    // (0x10 + 0x70 = 0x80, 0xFF stays 0xFF, 0x10 - 0x20 gives 0).
    int mode, alpha, colour;
    std::vector<uint32_t> want;
  } cases[] = {
      {0, 0x1C8, -1, {0xC8FFFFFF, 0xC80A141E, 0xC8C86432, 0xC8FFFFFF}},  // low byte
      {0, -1, -1, {0xFFFFFFFF, 0xFF0A141E, 0xFFC86432, 0xFFFFFFFF}},
      {1, 0, -1, {0xEFFFFFFF, 0x7F0A141E, 0xFFC86432, 0x00FFFFFF}},
      // 255 - (0.587 x 20 + 0.299 x 10 + 0.114 x 30) = 236.85 -> 237;
      // 255 - (0.587 x 100 + 0.299 x 200 + 0.114 x 50) = 130.8 -> 131.
      {2, 0, -1, {0x00FFFFFF, 0xED0A141E, 0x83C86432, 0x00FFFFFF}},
      {3, 0, -1, {0x00FFFFFF, 0xE10A141E, 0x37C86432, 0x00FFFFFF}},
      {4, 0, -1, {0x00FFFFFF, 0xF50A141E, 0xCDC86432, 0x00FFFFFF}},
      {5, 0, -1, {0x10FFFFFF, 0x800A141E, 0x00000000, 0xFFFFFFFF}},
      {6, -300, -1, {0x00FFFFFF, 0x000A141E, 0x00C86432, 0x00FFFFFF}},
      {6, 300, -1, {0xFFFFFFFF, 0xFF0A141E, 0xFFC86432, 0xFFFFFFFF}},
      {6, 0x70, -1, {0x80FFFFFF, 0xF00A141E, 0x70C86432, 0xFFFFFFFF}},
      {6, -0x20, -1, {0x00FFFFFF, 0x600A141E, 0x00C86432, 0xDFFFFFFF}},
      // Colour key: the top-left pixel, or red, green, blue from 0x00BBGGRR.
      {99, 0, -1, {0x00FFFFFF, 0xFF0A141E, 0xFFC86432, 0x00FFFFFF}},
      {99, 0, 0x1E140A, {0xFFFFFFFF, 0x000A141E, 0xFFC86432, 0xFFFFFFFF}},
      {7, 0, -1, px},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, 2, 2, 32, px));
    // Every alpha in the table fits in int16_t; 0x1C8 is 456, and only its low byte 0xC8 is
    // stored.
    d.Set32Alpha(c.mode, static_cast<int16_t>(c.alpha), c.colour);
    auto got = ReadPixels(d);
    for (size_t i = 0; i < px.size(); ++i)
      EXPECT_EQ(got[i], c.want[i]) << "mode " << c.mode << " alpha " << c.alpha << " pixel " << i;
  }
  cDIB rgb;
  Fill(rgb, 2, 2, 24, 0x102030);
  // A 24-bit image has no alpha byte, so Set32Alpha leaves it unchanged.
  rgb.Set32Alpha(0, 0);
  EXPECT_EQ(ReadPixels(rgb), std::vector<uint32_t>(4, 0x102030));
}

TEST(cDIBPaint, PRGB2ARGBUnpremultiplies) {
  // B G R = 64 at A 128: 64 / 0.50196 is just below 127.5 -> 127. 20, 40, 60
  // at A 51 (0.2): 100, 200, 300 -> 255. A 0 clears the colour.
  const std::vector<uint32_t> px = {0x80404040, 0x333C2814, 0x001E140A, 0xFFC86432};
  const std::vector<uint32_t> want = {0x807F7F7F, 0x33FFC864, 0x00000000, 0xFFC86432};
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 2, 2, 32, px));
  d.PRGB2ARGB();
  EXPECT_EQ(ReadPixels(d), want);
  cDIB kept;
  ASSERT_TRUE(MakeImage(kept, 2, 2, 32, px));
  // With noARGB set, PRGB2ARGB leaves the pixels as they are.
  kept.noARGB = true;
  kept.PRGB2ARGB();
  EXPECT_EQ(ReadPixels(kept), px);
}

}  // namespace
