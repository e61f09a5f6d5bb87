#include "image/cDIBPal.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "image/cDIB.h"
#include "platform/gdi/gdi_core.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

// Entries as 0xRRGGBB.
std::vector<uint32_t> Entries(const cDIBPal& p) {
  std::vector<uint32_t> out;
  for (int i = 0; i < p.Count(); ++i) {
    auto e = static_cast<uint8_t>(i);
    out.push_back(uint32_t{p.rgbR(e)} << 16 | uint32_t{p.rgbG(e)} << 8 | p.rgbB(e));
  }
  return out;
}

TEST(cDIBPal, StandardPalettes) {
  cDIBPal p;
  p.CreateBlackAndWhite();
  EXPECT_EQ(Entries(p), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));

  p.CreateEGA();
  EXPECT_EQ(Entries(p), (std::vector<uint32_t>{
                            0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                            0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF,
                            0x00FFFF, 0xFFFFFF}));
  EXPECT_FALSE(p.IsGreyScale());

  p.CreateGreys_016();
  ASSERT_EQ(p.Count(), 16);
  EXPECT_EQ(Entries(p)[1], 0x111111u);
  EXPECT_EQ(Entries(p)[15], 0xFFFFFFu);
  EXPECT_TRUE(p.IsGreyScale());

  p.CreateGreys_256();
  ASSERT_EQ(p.Count(), 256);
  EXPECT_EQ(Entries(p)[200], 0xC8C8C8u);
  EXPECT_TRUE(p.IsGreyScale());

  p.CreateHalftone();
  ASSERT_EQ(p.Count(), 125);
  auto h = Entries(p);
  EXPECT_EQ(h[0], 0x000000u);
  EXPECT_EQ(h[1], 0x400000u);      // red level 1
  EXPECT_EQ(h[5], 0x004000u);      // green level 1
  EXPECT_EQ(h[25], 0x000040u);     // blue level 1
  EXPECT_EQ(h[25 * 4 + 5 * 3 + 2], 0x80C0FFu);
  EXPECT_EQ(h[124], 0xFFFFFFu);
}

TEST(cDIBPal, WebsafePalette) {
  cDIBPal p;
  p.CreateWebsafe();
  EXPECT_EQ(p.Count(), 216);
  // Entries beyond Count are held (the greys) and reachable through the
  // entry properties.
  auto at = [&](int i) {
    auto e = static_cast<uint8_t>(i);
    return uint32_t{p.rgbR(e)} << 16 | uint32_t{p.rgbG(e)} << 8 | p.rgbB(e);
  };
  EXPECT_EQ(at(0), 0x000000u);
  EXPECT_EQ(at(7), 0xC0C0C0u);
  EXPECT_EQ(at(8), 0x330000u);   // red 51: the first cube colour kept
  EXPECT_EQ(at(11), 0xCC0000u);
  EXPECT_EQ(at(12), 0x003300u);  // (255, 0, 0) was skipped
  EXPECT_EQ(at(215), 0xCCFFFFu); // last cube colour; the bright group was overwritten
  EXPECT_EQ(at(216), 0x000000u);
  EXPECT_EQ(at(217), 0x080808u);
  EXPECT_EQ(at(247), 0xF8F8F8u);
  EXPECT_EQ(at(248), 0x000000u);
  EXPECT_EQ(at(255), 0x000000u);
  // 208 distinct cube colours in 8..215 (none repeats a standard one).
  std::vector<uint32_t> cube;
  for (int i = 8; i <= 215; ++i) cube.push_back(at(i));
  std::sort(cube.begin(), cube.end());
  EXPECT_EQ(std::unique(cube.begin(), cube.end()), cube.end());
}

