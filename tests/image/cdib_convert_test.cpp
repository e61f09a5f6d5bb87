#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"
#include "image/mdlRes.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using imgtest::EventRecorder;
using imgtest::MakeImage;
using imgtest::ReadPixels;
using Px = std::vector<uint32_t>;

// The 16 colours of the EGA palette as 0xRRGGBB.
const Px kEga = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Palette entries as 0xRRGGBB.
Px Palette(const cDIB& d) {
  Px p;
  for (int i = 0; i < d.PAL.Count(); ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    p.push_back(uint32_t{d.PAL.rgbR(e)} << 16 | uint32_t{d.PAL.rgbG(e)} << 8 | d.PAL.rgbB(e));
  }
  return p;
}

// Colours of an indexed image's pixels through its palette.
Px Colours(const cDIB& d) {
  const Px pal = Palette(d);
  Px out;
  for (uint32_t i : ReadPixels(d)) out.push_back(i < pal.size() ? pal[i] : 0xDEADBEEF);
  return out;
}

TEST(ChangeBitMode, DepthTable) {
  struct Case {
    const char* name;
    int32_t fromBits;
    Px pixels, palette;
    int32_t to, mode16;
    Px toPalette;  // palette set before the call (indexed targets)
    int32_t result, colorBit, pixelBit, colorMode;
    Px expect;  // in the fixture form of the resulting depth
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"same depth", 24, {0x102030, 0x405060}, {}, 24, 0, {}, 0, 24, 24, 4, {0x102030, 0x405060}, {}},
      {"8 to 24", 8, {1, 0}, {0x102030, 0xA0B0C0}, 24, 0, {}, 24, 24, 24, 4, {0xA0B0C0, 0x102030},
       {"PaintFinish", "CreateFinish"}},
      {"24 to 32 opaque", 24, {0x102030, 0x405060}, {}, 32, 0, {}, 32, 32, 32, 5, {0xFF102030, 0xFF405060},
       {"PaintFinish", "CreateFinish"}},
      // A 32-bit picture is composited over black: (16, 32, 48) x 128 / 255.
      {"32 to 24", 32, {0x80102030, 0x00405060}, {}, 24, 0, {}, 24, 24, 24, 4, {0x081018, 0x000000},
       {"PaintFinish", "CreateFinish"}},
      // Nearest EGA entries: (200,30,30) red 9, (100,100,100) grey 8,
      // (10,10,140) navy 4, (250,250,240) white 15.
      {"24 to 4", 24, {0xC81E1E, 0x646464, 0x0A0A8C, 0xFAFAF0}, {}, 4, 0, kEga, 4, 8, 4, 3, {9, 8, 4, 15},
       {"PaintFinish", "CreateFinish"}},
      {"24 to 8 grey", 24, {0x000000, 0x7F7F7F, 0x818181, 0xFFFFFF}, {}, 8, 0, {}, 8, 8, 8, 2,
       {0, 127, 129, 255}, {"PaintFinish", "CreateFinish"}},
      {"32 to 1", 32, {0xFF202020, 0xFFE0E0E0, 0x00F00000}, {}, 1, 0, {0x000000, 0xFFFFFF}, 1, 1, 1, 1,
       {0, 1, 0}, {"PaintFinish", "CreateFinish"}},
      // 16 bits in 32-bit storage: 5 -> 8 (layout 0); red and blue 5 -> 8,
      // green 5 -> 4, 255 -> 248 and 252 (five-six-five, layouts 1 and 2).
      {"16 layout 0", 24, {0x050505, 0xFFFFFF}, {}, 16, 0, {}, 16, 32, 16, 5, {0xFF080808, 0xFFFFFFFF},
       {"CreateFinish"}},
      {"16 layout 1", 24, {0x050505, 0xFFFFFF}, {}, 16, 1, {}, 16, 32, 16, 5, {0xFF080408, 0xFFF8FCF8},
       {"CreateFinish"}},
      {"16 layout 2", 32, {0x00050505, 0x12FFFFFF}, {}, 16, 2, {}, 16, 32, 16, 5, {0xFF080408, 0xFFF8FCF8},
       {"CreateFinish"}},
      {"unknown depth", 24, {0x102030}, {}, 7, 0, {}, 7, 24, 24, 4, {0x102030}, {}},
      {"unknown 16-bit layout", 24, {0x102030}, {}, 16, 3, {}, -1, 24, 24, 4, {0x102030}, {}},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, static_cast<int32_t>(c.pixels.size()), 1, c.fromBits, c.pixels, c.palette));
    if (!c.toPalette.empty()) {
      d.PAL.InitializePalette(static_cast<int16_t>(c.toPalette.size()));
      for (size_t i = 0; i < c.toPalette.size(); ++i)
        d.PAL.SetRGB(static_cast<uint8_t>(i), static_cast<int32_t>((c.toPalette[i] & 0xFF) << 16 |
                                                                  (c.toPalette[i] & 0xFF00) | c.toPalette[i] >> 16));
      d.PAL.pvBuildLogicalPalette();
    } else if (c.to == 8) {
      d.PAL.CreateGreys_256();
    }
    d.picType(4);
    EventRecorder rec(d);
    EXPECT_EQ(d.ChangeBitMode(c.to, c.mode16), c.result) << c.name;
    EXPECT_EQ(d.ColorBit(), c.colorBit) << c.name;
    EXPECT_EQ(d.PixelBit(), c.pixelBit) << c.name;
    EXPECT_EQ(d.DIBColorMode, c.colorMode) << c.name;
    EXPECT_EQ(d.picType(), c.events.empty() ? 4 : 1) << c.name;
    EXPECT_EQ(ReadPixels(d), c.expect) << c.name;
    EXPECT_EQ(rec.log, c.events) << c.name;
  }
}

