// Monochrome "宋体" at 12-16 px is WenQuanYi Zen Hei Sharp's bitmap strike:
// what TextOut draws is compared pixel for pixel with the strike as FreeType
// reads it from the face file, placed by FreeType's advances and the face's
// ascent. Grey text and other sizes keep WenQuanYi Micro Hei's metrics.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/vbmath.h"
#include "tests/platform/gdi/stroke_sheet.h"
#include "tests/platform/gdi/text_fixture.h"

namespace {

using namespace plat;
using namespace texttest;

constexpr const char* kZenHei = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";  // fonts-wqy-zenhei
constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A face of a file through FreeType; for the Sharp face, its strike at ppem.
struct FtFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FtFace(const char* path, int index) {
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path, index, &face) != 0) face = nullptr;
  }
  ~FtFace() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  bool SelectStrike(int ppem) {
    for (int i = 0; i < face->num_fixed_sizes; ++i)
      if (face->available_sizes[i].y_ppem == ppem * 64) return FT_Select_Size(face, i) == 0;
    return false;
  }
  // The OS/2 table's ascent and descent at em, rounded as GDI rounds them.
  std::pair<int, int> Metrics(int em) const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return {static_cast<int>(std::lround(os2->usWinAscent * double(em) / face->units_per_EM)),
            static_cast<int>(std::lround(os2->usWinDescent * double(em) / face->units_per_EM))};
  }
  // A cell height's em and ascent (the rest of the cell is the descent).
  std::pair<int, int> Cell(int cell) const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double units = os2->usWinAscent + os2->usWinDescent;
    return {static_cast<int>(std::lround(cell * face->units_per_EM / units)),
            static_cast<int>(std::lround(os2->usWinAscent * cell / units))};
  }
};

// Lays the strike's glyphs of UTF-8 characters at pen x0 on baseline y into
// ink (w wide); returns the pen after the last, or -1 when a character has
// no bitmap in the strike.
// Bold lays each pixel twice, the second one to the right, and advances one
// more; italic moves each row right by a fifth of its height over the
// baseline, rounded (the row on the baseline stays).
int LayStrike(FT_Face face, const std::vector<std::string>& chars, int x0, int baseline, std::vector<uint8_t>& ink,
              int w, bool bold = false, bool italic = false) {
  int pen = x0;
  const int h = static_cast<int>(ink.size()) / w;
  for (const std::string& ch : chars) {
    const std::u32string u = QString::fromStdString(ch).toStdU32String();
    if (FT_Load_Char(face, u[0], FT_LOAD_DEFAULT) != 0 || face->glyph->format != FT_GLYPH_FORMAT_BITMAP) return -1;
    const FT_Bitmap& b = face->glyph->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO) return -1;
    for (unsigned r = 0; r < b.rows; ++r)
      for (unsigned c = 0; c < b.width; ++c)
        if ((b.buffer[r * b.pitch + (c >> 3)] >> (7 - (c & 7))) & 1)
          for (int dx = 0; dx <= (bold ? 1 : 0); ++dx) {
            const int y = baseline - face->glyph->bitmap_top + static_cast<int>(r);
            const int slant = italic ? static_cast<int>(std::floor((baseline - 1 - y) / 5.0 + 0.5)) : 0;
            const int x = pen + face->glyph->bitmap_left + static_cast<int>(c) + dx + slant;
            if (x >= 0 && y >= 0 && x < w && y < h) ink[static_cast<size_t>(y) * w + x] = 1;
          }
    pen += static_cast<int>(face->glyph->advance.x >> 6) + (bold ? 1 : 0);
  }
  return pen;
}

// Pixels where the canvas (black text on white) differs from the ink, and the first of them.
std::string Differences(Canvas& c, const std::vector<uint8_t>& ink) {
  int n = 0;
  std::string first;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const uint32_t want = ink[static_cast<size_t>(y) * c.w + x] ? 0x000000u : 0xFFFFFFu;
      if ((c.at(x, y) & 0xFFFFFF) == want) continue;
      if (n++ < 4) first += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    }
  return n ? std::to_string(n) + " pixels differ, first" + first : "";
}

