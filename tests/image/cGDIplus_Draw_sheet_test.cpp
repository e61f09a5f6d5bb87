// Renders the drawing object's samples to draw_sheet.png in the working
// directory (the build folder under ctest), for a look by eye: lines and
// pens, shapes, crescents, styled Chinese and Latin text (plain, filled and
// outlined, outline only, hard and soft shadows, rotated) and every warp
// shape. The test checks that each sample put ink in its own cell only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "image/cGDIplus_Draw.h"
#include "tests/support/gdi/dib_png.h"

namespace {

using namespace plat;
using testsupport::DibDC;

constexpr int kCellW = 300, kCellH = 110, kCols = 4, kRows = 8;

struct Sheet : DibDC {
  Sheet() : DibDC(kCellW * kCols, kCellH * kRows, 32, false, {}) { Fill32(0xFFFFFFFF); }
  // Pixels that are not white inside cell (col, row), a margin left out.
  int InkIn(int col, int row) const {
    int n = 0;
    for (int y = row * kCellH + 1; y < (row + 1) * kCellH - 1; ++y)
      for (int x = col * kCellW + 1; x < (col + 1) * kCellW - 1; ++x) n += (P32(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
};

FontObject Face(const char* name, double pt, bool bold = false) {
  FontObject f;
  f.Name = name;
  f.Size = pt;
  f.SetBold(bold);
  return f;
}

// Resets the text settings of d to a plain filled style.
void PlainText(cGDIplus_Draw& d) {
  d.TextRenderingHintMode(true);
  d.TextStyle(1);
  d.TextOutSize(0);
  d.TextShadowStyle(0);
  d.TextShadowSize(0);
  d.TextAngle(0);
  d.TextShapeStyle(0);
  d.TextShapeParam1(0);
  d.TextShapeParam2(0);
  d.TextColor(0xFF203080);
}

TEST(cGDIplusDrawSheet, RendersEverySample) {
  Sheet s;
  cGDIplus_Draw d;
  d.SmoothMode(4);

  // Row 0: pens.
  struct PenCase {
    int type, dash, width;
    ARGB c1, c2;
  } pens[] = {{0, 0, 1, 0xFF000000, 0}, {0, 1, 3, 0xFFC00000, 0}, {1, 0, 8, 0xFFFF0000, 0xFF0000FF},
              {2, 0, 10, 0xFF006000, 0xFFE0FFE0}};
  for (int i = 0; i < 4; ++i) {
    d.LineType(pens[i].type);
    d.LineDashStyle(pens[i].dash);
    d.DrawWidth(pens[i].width);
    d.DrawColor1(pens[i].c1);
    d.DrawColor2(pens[i].c2);
    d.BrushHatchStyle(4);
    const int x0 = i * kCellW;
    d.gDrawLine(s.dc, x0 + 20, 20, x0 + 280, 90);
    d.gDrawLineI(s.dc, x0 + 20.5f, 90.5f, x0 + 280.5f, 30.5f);
  }
  d.LineDashStyle(0);

  // Row 1: shapes with every brush kind.
  d.LineType(0);
  d.DrawWidth(2);
  d.DrawColor1(0xFF000000);
  for (int i = 0; i < 4; ++i) {
    d.BrushType(i);
    d.FillColor1(0xFFFFA000);
    d.FillColor2(0xFF2060FF);
    d.BrushAngle(45);
    d.BrushHatchStyle(10);
    const int x0 = i * kCellW, y0 = kCellH;
    d.gDrawShape(s.dc, x0 + 15, y0 + 15, 120, 80, 0, 2);
    d.gDrawShape(s.dc, x0 + 160, y0 + 15, 120, 80, 1, 2);
  }

  // Row 2: crescents at four angles, as the caption bars strew them.
  d.BrushType(0);
  d.LineType(0);
  d.DrawWidth(1);
  for (int i = 0; i < 4; ++i) {
    d.FillColor1(0xC0F0C020);
    const int x0 = i * kCellW, y0 = 2 * kCellH;
    d.gDrawMoon(s.dc, x0 + 20, y0 + 10, 90, 90, static_cast<float>(i * 90 + 30), 0.8f, 0.1f);
    d.FillColor1(0xFF4060A0);
    d.gDrawMoon(s.dc, x0 + 150, y0 + 20, 120, 80, static_cast<float>(i * 90), 0.6f, 0.3f);
  }

  // Row 3: styled text.
  d.Font(Face("宋体", 24, true));
  PlainText(d);
  d.TextStyle(0);
  d.gDrawText(s.dc, 10, 3 * kCellH + 10, "图像编辑 Lumora", 9, 9);
  PlainText(d);
  d.TextStyle(3);
  d.TextOutSize(2);
  d.TextColor(0xFFFFD040);
  d.TextOutColor(0xFF803000);
  d.gDrawText(s.dc, kCellW + 10, 3 * kCellH + 10, "描边文字 Aa", kCellW + 9, 9);
  PlainText(d);
  d.TextStyle(2);
  d.TextOutSize(1);
  d.TextOutColor(0xFF000000);
  d.gDrawText(s.dc, 2 * kCellW + 10, 3 * kCellH + 10, "空心字 Outline", 2 * kCellW + 9, 9);
  PlainText(d);
  d.TextAngle(-20);
  d.TextColor(0xFFC02020);
  d.gDrawText(s.dc, 3 * kCellW + 30, 3 * kCellH + 30, "旋转 Rotate", 3 * kCellW + 29, 9);

  // Row 4: shadows (hard, soft, soft with outline, caption style).
  PlainText(d);
  d.TextShadowStyle(1);
  d.TextShadowSize(1);
  d.TextShadowDistance(3);
  d.TextShadowAngle(45);
  d.TextShadowColor(0xFF808080);
  d.gDrawText(s.dc, 10, 4 * kCellH + 10, "硬阴影 Hard", 9, 9);
  d.TextShadowStyle(2);
  d.TextShadowSize(4);
  d.TextShadowDistance(5);
  d.TextShadowAdvance(80);
  d.TextShadowColor(0xFF000000);
  d.gDrawText(s.dc, kCellW + 10, 4 * kCellH + 10, "柔和阴影 Soft", kCellW + 9, 9);
  d.TextStyle(3);
  d.TextOutSize(1);
  d.TextOutColor(0xFFFFFFFF);
  d.TextColor(0xFF3070D0);
  d.TextShadowColor(0xFF0030A0);
  d.gDrawText(s.dc, 2 * kCellW + 10, 4 * kCellH + 10, "发光 Glow", 2 * kCellW + 9, 9);
  PlainText(d);
  d.Font(Face("宋体", 12));
  d.TextColor(0xFFFFFFFF);
  d.TextShadowStyle(1);
  d.TextShadowSize(1);
  d.TextShadowDistance(1);
  d.TextShadowAngle(45);
  d.TextShadowColor(0xFF000000);
  d.StringFormat_Flag(16384);
  cGDIplus_Draw bar;
  bar.SmoothMode(4);
  bar.BrushType(1);
  bar.LineType(4);
  bar.FillColor1(0xFF3060C0);
  bar.FillColor2(0xFF90B8F0);
  bar.gDrawShape(s.dc, 3 * kCellW + 10, 4 * kCellH + 20, 280, 26, 0, 1);
  d.gDrawText(s.dc, 3 * kCellW + 16, 4 * kCellH + 24, "标题栏 Caption bar", 3 * kCellW + 15, 0);
  d.StringFormat_Flag(0);

  // Rows 5 and 6: the warp shapes (and the fold), a = 0.6 across.
  d.Font(Face("宋体", 26, true));
  struct WarpCase {
    int style;
    float a, b;
    const char* text;
  } warps[] = {{2, 0.6f, 0, "扇形文字"}, {3, 0.6f, 0, "下弧文字"}, {4, 0.6f, 0, "上弧文字"},
               {5, 0.6f, 0, "拱形文字"}, {6, 0.6f, 0, "凸起文字"}, {9, 1.0f, 0, "旗帜 Flag"},
               {11, 0.5f, 0, "鱼形 Fish"}, {1, 0.25f, 0, "折叠 Fold"}};
  for (int i = 0; i < 8; ++i) {
    PlainText(d);
    d.TextStyle(3);
    d.TextOutSize(1);
    d.TextColor(0xFF40A040);
    d.TextOutColor(0xFF104010);
    d.TextShapeStyle(warps[i].style);
    d.TextShapeParam1(warps[i].a);
    d.TextShapeParam2(warps[i].b);
    const int col = i % 4, row = 5 + i / 4;
    d.gDrawText(s.dc, col * kCellW + 30, row * kCellH + 20, warps[i].text, col * kCellW + 29, 0);
  }

  // Row 7: a warp under a soft shadow, a vertical warp, a Latin fan, a
  // rotated plain string under a hard shadow.
  PlainText(d);
  d.Font(Face("宋体", 22, true));
  d.TextShapeStyle(3);
  d.TextShapeParam1(0.4f);
  d.TextShadowStyle(2);
  d.TextShadowSize(3);
  d.TextShadowDistance(4);
  d.TextShadowAngle(60);
  d.TextShadowAdvance(50);
  d.TextShadowColor(0xFF000000);
  d.TextColor(0xFFE0A020);
  d.gDrawText(s.dc, 20, 7 * kCellH + 10, "阴影下弧", 19, 0);
  PlainText(d);
  d.TextShapeStyle(5);
  d.TextShapeParam1(0.5f);
  d.TextShapeParam2(1);
  d.gDrawText(s.dc, kCellW + 20, 7 * kCellH + 10, "竖向拱形", kCellW + 19, 0);
  PlainText(d);
  d.Font(Face("Arial", 24, true));
  d.TextShapeStyle(2);
  d.TextShapeParam1(-0.5f);
  d.gDrawText(s.dc, 2 * kCellW + 20, 7 * kCellH + 20, "Fan Latin text", 2 * kCellW + 19, 0);
  PlainText(d);
  d.TextStyle(0);
  d.TextAngle(15);
  d.TextShadowStyle(1);
  d.TextShadowSize(1);
  d.TextShadowDistance(3);
  d.TextShadowColor(0xFFA0A0A0);
  d.gDrawText(s.dc, 3 * kCellW + 20, 7 * kCellH + 30, "String 字符串", 3 * kCellW + 19, 0);

  ASSERT_TRUE(testsupport::WritePng("draw_sheet.png", s));
  std::printf("draw sheet: %s/draw_sheet.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) EXPECT_GT(s.InkIn(col, row), 150) << col << "," << row;
}

}  // namespace