TEST(ChangeBitMode, PaletteStaysWithTheImage) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 2, 1, 8, {0, 1}, {0x112233, 0x445566}));
  ASSERT_EQ(d.ChangeBitMode(24), 24);
  EXPECT_EQ(Palette(d), (Px{0x112233, 0x445566}));
  ASSERT_EQ(d.ChangeBitMode(8), 8);
  EXPECT_EQ(ReadPixels(d), (Px{0, 1}));
  EXPECT_EQ(Colours(d), (Px{0x112233, 0x445566}));
}

TEST(ChangeBitMode, NothingToConvert) {
  cDIB empty;
  EventRecorder rec(empty);
  EXPECT_EQ(empty.ChangeBitMode(24), -1);
  EXPECT_EQ(empty.ChangeBitMode(8), -1);
  EXPECT_TRUE(rec.log.empty());
}

// A conversion whose new image cannot be made (a row of 750 million pixels
// takes 94 MB at 1 bit but more than the pixel memory limit at 24 and 32
// bits, which the indexed depths draw through) leaves the picture, its
// depth, palette and colour mode as they were, and reports failure.
TEST(ChangeBitMode, FailedConversionKeepsThePicture) {
  cDIB d;
  ASSERT_TRUE(d.Create(750000000, 1, 1));
  d.lpBits()[0] = 0x80;
  d.PAL.CreateBlackAndWhite();
  d.picType(2);
  const uint8_t* bits = d.lpBits();
  EventRecorder rec(d);
  for (int32_t bpp : {4, 8, 24, 32}) EXPECT_EQ(d.ChangeBitMode(bpp), -1) << bpp;
  EXPECT_EQ(d.ChangeBitMode(16, 1), -1);
  for (int32_t mode : {3, 4, 5}) EXPECT_FALSE(d.ChangeColorMode(mode, 0, 0, 256)) << mode;
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(d.lpBits(), bits);
  EXPECT_EQ(d.ColorBit(), 1);
  EXPECT_EQ(d.PixelBit(), 1);
  EXPECT_EQ(d.DIBColorMode, 1);
  EXPECT_EQ(d.picType(), 2);
  EXPECT_EQ(d.PAL.Count(), 2);
  EXPECT_EQ(d.lpBits()[0], 0x80);
}

// Red (Y 76), green (150), mid greys 127 and 128, black, white, cyan, yellow.
const Px kEight = {0xFF0000, 0x00FF00, 0x7F7F7F, 0x808080, 0x000000, 0xFFFFFF, 0x00FFFF, 0xFFFF00};

