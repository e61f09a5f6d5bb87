// The memory DC: lifecycle and adoption, the rectangle rule, ownership of
// pens and brushes, colours, clipping, fonts and text, gradients, and the
// transparent and disabled blits and pictures. memdc_sheet.png (working
// directory) shows a gradient, transparent and disabled blits for a look.
#include <gtest/gtest.h>

#include <cstdio>

#include "image/cMemDC.h"
#include "tests/support/gdi/dib_dc.h"
#include "tests/support/gdi/dib_png.h"

namespace {

using namespace plat;
using testsupport::DibDC;

constexpr int32_t kRedRef = 0x0000FF, kBlueRef = 0xFF0000, kGreenRef = 0x00FF00;

struct Dib32 : DibDC {
  explicit Dib32(int w, int h, uint32_t fill = 0xFFFFFFFF) : DibDC(w, h, 32, true, {}) { Fill32(fill); }
  // The pixel as a COLORREF.
  int32_t Ref(int x, int y) const {
    const uint32_t p = P32(x, y);
    return static_cast<int32_t>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
  }
};

TEST(cMemDC, LifecycleAndAdoption) {
  cMemDC m;
  EXPECT_FALSE(m.IsCreated());
  EXPECT_EQ(m.BackColor(), 0);
  const HDC first = m.Init(50, 40);
  ASSERT_TRUE(first);
  EXPECT_TRUE(m.IsCreated());
  EXPECT_TRUE(m.IsMemoryDC());
  EXPECT_EQ(m.Width(), 50);
  EXPECT_EQ(m.Height(), 40);
  // A second Init leaves only the second surface.
  const HDC second = m.Init(10, 10);
  EXPECT_NE(first, second);
  EXPECT_EQ(GetObjectType(first), 0u);
  // Adopted DC: not a memory DC of the object's own; Destroy leaves it alive.
  Dib32 d(10, 10);
  cMemDC a;
  EXPECT_EQ(a.Init(10, 10, HDC(), d.dc), d.dc);
  EXPECT_FALSE(a.IsMemoryDC());
  a.FillRect(0, 0, -1, -1, kRedRef);
  EXPECT_EQ(d.Ref(5, 5), kRedRef);
  a.Destroy();
  EXPECT_EQ(GetObjectType(d.dc), OBJ_MEMDC);
  EXPECT_TRUE(a.IsCreated());
}

TEST(cMemDC, RectangleRuleOfFillAndFrame) {
  struct Case {
    int32_t l, t, r, b;
    bool frame;
    int inside;  // pixels filled
  } cases[] = {
      {0, 0, -1, -1, false, 30 * 25},          // defaults: the whole surface
      {10, 10, 5, 20, false, (30 - 10) * 10},  // right < left: to Width
      {10, 10, 20, 5, false, 10 * (25 - 10)},  // bottom < top: to Height
      {10, 10, 5, 20, true, 0},                // FrameRect keeps the rectangle: empty
      {2, 3, 12, 8, true, 2 * 10 + 2 * 3},     // a one-pixel frame
  };
  for (const Case& k : cases) {
    cMemDC m;
    m.Init(30, 25);
    m.Cls(0xFFFFFF);
    if (k.frame) m.FrameRect(k.l, k.t, k.r, k.b, kRedRef);
    else m.FillRect(k.l, k.t, k.r, k.b, kRedRef);
    int n = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 30; ++x) n += m.GetPixel(x, y) == kRedRef;
    EXPECT_EQ(n, k.inside) << k.l << "," << k.t << "," << k.r << "," << k.b << (k.frame ? " frame" : "");
  }
  // Neither colour nor brush: nothing drawn; a brush handle stays alive.
  cMemDC m;
  m.Init(8, 8);
  m.Cls(0xFFFFFF);
  m.FillRect();
  EXPECT_EQ(m.GetPixel(3, 3), 0xFFFFFF);
  HBRUSH b = CreateSolidBrush(kBlueRef);
  m.FillRect(0, 0, -1, -1, -1, b);
  EXPECT_EQ(m.GetPixel(3, 3), kBlueRef);
  EXPECT_EQ(GetObjectType(b), OBJ_BRUSH);
  DeleteObject(b);
}

