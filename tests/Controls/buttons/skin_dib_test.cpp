// The skin bitmap: storage sizes, painting by policy, alpha composition, the
// depth conversion and the pixel effects, with values worked by hand.
#include <gtest/gtest.h>

#include <array>

#include "Controls/buttons/cSkinDIB.h"
#include "Controls/buttons/mColor.h"
#include "platform/base/handles.h"
#include "platform/gdi/gdi.h"

namespace {

using Px = std::array<int, 4>;  // blue, green, red, fourth byte

// Pixel (x, y) from the picture's top.
uint8_t* At(const cSkinDIB& d, int x, int y) {
  return d.lpBits() + (d.Height() - 1 - y) * d.widthBytes() + x * (d.ColorBit() / 8);
}
Px Get(const cSkinDIB& d, int x, int y) {
  const uint8_t* p = At(d, x, y);
  return {p[0], p[1], p[2], d.ColorBit() == 32 ? p[3] : -1};
}
void Set(cSkinDIB& d, int x, int y, Px v) {
  uint8_t* p = At(d, x, y);
  for (int i = 0; i < d.ColorBit() / 8; ++i) p[i] = static_cast<uint8_t>(v[i]);
}

}  // namespace

TEST(SkinDIB, RowSizesByDepthAndWidth) {
  struct Case { int bits, w, row; } cases[] = {
      {1, 1, 4}, {1, 3, 4}, {1, 33, 8}, {4, 7, 4}, {4, 9, 8}, {8, 5, 8}, {8, 8, 8},
      {16, 3, 8}, {16, 2, 4}, {24, 10, 32}, {24, 1, 4}, {24, 3, 12}, {32, 3, 12},
  };
  for (const Case& c : cases) {
    cDIB_ButtonXP d;
    ASSERT_TRUE(d.Create(c.w, 2, c.bits, 0)) << c.bits;
    EXPECT_EQ(d.BytesPerScanLine(), c.row) << c.bits << " bits, width " << c.w;
    EXPECT_EQ(d.widthBytes(), c.row);
    EXPECT_EQ(d.Size(), static_cast<uint32_t>(c.row * 2));
  }
}

TEST(SkinDIB, CreateFillsAndDestroyKeepsTheHeader) {
  cDIB_ButtonXP d;
  ASSERT_TRUE(d.Create(10, 5, 24, 0x102030));
  EXPECT_EQ(d.Size(), 160u);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(Get(d, x, y), (Px{0x10, 0x20, 0x30, -1}));
  EXPECT_EQ(d.PixelBit(), 0);  // Create leaves it
  d.Destroy();
  EXPECT_EQ(d.Width(), 10);
  EXPECT_EQ(d.Height(), 5);
  EXPECT_FALSE(d.hdc());
  EXPECT_EQ(d.lpBits(), nullptr);
  EXPECT_FALSE(d.Create(4, 4, 12, 0));
  EXPECT_EQ(d.ColorBit(), 12);
  EXPECT_FALSE(d.hDib());
}

TEST(SkinDIB, BestFit) {
  cDIB_ButtonXP d;
  d.Create(200, 100, 24, 0);
  int x, y, w, h;
  d.GetBestFitInfo(100, 100, x, y, w, h, false);
  EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{0, 25, 100, 50}));
  d.GetBestFitInfo(300, 300, x, y, w, h, false);
  EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{50, 100, 200, 100}));
}

TEST(SkinDIB, PaintSizesAndWriteBack) {
  cDIB_ButtonXP src, dst;
  src.Create(100, 60, 24, 0x0000FF);
  for (int scale : {50, 100, 150}) {
    dst.Create(200, 200, 24, 0xFFFFFF);
    int xs = 0, ys = 0, w = 0, h = 0;
    src.Paint(dst.hdc(), 0, 0, xs, ys, w, h, scale);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
    const int ew = 100 * scale / 100, eh = 60 * scale / 100;
    EXPECT_EQ(Get(dst, ew - 1, eh - 1), (Px{0, 0, 255, -1})) << scale;
    EXPECT_EQ(Get(dst, ew, eh - 1), (Px{255, 255, 255, -1})) << scale;
    EXPECT_EQ(Get(dst, ew - 1, eh), (Px{255, 255, 255, -1})) << scale;
  }
  int events = 0;
  cDIB_ButtonXP empty;
  empty.events.PaintFinish = [&] { ++events; };
  empty.Paint(dst.hdc());
  EXPECT_EQ(events, 1);
}

