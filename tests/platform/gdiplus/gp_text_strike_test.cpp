// GDI+ text in "宋体" at hints 0-2 and 12-16 px draws WenQuanYi Zen Hei
// Sharp's bitmap strike at the layout's glyph origins: compared pixel for
// pixel with the strike as FreeType reads it, placed where the layout (its
// padding of em / 6, WenQuanYi Micro Hei's advances and ascent, read with
// FreeType) puts each glyph, at the nearest pixel corner.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <string>

#include "tests/platform/gdi/stroke_sheet.h"
#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;
using namespace gptest;

struct FreeType {
  FT_Library lib = nullptr;
  FT_Face sharp = nullptr, micro = nullptr;
  FreeType() {
    if (FT_Init_FreeType(&lib) != 0) return;
    if (FT_New_Face(lib, "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 2, &sharp) != 0) sharp = nullptr;
    if (FT_New_Face(lib, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, &micro) != 0) micro = nullptr;
  }
  ~FreeType() {
    if (sharp) FT_Done_Face(sharp);
    if (micro) FT_Done_Face(micro);
    if (lib) FT_Done_FreeType(lib);
  }
};

class GpStrike : public Session {};

TEST_F(GpStrike, MonochromeHintsDrawTheSharpStrikeAtTwelveToSixteenPixels) {
  FreeType ft;
  ASSERT_TRUE(ft.sharp && ft.micro) << "fonts-wqy-zenhei or fonts-wqy-microhei is not installed";
  GpFontFamily family;
  ASSERT_EQ(GdipCreateFontFamilyFromName("宋体", 0, &family), Ok);
  const char32_t chars[] = {U'属', U'性', U'鬱', U'警'};
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft.micro, FT_SFNT_OS2));
  for (int ppem = 12; ppem <= 16; ++ppem)
    for (int hint : {TextRenderingHintSystemDefault, TextRenderingHintSingleBitPerPixelGridFit,
                     TextRenderingHintSingleBitPerPixel}) {
      SCOPED_TRACE("ppem " + std::to_string(ppem) + " hint " + std::to_string(hint));
      Dib d(128, 32);
      d.Fill32(0xFFFFFFFFu);
      {
        Graphics g(d.dc);
        GdipSetTextRenderingHint(g, hint);
        GpFont font;
        ASSERT_EQ(GdipCreateFont(family, static_cast<REAL>(ppem), FontStyleRegular, UnitPixel, &font), Ok);
        GpBrush black = Solid(0xFF000000u);
        const GpRectF at{10, 5, 0, 0};
        ASSERT_EQ(GdipDrawString(g, "属性鬱警", -1, font, &at, GpStringFormat(), black), Ok);
        GdipDeleteBrush(black);
        GdipDeleteFont(font);
      }
      // Where the strike's glyphs go.
      std::vector<uint8_t> ink(static_cast<size_t>(d.w) * d.h, 0);
      // Pixel centres lie at whole coordinates: a pixel's left edge is half a
      // pixel before them, and an origin goes to the nearest pixel corner.
      double pen = 10 + ppem / 6.0 + 0.5;
      const double baseline = 5 + os2->usWinAscent * double(ppem) / ft.micro->units_per_EM + 0.5;
      for (int s = 0; s < ft.sharp->num_fixed_sizes; ++s)
        if (ft.sharp->available_sizes[s].y_ppem == ppem * 64) {
          ASSERT_EQ(FT_Select_Size(ft.sharp, s), 0);
        }
      for (char32_t c : chars) {
        ASSERT_EQ(FT_Load_Char(ft.sharp, c, FT_LOAD_DEFAULT), 0);
        const FT_GlyphSlot gs = ft.sharp->glyph;
        ASSERT_EQ(gs->format, FT_GLYPH_FORMAT_BITMAP);
        const int ox = static_cast<int>(std::lround(pen)), oy = static_cast<int>(std::lround(baseline));
        for (unsigned r = 0; r < gs->bitmap.rows; ++r)
          for (unsigned k = 0; k < gs->bitmap.width; ++k)
            if ((gs->bitmap.buffer[r * gs->bitmap.pitch + (k >> 3)] >> (7 - (k & 7))) & 1)
              ink[static_cast<size_t>(oy - gs->bitmap_top + static_cast<int>(r)) * d.w + ox + gs->bitmap_left +
                  static_cast<int>(k)] = 1;
        ASSERT_EQ(FT_Load_Char(ft.micro, c, FT_LOAD_NO_SCALE), 0);
        pen += ft.micro->glyph->advance.x * double(ppem) / ft.micro->units_per_EM;
      }
      int differ = 0;
      for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x)
          differ += (d.P32(x, y) & 0xFFFFFF) != (ink[static_cast<size_t>(y) * d.w + x] ? 0u : 0xFFFFFFu);
      EXPECT_EQ(differ, 0);
      if (hint == TextRenderingHintSystemDefault) {
        strokes::Sheet sheet{d.w / strokes::kCell, d.h / strokes::kCell, {}};
        sheet.cover.resize(static_cast<size_t>(sheet.width()) * sheet.height());
        for (int y = 0; y < sheet.height(); ++y)
          for (int x = 0; x < sheet.width(); ++x) sheet.set(x, y) = static_cast<uint8_t>(255 - (d.P32(x, y) & 0xFF));
        ASSERT_TRUE(strokes::SavePng(sheet, std::string(LUMORA_TEST_OUT) + "/gp_strike_" + std::to_string(ppem) + ".png"));
      }
    }
  GdipDeleteFontFamily(family);
}

}  // namespace