TEST(cMemDC, ColourTranslation) {
  cMemDC m;
  m.Init(4, 4);
  EXPECT_EQ(m.TranslateColor(-1), -1);
  EXPECT_EQ(m.TranslateColor(static_cast<int32_t>(0x80000010u)), 0x99A8AC);  // 172, 168, 153
  EXPECT_EQ(m.TranslateColor(0x123456), 0x123456);
  EXPECT_EQ(m.TranslateColor(static_cast<int32_t>(0x80000063u)), 0);  // refused: black
  m.SetPixel(1, 1, static_cast<int32_t>(0x80000014u));
  EXPECT_EQ(m.GetPixel(1, 1), 0xFFFFFF);
  m.ForeColor(static_cast<int32_t>(0x80000010u));
  EXPECT_EQ(m.ForeColor(), 0x99A8AC);
  m.BackStyle(1);
  EXPECT_EQ(m.BackStyle(), 1);
  m.DrawMode(R2_XORPEN);
  EXPECT_EQ(m.DrawMode(), R2_XORPEN);
}

TEST(cMemDC, PenAndBrushOwnership) {
  cMemDC m;
  m.Init(20, 20);
  const HGDIOBJ initial = GetCurrentObject(m.hdc(), OBJ_BRUSH);
  HBRUSH a = CreateSolidBrush(kRedRef), b = CreateSolidBrush(kBlueRef);
  m.Brush(a);
  m.Brush(b);
  EXPECT_EQ(GetObjectType(a), 0u);  // displaced: deleted
  EXPECT_EQ(GetObjectType(b), OBJ_BRUSH);
  m.Brush(HBRUSH());
  EXPECT_EQ(GetObjectType(b), 0u);
  EXPECT_EQ(GetCurrentObject(m.hdc(), OBJ_BRUSH), initial);
  // The checkerboard brush survives being displaced.
  const HBRUSH dot = m.DotBrush();
  ASSERT_TRUE(dot);
  EXPECT_EQ(m.DotBrush(), dot);
  m.Brush(dot);
  m.Brush(CreateSolidBrush(kGreenRef));
  EXPECT_EQ(GetObjectType(dot), OBJ_BRUSH);
  // Its pattern: rows alternate 0xAA and 0x55 (1 bits take the background).
  m.BackColor(0xFFFFFF);
  m.ForeColor(0x000000);
  m.FillRect(0, 0, 8, 2, -1, dot);
  EXPECT_NE(m.GetPixel(0, 0), m.GetPixel(1, 0));
  EXPECT_EQ(m.GetPixel(0, 0), m.GetPixel(1, 1));
  // Pens of colours given to the drawing members become the object's.
  m.Cls(0xFFFFFF);
  m.DrawLine(2, 5, 12, 5, kRedRef);
  const HPEN p1 = m.Pen();
  m.DrawLine(-1, 0, 12, 15, kBlueRef);  // from the current position (12, 5)
  EXPECT_EQ(GetObjectType(p1), 0u);
  EXPECT_EQ(m.GetPixel(2, 5), kRedRef);
  EXPECT_EQ(m.GetPixel(11, 5), kRedRef);
  EXPECT_EQ(m.GetPixel(12, 10), kBlueRef);
  m.Destroy();
  EXPECT_EQ(GetObjectType(dot), 0u);
}

TEST(cMemDC, ShapesClipAndDIBits) {
  cMemDC m;
  m.Init(60, 50);
  m.Cls(0xFFFFFF);
  m.Rectangle(5, 5, 15, 15, kGreenRef, HBRUSH(), kRedRef);
  EXPECT_EQ(m.GetPixel(5, 5), kRedRef);
  EXPECT_EQ(m.GetPixel(10, 10), kGreenRef);
  m.DrawEllipse(20, 5, 40, 25, kBlueRef);
  EXPECT_EQ(m.GetPixel(30, 15), 0xFFFFFF);  // outline only
  EXPECT_EQ(m.GetPixel(20, 15), kBlueRef);
  // Clip to (10, 5)-(50, 40) from reversed edges; -1 removes clipping.
  m.Cls(0xFFFFFF);
  m.SetClipRect(50, 40, 10, 5);
  m.FillRect(0, 0, -1, -1, kRedRef);
  m.SetClipRect(-1, 0, 0, 0);  // GetPixel reads inside the clip only
  EXPECT_EQ(m.GetPixel(9, 5), 0xFFFFFF);
  EXPECT_EQ(m.GetPixel(10, 5), kRedRef);
  EXPECT_EQ(m.GetPixel(49, 39), kRedRef);
  EXPECT_EQ(m.GetPixel(50, 39), 0xFFFFFF);
  EXPECT_EQ(m.GetPixel(10, 4), 0xFFFFFF);
  m.FillRect(0, 0, -1, -1, kBlueRef);
  EXPECT_EQ(m.GetPixel(0, 0), kBlueRef);
  int32_t l = 9, t = 8, r = 3, b = 2;
  cMemDC::NormalizeRect(l, t, r, b);
  EXPECT_EQ(l, 3);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(r, 9);
  EXPECT_EQ(b, 8);
  // Two 24-bit rows of two pixels, bottom-up: red green / blue white.
  const std::vector<uint8_t> rows = {0, 0, 255, 0, 255, 0, 0, 0,  255, 0, 0, 255, 255, 255, 0, 0};
  m.SetDIBits(4, 4, 2, 2, rows);
  EXPECT_EQ(m.GetPixel(4, 5), kRedRef);
  EXPECT_EQ(m.GetPixel(5, 5), kGreenRef);
  EXPECT_EQ(m.GetPixel(4, 4), kBlueRef);
  EXPECT_EQ(m.GetPixel(5, 4), 0xFFFFFF);
  // A short array draws nothing.
  m.SetDIBits(20, 20, 2, 2, std::vector<uint8_t>(10, 0));
  EXPECT_EQ(m.GetPixel(20, 20), kBlueRef);
}