TEST(SkinDIB, PaintPolicyOf32BitBitmaps) {
  // Premultiplied (100, 100, 100) at alpha 128, and a fully clear pixel.
  cDIB_ButtonXP button;
  cSkinDIB plain(SkinPaintPolicy::PlainCopy);
  for (cSkinDIB* s : {static_cast<cSkinDIB*>(&button), &plain}) {
    s->Create(2, 1, 32, 0);
    Set(*s, 0, 0, {100, 100, 100, 128});
    Set(*s, 1, 0, {0, 0, 0, 0});
  }
  cDIB_ButtonXP dst;
  dst.Create(2, 1, 24, 0xFFFFFF);
  button.Paint(dst.hdc());
  // 100 + 255 x (1 - 128/255) = 227; the clear pixel leaves white.
  EXPECT_NEAR(Get(dst, 0, 0)[0], 227, 1);
  EXPECT_EQ(Get(dst, 1, 0), (Px{255, 255, 255, -1}));
  plain.Paint(dst.hdc());
  EXPECT_EQ(Get(dst, 0, 0), (Px{100, 100, 100, -1}));
  EXPECT_EQ(Get(dst, 1, 0), (Px{0, 0, 0, -1}));
}

TEST(SkinDIB, AlphaPaintTable) {
  cDIB_ButtonXP s, t;
  s.Create(2, 2, 24, 0xFFFFFF);
  struct Case { int op, target, expect; } cases[] = {
      {255, 0, 255}, {0, 37, 37}, {128, 0, 128}, {51, 100, 131},  // (255 x 51 + 100 x 204) / 255 = 131
  };
  for (const Case& c : cases) {
    t.Create(2, 2, 24, static_cast<uint32_t>(c.target * 0x010101));
    s.AlphaPaint(t, static_cast<uint8_t>(c.op));
    EXPECT_EQ(Get(t, 1, 1), (Px{c.expect, c.expect, c.expect, -1})) << c.op;
  }
  // A 32-bit target counts its colours through its fourth byte: 200 at
  // alpha 128 is 100 (opacity 0 leaves just that).
  cDIB_ButtonXP s32, t32;
  s32.Create(1, 1, 32, 0);
  t32.Create(1, 1, 32, 0);
  Set(t32, 0, 0, {200, 200, 200, 128});
  s32.AlphaPaint(t32, 0);
  EXPECT_EQ(Get(t32, 0, 0), (Px{100, 100, 100, 128}));
  // A 16-bit target: nothing.
  cDIB_ButtonXP t16;
  t16.Create(2, 2, 16, 0);
  const uint8_t before = t16.lpBits()[0];
  s.AlphaPaint(t16, 255);
  EXPECT_EQ(t16.lpBits()[0], before);
}

TEST(SkinDIB, AlphaPaintKeepsToTheSmallerBitmap) {
  // A 32-bit source over a smaller 24-bit target: only the shared part, and
  // the target's colours count as opaque.
  cDIB_ButtonXP s, t;
  s.Create(9, 7, 32, 0x0000FF);
  t.Create(3, 2, 24, 0x00FF00);
  s.AlphaPaint(t, 255);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Get(t, x, y), (Px{0, 0, 255, -1}));
  cDIB_ButtonXP big;
  big.Create(9, 7, 24, 0xFFFFFF);
  t.AlphaPaint(big, 255);  // smaller source into a larger target
  EXPECT_EQ(Get(big, 0, 6), (Px{0, 0, 255, -1}));  // bottom-left: both start there
  EXPECT_EQ(Get(big, 0, 4), (Px{255, 255, 255, -1}));
}