TEST(ChangeColorMode, BlackAndWhite) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 4, 2, 24, kEight));
  EventRecorder rec(d);
  ASSERT_TRUE(d.ChangeColorMode(1, 1, 128, 0));
  EXPECT_EQ(d.ColorBit(), 1);
  EXPECT_EQ(d.PixelBit(), 1);
  EXPECT_EQ(d.DIBColorMode, 1);
  EXPECT_EQ(Palette(d), (Px{0x000000, 0xFFFFFF}));
  EXPECT_EQ(ReadPixels(d), (Px{0, 1, 0, 1, 0, 1, 1, 1}));  // Y < 128 black
  EXPECT_EQ(rec.log, (std::vector<std::string>{"CreateFinish", "ColorModeChanged(1)"}));
  EXPECT_FALSE(d.ChangeColorMode(1, 1, 128, 0));  // already black and white

  // Every method is the engine member of its number on a 24-bit copy.
  for (int32_t m = 0; m <= 5; ++m) {
    cDIB a, ref;
    ASSERT_TRUE(MakeImage(a, 4, 2, 24, kEight));
    ASSERT_TRUE(MakeImage(ref, 4, 2, 24, kEight));
    cDIBFilter f;
    float tile = 0.5f;
    switch (m) {
      case 0: f.二值化(ref, 0, 0xFFFFFF); break;
      case 1: f.二值化_阈值(ref, 0x40, 0, 0xFFFFFF); break;
      case 2: f.二值化_BestThreshold(ref, 0, 0xFFFFFF); break;
      case 3: f.二值化_MaxEntropy(ref, 0, 0xFFFFFF); break;
      case 4: f.二值化_Otsu(ref, 0, 0xFFFFFF); break;
      case 5: f.二值化_PTile(ref, tile, 0, 0xFFFFFF); break;
    }
    ASSERT_TRUE(a.ChangeColorMode(1, m, 0x140, 0));  // low byte 0x40
    Px want;
    for (uint32_t v : ReadPixels(ref)) want.push_back(v == 0xFFFFFF ? 1 : 0);
    EXPECT_EQ(ReadPixels(a), want) << "method " << m;
  }
  // Without a method the platform takes the nearer of black and white.
  ASSERT_TRUE(MakeImage(d, 4, 2, 24, kEight));
  ASSERT_TRUE(d.ChangeColorMode(1, 9, 0, 0));
  EXPECT_EQ(ReadPixels(d), (Px{0, 0, 0, 1, 0, 1, 1, 1}));
}

TEST(ChangeColorMode, GreyPlainAndDiffused) {
  // Top row black; bottom row red, black. Memory row 0 is the bottom row:
  // red becomes 76 and spreads (-76, -76, 179): 7/16 to its right
  // neighbour (78, 0, 0) -> 23, 5/16 above it (55, 0, 0), 1/16 above right
  // (11, 0, 0); 23 spreads (-23, -23, 55): 5/16 above (28, 0, 0), 3/16 above
  // left (65, 0, 0) -> 19, which spreads 7/16 to (48, 0, 0) -> 14.
  const Px fixture = {0x000000, 0x000000, 0xFF0000, 0x000000};
  struct Case {
    int32_t param2;
    Px expect;
    std::vector<std::string> events;
  } cases[] = {
      {0, {0, 0, 76, 0}, {"PaintFinish", "CreateFinish", "ColorModeChanged(2)"}},
      {-1, {19, 14, 76, 23},
       {"DitherRow(0)", "DitherRow(1)", "DitherFinish", "PaintFinish", "CreateFinish", "ColorModeChanged(2)"}},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, 2, 2, 24, fixture));
    EventRecorder rec(d);
    ASSERT_TRUE(d.ChangeColorMode(2, 0, c.param2, 0));
    EXPECT_EQ(d.ColorBit(), 8);
    EXPECT_EQ(d.PixelBit(), 8);
    EXPECT_EQ(d.DIBColorMode, 2);
    EXPECT_EQ(d.PAL.Count(), 256);
    EXPECT_EQ(Colours(d)[2], 0x4C4C4Cu);  // a 256-grey palette: index = level
    EXPECT_EQ(ReadPixels(d), c.expect) << c.param2;
    EXPECT_EQ(rec.log, c.events) << c.param2;
  }
  // From 32 bits the picture first goes to 24, composited over black.
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 3, 1, 32, {0xFF00FF00, 0xFF0000FF, 0x000000FF}));
  EventRecorder rec(d);
  ASSERT_TRUE(d.ChangeColorMode(2, 0, 0, 0));
  EXPECT_EQ(ReadPixels(d), (Px{150, 29, 0}));
  EXPECT_EQ(rec.log,
            (std::vector<std::string>{"PaintFinish", "PaintFinish", "CreateFinish", "CreateFinish",
                                      "ColorModeChanged(2)"}));
}

