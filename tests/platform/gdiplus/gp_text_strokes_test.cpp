// GDI+ text at hints 0-2 is monochrome and keeps every stroke its grey
// rendering (hint 4) shows, while drawing where the grey text is: the same
// layout, lines, alignment, clipping and brushes. Its glyphs are GDI's
// monochrome glyphs: every stroke and every gap of GDI's grey glyphs kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/gdi/stroke_sheet.h"
#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;
using namespace gptest;
using namespace strokes;

class TextStrokes : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    ASSERT_EQ(GdipCreateFontFamilyFromName("宋体", 0, &family_), Ok);
    ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  }
  void TearDown() override {
    GdipDeleteStringFormat(format_);
    GdipDeleteFontFamily(family_);
    Session::TearDown();
  }

  // The characters drawn black on white at em px, one per cell (11 px: the
  // largest size below the bitmap strikes, which gp_text_strike_test.cpp checks).
  Sheet Render(const std::vector<std::string>& chars, int hint, int em = 11) {
    Sheet s = Sheet::For(chars.size());
    Dib d(s.width(), s.height());
    d.Fill32(0xFFFFFFFFu);
    Graphics g(d.dc);
    GdipSetTextRenderingHint(g, hint);
    GpFont font;
    EXPECT_EQ(GdipCreateFont(family_, static_cast<REAL>(em), FontStyleRegular, UnitPixel, &font), Ok);
    GpBrush black = Solid(0xFF000000u);
    for (size_t i = 0; i < chars.size(); ++i) {
      // The layout pads em / 6 on the left; a line is under 16 px high.
      const GpRectF at{static_cast<REAL>(static_cast<int>(i % kPerRow) * kCell),
                       static_cast<REAL>(static_cast<int>(i / kPerRow) * kCell), 0, 0};
      EXPECT_EQ(GdipDrawString(g, chars[i].c_str(), -1, font, &at, format_, black), Ok);
    }
    GdipDeleteBrush(black);
    GdipDeleteFont(font);
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) s.set(x, y) = static_cast<uint8_t>(255 - (d.P32(x, y) & 0xFF));
    return s;
  }

  GpFontFamily family_;
  GpStringFormat format_;
};

// The characters drawn by GDI in 宋体 at 11 px, black on white, one per cell
// with the glyph origin at (dx, dy) in it.
Sheet RenderGdi(const std::vector<std::string>& chars, BYTE quality, int dx, int dy) {
  Sheet s = Sheet::For(chars.size());
  Dib d(s.width(), s.height());
  d.Fill32(0xFFFFFFFFu);
  HFONT font = CreateFont(-11, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality, 0, "宋体");
  HGDIOBJ old = SelectObject(d.dc, font);
  SetBkMode(d.dc, TRANSPARENT);
  for (size_t i = 0; i < chars.size(); ++i)
    TextOut(d.dc, static_cast<int>(i % kPerRow) * kCell + dx, static_cast<int>(i / kPerRow) * kCell + dy,
            chars[i].c_str(), -1);
  SelectObject(d.dc, old);
  DeleteObject(font);
  for (int y = 0; y < d.h; ++y)
    for (int x = 0; x < d.w; ++x) s.set(x, y) = static_cast<uint8_t>(255 - (d.P32(x, y) & 0xFF));
  return s;
}

// GDI's monochrome and grey sheets placed where GDI+ draws the glyphs: the
// cell offset at which GDI's grey glyphs (half covered or more) best match
// GDI+'s monochrome ink.
struct GdiSheets {
  Sheet mono, grey;
  int dx = 0, dy = 0;
};
GdiSheets GdiLike(const std::vector<std::string>& chars, const Sheet& ink) {
  GdiSheets best;
  long bestScore = -1;
  // The first row of cells tells the offset.
  const std::vector<std::string> row(chars.begin(), chars.begin() + std::min<size_t>(chars.size(), kPerRow));
  for (int dy = -3; dy <= 4; ++dy)
    for (int dx = 0; dx <= 4; ++dx) {
      const Sheet grey = RenderGdi(row, ANTIALIASED_QUALITY, dx, dy);
      long score = 0;
      for (size_t i = 0; i < grey.cover.size(); ++i)
        score += (grey.cover[i] >= 128) == (ink.cover[i] == 255) ? 1 : 0;
      if (score > bestScore) {
        bestScore = score;
        best.dx = dx;
        best.dy = dy;
      }
    }
  best.grey = RenderGdi(chars, ANTIALIASED_QUALITY, best.dx, best.dy);
  best.mono = RenderGdi(chars, DEFAULT_QUALITY, best.dx, best.dy);
  return best;
}

