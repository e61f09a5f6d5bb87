// AlphaBlend rounding (D4), GradientFill (D13), PlgBlt turns and the DIB
// transfers (GetDIBits, SetDIBits, StretchDIBits, SetDIBitsToDevice).
#include <gtest/gtest.h>

#include "tests/platform/gdi/core_fixture.h"

using namespace plat;
using coretest::Dib;
using coretest::Q;

// Worked case "constant 128" per channel: red 0*128/255 + 200*127/255 = 99.6 -> 100; blue
// 200*128/255 = 100.4 -> 100; alpha 255*128/255 = 128, giving 0x80646464. With AC_SRC_ALPHA and
// constant 128, the source is first scaled by 128/255 (alpha 200 -> 100), then the destination is
// weighted by (255 - 100)/255: alpha 100 + 40*155/255 = 124 = 0x7C.
TEST(GdiAlphaBlend, RoundingTable) {
  struct Case {
    const char* what;
    BYTE constant, format;
    uint32_t src, dst, expect;  // 32-bit values (A R G B)
  } cases[] = {
      {"constant 128", 128, 0, 0xFF0064C8, 0x00C86400, 0x80646464},
      {"constant 255 copies", 255, 0, 0x12345678, 0x9ABCDEF0, 0x12345678},
      {"constant 0 keeps", 0, 0, 0x12345678, 0x9ABCDEF0, 0x9ABCDEF0},
      {"premultiplied over opaque", 255, AC_SRC_ALPHA, 0x80006432, 0xFFC8C8C8, 0xFF64C896},
      {"unpremultiplied saturates", 255, AC_SRC_ALPHA, 0x00FFFFFF, 0xFFC8C8C8, 0xFFFFFFFF},
      {"premultiplied with constant", 128, AC_SRC_ALPHA, 0xC8003264, 0x281E140A, 0x7C122538},
      {"alpha 255 copies", 255, AC_SRC_ALPHA, 0xFF102030, 0x77445566, 0xFF102030},
  };
  // Width 1: the unscaled path; width 2 from one source column: the scaled path.
  for (int w : {1, 2}) {
    for (const Case& c : cases) {
      // The destination is two columns wide so the w = 2 pass has room for the stretched copy.
      Dib s(1, 1, 32), d(2, 1, 32);
      s.P32(0, 0) = c.src;
      d.P32(0, 0) = d.P32(1, 0) = c.dst;
      BLENDFUNCTION bf{AC_SRC_OVER, 0, c.constant, c.format};
      // With w = 2 the one source column is drawn into both destination columns, and each must
      // match the unscaled result.
      EXPECT_EQ(AlphaBlend(d.dc, 0, 0, w, 1, s.dc, 0, 0, 1, 1, bf), TRUE) << c.what;
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(d.P32(x, 0), c.expect) << c.what << " width " << w << std::hex << " got " << d.P32(x, 0);
    }
  }
  // Opaque destinations: 24-bit keeps three bytes.
  Dib s(1, 1, 32), d(1, 1, 24);
  // Red 200 in the 24-bit destination against source red 0 at constant 128 gives 100, and source
  // blue 200 gives 100; there is no alpha byte to write.
  s.P32(0, 0) = 0xFF0064C8;
  SetPixel(d.dc, 0, 0, RGB(200, 100, 0));
  EXPECT_EQ(GdiAlphaBlend(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 1, 1, BLENDFUNCTION{0, 0, 128, 0}), TRUE);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(100, 100, 100));
}