TEST(ChangeColorMode, GreyFromBlackAndWhiteAndIndexed) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 3, 1, 1, {1, 0, 1}, {0x000000, 0xFFFFFF}));
  ASSERT_TRUE(d.ChangeColorMode(2, 0, 0, 0));
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(ReadPixels(d), (Px{255, 0, 255}));
  EXPECT_EQ(d.DIBColorMode, 2);

  // Indexed: each index becomes the grey of its colour, no re-creation.
  ASSERT_TRUE(MakeImage(d, 3, 1, 8, {2, 0, 1}, {0xFF0000, 0x00FF00, 0x0000FF}));
  ASSERT_EQ(d.DIBColorMode, 3);
  EventRecorder rec(d);
  ASSERT_TRUE(d.ChangeColorMode(2, 0, 0, 0));
  EXPECT_EQ(ReadPixels(d), (Px{29, 76, 150}));
  EXPECT_EQ(d.PAL.Count(), 256);
  EXPECT_EQ(Colours(d), (Px{0x1D1D1D, 0x4C4C4C, 0x969696}));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"DitherFinish", "ColorModeChanged(2)"}));

  // 4-bit storage goes to 8 bits first, where the grey table fits.
  ASSERT_TRUE(MakeImage(d, 3, 1, 4, {9, 10, 12}, kEga));
  ASSERT_EQ(d.DIBColorMode, 3);
  ASSERT_TRUE(d.ChangeColorMode(2, 0, 0, 0));
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(ReadPixels(d), (Px{76, 150, 29}));
  EXPECT_EQ(Colours(d), (Px{0x4C4C4C, 0x969696, 0x1D1D1D}));
}

TEST(ChangeColorMode, Indexed) {
  // Black and white becomes 8-bit storage with its two colours.
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 3, 1, 1, {1, 0, 1}, {0x000000, 0xFFFFFF}));
  ASSERT_TRUE(d.ChangeColorMode(3, 0, 0, 256));
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(d.DIBColorMode, 3);
  EXPECT_EQ(Colours(d), (Px{0xFFFFFF, 0x000000, 0xFFFFFF}));
  // A grey image keeps its storage and palette.
  ASSERT_TRUE(MakeImage(d, 2, 1, 8, {3, 200}));
  d.PAL.CreateGreys_256();
  d.UpdateColorMode();
  ASSERT_EQ(d.DIBColorMode, 2);
  EventRecorder rec(d);
  ASSERT_TRUE(d.ChangeColorMode(3, 0, 0, 256));
  EXPECT_EQ(ReadPixels(d), (Px{3, 200}));
  EXPECT_EQ(d.DIBColorMode, 3);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"ColorModeChanged(3)"}));

  // The current palette, nearest entries without diffusion.
  ASSERT_TRUE(MakeImage(d, 4, 1, 24, {0xC81E1E, 0x646464, 0x0A0A8C, 0xFAFAF0}));
  d.PAL.CreateEGA();
  ASSERT_TRUE(d.ChangeColorMode(3, 1, 0, 256));
  EXPECT_EQ(ReadPixels(d), (Px{9, 8, 4, 15}));
  EXPECT_EQ(Palette(d), kEga);

  // An optimal palette of more entries than colours keeps every colour, so
  // diffusion has no error to spread.
  const Px four = {0x102030, 0xF0E0D0, 0x102030, 0x00FF00, 0x0000FF, 0xF0E0D0};
  ASSERT_TRUE(MakeImage(d, 3, 2, 24, four));
  rec.Clear();
  ASSERT_TRUE(d.ChangeColorMode(3, 0, -1, 16));
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(d.PAL.Count(), 16);
  EXPECT_EQ(Colours(d), four);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"DitherRow(0)", "DitherRow(1)", "DitherFinish", "PaintFinish",
                                               "CreateFinish", "ColorModeChanged(3)"}));

  // Colour pad 100: its 256 colours become the palette.
  std::vector<uint8_t> pad = mdlRes::LoadResBytes(100, "COLORPAD");
  ASSERT_EQ(pad.size(), 768u);
  ASSERT_TRUE(MakeImage(d, 1, 1, 24, {uint32_t{pad[30]} << 16 | uint32_t{pad[31]} << 8 | pad[32]}));
  ASSERT_TRUE(d.ChangeColorMode(3, 2, 0, 256));
  ASSERT_EQ(d.PAL.Count(), 256);
  for (int n = 0; n < 256; ++n)
    EXPECT_EQ(Palette(d)[n], uint32_t{pad[3 * n]} << 16 | uint32_t{pad[3 * n + 1]} << 8 | pad[3 * n + 2]) << n;
  EXPECT_EQ(Colours(d)[0], Palette(d)[10]);
}