TEST(TextStrike, MonochromeSongTiAtTwelveToSixteenPixelsIsTheSharpStrike) {
  FtFace sharp(kZenHei, 2);
  ASSERT_TRUE(sharp.face) << kZenHei << " (fonts-wqy-zenhei) is not installed";
  ASSERT_STREQ(sharp.face->family_name, "WenQuanYi Zen Hei Sharp");
  const std::vector<std::string> chars = strokes::Characters({"属性", "鬱警曙露", "Ag"});
  // Em heights (negative), and cell heights whose em in the face is a strike's.
  for (int height : {-12, -13, -14, -15, -16, 16, 20})
    for (BYTE q : {DEFAULT_QUALITY, DRAFT_QUALITY, PROOF_QUALITY, NONANTIALIASED_QUALITY}) {
      SCOPED_TRACE("height " + std::to_string(height) + " quality " + std::to_string(q));
      int ppem = -height, ascent = 0, descent = 0;
      if (height < 0) {
        std::tie(ascent, descent) = sharp.Metrics(ppem);
      } else {
        std::tie(ppem, ascent) = sharp.Cell(height);
        descent = height - ascent;
      }
      ASSERT_TRUE(sharp.SelectStrike(ppem));
      Canvas c(8 * ppem + 40, ppem * 2 + 8);
      Font font(c.dc, MakeFont("宋体", height, 400, q));
      TEXTMETRIC tm;
      ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
      EXPECT_EQ(tm.tmAscent, ascent);
      EXPECT_EQ(tm.tmDescent, descent);
      EXPECT_EQ(tm.tmInternalLeading, ascent + descent - ppem);
      std::vector<uint8_t> ink(static_cast<size_t>(c.w) * c.h, 0);
      const int end = LayStrike(sharp.face, chars, 5, 3 + ascent, ink, c.w);
      ASSERT_GT(end, 0) << "a character without a bitmap";
      ASSERT_TRUE(TextOut(c.dc, 5, 3, "属性鬱警曙露Ag", -1));
      EXPECT_EQ(Differences(c, ink), "");
      SIZE sz;
      ASSERT_TRUE(GetTextExtentPoint32(c.dc, "属性鬱警曙露Ag", 14, &sz));
      EXPECT_EQ(sz.cx, end - 5);
      EXPECT_EQ(sz.cy, ascent + descent);
    }
}

// The 3,755 first-level characters at 12 px (9 pt), each in a cell of its
// own, and in bold and italic as the strikes simulate them (LayStrike).
TEST(TextStrike, EveryLevelOneHanziAtNinePointsBoldAndItalic) {
  FtFace sharp(kZenHei, 2);
  ASSERT_TRUE(sharp.face);
  ASSERT_TRUE(sharp.SelectStrike(12));
  const int ascent = sharp.Metrics(12).first;
  const std::vector<std::string> chars = strokes::LevelOneHanzi();
  ASSERT_EQ(chars.size(), 3755u);
  // 9 pt at the screen's 96 dots per inch is the 12 px drawn here.
  EXPECT_EQ(MulDiv(9, 96, 72), 12);
  for (auto [weight, italic] : {std::pair{400, false}, std::pair{700, false}, std::pair{400, true}}) {
    SCOPED_TRACE("weight " + std::to_string(weight) + (italic ? " italic" : ""));
    Canvas c(strokes::kPerRow * strokes::kCell, static_cast<int>((chars.size() + 63) / 64) * strokes::kCell + 4);
    Font font(c.dc, CreateFont(-12, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体"));
    SetBkMode(c.dc, TRANSPARENT);
    std::vector<uint8_t> ink(static_cast<size_t>(c.w) * c.h, 0);
    for (size_t i = 0; i < chars.size(); ++i) {
      const int x = static_cast<int>(i % strokes::kPerRow) * strokes::kCell + 1;
      const int y = static_cast<int>(i / strokes::kPerRow) * strokes::kCell;
      ASSERT_GT(LayStrike(sharp.face, {chars[i]}, x, y + ascent, ink, c.w, weight == 700, italic), 0) << chars[i];
      TextOut(c.dc, x, y, chars[i].c_str(), -1);
    }
    EXPECT_EQ(Differences(c, ink), "");
    strokes::Sheet sheet = strokes::Sheet::For(chars.size());
    for (int y = 0; y < sheet.height(); ++y)
      for (int x = 0; x < sheet.width(); ++x) sheet.set(x, y) = static_cast<uint8_t>(255 - (c.at(x, y) & 0xFF));
    ASSERT_TRUE(strokes::SavePng(sheet, "strike_level1_" + std::to_string(weight) + (italic ? "_italic" : "") + ".png"));
    SIZE sz;
    ASSERT_TRUE(GetTextExtentPoint32(c.dc, "属性", 4, &sz));
    EXPECT_EQ(sz.cx, weight == 700 ? 26 : 24);
  }
}

// Grey text at 12 px and monochrome text at 11 and 17 px stay WenQuanYi
// Micro Hei: its ascent and descent, and grey text keeps grey edges.
TEST(TextStrike, GreyTextAndOtherSizesKeepMicroHei) {
  FtFace micro(kMicroHei, 0);
  ASSERT_TRUE(micro.face);
  struct Case {
    int ppem;
    BYTE quality;
  } cases[] = {{12, ANTIALIASED_QUALITY}, {16, CLEARTYPE_QUALITY}, {11, DEFAULT_QUALITY}, {17, DEFAULT_QUALITY}};
  for (const Case& k : cases) {
    SCOPED_TRACE("ppem " + std::to_string(k.ppem) + " quality " + std::to_string(k.quality));
    Canvas c(80, 40);
    Font font(c.dc, MakeFont("宋体", -k.ppem, 400, k.quality));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    EXPECT_EQ(tm.tmAscent, micro.Metrics(k.ppem).first);
    EXPECT_EQ(tm.tmDescent, micro.Metrics(k.ppem).second);
    ASSERT_TRUE(TextOut(c.dc, 2, 2, "属性", -1));
    int greyPixels = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t v = c.at(x, y) & 0xFFFFFF;
        greyPixels += v != 0 && v != 0xFFFFFF;
      }
    if (k.quality >= ANTIALIASED_QUALITY) EXPECT_GT(greyPixels, 0);
    else EXPECT_EQ(greyPixels, 0);
  }
}

}  // namespace