// The pixels where two sheets differ.
long Differ(const Sheet& a, const Sheet& b) {
  long n = 0;
  for (size_t i = 0; i < a.cover.size(); ++i) n += a.cover[i] != b.cover[i];
  return n;
}

// The grey text is unhinted and, at whole-pixel layout positions, half a
// pixel off the pixel grid: a stroke end may leave a lone pixel less than
// half covered, which is no stroke. A crossing counts when it holds at
// least half a pixel of ink.
constexpr int kHalfPixel = 128;

TEST_F(TextStrokes, HintsOneAndTwoKeepEveryStrokeOfLevelOneHanzi) {
  const std::vector<std::string> chars = LevelOneHanzi();
  ASSERT_EQ(chars.size(), 3755u);
  const Sheet grey = Render(chars, TextRenderingHintAntiAlias);
  ASSERT_TRUE(SavePng(grey, std::string(LUMORA_TEST_OUT) + "/gp_gb2312_level1_grey.png"));
  // The criterion sees what thresholding grey coverage at one half loses:
  // at 12 px the top stroke of 打 straddles two rows, each under half covered.
  const Sheet grey12 = Render(chars, TextRenderingHintAntiAlias, 12);
  std::string lostHalf;
  for (size_t i = 0; i < chars.size(); ++i)
    if (LostStrokes(grey12, grey12, 128, static_cast<int>(i), kHalfPixel)) lostHalf += chars[i];
  EXPECT_NE(lostHalf.find("打"), std::string::npos);

  for (int hint : {TextRenderingHintSingleBitPerPixelGridFit, TextRenderingHintSingleBitPerPixel}) {
    SCOPED_TRACE(hint);
    const Sheet mono = Render(chars, hint);
    ASSERT_TRUE(SavePng(mono, std::string(LUMORA_TEST_OUT) + "/gp_gb2312_level1_hint" + std::to_string(hint) + ".png"));
    EXPECT_TRUE(mono.Bilevel());
    // The monochrome glyphs come from GDI's grey ones, hinted on the pixel
    // grid: every stroke and every gap of those stays (close strokes are not
    // run into a block, as the lower half of 属 was by the rasteriser's own
    // monochrome mode), and they are GDI's monochrome glyphs.
    const GdiSheets gdi = GdiLike(chars, mono);
    if (hint == TextRenderingHintSingleBitPerPixel) {
      ASSERT_TRUE(SavePng(gdi.grey, std::string(LUMORA_TEST_OUT) + "/gp_gb2312_level1_gdi_grey.png"));
      ASSERT_TRUE(SavePng(gdi.mono, std::string(LUMORA_TEST_OUT) + "/gp_gb2312_level1_gdi_mono.png"));
    }
    std::string lost, filled;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (LostStrokes(gdi.grey, mono, 255, static_cast<int>(i))) lost += chars[i];
      if (LostGaps(gdi.grey, mono, 255, static_cast<int>(i))) filled += chars[i];
    }
    EXPECT_EQ(lost, "");
    EXPECT_EQ(filled, "");
    EXPECT_EQ(Differ(mono, gdi.mono), 0) << "offset " << gdi.dx << ", " << gdi.dy;
  }
}