TEST(GdiAlphaBlend, FailuresAndStretching) {
  Dib s(2, 1, 32), s24(2, 1, 24), d(4, 1, 32);
  s.P32(0, 0) = 0xFF000001;
  s.P32(1, 0) = 0xFF000002;
  BLENDFUNCTION pp{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Each refused call leaves the destination zero, as the loop after them checks.
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s24.dc, 0, 0, 1, 1, pp), FALSE);   // per-pixel needs 32 bits
  // Source x 1 with width 2 runs past the two-column source.
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, 1, 0, 2, 1, pp), FALSE);     // source outside
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, -1, 0, 1, 1, pp), FALSE);
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, -1, 1, s.dc, 0, 0, 1, 1, pp), FALSE);   // negative size
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 1, -1, pp), FALSE);
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, HDC(), 0, 0, 1, 1, pp), FALSE);
  // A blend operation other than AC_SRC_OVER is refused.
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 1, 1, s.dc, 0, 0, 1, 1, BLENDFUNCTION{1, 0, 255, 0}), FALSE);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.P32(x, 0), 0u);
  // 2 -> 4 by mapping M: columns 0, 0, 1, 1.
  EXPECT_EQ(AlphaBlend(d.dc, 0, 0, 4, 1, s.dc, 0, 0, 2, 1, pp), TRUE);
  const uint32_t expect[4] = {0xFF000001, 0xFF000001, 0xFF000002, 0xFF000002};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.P32(x, 0), expect[x]) << x;
}

// TRIVERTEX channels are 16-bit and the pixel takes the high byte. "Red to blue": column 1 of 5 is
// a quarter of the way, 0xFF00 * 3/4 = 0xBF40 -> 0xBF red and 0xFF00 / 4 = 0x3FC0 -> 0x3F blue.
// "Half rounds up": the middle of 0 and 0x01FF is 255.5, rounded to 256, whose high byte is 1.
TEST(GdiGradient, RectanglesTable) {
  struct Case {
    const char* what;
    ULONG_PTR mode;
    TRIVERTEX v0, v1;
    int w, h;
    std::vector<uint32_t> expect;  // along the gradient, 32-bit values
  } cases[] = {
      {"red to blue across 5", GRADIENT_FILL_RECT_H, {0, 0, 0xFF00, 0, 0, 0}, {5, 1, 0, 0, 0xFF00, 0}, 5, 1,
       {0x00FF0000, 0x00BF003F, 0x007F007F, 0x003F00BF, 0x000000FF}},
      {"half rounds up", GRADIENT_FILL_RECT_H, {0, 0, 0, 0, 0, 0}, {3, 1, 0x01FF, 0, 0, 0}, 3, 1,
       {0x00000000, 0x00010000, 0x00010000}},
      {"half rounds up going down", GRADIENT_FILL_RECT_H, {0, 0, 0x01FF, 0, 0, 0}, {3, 1, 0, 0, 0, 0}, 3, 1,
       {0x00010000, 0x00010000, 0x00000000}},
      {"one column gives c0", GRADIENT_FILL_RECT_H, {0, 0, 0, 0x8000, 0, 0}, {1, 1, 0, 0xFF00, 0, 0}, 1, 1,
       {0x00008000}},
      {"vertical, top to bottom", GRADIENT_FILL_RECT_V, {0, 0, 0xFF00, 0, 0, 0}, {1, 3, 0, 0, 0xFF00, 0}, 1, 3,
       {0x00FF0000, 0x007F007F, 0x000000FF}},
      {"reversed corners: c0 on v0's side", GRADIENT_FILL_RECT_H, {3, 1, 0xFF00, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 3, 1,
       {0x00000000, 0x007F0000, 0x00FF0000}},
      {"alpha channel interpolated", GRADIENT_FILL_RECT_H, {0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0xFF00}, 2, 1,
       {0x00000000, 0xFF000000}},
  };
  for (const Case& c : cases) {
    Dib d(c.w, c.h, 32);
    // A white fill makes any pixel the gradient skips show as 0xFFFFFFFF.
    d.Fill32(0xFFFFFFFF);
    TRIVERTEX v[2] = {c.v0, c.v1};
    GRADIENT_RECT r{0, 1};
    EXPECT_EQ(GradientFill(d.dc, v, 2, &r, 1, c.mode), TRUE) << c.what;
    for (size_t i = 0; i < c.expect.size(); ++i) {
      int x = c.mode == GRADIENT_FILL_RECT_H ? static_cast<int>(i) : 0;
      int y = c.mode == GRADIENT_FILL_RECT_H ? 0 : static_cast<int>(i);
      EXPECT_EQ(d.P32(x, y), c.expect[i]) << c.what << " at " << i << std::hex << " got " << d.P32(x, y);
    }
  }
  Dib d(2, 2, 24);
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}};
  // Index 2 is past the two vertices, so the call fails.
  GRADIENT_RECT bad{0, 2};
  EXPECT_EQ(GradientFill(d.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H), FALSE);
  GRADIENT_RECT ok{0, 1};
  EXPECT_EQ(GradientFill(HDC(), v, 2, &ok, 1, GRADIENT_FILL_RECT_H), FALSE);
}