// The logical palette holds red and blue exchanged, in a record of 2, 16 or
// 256 entries.
TEST(cDIBPal, LogicalPaletteRoundTrip) {
  struct Case { int count; unsigned record; } cases[] = {{2, 2}, {16, 16}, {125, 256}, {256, 256}, {3, 256}};
  for (const auto& c : cases) {
    cDIBPal p;
    p.InitializePalette(static_cast<int16_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      auto e = static_cast<uint8_t>(i);
      p.rgbR(e, static_cast<uint8_t>(i));
      p.rgbG(e, static_cast<uint8_t>(100 + i / 2));
      p.rgbB(e, static_cast<uint8_t>(255 - i));
    }
    EXPECT_FALSE(p.hPal());
    p.pvBuildLogicalPalette();
    ASSERT_TRUE(p.hPal());
    std::array<plat::PALETTEENTRY, 256> pe{};
    EXPECT_EQ(plat::GetPaletteEntries(p.hPal(), 0, 256, pe.data()), c.record) << c.count;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(pe[i].peRed, 255 - i);
      EXPECT_EQ(pe[i].peGreen, 100 + i / 2);
      EXPECT_EQ(pe[i].peBlue, i);
    }
    // Record slots beyond the entries repeat entry 0.
    for (unsigned i = c.count; i < c.record; ++i) {
      EXPECT_EQ(pe[i].peRed, 255);
      EXPECT_EQ(pe[i].peGreen, 100);
      EXPECT_EQ(pe[i].peBlue, 0);
    }
    // Rebuilding replaces the old handle.
    plat::HPALETTE old = p.hPal();
    p.pvBuildLogicalPalette();
    EXPECT_EQ(plat::GetObjectType(old), 0u);
  }
}

TEST(cDIBPal, ClosestColorAsksWithRedAndBlueExchanged) {
  cDIBPal p;
  p.InitializePalette(3);
  p.SetRGB(0, 0x0000FF);  // red
  p.SetRGB(1, 0xFF0000);  // blue
  p.SetRGB(2, 0x00FF00);  // green
  p.pvBuildLogicalPalette();
  struct Case { uint8_t r, g, b, index; } cases[] = {
      {240, 0, 10, 0}, {10, 0, 240, 1}, {0, 200, 30, 2}, {120, 0, 120, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    uint8_t cr = 9, cg = 9, cb = 9, idx = 9;
    p.ClosestColor(c.r, c.g, c.b, cr, cg, cb, idx);
    EXPECT_EQ(idx, c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(cr, p.rgbR(idx));
    EXPECT_EQ(cg, p.rgbG(idx));
    EXPECT_EQ(cb, p.rgbB(idx));
  }
}

TEST(cDIBPal, EntriesAndQueries) {
  cDIBPal p;
  EXPECT_FALSE(p.IsGreyScale());
  EXPECT_EQ(p.PalettePtr(), nullptr);
  EXPECT_EQ(p.GetRGB(0), -1);
  plat::RGBQUAD* e0 = p.InitializePalette(4);
  ASSERT_NE(e0, nullptr);
  EXPECT_EQ(e0, p.PalettePtr());
  EXPECT_EQ(p.Count(), 4);
  p.SetRGB(1, 0x00332211);
  EXPECT_EQ(p.rgbR(1), 0x11);
  EXPECT_EQ(p.rgbG(1), 0x22);
  EXPECT_EQ(p.rgbB(1), 0x33);
  EXPECT_EQ(p.rgbA(1), 0);
  p.rgbA(1, 7);
  EXPECT_EQ(p.PalettePtr()[1].rgbReserved, 7);
  EXPECT_EQ(p.GetRGB(1), 0x00332211);
  EXPECT_EQ(p.GetRGB(3), 0);
  EXPECT_EQ(p.GetRGB(4), -1);  // PalEntry = Count
  // Entries the palette does not hold read 0 and ignore writes.
  p.rgbR(200, 5);
  EXPECT_EQ(p.rgbR(200), 0);
  EXPECT_EQ(p.InitializePalette(0), nullptr);
  EXPECT_EQ(p.Count(), 0);
}

TEST(cDIBPal, ClonePal) {
  cDIBPal src, dst;
  src.CreateEGA();
  src.ClonePal(dst);
  EXPECT_EQ(Entries(dst), Entries(src));
  EXPECT_FALSE(dst.hPal());  // not rebuilt
  cDIBPal empty;
  empty.ClonePal(dst);
  EXPECT_EQ(dst.Count(), 0);
  EXPECT_EQ(dst.PalettePtr(), nullptr);
  src.ClonePal(src);
  EXPECT_EQ(src.Count(), 16);
  EXPECT_EQ(Entries(src)[9], 0xFF0000u);
}

TEST(cDIBPal, SetToHDCLoadsTheColourTable) {
  cDIB d;
  ASSERT_TRUE(d.Create(2, 1, 8));
  d.PAL.CreateHalftone();
  plat::HDC dc = d.hdc();
  d.PAL.SetToHDC(dc);
  std::array<plat::RGBQUAD, 256> t{};
  ASSERT_EQ(plat::GetDIBColorTable(dc, 0, 256, t.data()), 256u);
  EXPECT_EQ(t[124].rgbRed, 255);
  EXPECT_EQ(t[26].rgbRed, 64);
  EXPECT_EQ(t[26].rgbBlue, 64);
  EXPECT_EQ(t[125].rgbRed, 0);
}

TEST(cDIBPal, OptimalOfAOneColourImage) {
  for (int bits : {24, 32}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 3, bits, std::vector<uint32_t>(15, 0xFF336699)));
    cDIBPal p;
    p.CreateOptimal(d, 16, 8, 1.0f, 1.0f, 1.0f);
    std::vector<uint32_t> want(16, 0);
    want[0] = 0x336699;
    EXPECT_EQ(Entries(p), want) << bits;
    EXPECT_TRUE(p.hPal());
  }
}