// The interface words named after use, at every monochrome hint.
TEST_F(TextStrokes, CaptionsAtEveryMonochromeHint) {
  const std::vector<std::string> chars = Characters({"打开", "打印", "持", "护", "属", "扌"});
  const Sheet grey = Render(chars, TextRenderingHintAntiAlias);
  for (int hint = TextRenderingHintSystemDefault; hint <= TextRenderingHintSingleBitPerPixel; ++hint) {
    const Sheet mono = Render(chars, hint);
    EXPECT_TRUE(mono.Bilevel()) << "hint " << hint;
    const GdiSheets gdi = GdiLike(chars, mono);
    for (size_t i = 0; i < chars.size(); ++i) {
      EXPECT_EQ(LostStrokes(grey, mono, 255, static_cast<int>(i), kHalfPixel), 0) << chars[i] << " hint " << hint;
      EXPECT_EQ(LostStrokes(gdi.grey, mono, 255, static_cast<int>(i)), 0) << chars[i] << " hint " << hint;
      EXPECT_EQ(LostGaps(gdi.grey, mono, 255, static_cast<int>(i)), 0) << chars[i] << " hint " << hint;
    }
    EXPECT_EQ(Differ(mono, gdi.mono), 0) << "hint " << hint;
  }
}

// What the grey text shows and monochrome text must keep: the layout (lines,
// alignment, line limit, clipping), the styles and the world transform. The
// monochrome ink lies where the grey text has coverage (within a pixel,
// hinting moves edges by less), covers every pixel the grey text covers
// three quarters or more (within a pixel), and stays inside the measured box.
TEST_F(TextStrokes, MonochromeDrawsWhereTheGreyTextIs) {
  struct Case {
    const char* name;
    const char* text;
    GpRectF layout;
    int align, lineAlign, flags, style;
    float em;
    float sx, sy, angle, tx;  // world: scale, then rotate, then translate
  } cases[] = {
      {"open layout", "中文 Text 打开", {10, 10, 0, 0}, 0, 0, 0, 0, 12, 1, 1, 0, 0},
      {"wrapped, far", "一行文字自动换行 wrap words here", {20, 8, 130, 0}, 2, 0, 0, 0, 12, 1, 1, 0, 0},
      {"line breaks, centred", "Line one\n第二行持护", {5, 5, 200, 100}, 1, 1, 0, 0, 13, 1, 1, 0, 0},
      {"around the origin", "属性 居中", {110, 60, 0, 0}, 1, 1, 0, 0, 12, 1, 1, 0, 0},
      {"line limit", "中中中中中中中中", {4, 4, 60, 22}, 0, 0, StringFormatFlagsLineLimit, 0, 12, 1, 1, 0, 0},
      {"clipped", "中文中文中文", {4, 4, 40, 10}, 0, 0, StringFormatFlagsNoWrap, 0, 12, 1, 1, 0, 0},
      {"no clip", "中文中文中文", {4, 4, 40, 10}, 0, 0, StringFormatFlagsNoWrap | StringFormatFlagsNoClip, 0, 12,
       1, 1, 0, 0},
      {"underline, strike-out", "下划线 Under", {6, 6, 0, 0}, 0, 0, 0, FontStyleUnderline | FontStyleStrikeout, 14,
       1, 1, 0, 0},
      {"bold", "粗体 Bold 持", {6, 6, 0, 0}, 0, 0, 0, FontStyleBold, 15, 1, 1, 0, 0},
      {"italic", "斜体 Italic", {6, 6, 0, 0}, 0, 0, 0, FontStyleItalic, 15, 1, 1, 0, 0},
      {"large bold", "粗体", {4, 4, 0, 0}, 0, 0, 0, FontStyleBold, 40, 1, 1, 0, 0},
      // Above 48 px the outlines are filled.
      {"larger bold", "粗体", {4, 4, 0, 0}, 0, 0, 0, FontStyleBold, 60, 1, 1, 0, 0},
      {"half-pixel translation", "打印预览", {6, 6, 0, 0}, 0, 0, 0, 0, 12, 1, 1, 0, 0.5f},
      {"uniform scale", "缩放 扌", {3, 3, 0, 0}, 0, 0, 0, 0, 11, 2, 2, 0, 0},
      // Rotated and unevenly scaled text is filled from its outlines.
      {"rotated", "旋转文字", {40, 10, 0, 0}, 0, 0, 0, 0, 16, 1, 1, 20, 0},
      {"uneven scale", "拉伸", {10, 10, 0, 0}, 0, 0, 0, 0, 14, 2, 1, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GpFont font;
    ASSERT_EQ(GdipCreateFont(family_, k.em, k.style, UnitPixel, &font), Ok);
    GdipSetStringFormatAlign(format_, k.align);
    GdipSetStringFormatLineAlign(format_, k.lineAlign);
    GdipSetStringFormatFlags(format_, k.flags);
    auto draw = [&](int hint, GpRectF* box) {
      auto d = std::make_unique<Dib>(240, 120);
      d->Fill32(0xFFFFFFFFu);
      Graphics g(d->dc);
      GdipSetTextRenderingHint(g, hint);
      GdipScaleWorldTransform(g, k.sx, k.sy, MatrixOrderAppend);
      GdipRotateWorldTransform(g, k.angle, MatrixOrderAppend);
      GdipTranslateWorldTransform(g, k.tx, 0, MatrixOrderAppend);
      if (box) {
        EXPECT_EQ(GdipMeasureString(g, k.text, -1, font, &k.layout, format_, box, nullptr, nullptr), Ok);
      }
      GpBrush b = Solid(0xFF000000u);
      EXPECT_EQ(GdipDrawString(g, k.text, -1, font, &k.layout, format_, b), Ok);
      GdipDeleteBrush(b);
      return d;
    };
    GpRectF box{};
    const auto grey = draw(TextRenderingHintAntiAlias, &box);
    for (int hint : {TextRenderingHintSystemDefault, TextRenderingHintSingleBitPerPixel}) {
      SCOPED_TRACE(hint);
      const auto mono = draw(hint, nullptr);
      auto cover = [](const Dib& d, int x, int y) {
        return x < 0 || y < 0 || x >= d.w || y >= d.h ? 0 : 255 - static_cast<int>(d.P32(x, y) & 0xFF);
      };
      auto near = [&](const Dib& d, int x, int y, int level) {
        for (int v = y - 1; v <= y + 1; ++v)
          for (int u = x - 1; u <= x + 1; ++u)
            if (cover(d, u, v) >= level) return true;
        return false;
      };
      int inked = 0, stray = 0, missed = 0, between = 0, outside = 0;
      for (int y = 0; y < mono->h; ++y)
        for (int x = 0; x < mono->w; ++x) {
          const uint32_t p = mono->P32(x, y);
          between += p != 0xFFFFFFFFu && p != 0xFF000000u;
          if (p == 0xFF000000u) {
            ++inked;
            stray += !near(*grey, x, y, 1);
            if (k.angle == 0 && k.sx == 1 && k.sy == 1 && !(k.flags & StringFormatFlagsNoClip))
              outside += x + 1 < box.X + k.tx || x > box.X + k.tx + box.Width || y + 1 < box.Y || y > box.Y + box.Height;
          }
          missed += cover(*grey, x, y) >= 192 && !near(*mono, x, y, 255);
        }
      EXPECT_GT(inked, 20);
      EXPECT_EQ(between, 0);
      // Upright 宋体 at 12-16 whole device pixels draws another face's bitmap
      // strike (gp_text_strike_test.cpp), whose shapes the grey glyphs do not show.
      const double devEm = k.em * k.sx;
      if (!(k.angle == 0 && k.sx == k.sy && devEm == std::round(devEm) && devEm >= 12 && devEm <= 16)) {
        EXPECT_EQ(stray, 0);
        EXPECT_EQ(missed, 0);
      }
      EXPECT_EQ(outside, 0);
    }
    GdipDeleteFont(font);
  }
}

// Text laid out or moved far off the target draws nothing and fails nothing,
// in both renderings; text near it still draws.
TEST_F(TextStrokes, FarCoordinatesDrawNothing) {
  GpFont font;
  ASSERT_EQ(GdipCreateFont(family_, 12, FontStyleRegular, UnitPixel, &font), Ok);
  struct Case {
    GpRectF layout;
    float tx;
    bool inked;
  } cases[] = {
      {{1e9f, 5, 0, 0}, 0, false},  {{-1e9f, 5, 0, 0}, 0, false}, {{5, 5, 0, 0}, 3e9f, false},
      {{5, 5, 0, 0}, -3e9f, false}, {{-1e9f, 5, 0, 0}, 1e9f, true}, {{2e7f, 2e7f, 0, 0}, 0, false},
  };
  for (const Case& k : cases)
    for (int hint : {TextRenderingHintSystemDefault, TextRenderingHintAntiAlias}) {
      Dib d(60, 30);
      d.Fill32(0xFFFFFFFFu);
      Graphics g(d.dc);
      GdipSetTextRenderingHint(g, hint);
      GdipTranslateWorldTransform(g, k.tx, 0, MatrixOrderAppend);
      GpBrush b = Solid(0xFF000000u);
      EXPECT_EQ(GdipDrawString(g, "持护 far", -1, font, &k.layout, format_, b), Ok);
      GdipDeleteBrush(b);
      int inked = 0;
      for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) inked += d.P32(x, y) != 0xFFFFFFFFu;
      EXPECT_EQ(inked > 0, k.inked) << k.layout.X << " + " << k.tx << " hint " << hint;
    }
  GdipDeleteFont(font);
}