TEST(SkinDIB, ChangeBitModeTargets) {
  cDIB_ButtonXP d;
  // 16 bits, levels 1 and 2: white to (248, 252, 248); level 0 keeps white.
  for (int mode : {0, 1, 2}) {
    d.Create(2, 1, 24, 0xFFFFFF);
    d.PixelBit(24);
    Set(d, 1, 0, {3, 4, 4, 0});  // blue 3, green 4, red 4
    d.ChangeBitMode(16, nullptr, mode);
    EXPECT_EQ(d.PixelBit(), 16);
    EXPECT_EQ(d.ColorBit(), 32);
    const Px white = mode == 0 ? Px{255, 255, 255, 0} : Px{248, 252, 248, 0};
    EXPECT_EQ(Get(d, 0, 0)[0], white[0]) << mode;
    EXPECT_EQ(Get(d, 0, 0)[1], white[1]) << mode;
    EXPECT_EQ(Get(d, 0, 0)[2], white[2]) << mode;
    if (mode == 1) {  // 4 is half-way between 0 and 8 (goes up), 3 goes down; green levels of 4
      EXPECT_EQ(Get(d, 1, 0)[0], 0);
      EXPECT_EQ(Get(d, 1, 0)[1], 4);
      EXPECT_EQ(Get(d, 1, 0)[2], 8);
    }
  }
  // Target 4 onto black and white: 8-bit storage, nearest entry.
  cDIBPal pal;
  plat::RGBQUAD* e = pal.InitializePalette(2);
  e[1].rgbRed = e[1].rgbGreen = e[1].rgbBlue = 255;
  d.Create(2, 1, 24, 0);
  d.PixelBit(24);
  Set(d, 0, 0, {0, 0, 255, 0});
  Set(d, 1, 0, {200, 220, 240, 0});
  d.ChangeBitMode(4, &pal, 0);
  EXPECT_EQ(d.ColorBit(), 8);
  EXPECT_EQ(d.PixelBit(), 4);
  EXPECT_EQ(d.lpBits()[0], 0);
  EXPECT_EQ(d.lpBits()[1], 1);
  // Unknown depths and a missing palette change nothing.
  d.Create(2, 1, 32, 0x123456);
  d.PixelBit(32);
  for (int bad : {0, 2, 64}) {
    d.ChangeBitMode(bad);
    EXPECT_EQ(d.PixelBit(), 32);
  }
  d.ChangeBitMode(8, nullptr);
  EXPECT_EQ(d.ColorBit(), 32);
  EXPECT_EQ(d.PixelBit(), 32);
  d.ChangeBitMode(16, nullptr, 3);
  EXPECT_EQ(d.ColorBit(), 32);
  EXPECT_EQ(d.PixelBit(), 32);
}

TEST(SkinDIB, ChangeBitModeLooksAtTheStorageToo) {
  // PixelBit already 32 over 24-bit storage: the conversion still runs.
  cDIB_ButtonXP d;
  d.Create(3, 2, 24, 0x405060);
  d.PixelBit(32);
  d.ChangeBitMode(32);
  EXPECT_EQ(d.ColorBit(), 32);
  EXPECT_EQ(Get(d, 2, 1), (Px{0x40, 0x50, 0x60, 255}));  // made opaque
  // Storage and recorded depth both 32: nothing happens.
  uint8_t* bits = d.lpBits();
  d.ChangeBitMode(32);
  EXPECT_EQ(d.lpBits(), bits);
  // 32 to 24 composes over white by the fourth bytes.
  Set(d, 0, 0, {0, 0, 0, 0});
  d.ChangeBitMode(24);
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(Get(d, 0, 0), (Px{255, 255, 255, -1}));
}