TEST(ChangeColorMode, RgbAndArgb) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 2, 1, 8, {1, 0}, {0x102030, 0xA0B0C0}));
  ASSERT_TRUE(d.ChangeColorMode(4, 0, 0, 0));
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(ReadPixels(d), (Px{0xA0B0C0, 0x102030}));
  EventRecorder rec(d);
  ASSERT_TRUE(d.ChangeColorMode(5, 0, 0, 0));
  EXPECT_EQ(ReadPixels(d), (Px{0xFFA0B0C0, 0xFF102030}));
  EXPECT_EQ(rec.log, (std::vector<std::string>{"PaintFinish", "CreateFinish", "ColorModeChanged(5)"}));
  // A 24-bit image whose mode was set otherwise keeps its storage.
  ASSERT_TRUE(MakeImage(d, 1, 1, 24, {0x123456}));
  d.DIBColorMode = 3;
  ASSERT_TRUE(d.ChangeColorMode(4, 0, 0, 0));
  EXPECT_EQ(d.DIBColorMode, 4);
  EXPECT_EQ(ReadPixels(d), (Px{0x123456}));
}

TEST(ChangeColorMode, RefusedWithNothingChanged) {
  struct Case {
    const char* name;
    int32_t mode, p1, p2, p3;
    bool emptyPalette;
  } cases[] = {
      {"current mode", 4, 0, 0, 0, false},
      {"mode 0", 0, 0, 0, 0, false},
      {"mode 6", 6, 0, 0, 0, false},
      {"mode -1", -1, 0, 0, 0, false},
      {"colour pad that does not exist", 3, 40, 0, 256, false},
      {"current palette empty", 3, 1, 0, 256, true},
      {"current palette empty, diffused", 3, -5, -1, 256, true},
      {"optimal palette of no colours", 3, 0, -1, 0, false},
      {"optimal palette of 300 colours", 3, 0, 0, 300, false},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, 2, 1, 24, {0x102030, 0x405060}));
    if (!c.emptyPalette) d.PAL.CreateEGA();
    EventRecorder rec(d);
    EXPECT_FALSE(d.ChangeColorMode(c.mode, c.p1, c.p2, c.p3)) << c.name;
    EXPECT_EQ(d.DIBColorMode, 4) << c.name;
    EXPECT_EQ(d.ColorBit(), 24) << c.name;
    EXPECT_EQ(d.PAL.Count(), c.emptyPalette ? 0 : 16) << c.name;
    EXPECT_EQ(ReadPixels(d), (Px{0x102030, 0x405060})) << c.name;
    EXPECT_TRUE(rec.log.empty()) << c.name;
  }
  cDIB empty;
  EXPECT_FALSE(empty.ChangeColorMode(4, 0, 0, 0));
}