TEST(cMemDC, FontsAndText) {
  cMemDC m;
  EXPECT_FALSE(m.Font().has_value());
  m.Init(100, 40);
  FontObject f;
  f.Name = "宋体";
  f.Size = 9;
  m.Font(f);
  const std::optional<FontObject> got = m.Font();
  ASSERT_TRUE(got.has_value());
  // The face "宋体" stands for on this platform.
  const std::string song = gdi::ResolveFace("宋体").family;
  EXPECT_EQ(got->Name, song);
  EXPECT_DOUBLE_EQ(got->Size, 9.0);  // em 12 px at 96 dpi
  EXPECT_FALSE(got->Bold);
  EXPECT_EQ(got->Weight, 400);
  EXPECT_GT(m.FontHeight(), 11);
  EXPECT_GT(m.TextWidth("ABCH"), 10);
  EXPECT_EQ(m.TextHeight("ABCH"), m.FontHeight());
  EXPECT_EQ(m.TextWidth("中文"), 24);  // two 12-px glyphs
  int32_t l = 0, t = 0, r = 0, b = 0;
  m.DrawText("菜单项", l, t, r, b, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r, 36);
  EXPECT_EQ(b, m.FontHeight());
  // A surface made for a parent takes its colours, mode and font.
  Dib32 parent(10, 10);
  SetBkColor(parent.dc, 0x123456);
  SetTextColor(parent.dc, 0x654321);
  SetBkMode(parent.dc, TRANSPARENT);
  LOGFONT lf{};
  lf.lfHeight = -16;
  lf.lfWeight = 700;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "宋体");
  HFONT pf = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(parent.dc, pf);
  cMemDC c;
  c.Init(10, 10, parent.dc);
  EXPECT_EQ(c.BackColor(), 0x123456);
  EXPECT_EQ(c.ForeColor(), 0x654321);
  EXPECT_EQ(c.BackStyle(), TRANSPARENT);
  EXPECT_EQ(c.Font()->Name, song);
  EXPECT_TRUE(c.Font()->Bold);
  EXPECT_DOUBLE_EQ(c.Font()->Size, 12.0);
  SelectObject(parent.dc, oldFont);
  DeleteObject(pf);
  // A face name longer than 31 code-page bytes is cut at a whole character:
  // 16 CJK characters are 32 bytes, 15 of them stay.
  FontObject longName;
  longName.Name = "宋体宋体宋体宋体宋体宋体宋体宋体";
  longName.Size = 9;
  c.Font(longName);
  LOGFONT made{};
  ASSERT_GT(GetObject(GetCurrentObject(c.hdc(), OBJ_FONT), sizeof made, &made), 0);
  EXPECT_EQ(std::string(made.lfFaceName), "宋体宋体宋体宋体宋体宋体宋体宋");
  EXPECT_EQ(made.lfHeight, -12);  // 9 pt at 96 dpi
  const FontObject menu = cMemDC::SystemMenuFont(), icon = cMemDC::SystemIconFont();
  EXPECT_EQ(menu.Name, "宋体");
  EXPECT_DOUBLE_EQ(menu.Size, 9.0);
  EXPECT_EQ(menu.Charset, 134);
  EXPECT_EQ(icon.Name, "宋体");
}

