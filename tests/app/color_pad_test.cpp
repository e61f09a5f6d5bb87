// The built-in colour data: colour-list entries, the lists and palettes as
// stored, and the spectrum picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/mdlColorPad.h"
#include "platform/gdi/gdi.h"
#include "tests/support/gdi/dib_dc.h"
#include "tests/support/gdi/dib_png.h"

using namespace plat;
using mdlColorPad::ColorListItem;

namespace {

TEST(ColorListEntry, FormsTable) {
  struct Case {
    const char* field;
    bool ok;
    uint32_t colour;
    const char* name;
  } cases[] = {
      {"#FF8000橙色", true, 0x0080FF, "橙色"},  // red 255, green 128, blue 0
      {"#0000FF蓝色", true, 0xFF0000, "蓝色"},
      {"#ff8000x", true, 0x0080FF, "x"},
      {"#GG8000坏", true, 0x008000, "坏"},       // a pair that is not hexadecimal counts 0
      {"#FF80", true, 0x0080FF, ""},  // short: blue missing counts 0, no name
      {"@0F按钮表面", true, 0x8000000F, "按钮表面"},
      {"@1E菜单栏", true, 0x8000001E, "菜单栏"},
      {"00255红色", true, 255, "红色"},         // tail "0255红色": 255, the name after four characters
      {"00000黑色", true, 0, "黑色"},
      {"032768绿", true, 32768, "8绿"},          // the digits run on; the name still starts at the fifth
      {"0-255x", true, 0, "x"},                  // a sign is not a digit
      {"099999999", true, 0xFFFFFF, "9999"},     // at most &HFFFFFF
      {"#", false, 0, ""},
      {"0", false, 0, ""},
      {"", false, 0, ""},
      {"X12", false, 0, ""},
      {"红#FF0000", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string name = "unset";
    uint32_t colour = 0xDEADBEEF;
    EXPECT_EQ(mdlColorPad::ParseColorListItem(c.field, name, colour), c.ok);
    if (c.ok) {
      EXPECT_EQ(colour, c.colour);
      EXPECT_EQ(name, c.name);
    }
  }
}

TEST(ColorListEntry, FieldsThatGiveNoEntryAreSkipped) {
  // Empty fields (two separators in a row, one at the end) and unknown forms
  // add nothing; the rest keep their order.
  const auto items = mdlColorPad::ParseColorList("名字|#FF0000红||x坏|@0F按钮|");
  const std::vector<ColorListItem> want = {{"红", 0x0000FF}, {"按钮", 0x8000000F}};
  EXPECT_EQ(items, want);
  EXPECT_TRUE(mdlColorPad::ParseColorList("只有名字").empty());
  EXPECT_TRUE(mdlColorPad::ParseColorList("").empty());
}

TEST(BuiltInColourLists, NamesAndEntries) {
  const char* names[] = {"常用颜色", "系统颜色", "网页颜色", "中国传统色"};
  for (int n = 0; n < mdlColorPad::kColorLists; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(mdlColorPad::ColorListName(n), names[n]);
    const std::string text = mdlColorPad::ColorListText(n);
    const size_t fields = static_cast<size_t>(std::count(text.begin(), text.end(), '|'));
    // Every stored entry is one the parser accepts.
    EXPECT_EQ(mdlColorPad::ColorListItems(n).size(), fields);
    EXPECT_GT(fields, 20u);
  }
  // Spot checks of each form, as written by the generator.
  const auto common = mdlColorPad::ColorListItems(0);
  EXPECT_EQ(common[0], (ColorListItem{"黑色", 0}));
  EXPECT_EQ(common[7], (ColorListItem{"栗色", 128}));
  EXPECT_EQ(common[6], (ColorListItem{"红色", 0x0000FF}));
  const auto system = mdlColorPad::ColorListItems(1);
  EXPECT_EQ(system[15], (ColorListItem{"按钮表面", 0x8000000F}));
  const auto web = mdlColorPad::ColorListItems(2);
  EXPECT_EQ(web[0], (ColorListItem{"AliceBlue", RGB(0xF0, 0xF8, 0xFF)}));
  EXPECT_EQ(mdlColorPad::ColorListText(4), "");
  EXPECT_TRUE(mdlColorPad::ColorListItems(-1).empty());
}

TEST(BuiltInPalettes, NamesInMenuOrderAndTheirColours) {
  const std::vector<std::string> want = {"默认", "Standard", "Windows", "Windows XP", "Macintosh", "Web Safe",
                                         "灰度", "光谱",    "纯色调",   "柔和色调",     "中间色调",  "暗色调"};
  EXPECT_EQ(mdlColorPad::PaletteNames(), want);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(mdlColorPad::PaletteBytes(n).size(), 768u) << n;
  EXPECT_TRUE(mdlColorPad::PaletteBytes(13).empty());
  EXPECT_TRUE(mdlColorPad::PaletteBytes(0).empty());
  // 灰度: grey k in cell k, once the substitution is undone.
  const auto grey = mdlColorPad::PaletteBytes(7);
  for (int k = 0; k < 256; ++k) {
    ASSERT_EQ(grey[3 * k], k);
    ASSERT_EQ(grey[3 * k + 1], k);
    ASSERT_EQ(grey[3 * k + 2], k);
  }
  // Web Safe: cell 1 is (0, 0, 51), cell 215 white, cell 216 on black.
  const auto web = mdlColorPad::PaletteBytes(6);
  EXPECT_EQ(std::vector<uint8_t>(web.begin() + 3, web.begin() + 6), (std::vector<uint8_t>{0, 0, 51}));
  EXPECT_EQ(std::vector<uint8_t>(web.begin() + 645, web.begin() + 648), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(std::vector<uint8_t>(web.begin() + 648, web.begin() + 651), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(Spectrum, HuesAcrossWhiteToBlackDown) {
  using mdlColorPad::SpectrumColor;
  struct Case {
    int x, y;
    COLORREF c;
  } cases[] = {
      {0, 37, RGB(255, 0, 0)},    {24, 37, RGB(255, 0, 255)}, {48, 37, RGB(0, 0, 255)},
      {72, 37, RGB(0, 255, 255)}, {96, 37, RGB(0, 255, 0)},   {120, 37, RGB(255, 255, 0)},
      {144, 37, RGB(255, 0, 0)},  {12, 37, RGB(255, 0, 128)},  // half way to magenta: 127.5 -> 128
      {0, 0, RGB(255, 255, 255)}, {100, 0, RGB(255, 255, 255)}, {0, 74, RGB(0, 0, 0)},
      {70, 74, RGB(0, 0, 0)},     {0, 18, RGB(255, 131, 131)},  // 255 - 255 * 18 / 37 = 130.95
      {48, 56, RGB(0, 0, 124)},   // 255 * 18 / 37 = 124.05
  };
  for (const Case& c : cases) EXPECT_EQ(SpectrumColor(c.x, c.y), c.c) << c.x << "," << c.y;

  rt::Picture pic = mdlColorPad::SpectrumPicture();
  ASSERT_EQ(pic->Type(), 1);
  HBITMAP bmp(pic->Handle());
  BITMAP bm{};
  ASSERT_TRUE(GetObject(bmp, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 145);
  EXPECT_EQ(bm.bmHeight, 75);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, bmp);
  for (const Case& c : cases) EXPECT_EQ(GetPixel(dc, c.x, c.y), c.c) << c.x << "," << c.y;
  testsupport::DibDC shot(145, 75, 32, true, {});
  BitBlt(shot.dc, 0, 0, 145, 75, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_TRUE(testsupport::WritePng("spectrum.png", shot));
  std::printf("spectrum: %s/spectrum.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
}

}  // namespace

namespace {

TEST(SwatchIcons, DrawnOverTheirGround) {
  // Over grey: the arrows' tips and shafts dark, the rest of the ground kept;
  // the reset icon's white square inside its dark frame.
  struct Probe {
    int x, y;
    COLORREF swap, reset;
  } probes[] = {
      {1, 3, RGB(64, 64, 64), RGB(64, 64, 64)},        // left arrow tip / black square
      {10, 7, RGB(64, 64, 64), RGB(255, 255, 255)},    // down shaft / white square
      {10, 13, RGB(64, 64, 64), RGB(64, 64, 64)},      // down tip / frame
      {0, 0, RGB(128, 128, 128), RGB(64, 64, 64)},
      {13, 0, RGB(128, 128, 128), RGB(128, 128, 128)},
      {6, 7, RGB(128, 128, 128), RGB(64, 64, 64)},
  };
  for (int which = 0; which < 2; ++which) {
    rt::Picture pic = which == 0 ? mdlColorPad::SwapPicture() : mdlColorPad::ResetPicture();
    ASSERT_EQ(pic->Type(), 3);
    testsupport::DibDC d(14, 14, 32, true, {});
    d.Fill32(0x00808080);
    ASSERT_TRUE(DrawIconEx(d.dc, 0, 0, HICON(pic->Handle()), 14, 14, 0, HBRUSH(), DI_NORMAL));
    for (const Probe& p : probes) {
      const uint32_t v = d.P32(p.x, p.y) & 0xFFFFFF;
      EXPECT_EQ(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF), which == 0 ? p.swap : p.reset)
          << which << ": " << p.x << "," << p.y;
    }
  }
}

}  // namespace