// The three points say where the source's top-left, top-right and bottom-left corners land.
// "Clockwise" puts the bottom-left corner C at destination (0,0) and the top-left A at (1,0).
TEST(GdiPlgBlt, QuarterAndHalfTurns) {
  Dib s(2, 2, 32);
  const uint32_t A = 0xA0, B = 0xB0, C = 0xC0, D = 0xD0;
  s.P32(0, 0) = A;
  s.P32(1, 0) = B;
  s.P32(0, 1) = C;
  s.P32(1, 1) = D;
  struct Case {
    const char* what;
    POINT p[3];
    uint32_t expect[4];  // destination (0,0) (1,0) (0,1) (1,1)
  } cases[] = {
      {"identity", {{0, 0}, {2, 0}, {0, 2}}, {A, B, C, D}},
      {"clockwise", {{2, 0}, {2, 2}, {0, 0}}, {C, A, D, B}},
      {"anticlockwise", {{0, 2}, {0, 0}, {2, 2}}, {B, D, A, C}},
      {"half turn", {{2, 2}, {0, 2}, {2, 0}}, {D, C, B, A}},
      {"mirror", {{2, 0}, {0, 0}, {2, 2}}, {B, A, D, C}},
  };
  for (const Case& c : cases) {
    Dib d(2, 2, 32);
    EXPECT_EQ(PlgBlt(d.dc, c.p, s.dc, 0, 0, 2, 2, HBITMAP(), 0, 0), TRUE) << c.what;
    EXPECT_EQ(d.P32(0, 0), c.expect[0]) << c.what;
    EXPECT_EQ(d.P32(1, 0), c.expect[1]) << c.what;
    EXPECT_EQ(d.P32(0, 1), c.expect[2]) << c.what;
    EXPECT_EQ(d.P32(1, 1), c.expect[3]) << c.what;
  }
  Dib d(2, 2, 32);
  POINT skew[3] = {{0, 0}, {2, 1}, {0, 2}};
  // A sheared parallelogram is refused.
  EXPECT_EQ(PlgBlt(d.dc, skew, s.dc, 0, 0, 2, 2, HBITMAP(), 0, 0), FALSE);
  POINT wrongSize[3] = {{0, 0}, {3, 0}, {0, 2}};
  // A three-wide destination edge for a two-wide source is refused.
  EXPECT_EQ(PlgBlt(d.dc, wrongSize, s.dc, 0, 0, 2, 2, HBITMAP(), 0, 0), FALSE);
  // A 3x1 strip turned into a 1x3 column (32 -> 32 keeps alpha).
  Dib strip(3, 1, 32), col(1, 3, 32);
  strip.P32(0, 0) = 0x11000001;
  strip.P32(1, 0) = 0x22000002;
  strip.P32(2, 0) = 0x33000003;
  // Top-left to (1,0), top-right to (1,3), bottom-left to (0,0): the strip's row runs down the
  // single column.
  POINT cw[3] = {{1, 0}, {1, 3}, {0, 0}};
  EXPECT_EQ(PlgBlt(col.dc, cw, strip.dc, 0, 0, 3, 1, HBITMAP(), 0, 0), TRUE);
  EXPECT_EQ(col.P32(0, 0), 0x11000001u);
  EXPECT_EQ(col.P32(0, 2), 0x33000003u);
  // Other depths convert first (24 -> 32 writes 0 in the fourth byte), and a
  // turn onto the same bitmap reads it completely first.
  Dib s24(3, 1, 24);
  // RGB(1,2,3) reads back as 0x00010203: red in the third byte, 0 in the fourth.
  SetPixel(s24.dc, 0, 0, RGB(1, 2, 3));
  SetPixel(s24.dc, 2, 0, RGB(7, 8, 9));
  // A white fill shows that the fourth byte was written as 0 rather than left alone.
  col.Fill32(0xFFFFFFFF);
  EXPECT_EQ(PlgBlt(col.dc, cw, s24.dc, 0, 0, 3, 1, HBITMAP(), 0, 0), TRUE);
  EXPECT_EQ(col.P32(0, 0), 0x00010203u);
  EXPECT_EQ(col.P32(0, 2), 0x00070809u);
  Dib sq(2, 2, 32);
  sq.P32(0, 0) = A;
  sq.P32(1, 0) = B;
  sq.P32(0, 1) = C;
  sq.P32(1, 1) = D;
  POINT half[3] = {{2, 2}, {0, 2}, {2, 0}};
  // Source and destination are the same bitmap; writing D to (0,0) before reading (0,0) for (1,1)
  // would give D there instead of A.
  EXPECT_EQ(PlgBlt(sq.dc, half, sq.dc, 0, 0, 2, 2, HBITMAP(), 0, 0), TRUE);
  EXPECT_EQ(sq.P32(0, 0), D);
  EXPECT_EQ(sq.P32(1, 1), A);
}