TEST(SkinDIB, GreyIt) {
  cDIB_ButtonXP d;
  d.Create(3, 2, 32, 0);
  Set(d, 0, 0, {0, 0, 255, 255});      // red -> 76
  Set(d, 1, 0, {70, 60, 54, 255});     // key (B 80, G 70, R 64) minus 10 each -> clear
  Set(d, 2, 0, {10, 20, 30, 0});       // alpha 0: kept
  Set(d, 0, 1, {90, 10, 250, 255});    // Y = round(5.87 + 74.75 + 10.26) = 91
  std::vector<int> rows;
  d.events.RowFinish = [&](int32_t r) { rows.push_back(r); };
  d.GreyIt(0xFFFFFF, 0x00504640, 10);  // key red 0x40, green 0x46, blue 0x50
  EXPECT_EQ(Get(d, 0, 0), (Px{76, 76, 76, 255}));
  EXPECT_EQ(Get(d, 1, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(Get(d, 2, 0), (Px{10, 20, 30, 0}));
  EXPECT_EQ(rows, (std::vector<int>{1, 2}));
  d.GreyIt(0x0080FF, 0, 0);  // now tinted: blue 0, green round(128 x Y / 255), red Y
  // The red pixel is grey 76 now: Y 76 -> (0, 38, 76).
  EXPECT_EQ(Get(d, 0, 0), (Px{0, 38, 76, 255}));
}

TEST(SkinDIB, ShineAroundOnePixel) {
  cDIB_ButtonXP d;
  d.Create(11, 11, 32, 0xFFFFFF);  // white key, fourth byte 0
  Set(d, 5, 5, {0, 0, 0, 0});      // one text pixel in the text colour black
  d.Shine(-1, 0x000000, 0x0000FF, 3, 3);
  auto alpha = [&](int dx, int dy) { return Get(d, 5 + dx, 5 + dy)[3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(1, 0), 255);
  EXPECT_EQ(alpha(-1, 1), 255);
  EXPECT_EQ(alpha(2, 0), 170);
  EXPECT_EQ(alpha(2, 2), 85);   // distance 2.83 -> 3
  EXPECT_EQ(alpha(2, 3), 0);    // distance 3.61 -> 4
  EXPECT_EQ(alpha(3, 0), 85);
  EXPECT_EQ(Get(d, 6, 5), (Px{0, 0, 255, 255}));  // red ramp, premultiplied
  EXPECT_EQ(Get(d, 7, 5), (Px{0, 0, 170, 170}));
}

TEST(SkinDIB, KeysAndAlphaInversion) {
  cDIB_ButtonXP d;
  d.Create(3, 1, 32, 0);
  Set(d, 0, 0, {255, 0, 255, 7});  // magenta key
  Set(d, 1, 0, {200, 100, 50, 9});
  Set(d, 2, 0, {1, 2, 3, 200});
  d.SetTransparent();
  EXPECT_EQ(Get(d, 1, 0)[3], 246);
  d.SetTransparent();
  EXPECT_EQ(Get(d, 1, 0)[3], 9);
  d.SetColourTransparent(0xFF00FF, 300, false);
  EXPECT_EQ(Get(d, 0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(Get(d, 1, 0), (Px{200, 100, 50, 255}));
  d.SetColourTransparent(0xFF00FF, 128, true);  // 200 x 128 / 255 = 100.4
  EXPECT_EQ(Get(d, 1, 0), (Px{100, 50, 25, 128}));

  // Tolerance 32 around (R 100, G 100, B 100).
  d.Create(3, 1, 32, 0);
  Set(d, 0, 0, {100, 100, 100, 255});
  Set(d, 1, 0, {100, 132, 100, 255});  // 32 off in green: alpha |32/3 - 32| = 21, grey 11
  Set(d, 2, 0, {100, 133, 100, 255});  // 33 off: the given alpha
  d.SetColourTransparentTolerance(0x646464, 32, 77);
  EXPECT_EQ(Get(d, 0, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(Get(d, 1, 0), (Px{11, 11, 11, 21}));
  EXPECT_EQ(Get(d, 2, 0), (Px{100, 133, 100, 77}));
}

TEST(SkinDIB, BrightnessContrastCurve) {
  cDIB_ButtonXP d;
  d.Create(256, 1, 24, 0);
  for (int i = 0; i < 256; ++i) Set(d, i, 0, {i, i, i, 0});
  d.亮度_对比度(0.0f, 1.0f);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(Get(d, i, 0)[0], i);
  d.亮度_对比度(0.0f, 1.5f);
  const std::pair<int, int> table[] = {{0, 0}, {42, 0}, {43, 1}, {128, 128}, {129, 130}, {200, 236},
                                       {212, 254}, {213, 255}, {255, 255}};
  for (auto [in, out] : table) EXPECT_EQ(Get(d, in, 0)[1], out) << in;
  cDIB_ButtonXP idx;
  idx.Create(4, 1, 8, 0);
  idx.lpBits()[0] = 9;
  idx.亮度_对比度(0.0f, 1.5f);
  EXPECT_EQ(idx.lpBits()[0], 9);
}

TEST(SkinDIB, HueShiftIdentityMatchesTheRoundTrip) {
  cDIB_ButtonXP d;
  d.Create(3, 1, 32, 0);
  Set(d, 0, 0, {12, 200, 99, 5});
  Set(d, 1, 0, {255, 0, 255, 6});
  Set(d, 2, 0, {1, 2, 3, 7});
  d.调整色相(0.0f, 0.0f);
  EXPECT_EQ(Get(d, 0, 0), (Px{12, 200, 99, 5}));
  EXPECT_EQ(Get(d, 1, 0), (Px{255, 0, 255, 6}));
  // Full saturation drop: grey of the same lightness ((200 + 12) / 2 = 106).
  d.调整色相(-1.0f, 0.0f);
  EXPECT_EQ(Get(d, 0, 0), (Px{106, 106, 106, 5}));
}

TEST(SkinDIB, EffectsWithoutAPictureDoNothing) {
  cDIB_ButtonXP d;
  d.Create(2, 2, 24, 0);
  d.Destroy();
  d.GreyIt(0xFFFFFF, 0, 0);
  d.SetTransparent();
  d.Shine(-1, 0, 0, 3, 3);
  EXPECT_EQ(d.ColorBit(), 24);
  EXPECT_EQ(d.lpBits(), nullptr);
}

TEST(SkinDIB, NoHandleLeftAfterConversionsAndEffects) {
  { cDIB_ButtonXP warm; warm.Create(1, 1, 32, 0); }
  const size_t live = plat::registry::LiveCount();
  {
    cDIB_ButtonXP d;
    d.Create(5, 4, 24, 0x808080);
    d.GreyIt(0xFFFFFF, 0, 5);
    d.Shine(-1, 0, 0xFF, 2, 3);
    d.ChangeBitMode(24);
    d.ChangeBitMode(16, nullptr, 1);
  }
  EXPECT_EQ(plat::registry::LiveCount(), live);
}