TEST(Dither, ColourPalette) {
  // Black and white palette, two pixels of grey 100: level 6 (102) is
  // nearer black; with diffusion the second pixel gets 100 x 7 \ 16 = 43
  // more, 143 (level 8, 136) is nearer white.
  for (bool diffuse : {false, true}) {
    cDIB d;
    ASSERT_TRUE(MakeImage(d, 2, 1, 32, {0x80646464, 0x11646464}));
    d.PAL.CreateBlackAndWhite();
    EventRecorder rec(d);
    d.DitherToColorPalette(diffuse);
    EXPECT_EQ(ReadPixels(d), diffuse ? (Px{0x80000000, 0x11FFFFFF}) : (Px{0x80000000, 0x11000000}));
    EXPECT_EQ(rec.log, (std::vector<std::string>{"DitherRow(0)", "DitherFinish"}));
  }
  // Other depths: nothing, no event.
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 2, 1, 8, {0, 1}, {0x102030, 0x405060}));
  EventRecorder rec(d);
  d.DitherToColorPalette(true);
  EXPECT_EQ(ReadPixels(d), (Px{0, 1}));
  EXPECT_TRUE(rec.log.empty());
  cDIB empty;
  empty.DitherToColorPalette(true);
  empty.DitherToGreyPalette(true);
}

TEST(Dither, GreyKeepsTrueColourPixels) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 2, 1, 24, {0xFF0000, 0x000000}));
  d.DitherToGreyPalette(true);
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(ReadPixels(d), (Px{0x4C4C4C, 0x171717}));  // (78, 0, 0) -> 23
  ASSERT_TRUE(MakeImage(d, 2, 1, 24, {0xFF0000, 0x000000}));
  d.DitherToGreyPalette(false);
  EXPECT_EQ(ReadPixels(d), (Px{0x4C4C4C, 0x000000}));
  for (int bits : {1, 4, 16}) {
    cDIB o;
    ASSERT_TRUE(o.Create(2, 2, bits));
    EventRecorder rec(o);
    o.DitherToGreyPalette(true);
    EXPECT_TRUE(rec.log.empty()) << bits;
  }
}

TEST(CountColors, Cases) {
  cDIB d;
  ASSERT_TRUE(MakeImage(d, 3, 1, 24, {0x102030, 0x405060, 0x102030}));
  EXPECT_EQ(d.CountColors(), 2);
  ASSERT_TRUE(MakeImage(d, 2, 2, 32, {0x00102030, 0x00405060, 0x00000000, 0x00FFFFFF}));
  EXPECT_EQ(d.CountColors(), 0);
  ASSERT_TRUE(MakeImage(d, 2, 2, 32, {0x00102030, 0x01405060, 0xFF405060, 0x80FFFFFF}));
  EXPECT_EQ(d.CountColors(), 2);
  // 8 bits: indexes in use; two entries of one colour count twice.
  ASSERT_TRUE(MakeImage(d, 3, 1, 8, {0, 1, 1}, {0x808080, 0x808080}));
  EXPECT_EQ(d.CountColors(), 2);
  Px all(512);
  for (int i = 0; i < 512; ++i) all[i] = static_cast<uint32_t>(i & 255);
  ASSERT_TRUE(MakeImage(d, 256, 2, 8, all));
  EXPECT_EQ(d.CountColors(), 256);
  // 1 bit: one value, then two; the filler bits of the rows do not count.
  ASSERT_TRUE(MakeImage(d, 3, 2, 1, {1, 1, 1, 1, 1, 1}, {0x000000, 0xFFFFFF}));
  EXPECT_EQ(d.CountColors(), 1);
  ASSERT_TRUE(MakeImage(d, 3, 2, 1, {1, 1, 1, 1, 0, 1}, {0x000000, 0xFFFFFF}));
  EXPECT_EQ(d.CountColors(), 2);
  for (int bits : {4, 16}) {
    ASSERT_TRUE(d.Create(2, 2, bits));
    EXPECT_EQ(d.CountColors(), 0) << bits;
  }
  cDIB empty;
  EXPECT_EQ(empty.CountColors(), 0);
}

// Far more than 32767 red and blue pairs: every colour counts.
TEST(CountColors, EveryDistinctColour) {
  cDIB d;
  Px px(256 * 256 * 2);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 256; ++x)
      px[static_cast<size_t>(y) * 256 + x] = static_cast<uint32_t>(x << 16 | ((x * 7 + y) & 255) << 8 | (y & 255));
  ASSERT_TRUE(MakeImage(d, 256, 512, 24, px));
  // (x, y) and (x, y + 256) differ in green by 0: each colour twice.
  EXPECT_EQ(d.CountColors(), 65536);
}