// Red 5 pixels, green 3, blue 1: three octants of the root. With room the
// palette lists them by count; with PalSize 2 the tree cannot reduce below the
// root's three children and the palette takes the first two.
TEST(cDIBPal, OptimalOrdersLeavesByCount) {
  std::vector<uint32_t> px = {0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0xFF0000,
                              0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000};
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, 24, px));
  cDIBPal p;
  p.CreateOptimal(d, 4, 8, 1, 1, 1);
  EXPECT_EQ(Entries(p), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0}));
  p.CreateOptimal(d, 2, 8, 1, 1, 1);
  EXPECT_EQ(Entries(p), (std::vector<uint32_t>{0xFF0000, 0x00FF00}));
  // PalSize 1 reduces everything into one leaf under the root, whose colour is
  // the average taken to the nearest integer, halves to even.
  struct Case { uint32_t a, b, want; } cases[] = {
      {0xC80000, 0xC90000, 0xC80000}, {0xC90000, 0xCA0000, 0xCA0000}, {0x000003, 0x000004, 0x000004}};
  for (const auto& c : cases) {
    cDIB two;
    ASSERT_TRUE(imgtest::MakeImage(two, 2, 1, 24, {c.a, c.b}));
    p.CreateOptimal(two, 1, 8, 1, 1, 1);
    EXPECT_EQ(Entries(p), (std::vector<uint32_t>{c.want})) << std::hex << c.a;
  }
}

TEST(cDIBPal, OptimalIgnoresPaddingAndAlpha) {
  // Width 5: 15 bytes of a 16-byte row at 24 bits; the same picture at 32.
  std::vector<uint32_t> px;
  for (int i = 0; i < 15; ++i) px.push_back(static_cast<uint32_t>((i * 37) % 256) << 16 | (i * 91 % 256) << 8 | (i * 13));
  cDIB d24, d32;
  ASSERT_TRUE(imgtest::MakeImage(d24, 5, 3, 24, px));
  std::vector<uint32_t> px32 = px;
  for (auto& v : px32) v |= 0x7F000000;
  ASSERT_TRUE(imgtest::MakeImage(d32, 5, 3, 32, px32));
  PixelRows rows = d24.Rows();
  for (int j = 0; j < 3; ++j) rows.Row(j)[15] = 0xFF;  // fill bytes are not pixels
  cDIBPal a, b;
  a.CreateOptimal(d24, 8, 8, 1, 1, 1);
  b.CreateOptimal(d32, 8, 8, 1, 1, 1);
  EXPECT_EQ(Entries(a), Entries(b));
}

TEST(cDIBPal, OptimalLeavesOtherImagesAlone) {
  cDIBPal p;
  p.CreateEGA();
  cDIB empty;
  p.CreateOptimal(empty, 16, 8, 1, 1, 1);
  cDIB indexed;
  ASSERT_TRUE(indexed.Create(4, 4, 8));
  p.CreateOptimal(indexed, 16, 8, 1, 1, 1);
  cDIB rgb;
  ASSERT_TRUE(rgb.Create(4, 4, 24));
  p.CreateOptimal(rgb, 0, 8, 1, 1, 1);
  p.CreateOptimal(rgb, 16, 9, 1, 1, 1);
  EXPECT_EQ(Entries(p)[12], 0x0000FFu);
  EXPECT_EQ(p.Count(), 16);
}

// Ending an image unbinds the shared views for everybody; the next pixel
// routine binds them again.
TEST(cDIBPal, ViewsAreBoundAgainAfterAnImageEnds) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 24, {0x123456}));
  { cDIB other; }
  EXPECT_FALSE(mDataPtr::ViewsMapped());
  cDIBPal p;
  p.CreateOptimal(d, 2, 8, 1, 1, 1);
  EXPECT_TRUE(mDataPtr::ViewsMapped());
  EXPECT_EQ(Entries(p)[0], 0x123456u);
}

}  // namespace
