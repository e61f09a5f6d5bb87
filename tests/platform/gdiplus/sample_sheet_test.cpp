// Renders a sheet of text and drawing samples to sample_sheet.png in the
// test's build folder, for a look by eye:
// GDI text in "宋体" 9 pt and 12 pt, bold and underlined, DrawText layouts;
// GDI+ strings with outline, shadow, alignment and wrapping in a box; a warped
// text path; pens; the 53 hatch styles. The test checks what the sheet must
// show: ink inside each sample's box and nowhere it may not go, CJK glyphs of
// their em size, monochrome and smoothed text, dashes, both hatch colours.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/base/vbmath.h"
#include "tests/platform/gdiplus/gp_fixture.h"
#include "tests/support/gdi/dib_png.h"

namespace {

using namespace plat;
using namespace gptest;

// ---- the sheet ------------------------------------------------------------------------------
class SampleSheet : public Session {};

constexpr uint32_t kPaper = 0xFFFFFF;

// Colour (0xRRGGBB) of a pixel of the sheet.
uint32_t At(const Dib& d, int x, int y) { return d.P32(x, y) & 0xFFFFFF; }

// Bounds of the pixels of r (x, y, right, bottom) that pass pred; empty when none.
template <class P>
RECT Box(const Dib& d, RECT r, P pred) {
  RECT b{r.right, r.bottom, r.left, r.top};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (pred(At(d, x, y))) {
        b.left = std::min<LONG>(b.left, x), b.top = std::min<LONG>(b.top, y);
        b.right = std::max<LONG>(b.right, x + 1), b.bottom = std::max<LONG>(b.bottom, y + 1);
      }
  return b.right > b.left ? b : RECT{};
}
RECT Ink(const Dib& d, RECT r) {
  return Box(d, r, [](uint32_t c) { return c != kPaper; });
}
int Count(const Dib& d, RECT r, uint32_t colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += At(d, x, y) == colour;
  return n;
}
bool Empty(const RECT& r) { return r.right <= r.left; }

void GdiText(HDC dc, int x, int y, const char* face, int height, int weight, bool underline, BYTE quality,
             const char* text) {
  HFONT f = CreateFont(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, quality, 0, face);
  HGDIOBJ old = SelectObject(dc, f);
  TextOut(dc, x, y, text, -1);
  SelectObject(dc, old);
  DeleteObject(f);
}

TEST_F(SampleSheet, Render) {
  Dib d(900, 760);
  d.Fill32(0xFFFFFFFF);  // an opaque picture, as documents are
  HDC dc = d.dc;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));

  // GDI text in the system font.
  GdiText(dc, 10, 8, "宋体", -12, 400, false, 0, "宋体 9pt: 文件 编辑 图像 调整 效果 窗口 帮助 — The quick brown fox 0123456789");
  GdiText(dc, 10, 26, "宋体", -12, 700, false, 0, "宋体 9pt 粗体: 图像处理 Bold text");
  GdiText(dc, 10, 44, "宋体", -12, 400, true, 0, "宋体 9pt 下划线: 打开(O)... Underlined");
  GdiText(dc, 10, 64, "宋体", -16, 400, false, 0, "宋体 12pt: 亮度/对比度 色相/饱和度 曲线 色阶 Levels & Curves");
  GdiText(dc, 10, 86, "宋体", -16, 700, false, 0, "宋体 12pt 粗体: 关于本程序 About");
  GdiText(dc, 10, 108, "宋体", -16, 400, false, ANTIALIASED_QUALITY, "宋体 12pt 平滑 (antialiased quality)");
  GdiText(dc, 10, 130, "Tahoma", -11, 400, false, 0, "Tahoma -11: Menu item  Ctrl+O  Dialog caption 对话框");
  GdiText(dc, 10, 148, "Times New Roman", -16, 400, false, 0, "Times New Roman -16: serif sample");
  GdiText(dc, 10, 168, "Courier New", -13, 400, false, 0, "Courier New -13: mono 0123456789");

  // DrawText: a menu-like strip with prefixes, centred and right-aligned, wrapped and with ellipsis.
  HFONT sys = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ oldFont = SelectObject(dc, sys);
  HBRUSH face = CreateSolidBrush(RGB(236, 233, 216));
  RECT strip{10, 190, 500, 210};
  FillRect(dc, &strip, face);
  const char* items[] = {"文件(&F)", "编辑(&E)", "图像(&I)", "调整(&A)", "效果(&C)", "帮助(&H)"};
  int x = 14;
  for (const char* it : items) {
    RECT r{x, 190, x + 70, 210};
    DrawText(dc, it, -1, &r, DT_SINGLELINE | DT_VCENTER);
    x += 70;
  }
  RECT box1{10, 216, 250, 296};
  FrameRect(dc, &box1, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT in1{14, 220, 246, 292};
  DrawText(dc, "DrawText 自动换行: 这是一段较长的中文文字，用来检查在矩形内按字符换行的效果 and English words too.", -1,
           &in1, DT_WORDBREAK | DT_CENTER);
  RECT box2{260, 216, 500, 236};
  FrameRect(dc, &box2, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT in2{262, 218, 498, 234};
  DrawText(dc, "/home/user/图片/2026/假期/海边日落.jpg", -1, &in2, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  RECT box3{260, 242, 500, 262};
  FrameRect(dc, &box3, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT in3{262, 244, 498, 260};
  DrawText(dc, "末尾省略号 End ellipsis for a text that is far too long", -1, &in3, DT_SINGLELINE | DT_END_ELLIPSIS | DT_RIGHT);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(49, 106, 197));
  SetTextColor(dc, RGB(255, 255, 255));
  RECT sel{260, 268, 500, 288};
  DrawText(dc, "选中的菜单项 (opaque background)", -1, &sel, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  SelectObject(dc, oldFont);
  DeleteObject(sys);
  DeleteObject(face);

  Graphics g(dc);
  GpFontFamily fam, sans;
  ASSERT_EQ(GdipCreateFontFamilyFromName("宋体", 0, &fam), Ok);
  ASSERT_EQ(GdipCreateFontFamilyFromName("Arial", 0, &sans), Ok);
  GpFont big, mid;
  GdipCreateFont(fam, 36, FontStyleRegular, UnitPixel, &big);
  GdipCreateFont(fam, 16, FontStyleRegular, UnitPixel, &mid);
  GpStringFormat fmt;
  GdipCreateStringFormat(0, 0, &fmt);

  // GDI+ plain strings: system default (monochrome) and anti-aliased.
  GpBrush black = Solid(0xFF000000u);
  GpRectF r1{520, 8, 0, 0};
  GdipDrawString(g, "GDI+ 单色 hint 0", -1, mid, &r1, fmt, black);
  GdipSetTextRenderingHint(g, TextRenderingHintAntiAlias);
  GpRectF r2{520, 30, 0, 0};
  GdipDrawString(g, "GDI+ 平滑 hint 4", -1, mid, &r2, fmt, black);
  GpFont midBold;
  GdipCreateFont(fam, 16, FontStyleBold | FontStyleUnderline, UnitPixel, &midBold);
  GpRectF r2b{700, 30, 0, 0};
  GdipDrawString(g, "粗体下划线 Bold", -1, midBold, &r2b, fmt, black);
  GdipDeleteFont(midBold);

  // Outline and hard shadow through a path, with the measured box drawn.
  GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
  GpRectF lay{520, 60, 0, 0}, measured;
  GdipMeasureString(g, "描边文字 Outline", -1, big, &lay, fmt, &measured, nullptr, nullptr);
  GpPen boxPen;
  GdipCreatePen1(0xFFFF0000u, 1, UnitPixel, &boxPen);
  GdipDrawRectangle(g, boxPen, measured.X, measured.Y, measured.Width, measured.Height);
  GpPath text;
  GdipCreatePath(FillModeAlternate, &text);
  GdipAddPathString(text, "描边文字 Outline", -1, fam, 0, 36, &lay, fmt);
  GpBrush yellow = Solid(0xFFFFD700u);
  GpPen outline;
  GdipCreatePen1(0xFF202080u, 2, UnitPixel, &outline);
  GdipFillPath(g, yellow, text);
  GdipDrawPath(g, outline, text);
  GdipDeletePath(text);

  GpPath shadow;
  GdipCreatePath(FillModeAlternate, &shadow);
  GpRectF lay2{520, 110, 0, 0};
  GdipAddPathString(shadow, "阴影 Shadow", -1, fam, 0, 36, &lay2, fmt);
  GdipTranslateWorldTransform(g, 3, 3, MatrixOrderAppend);
  GpBrush grey = Solid(0x80000000u);
  GdipFillPath(g, grey, shadow);
  GdipResetWorldTransform(g);
  GpBrush blue = Solid(0xFF1060C0u);
  GdipFillPath(g, blue, shadow);
  GdipDeletePath(shadow);

  // Alignment and wrapping in boxes.
  const char* para = "对齐与换行：这段文字在方框内自动换行 wrapping inside a box.";
  for (int a = 0; a < 3; ++a) {
    GpRectF box{520.0f + a * 125, 160, 118, 110};
    GdipDrawRectangle(g, boxPen, box.X, box.Y, box.Width, box.Height);
    GdipSetStringFormatAlign(fmt, a);
    GdipSetStringFormatLineAlign(fmt, a);
    GdipDrawString(g, para, -1, mid, &box, fmt, black);
  }
  GdipSetStringFormatAlign(fmt, 0);
  GdipSetStringFormatLineAlign(fmt, 0);

  // A warped text path: an arch.
  GpPath warp;
  GdipCreatePath(FillModeAlternate, &warp);
  GpRectF lay3{40, 310, 0, 0};
  GdipAddPathString(warp, "拱形文字 Arch Text", -1, fam, 0, 44, &lay3, fmt);
  INT n = 0;
  GdipGetPointCount(warp, &n);
  std::vector<GpPointF> pts(static_cast<size_t>(n));
  std::vector<uint8_t> types(static_cast<size_t>(n));
  GdipGetPathPoints(warp, pts.data(), n);
  GdipGetPathTypes(warp, types.data(), n);
  float minX = 1e9f, maxX = -1e9f;
  for (const GpPointF& p : pts) minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
  for (GpPointF& p : pts) p.Y -= 30.0f * std::sin(static_cast<float>(plat::kPi) * (p.X - minX) / (maxX - minX));
  GpPath bent;
  GdipCreatePath2(pts.data(), types.data(), n, FillModeAlternate, &bent);
  GpPointF g1{40, 0}, g2{460, 0};
  GpBrush grad;
  GdipCreateLineBrush(&g1, &g2, 0xFFE03020u, 0xFF2040E0u, WrapModeTile, &grad);
  GdipFillPath(g, grad, bent);
  GdipDrawPath(g, outline, bent);
  GdipDeletePath(warp);
  GdipDeletePath(bent);

  // Rotated text about its centre.
  GdipTranslateWorldTransform(g, 620, 360, MatrixOrderAppend);
  GdipRotateWorldTransform(g, -20, MatrixOrderPrepend);
  GpRectF rc{-80, -12, 0, 0};
  GdipDrawString(g, "旋转 Rotated -20°", -1, mid, &rc, fmt, blue);
  GdipResetWorldTransform(g);

  // Pens: dash styles with round caps, arrows, a gradient ellipse.
  for (int s = 0; s <= 4; ++s) {
    GpPen p;
    GdipCreatePen1(0xFF000000u, 3, UnitPixel, &p);
    GdipSetPenDashStyle(p, s);
    GdipSetPenLineCap197819(p, LineCapRound, s == 4 ? LineCapArrowAnchor : LineCapRound, DashCapFlat);
    GdipDrawLineI(g, p, 520, 400 + s * 12, 700, 400 + s * 12);
    GdipDeletePen(p);
  }
  GpRect er{720, 395, 160, 60};
  GpBrush eg;
  GdipCreateLineBrushFromRectWithAngleI(&er, 0xFFFFFFFFu, 0xFF008040u, 45, TRUE, WrapModeTile, &eg);
  GdipFillEllipseI(g, eg, er.X, er.Y, er.Width, er.Height);
  GdipDeleteBrush(eg);

  // The 53 hatch styles.
  GdipSetSmoothingMode(g, SmoothingModeNone);
  HFONT small = CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  oldFont = SelectObject(dc, small);
  for (int s = 0; s <= HatchStyleMax; ++s) {
    const int col = s % 14, row = s / 14;
    const int hx = 10 + col * 63, hy = 480 + row * 68;
    GpBrush h;
    GdipCreateHatchBrush(s, 0xFF000080u, 0xFFF0F0E0u, &h);
    GdipFillRectangleI(g, h, hx, hy, 56, 44);
    GdipDeleteBrush(h);
    char label[8];
    std::snprintf(label, sizeof label, "%d", s);
    TextOut(dc, hx, hy + 46, label, -1);
  }
  SelectObject(dc, oldFont);
  DeleteObject(small);

  for (GpBrush b : {black, yellow, grey, blue, grad}) GdipDeleteBrush(b);
  GdipDeletePen(boxPen);
  GdipDeletePen(outline);
  GdipDeleteStringFormat(fmt);
  GdipDeleteFont(big);
  GdipDeleteFont(mid);
  GdipDeleteFontFamily(fam);
  GdipDeleteFontFamily(sans);

  // GDI text lines: ink from column 10 within each line's band, CJK glyphs
  // (the first character, "宋") nearly filling their em: 12 and 16 pixels.
  const struct {
    int y, em;
  } lines[] = {{8, 12}, {26, 12}, {44, 12}, {64, 16}, {86, 16}, {108, 16}, {130, 11}, {148, 16}, {168, 13}};
  for (const auto& l : lines) {
    const RECT ink = Ink(d, RECT{0, l.y, 900, l.y + l.em + 4});
    ASSERT_FALSE(Empty(ink)) << l.y;
    EXPECT_GE(ink.left, 10) << l.y;
    EXPECT_LE(ink.left, 12) << l.y;
    EXPECT_GE(ink.top, l.y) << l.y;
    EXPECT_GT(ink.right, 300) << l.y;  // a line of text, not a stray mark
  }
  for (const auto& l : {lines[0], lines[3]}) {
    const RECT glyph = Ink(d, RECT{10, l.y, 10 + l.em, l.y + l.em + 4});
    EXPECT_GE(glyph.right - glyph.left, l.em * 3 / 4) << l.y;
    EXPECT_GE(glyph.bottom - glyph.top, l.em * 3 / 4) << l.y;
    EXPECT_LE(glyph.bottom - glyph.top, l.em + 1) << l.y;
  }
  // The menu strip: ink in each item's cell, on the face colour.
  for (int i = 0; i < 6; ++i) {
    const int x0 = 14 + 70 * i;
    EXPECT_FALSE(Empty(Box(d, RECT{x0, 190, x0 + 70, 210}, [](uint32_t c) { return c == 0; }))) << i;
  }
  EXPECT_EQ(At(d, 12, 191), 0xECE9D8u);
  // Wrapped text stays inside its box and takes several lines; the path
  // ellipsis is clipped to its box; the opaque item sits on its blue.
  const RECT wrapped = Ink(d, RECT{11, 217, 249, 286});  // the arch below reaches up to 289
  ASSERT_FALSE(Empty(wrapped));
  EXPECT_GE(wrapped.left, 14);
  EXPECT_LE(wrapped.right, 246);
  EXPECT_GE(wrapped.bottom - wrapped.top, 3 * 12);
  EXPECT_FALSE(Empty(Ink(d, RECT{262, 218, 498, 234})));
  EXPECT_FALSE(Empty(Ink(d, RECT{262, 244, 498, 260})));
  EXPECT_GT(Count(d, RECT{260, 268, 500, 288}, 0x316AC5), 100);
  EXPECT_GT(Count(d, RECT{260, 268, 500, 288}, 0xFFFFFF), 20);
  // GDI+ text: hint 0 is monochrome (only black and paper), hint 4 smoothed.
  auto greys = [&](RECT r) {
    return Count(d, r, 0x000000) + Count(d, r, kPaper) < (r.right - r.left) * (r.bottom - r.top);
  };
  EXPECT_FALSE(Empty(Ink(d, RECT{520, 8, 700, 28})));
  EXPECT_FALSE(greys(RECT{520, 8, 700, 28}));
  EXPECT_TRUE(greys(RECT{520, 30, 700, 50}));
  // The outlined text: gold fill inside the measured box.
  EXPECT_GT(Count(d, RECT{static_cast<LONG>(measured.X), static_cast<LONG>(measured.Y),
                          static_cast<LONG>(measured.X + measured.Width), static_cast<LONG>(measured.Y + measured.Height)},
                  0xFFD700),
            50);
  // Pens: the solid line is unbroken from 522 to 698; the dashed ones are not.
  for (int st = 0; st <= 4; ++st) {
    int gaps = 0;
    for (int x = 522; x < 698; ++x) gaps += At(d, x, 400 + st * 12) == kPaper;
    if (st == 0) EXPECT_EQ(gaps, 0);
    else EXPECT_GT(gaps, 10) << st;
  }
  // Hatches: both colours inside every box, the label's ink below it.
  for (int st = 0; st <= HatchStyleMax; ++st) {
    const int hx = 10 + (st % 14) * 63, hy = 480 + (st / 14) * 68;
    const RECT box{hx, hy, hx + 56, hy + 44};
    EXPECT_GT(Count(d, box, 0x000080), 0) << st;
    EXPECT_GT(Count(d, box, 0xF0F0E0), 0) << st;
    EXPECT_EQ(Count(d, box, 0x000080) + Count(d, box, 0xF0F0E0), 56 * 44) << st;
    EXPECT_FALSE(Empty(Ink(d, RECT{hx, hy + 46, hx + 30, hy + 62}))) << st;
  }

  const std::string out = std::string(LUMORA_TEST_OUT) + "/sample_sheet.png";
  ASSERT_TRUE(testsupport::WritePng(out, d));
  std::printf("sample sheet: %s\n", out.c_str());
}

}  // namespace