TEST(cMemDC, GradientEdges) {
  for (bool vertical : {true, false}) {
    cMemDC m;
    m.Init(100, 20);
    m.FillGradient(0, 0, 100, 20, kRedRef, kBlueRef, vertical);
    const int32_t first = m.GetPixel(0, 0);
    const int32_t last = vertical ? m.GetPixel(0, 19) : m.GetPixel(99, 0);
    const int32_t sameLine = vertical ? m.GetPixel(99, 0) : m.GetPixel(0, 19);
    EXPECT_EQ(first, kRedRef) << vertical;
    EXPECT_EQ(sameLine, kRedRef) << vertical;
    EXPECT_GT((last >> 16) & 0xFF, 230) << vertical;  // nearly blue at the far edge
    EXPECT_LT(last & 0xFF, 25) << vertical;
  }
}

// The source of the blit tests: white, a magenta block, black and red dots,
// a 4 x 4 black glyph.
void PaintSource(cMemDC& s) {
  s.Cls(0xFFFFFF);
  s.FillRect(0, 0, 4, 4, 0xFF00FF);
  s.SetPixel(5, 0, 0x000000);
  s.SetPixel(6, 0, kRedRef);
  s.SetPixel(7, 0, 0x99A8AC);
  s.FillRect(3, 5, 7, 9, 0x000000);
}

TEST(cMemDC, TransparentBlitLeavesOutExactlyTheKeyColour) {
  cMemDC s;
  s.Init(10, 10);
  PaintSource(s);
  Dib32 d(10, 10, 0xFF00FF00);  // opaque green
  s.TransBlt(d.dc);
  EXPECT_EQ(d.Ref(0, 0), kGreenRef);  // magenta left out
  EXPECT_EQ(d.Ref(3, 3), kGreenRef);
  EXPECT_EQ(d.Ref(5, 0), 0x000000);   // black copied
  EXPECT_EQ(d.Ref(6, 0), kRedRef);
  EXPECT_EQ(d.Ref(9, 9), 0xFFFFFF);   // white copied
  // A system colour as key: its current value is left out.
  Dib32 e(10, 10, 0xFF00FF00);
  s.TransBlt(e.dc, 0, 0, 0, 0, 0, 0, static_cast<int32_t>(0x80000010u));
  EXPECT_EQ(e.Ref(7, 0), kGreenRef);
  EXPECT_EQ(e.Ref(0, 0), 0xFF00FF);
  // No parent and no destination: nothing happens.
  s.BitBlt();
  s.TransBlt();
}

TEST(cMemDC, DisabledBlitDrawsShadowAndHighlight) {
  cMemDC s;
  s.Init(10, 10);
  s.Cls(0xFFFFFF);
  s.FillRect(3, 3, 6, 6, 0x000000);  // 3 x 3 glyph at (3..5, 3..5)
  const uint32_t face = 0xFFECE9D8;  // 236, 233, 216
  Dib32 d(10, 10, face);
  s.DisabledBlt(d.dc);
  const int32_t shadow = 0x99A8AC, highlight = 0xFFFFFF, faceRef = 0xD8E9EC;
  EXPECT_EQ(d.Ref(3, 3), shadow);
  EXPECT_EQ(d.Ref(5, 5), shadow);
  EXPECT_EQ(d.Ref(6, 6), highlight);  // the copy one pixel right and down
  EXPECT_EQ(d.Ref(6, 4), highlight);
  EXPECT_EQ(d.Ref(4, 6), highlight);
  EXPECT_EQ(d.Ref(3, 6), faceRef);    // covered by neither
  EXPECT_EQ(d.Ref(0, 0), faceRef);    // white surroundings leave the destination
  EXPECT_EQ(d.Ref(9, 9), faceRef);
  // A mask colour other than white: its pixels are light too.
  s.FillRect(0, 0, 2, 2, kRedRef);
  Dib32 e(10, 10, face);
  s.DisabledBlt(e.dc, 0, 0, 0, 0, 0, 0, kRedRef);
  EXPECT_EQ(e.Ref(0, 0), faceRef);
  EXPECT_EQ(e.Ref(4, 4), shadow);
}

