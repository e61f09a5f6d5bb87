// Drawing through a window-style DC (a surface owned elsewhere, a device
// origin and a system clip), read-only DCs, and extreme extents.
#include <gtest/gtest.h>

#include <climits>

#include "platform/gdi/gdi_shared.h"
#include "tests/platform/gdi/core_fixture.h"

using namespace plat;
using coretest::Dib;

namespace {

// Builds a DC over a surface it does not own. The device origin shifts client coordinates, the
// visible rect becomes the system clip, and readOnly makes it a screen-kind DC. InitDCDefaults
// fills in the usual defaults before the object is registered and its handle returned.
HDC MakeWindowDC(gdi::Surface* s, POINT origin, RECT visible, bool readOnly = false) {
  auto d = std::make_unique<gdi::DCObj>();
  d->kind = readOnly ? gdi::DCObj::Kind::Screen : gdi::DCObj::Kind::Window;
  d->surfaceOverride = s;
  d->deviceOrigin = origin;
  d->systemClip = gdi::RegionFromRect(visible);
  d->readOnly = readOnly;
  gdi::InitDCDefaults(*d);
  return HDC(registry::Add(ObjKind::DC, std::move(d)));
}

// Pairs with MakeWindowDC in place of DeleteDC. It releases what the DC holds, then removes the
// handle, while the surface stays with its Dib.
void DropWindowDC(HDC dc) {
  gdi::ReleaseDCObjects(*gdi::GetDCObj(dc));
  registry::Remove(dc.v);
}

}  // namespace