// Monochrome glyph pixels take the brush's colour at their own place: a hatch
// and a gradient agree pixel for pixel with a rectangle filled with the same
// brush, and a half-transparent black blends with white paper to 7F.
TEST_F(TextStrokes, MonochromeGlyphsTakeTheBrushColours) {
  GpFont font;
  ASSERT_EQ(GdipCreateFont(family_, 14, FontStyleRegular, UnitPixel, &font), Ok);
  GpBrush hatch, linear, half = Solid(0x80000000u);
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleCross, 0xFFFF0000u, 0xFF0000FFu, &hatch), Ok);
  const GpPointF p1{0, 0}, p2{160, 0};
  ASSERT_EQ(GdipCreateLineBrush(&p1, &p2, 0xFFFF0000u, 0xFF00FF00u, 0, &linear), Ok);
  const GpRectF at{4, 4, 0, 0};
  const char* text = "持护属 Brush 渐变";
  for (GpBrush b : {hatch, linear, half}) {
    Dib text_(170, 30), fill(170, 30);
    text_.Fill32(0xFFFFFFFFu);
    fill.Fill32(0xFFFFFFFFu);
    {
      Graphics g(text_.dc);
      GdipSetTextRenderingHint(g, TextRenderingHintSingleBitPerPixelGridFit);
      ASSERT_EQ(GdipDrawString(g, text, -1, font, &at, format_, b), Ok);
      // Anti-aliased fills and text both sample brushes at pixel centres.
      Graphics f(fill.dc);
      GdipSetSmoothingMode(f, SmoothingModeAntiAlias);
      GdipFillRectangle(f, b, 0, 0, 170, 30);
    }
    int inked = 0, wrong = 0;
    std::vector<uint32_t> colours;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 170; ++x) {
        const uint32_t p = text_.P32(x, y);
        if (p == 0xFFFFFFFFu) continue;
        ++inked;
        const uint32_t want = b == half ? 0xFF7F7F7Fu : fill.P32(x, y);
        wrong += p != want;
        if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
      }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(wrong, 0);
    // The hatch shows both its colours, the gradient many.
    if (b == hatch) {
      EXPECT_EQ(colours.size(), 2u);
    } else if (b == linear) {
      EXPECT_GT(colours.size(), 20u);
    }
  }
  GdipDeleteBrush(hatch);
  GdipDeleteBrush(linear);
  GdipDeleteBrush(half);
  GdipDeleteFont(font);
}

}  // namespace