TEST(cMemDC, PicturesIconsAndTheBitmap) {
  EXPECT_EQ(cMemDC::IconToPicture(HICON()), nullptr);
  // A 20 x 15 bitmap picture painted into a never-created object makes a
  // surface of exactly that size.
  cMemDC src;
  src.Init(20, 15);
  src.Cls(kBlueRef);
  src.SetPixel(0, 0, kRedRef);
  const cMemDC::Picture pic = src.Image();
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->Type(), PICTYPE_BITMAP);
  cMemDC m;
  m.PaintPicture(pic);
  EXPECT_TRUE(m.IsCreated());
  EXPECT_EQ(m.Width(), 20);
  EXPECT_EQ(m.Height(), 15);
  EXPECT_EQ(m.GetPixel(0, 0), kRedRef);
  EXPECT_EQ(m.GetPixel(19, 14), kBlueRef);
  // Painted with a mask: the blue is left out.
  m.Cls(kGreenRef);
  m.PaintPicture(pic, 0, 0, 0, 0, 0, 0, SRCCOPY, kBlueRef);
  EXPECT_EQ(m.GetPixel(0, 0), kRedRef);
  EXPECT_EQ(m.GetPixel(10, 10), kGreenRef);
  // An icon from the surface with blue transparent, drawn back.
  const cMemDC::Picture icon = src.ExtractIcon(kBlueRef);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Type(), PICTYPE_ICON);
  m.Cls(kGreenRef);
  m.PaintPicture(icon);
  EXPECT_EQ(m.GetPixel(0, 0), kRedRef);
  EXPECT_EQ(m.GetPixel(10, 10), kGreenRef);
  // The disabled look of a picture.
  m.Cls(0xFFFFFF);
  m.PaintDisabledPicture(pic, 0, 0, 0, 0, 0, 0, kBlueRef);
  EXPECT_EQ(m.GetPixel(0, 0), 0x99A8AC);
  EXPECT_EQ(m.GetPixel(10, 10), 0xFFFFFF);
  // The bitmap handed over: the caller owns it.
  HBITMAP none;
  HBITMAP own = m.DetachBitmap(none);
  EXPECT_EQ(GetObjectType(own), OBJ_BITMAP);
  EXPECT_FALSE(m.IsMemoryDC());
  DeleteObject(own);
  // The parent is the default partner of BitBlt and LoadBlt.
  Dib32 parent(20, 15, 0xFF000000);
  cMemDC c;
  c.Init(20, 15, parent.dc);
  c.Cls(kRedRef);
  c.BitBlt();
  EXPECT_EQ(parent.Ref(19, 14), kRedRef);
  parent.Fill32(0xFF00FF00);
  c.LoadBlt();
  EXPECT_EQ(c.GetPixel(5, 5), kGreenRef);
  c.Destroy();
}

TEST(cMemDC, SampleSheet) {
  // Gradients, a transparent blit over a pattern and the disabled look, for
  // a look by eye.
  Dib32 sheet(360, 120, 0xFFFFFFFF);
  cMemDC g;
  g.Init(160, 50);
  g.FillGradient(0, 0, 160, 50, static_cast<int32_t>(0x8000000Du), 0xFFFFFF, true);
  g.BitBlt(sheet.dc, 10, 10);
  g.FillGradient(0, 0, 160, 50, 0x00C0FF, 0x800000, false);
  g.BitBlt(sheet.dc, 10, 65);
  cMemDC glyph;
  glyph.Init(60, 40);
  glyph.Cls(0xFF00FF);
  FontObject f;
  f.Name = "宋体";
  f.Size = 20;
  f.SetBold(true);
  glyph.Font(f);
  glyph.BackStyle(TRANSPARENT);
  glyph.ForeColor(0x000000);
  int32_t l = 0, t = 0, r = 60, b = 40;
  glyph.DrawText("图标", l, t, r, b, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  cMemDC pattern;
  pattern.Init(80, 50, sheet.dc);
  pattern.FillRect(0, 0, -1, -1, -1, pattern.DotBrush());
  pattern.BitBlt(sheet.dc, 190, 10);
  glyph.TransBlt(sheet.dc, 200, 15);
  glyph.Cls(0xFFFFFF);
  glyph.DrawText("图标", l, t, r, b, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  Dib32 face(80, 50, 0xFFECE9D8);
  glyph.DisabledBlt(face.dc, 10, 5);
  BitBlt(sheet.dc, 280, 10, 80, 50, face.dc, 0, 0, SRCCOPY);
  glyph.TransBlt(sheet.dc, 200, 70, 0, 0, 0, 0, 0xFFFFFF);
  ASSERT_TRUE(testsupport::WritePng("memdc_sheet.png", sheet));
  std::printf("memdc sheet: %s/memdc_sheet.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
  EXPECT_EQ(sheet.Ref(10, 10), 0xC56A31);  // highlight colour 49, 106, 197 on top
  EXPECT_EQ(sheet.Ref(10, 65), 0x00C0FF);
}

}  // namespace