TEST(GdiWindowDC, OriginSystemClipAndPatternAlignment) {
  Dib back(6, 6, 32);
  gdi::Surface* s = &gdi::GetBitmapObj(back.bmp)->surface;
  HDC w = MakeWindowDC(s, POINT{2, 1}, RECT{2, 1, 5, 4});
  EXPECT_EQ(GetObjectType(w), OBJ_DC);
  back.Fill32(0x00FFFFFF);
  // The oversized PatBlt is clipped to the visible rect, backing pixels x 2..4 and y 1..3; every
  // other pixel stays white.
  EXPECT_EQ(PatBlt(w, -5, -5, 20, 20, BLACKNESS), TRUE);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(back.P32(x, y), inside ? 0u : 0x00FFFFFFu) << x << "," << y;
    }
  // Client (0, 0) plus origin (2, 1) is backing pixel (2, 1). Client (3, 0) lands at backing x 5,
  // outside the clip, so the call below fails.
  EXPECT_EQ(SetPixel(w, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(back.P32(2, 1), 0x00010203u);
  EXPECT_EQ(GetPixel(w, -1, 0), CLR_INVALID);  // outside the visible part
  EXPECT_EQ(SetPixel(w, 3, 0, 0), CLR_INVALID);

  // Reading through the window DC.
  Dib m(1, 1, 32);
  // Reading goes through the same origin, so client (0, 0) yields the pixel just set.
  EXPECT_EQ(BitBlt(m.dc, 0, 0, 1, 1, w, 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(m.P32(0, 0), 0x00010203u);

  // Hatches start at the client origin: HS_FDIAGONAL sets x == y.
  back.Fill32(0);
  HBRUSH h = CreateHatchBrush(HS_FDIAGONAL, RGB(255, 255, 255));
  HGDIOBJ ob = SelectObject(w, h);
  SetBkColor(w, RGB(0, 0, 9));
  PatBlt(w, 0, 0, 3, 3, PATCOPY);
  EXPECT_EQ(back.P32(2, 1), 0x00FFFFFFu);  // client (0, 0)
  EXPECT_EQ(back.P32(3, 2), 0x00FFFFFFu);  // client (1, 1)
  EXPECT_EQ(back.P32(3, 1), 0x00000009u);  // client (1, 0): background
  SelectObject(w, ob);
  DeleteObject(h);

  // The DC's own clip region is in client coordinates.
  back.Fill32(0);
  HRGN r = CreateRectRgn(1, 1, 2, 2);
  // Client rect (1, 1)-(2, 2) shifts by the origin to backing pixel (3, 2), and it still applies
  // after r is deleted.
  SelectClipRgn(w, r);
  DeleteObject(r);
  PatBlt(w, 0, 0, 3, 3, WHITENESS);
  EXPECT_EQ(back.P32(3, 2), 0xFFFFFFFFu);
  EXPECT_EQ(back.P32(2, 1), 0u);
  SelectClipRgn(w, HRGN());

  // Gradient, AlphaBlend and icons honour the same origin and clip.
  back.Fill32(0);
  TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {3, 1, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT gr{0, 1};
  // A horizontal gradient from client x 0 to 3 with both ends red. Client x 0 maps to backing x 2,
  // and backing x 1 lies outside the clip.
  EXPECT_EQ(GradientFill(w, v, 2, &gr, 1, GRADIENT_FILL_RECT_H), TRUE);
  EXPECT_EQ(back.P32(2, 1), 0x00FF0000u);
  EXPECT_EQ(back.P32(1, 1), 0u);
  Dib src(1, 1, 32);
  src.P32(0, 0) = 0xFF00FF00;
  // The destination spans client x -1 to 1, but only the part inside the clip, from backing x 2,
  // is written. With constant alpha 255 and full source alpha, the source pixel is copied, alpha
  // byte included.
  EXPECT_EQ(AlphaBlend(w, -1, 0, 3, 1, src.dc, 0, 0, 1, 1, BLENDFUNCTION{0, 0, 255, AC_SRC_ALPHA}), TRUE);
  EXPECT_EQ(back.P32(2, 1), 0xFF00FF00u);
  EXPECT_EQ(back.P32(1, 1), 0u);
  DropWindowDC(w);
}

// Reading works through a read-only DC, but every drawing call fails and the backing pixels keep
// their colour.
TEST(GdiWindowDC, ReadOnlyScreenRefusesDrawing) {
  Dib back(2, 2, 32);
  back.Fill32(0x00123456);
  gdi::Surface* s = &gdi::GetBitmapObj(back.bmp)->surface;
  HDC scr = MakeWindowDC(s, POINT{0, 0}, RECT{0, 0, 2, 2}, true);
  Dib m(2, 2, 32);
  EXPECT_EQ(BitBlt(m.dc, 0, 0, 2, 2, scr, 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(m.P32(1, 1), 0x00123456u);
  EXPECT_EQ(GetPixel(scr, 0, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(BitBlt(scr, 0, 0, 2, 2, m.dc, 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(PatBlt(scr, 0, 0, 2, 2, BLACKNESS), FALSE);
  EXPECT_EQ(SetPixel(scr, 0, 0, 0), CLR_INVALID);
  EXPECT_EQ(back.P32(0, 0), 0x00123456u);
  DropWindowDC(scr);
}

TEST(GdiLimits, ExtremeExtentsNeitherOverflowNorAllocate) {
  Dib s(2, 1, 32), d(4, 1, 32);
  s.Fill32(0x00ABCDEF);
  SetStretchBltMode(d.dc, HALFTONE);
  // Each call below uses extents near the int limits, and the result each must return is checked.
  EXPECT_EQ(StretchBlt(d.dc, -0x40000000, 0, 0x7FFFFFFF, 1, s.dc, 0, 0, 0x7FFFFFFF, 1, SRCCOPY), TRUE);
  EXPECT_EQ(StretchBlt(d.dc, INT_MAX, 0, INT_MAX, 1, s.dc, INT_MAX, 0, INT_MIN + 1, 1, SRCCOPY), TRUE);
  EXPECT_EQ(BitBlt(d.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, s.dc, INT_MAX, INT_MAX, SRCCOPY), TRUE);
  SelectObject(d.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(PatBlt(d.dc, INT_MAX, 0, INT_MAX, 1, PATCOPY), TRUE);
  // A PatBlt starting at INT_MAX covers no pixel of the 4-wide bitmap, so column 3 stays 0.
  EXPECT_EQ(d.P32(3, 0), 0u);
  EXPECT_EQ(PatBlt(d.dc, INT_MAX, 0, -INT_MAX, 1, PATCOPY), TRUE);  // covers 0 .. INT_MAX-1
  EXPECT_EQ(d.P32(3, 0), 0x00FFFFFFu);
  SetViewportOrgEx(d.dc, INT_MAX, INT_MAX, nullptr);
  // With the viewport at INT_MAX, logical x INT_MAX maps far outside the bitmap, so SetPixel
  // fails.
  EXPECT_EQ(SetPixel(d.dc, INT_MAX, 0, 0), CLR_INVALID);
  EXPECT_EQ(PatBlt(d.dc, INT_MAX, INT_MAX, INT_MAX, INT_MAX, BLACKNESS), TRUE);
  // A source rectangle starting at x INT_MAX lies outside the 2-pixel source, so AlphaBlend
  // refuses it.
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, INT_MAX, 0, INT_MAX, 1, BLENDFUNCTION{0, 0, 255, 0}), FALSE);
  TRIVERTEX v[2] = {{INT_MIN, INT_MIN, 0, 0, 0, 0}, {INT_MAX, INT_MAX, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT gr{0, 1};
  SetViewportOrgEx(d.dc, 0, 0, nullptr);
  EXPECT_EQ(GradientFill(d.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H), TRUE);
  POINT p[3] = {{INT_MAX, 0}, {INT_MIN, 0}, {INT_MAX, 1}};
  // Parallelogram points at opposite ends of the int range make PlgBlt fail.
  EXPECT_EQ(PlgBlt(d.dc, p, s.dc, 0, 0, 2, 1, HBITMAP(), 0, 0), FALSE);
}