TEST(GdiDibits, GetSetAndStretchDIBits) {
  // A 2x2 DDB: top row red, green; bottom row blue, white.
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP ddb = CreateCompatibleBitmap(HDC(), 2, 2);
  HGDIOBJ old = SelectObject(dc, ddb);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, 1, 0, RGB(0, 255, 0));
  SetPixel(dc, 0, 1, RGB(0, 0, 255));
  SetPixel(dc, 1, 1, RGB(255, 255, 255));
  SelectObject(dc, old);

  BITMAPINFO256 bi{};
  // With no bits buffer only the header is filled in: 32 bits and 2 * 2 * 4 = 16 bytes of image.
  EXPECT_EQ(GetDIBits(dc, ddb, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi.bmiHeader.biWidth, 2);
  EXPECT_EQ(bi.bmiHeader.biHeight, 2);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  EXPECT_EQ(bi.bmiHeader.biSizeImage, 16u);

  bi.bmiHeader.biBitCount = 24;
  // 24-bit rows of two pixels take 6 bytes padded to 8; the padding bytes 6 and 7 keep their 0xEE,
  // showing they are not written.
  uint8_t rows[16];
  std::memset(rows, 0xEE, sizeof rows);
  EXPECT_EQ(GetDIBits(dc, ddb, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 2);
  // Bottom-up, 8-byte rows: blue, white first.
  const uint8_t expect24[14] = {255, 0, 0, 255, 255, 255, 0xEE, 0xEE, 0, 0, 255, 0, 255, 0};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(rows[i], expect24[i]) << i;
  // One scan line from line 1 (the top row).
  EXPECT_EQ(GetDIBits(dc, ddb, 1, 5, rows, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 1);
  EXPECT_EQ(rows[2], 255);  // red
  // 32-bit rows of a DDB read 0 in the fourth byte.
  bi.bmiHeader.biBitCount = 32;
  uint32_t px[4];
  GetDIBits(dc, ddb, 0, 2, px, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  // px[0] is the bottom-left blue pixel and px[3] the top-right green one.
  EXPECT_EQ(px[0], 0x000000FFu);
  EXPECT_EQ(px[3], 0x0000FF00u);

  // SetDIBits writes rows back, bottom-up.
  const uint32_t in[4] = {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10};
  EXPECT_EQ(SetDIBits(dc, ddb, 0, 2, in, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 2);
  SelectObject(dc, ddb);
  // in[0] is the bottom-left pixel: its low three bytes give red 0x02, green 0x03, blue 0x04, and
  // the top byte 0x01 is dropped.
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x02, 0x03, 0x04));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x0E, 0x0F, 0x10));
  SelectObject(dc, old);
  // A null bitmap gives 0 lines.
  EXPECT_EQ(GetDIBits(dc, HBITMAP(), 0, 2, px, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 0);

  // StretchDIBits: a 24-bit bottom-up caller buffer, ySrc from the bottom.
  Dib d(2, 2, 32);
  d.Fill32(0xFFFFFFFF);
  BITMAPINFO256 sb{};
  sb.bmiHeader.biWidth = 2;
  sb.bmiHeader.biHeight = 2;
  sb.bmiHeader.biBitCount = 24;
  const uint8_t src24[16] = {1, 1, 1, 2, 2, 2, 0, 0,   // bottom row
                             3, 3, 3, 4, 4, 4, 0, 0};  // top row
  EXPECT_EQ(StretchDIBits(d.dc, 0, 0, 2, 2, 0, 0, 2, 2, src24, reinterpret_cast<BITMAPINFO*>(&sb), DIB_RGB_COLORS,
                          SRCCOPY),
            2);
  // Destination (0,0) is the top-left pixel, so it takes the buffer's second row, the top one.
  EXPECT_EQ(d.P32(0, 0), 0x00030303u);
  EXPECT_EQ(d.P32(1, 1), 0x00020202u);
  // Only the bottom row (ySrc 0, height 1) onto destination row 0.
  d.Fill32(0xFFFFFFFF);
  // ySrc 0 counts from the bottom, so the one-line source is the bottom row; destination row 1
  // stays white.
  StretchDIBits(d.dc, 0, 0, 2, 1, 0, 0, 2, 1, src24, reinterpret_cast<BITMAPINFO*>(&sb), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(d.P32(0, 0), 0x00010101u);
  EXPECT_EQ(d.P32(0, 1), 0xFFFFFFFFu);
  // SetDIBitsToDevice with the same buffer: the top row lands first.
  d.Fill32(0);
  EXPECT_EQ(SetDIBitsToDevice(d.dc, 0, 0, 2, 2, 0, 0, 0, 2, src24, reinterpret_cast<BITMAPINFO*>(&sb),
                              DIB_RGB_COLORS),
            2);
  EXPECT_EQ(d.P32(1, 0), 0x00040404u);
  EXPECT_EQ(d.P32(0, 1), 0x00010101u);
  DeleteObject(ddb);
  DeleteDC(dc);
}

// SetDIBitsToDevice with a band of scan lines: rows outside it stay.
TEST(GdiDibits, SetDIBitsToDeviceBand) {
  Dib d(1, 4, 32);
  d.Fill32(0x00EEEEEE);
  BITMAPINFO256 bi{};
  bi.bmiHeader.biWidth = 1;
  bi.bmiHeader.biHeight = 4;  // bottom-up, scan line 0 at the bottom
  bi.bmiHeader.biBitCount = 32;
  const uint32_t band[2] = {0x00000001, 0x00000002};  // scan lines 1 and 2
  EXPECT_EQ(SetDIBitsToDevice(d.dc, 0, 0, 1, 4, 0, 0, 1, 2, band, reinterpret_cast<BITMAPINFO*>(&bi),
                              DIB_RGB_COLORS),
            2);
  EXPECT_EQ(d.P32(0, 0), 0x00EEEEEEu);  // scan line 3
  EXPECT_EQ(d.P32(0, 1), 0x00000002u);
  EXPECT_EQ(d.P32(0, 2), 0x00000001u);
  EXPECT_EQ(d.P32(0, 3), 0x00EEEEEEu);  // scan line 0
}