// Against ImageMagick's count of unique colours on random pixels.
TEST(CountColors, MatchesImageMagick) {
  if (std::system("identify -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify not installed";
  const int32_t W = 512, H = 384;
  Px px(static_cast<size_t>(W) * H);
  uint32_t s = 99;
  for (uint32_t& v : px) {
    s = s * 1664525u + 1013904223u;
    v = (s >> 8) & 0x3FFFFF;  // some repeats
  }
  cDIB d;
  ASSERT_TRUE(MakeImage(d, W, H, 24, px));
  std::string tmpl = (std::filesystem::temp_directory_path() / "lumora_count_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl, in = dir / "in.ppm", out = dir / "count.txt";
  {
    std::ofstream f(in, std::ios::binary);
    f << "P6\n" << W << " " << H << "\n255\n";
    for (uint32_t v : px) {
      const char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
      f.write(rgb, 3);
    }
  }
  const std::string cmd = "identify -format %k '" + in.string() + "' > '" + out.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int32_t theirs = -1;
  std::ifstream(out) >> theirs;
  std::filesystem::remove_all(dir);
  EXPECT_GT(theirs, 150000);
  EXPECT_EQ(d.CountColors(), theirs);
}

}  // namespace

// A sheet of the colour modes on a photo-like picture, written to
// conversion_sheet.png (through ImageMagick) in the working folder for
// looking at: the original; black and white by Otsu; grey plain and
// diffused; 16 optimal colours nearest and diffused; colour pad 100
// diffused; 4 optimal colours diffused. Each panel holds only the colours
// its mode allows.
TEST(ChangeColorMode, ConversionSheet) {
  const int32_t w = 240, h = 160;
  Px photo(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const double u = x / double(w), v = y / double(h);
      auto c = [](double t) { return static_cast<uint32_t>(std::lround(std::fmin(255, std::fmax(0, t)))); };
      const uint32_t r = c(120 + 110 * std::sin(6.1 * u + 2.3 * v)), g = c(110 + 100 * std::sin(4.7 * v - 3.1 * u + 1)),
                     b = c(100 + 100 * std::cos(5.3 * u + 4.1 * v));
      photo[static_cast<size_t>(y) * w + x] = r << 16 | g << 8 | b;
    }
  struct Panel {
    int32_t mode, p1, p2, p3, maxColours;
    bool grey;
  } panels[] = {{0, 0, 0, 0, 1 << 24, false},  {1, 4, 0, 0, 2, true},     {2, 0, 0, 0, 256, true},
                {2, 0, -1, 0, 256, true},      {3, 0, 0, 16, 16, false},  {3, 0, -1, 16, 16, false},
                {3, 2, -1, 256, 256, false},   {3, 0, -1, 4, 4, false}};
  const int32_t cols = 4, SW = cols * w, SH = 2 * h;
  Px sheet(static_cast<size_t>(SW) * SH);
  for (int i = 0; i < 8; ++i) {
    const Panel& p = panels[i];
    cDIB d;
    ASSERT_TRUE(MakeImage(d, w, h, 24, photo));
    if (p.mode) {
      ASSERT_TRUE(d.ChangeColorMode(p.mode, p.p1, p.p2, p.p3)) << i;
      EXPECT_EQ(d.ChangeBitMode(24), 24) << i;
    }
    EXPECT_LE(d.CountColors(), p.maxColours) << i;
    const Px px = ReadPixels(d);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t v = px[static_cast<size_t>(y) * w + x];
        if (p.grey) {
          EXPECT_TRUE((v >> 16) == (v & 255) && ((v >> 8) & 255) == (v & 255)) << i;
        }
        sheet[static_cast<size_t>(y + (i / cols) * h) * SW + x + (i % cols) * w] = v;
      }
  }
  std::ofstream f("conversion_sheet.ppm", std::ios::binary);
  f << "P6\n" << SW << " " << SH << "\n255\n";
  for (uint32_t v : sheet) {
    const char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
    f.write(rgb, 3);
  }
  f.close();
  if (std::system("convert conversion_sheet.ppm conversion_sheet.png 2>/dev/null") == 0)
    std::remove("conversion_sheet.ppm");
}
