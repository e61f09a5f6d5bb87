// Transfers: the ROP3 evaluator, the alpha byte (D2), nearest colour between
// indexed sections (D5), stretch mappings and HALFTONE (D6), monochrome
// conversions (D7) and 16-bit sections (D8).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>

#include "tests/platform/gdi/core_fixture.h"

using namespace plat;
using coretest::Dib;
using coretest::Q;

namespace {

// D5 by brute force: the entry of least squared RGB distance, the lowest
// index on ties.
int Nearest(const std::vector<RGBQUAD>& t, int r, int g, int b) {
  int best = 0, bestD = 1 << 30;
  for (size_t i = 0; i < t.size(); ++i) {
    const int dr = t[i].rgbRed - r, dg = t[i].rgbGreen - g, db = t[i].rgbBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestD) bestD = d, best = static_cast<int>(i);
  }
  return best;
}

std::vector<RGBQUAD> Greys() {
  std::vector<RGBQUAD> t;
  for (int i = 0; i < 256; ++i) t.push_back(Q(i, i, i));
  return t;
}

}  // namespace

// Every ROP3 index byte: with P = 0xF0, S = 0xCC and D = 0xAA in every
// channel the result is the index byte itself.
TEST(GdiRop3, EvaluatorOverAllIndexes) {
  Dib src(1, 1, 24), dst(1, 1, 24);
  src.Row(0)[0] = src.Row(0)[1] = src.Row(0)[2] = 0xCC;
  HBRUSH b = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  HGDIOBJ old = SelectObject(dst.dc, b);
  for (uint32_t idx = 0; idx < 256; ++idx) {
    dst.Row(0)[0] = dst.Row(0)[1] = dst.Row(0)[2] = 0xAA;
    ASSERT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, idx << 16), TRUE);
    ASSERT_EQ(dst.Row(0)[0], idx) << std::hex << idx;
    ASSERT_EQ(dst.Row(0)[2], idx) << std::hex << idx;
  }
  // The named codes carry their index byte.
  struct Named {
    DWORD rop;
    uint8_t expect;
  } named[] = {{SRCCOPY, 0xCC}, {SRCPAINT, 0xEE}, {SRCAND, 0x88}, {SRCINVERT, 0x66}, {DSna, 0x22},
               {NOTSRCCOPY, 0x33}, {PATCOPY, 0xF0}, {PATINVERT, 0x5A}, {DSTINVERT, 0x55},
               {BLACKNESS, 0x00}, {WHITENESS, 0xFF}, {DPa, 0xA0}};
  for (const Named& n : named) {
    dst.Row(0)[0] = 0xAA;
    BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, n.rop);
    EXPECT_EQ(dst.Row(0)[0], n.expect) << std::hex << n.rop;
  }
  // PatBlt refuses source ROPs.
  EXPECT_EQ(PatBlt(dst.dc, 0, 0, 1, 1, SRCCOPY), FALSE);
  SelectObject(dst.dc, old);
  DeleteObject(b);
}

// D2: the fourth byte of 32-bit destinations.
TEST(GdiAlphaByte, TransfersIntoThirtyTwoBits) {
  struct Case {
    const char* what;
    int srcBpp;     // 0: a 32-bit DDB
    DWORD rop;
    uint32_t expect;  // destination value after the transfer, prefilled 0xFFFFFFFF
  } cases[] = {
      {"32 copy keeps alpha", 32, SRCCOPY, 0x80112233},
      {"24 writes 0", 24, SRCCOPY, 0x00112233},
      {"16 writes 0", 16, SRCCOPY, 0x00102030},  // 0x11,0x22,0x33 >> 3 << 3
      {"8 writes 0", 8, SRCCOPY, 0x00112233},
      {"DDB writes 0", 0, SRCCOPY, 0x00112233},
      {"32 SRCPAINT works on all 32 bits", 32, SRCPAINT, 0xFFFFFFFF},
      {"32 SRCAND", 32, SRCAND, 0x80112233},
      {"24 SRCAND: source byte 0", 24, SRCAND, 0x00112233},
      {"PATCOPY: pattern byte 0", 32, PATCOPY, 0x00445566},
      {"PATINVERT", 32, PATINVERT, 0xFFBBAA99},
  };
  for (const Case& c : cases) {
    Dib dst(1, 1, 32);
    dst.Fill32(0xFFFFFFFF);
    HBRUSH br = CreateSolidBrush(RGB(0x44, 0x55, 0x66));
    HGDIOBJ oldBrush = SelectObject(dst.dc, br);
    HDC sdc = CreateCompatibleDC(HDC());
    HBITMAP sb;
    if (c.srcBpp == 0) {
      sb = CreateCompatibleBitmap(HDC(), 1, 1);
    } else {
      BITMAPINFO256 bi{};
      bi.bmiHeader.biWidth = 1;
      bi.bmiHeader.biHeight = 1;
      bi.bmiHeader.biBitCount = static_cast<WORD>(c.srcBpp);
      bi.bmiColors[0] = Q(0x11, 0x22, 0x33);
      sb = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, nullptr, HANDLE(), 0);
    }
    HGDIOBJ old = SelectObject(sdc, sb);
    SetPixel(sdc, 0, 0, RGB(0x11, 0x22, 0x33));
    if (c.srcBpp == 32) {
      DIBSECTION ds{};
      GetObject(sb, sizeof ds, &ds);
      static_cast<uint32_t*>(ds.dsBm.bmBits)[0] = 0x80112233;
    }
    EXPECT_EQ(BitBlt(dst.dc, 0, 0, 1, 1, sdc, 0, 0, c.rop), TRUE);
    EXPECT_EQ(dst.P32(0, 0), c.expect) << c.what;
    SelectObject(sdc, old);
    DeleteObject(sb);
    DeleteDC(sdc);
    SelectObject(dst.dc, oldBrush);
    DeleteObject(br);
  }
  // 32 -> 24 drops the fourth byte; mirrored 32 -> 32 stretches keep it.
  Dib s(2, 1, 32), d24(2, 1, 24), d32(2, 1, 32);
  s.P32(0, 0) = 0x80010203;
  s.P32(1, 0) = 0x40040506;
  BitBlt(d24.dc, 0, 0, 2, 1, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(d24.Row(0)[0], 3);
  EXPECT_EQ(d24.Row(0)[3], 6);
  StretchBlt(d32.dc, 0, 0, 2, 1, s.dc, 2, 0, -2, 1, SRCCOPY);
  EXPECT_EQ(d32.P32(0, 0), 0x40040506u);
  EXPECT_EQ(d32.P32(1, 0), 0x80010203u);
  // Solid fills write 0.
  d32.Fill32(0xFFFFFFFF);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ ob = SelectObject(d32.dc, red);
  PatBlt(d32.dc, 0, 0, 2, 1, PATCOPY);
  EXPECT_EQ(d32.P32(1, 0), 0x00FF0000u);
  SelectObject(d32.dc, ob);
  DeleteObject(red);
}

// D5 between indexed sections: same-position colours keep their index.
TEST(GdiNearest, IndexedToIndexedKeepsMatchingPositions) {
  Dib src(5, 1, 4, {Q(255, 0, 0), Q(0, 255, 0), Q(255, 0, 0), Q(0, 0, 255), Q(1, 1, 1)});
  Dib dst(5, 1, 8, {Q(255, 0, 0), Q(0, 255, 0), Q(255, 0, 0), Q(0, 0, 0), Q(0, 0, 250), Q(0, 0, 255)});
  src.Row(0)[0] = 0x01;  // pixels 0, 1
  src.Row(0)[1] = 0x23;  // pixels 2, 3
  src.Row(0)[2] = 0x40;  // pixel 4
  BitBlt(dst.dc, 0, 0, 5, 1, src.dc, 0, 0, SRCCOPY);
  const uint8_t expect[5] = {0, 1, 2, 5, 3};  // duplicate red stays at 2; blue goes to 5, (1,1,1) to black
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dst.P8(i, 0), expect[i]) << i;
  // Direct colours take the lowest of equal entries.
  Dib c(1, 1, 24);
  SetPixel(c.dc, 0, 0, RGB(255, 0, 0));
  BitBlt(dst.dc, 2, 0, 1, 1, c.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.P8(2, 0), 0);
}

// D6: mapping M, mirrors, negative extents, sources outside the bitmap.
TEST(GdiStretch, MappingMAndMirrors) {
  Dib src(5, 1, 8, Greys());
  for (int i = 0; i < 5; ++i) src.P8(i, 0) = static_cast<uint8_t>(10 * (i + 1));
  struct Case {
    const char* what;
    int x, w, xs, ws;
    std::vector<int> expect;  // destination row from column 0, -1 untouched (0)
  } cases[] = {
      {"shrink 5 to 3", 0, 3, 0, 5, {10, 30, 50}},
      {"enlarge 3 to 7", 0, 7, 0, 3, {10, 10, 20, 20, 20, 30, 30}},
      {"mirror by destination", 3, -3, 0, 5, {50, 30, 10}},
      {"mirror by source", 0, 3, 5, -5, {50, 30, 10}},
      {"both negative: no mirror", 3, -3, 5, -5, {10, 30, 50}},
      {"equal size copy", 1, 2, 3, 2, {0, 40, 50}},
      {"source left of the bitmap", 0, 3, -1, 3, {0, 10, 20}},
      {"source right of the bitmap", 0, 3, 4, 3, {50, 0, 0}},
  };
  for (int mode : {COLORONCOLOR, BLACKONWHITE, WHITEONBLACK}) {
    for (const Case& c : cases) {
      Dib dst(8, 1, 8, Greys());
      SetStretchBltMode(dst.dc, mode);
      EXPECT_EQ(StretchBlt(dst.dc, c.x, 0, c.w, 1, src.dc, c.xs, 0, c.ws, 1, SRCCOPY), TRUE);
      for (size_t i = 0; i < c.expect.size(); ++i)
        EXPECT_EQ(dst.P8(static_cast<int>(i), 0), c.expect[i]) << c.what << " mode " << mode << " col " << i;
      EXPECT_EQ(GetStretchBltMode(dst.dc), mode);
    }
  }
  // 64-bit arithmetic: a huge virtual source extent does not overflow.
  Dib one(1, 1, 8, Greys());
  SetStretchBltMode(one.dc, COLORONCOLOR);
  EXPECT_EQ(StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x7FFFFFFF, 1, SRCCOPY), TRUE);
  EXPECT_EQ(one.P8(0, 0), 0);  // the centre lies far outside: untouched
  // Rows map the same way; a PatBlt with negative extents covers x+w .. x-1.
  Dib col(1, 4, 8, Greys());
  for (int y = 0; y < 4; ++y) col.P8(0, y) = static_cast<uint8_t>(y + 1);
  Dib dcol(1, 2, 8, Greys());
  StretchBlt(dcol.dc, 0, 2, 1, -2, col.dc, 0, 0, 1, 4, SRCCOPY);
  EXPECT_EQ(dcol.P8(0, 0), 4);
  EXPECT_EQ(dcol.P8(0, 1), 2);
  Dib row(4, 1, 8, Greys());
  SelectObject(row.dc, GetStockObject(WHITE_BRUSH));
  PatBlt(row.dc, 3, 0, -2, 1, PATCOPY);
  EXPECT_EQ(row.P8(0, 0), 0);
  EXPECT_EQ(row.P8(1, 0), 255);
  EXPECT_EQ(row.P8(2, 0), 255);
  EXPECT_EQ(row.P8(3, 0), 0);
}

TEST(GdiStretch, OverlappingSelfBlits) {
  Dib d(8, 2, 8, Greys());
  for (int i = 0; i < 5; ++i) d.P8(i, 0) = static_cast<uint8_t>(i + 1);
  BitBlt(d.dc, 2, 0, 5, 1, d.dc, 0, 0, SRCCOPY);
  const int right[8] = {1, 2, 1, 2, 3, 4, 5, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.P8(i, 0), right[i]) << i;
  BitBlt(d.dc, 0, 0, 6, 1, d.dc, 2, 0, SRCCOPY);
  const int left[8] = {1, 2, 3, 4, 5, 0, 5, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.P8(i, 0), left[i]) << i;
  // In-place flips.
  StretchBlt(d.dc, 0, 0, 8, 1, d.dc, 8, 0, -8, 1, SRCCOPY);
  const int flipped[8] = {0, 5, 0, 5, 4, 3, 2, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.P8(i, 0), flipped[i]) << i;
  d.P8(0, 1) = 9;
  StretchBlt(d.dc, 0, 0, 8, 2, d.dc, 0, 2, 8, -2, SRCCOPY);
  EXPECT_EQ(d.P8(0, 0), 9);
  EXPECT_EQ(d.P8(1, 1), 5);
  // An in-place HALFTONE shrink still averages (3 columns into 1).
  Dib h(3, 1, 24);
  SetPixel(h.dc, 0, 0, RGB(30, 30, 30));
  SetPixel(h.dc, 1, 0, RGB(60, 60, 60));
  SetPixel(h.dc, 2, 0, RGB(93, 93, 93));
  SetStretchBltMode(h.dc, HALFTONE);
  StretchBlt(h.dc, 0, 0, 1, 1, h.dc, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(h.dc, 0, 0), RGB(61, 61, 61));  // 183 / 3; mapping M would give 60
  // Moving down by one row onto itself.
  Dib v(1, 4, 8, Greys());
  for (int y = 0; y < 4; ++y) v.P8(0, y) = static_cast<uint8_t>(y + 1);
  BitBlt(v.dc, 0, 1, 1, 3, v.dc, 0, 0, SRCCOPY);
  const int down[4] = {1, 1, 2, 3};
  for (int y = 0; y < 4; ++y) EXPECT_EQ(v.P8(0, y), down[y]) << y;
}

// HALFTONE: exact overlap weights, rounded half up; enlarging axes use M.
TEST(GdiStretch, HalftoneExactValues) {
  struct Case {
    const char* what;
    int sw, sh, dw, dh;
    std::vector<int> src;     // grey values, rows top first
    std::vector<int> expect;  // destination grey values
  } cases[] = {
      {"5 to 2", 5, 1, 2, 1, {10, 20, 30, 40, 50}, {18, 42}},  // (20+40+30)/5, (30+80+100)/5
      {"3 to 2 rounds 2/3 up", 3, 1, 2, 1, {0, 0, 1}, {0, 1}},
      {"half rounds up", 2, 1, 1, 1, {1, 0}, {1}},
      {"quarter rounds down", 2, 2, 1, 1, {1, 0, 0, 0}, {0}},
      {"2x2 half", 2, 2, 1, 1, {1, 1, 0, 0}, {1}},
      {"4 to 1", 4, 1, 1, 1, {255, 0, 0, 0}, {64}},  // 63.75
      {"shrink x, enlarge y", 2, 1, 1, 2, {10, 30}, {20, 20}},
      {"equal copy", 2, 1, 2, 1, {7, 9}, {7, 9}},
      {"3x3 to 2x2", 3, 3, 2, 2, {90, 0, 0, 0, 0, 0, 0, 0, 9}, {40, 0, 0, 4}},  // 90*4/9, 9*4/9
  };
  for (const Case& c : cases) {
    Dib s(c.sw, c.sh, 24), d(c.dw, c.dh, 24);
    for (int y = 0; y < c.sh; ++y)
      for (int x = 0; x < c.sw; ++x) {
        int g = c.src[static_cast<size_t>(y * c.sw + x)];
        SetPixel(s.dc, x, y, RGB(g, g, g));
      }
    SetStretchBltMode(d.dc, HALFTONE);
    EXPECT_EQ(StretchBlt(d.dc, 0, 0, c.dw, c.dh, s.dc, 0, 0, c.sw, c.sh, SRCCOPY), TRUE);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        int g = c.expect[static_cast<size_t>(y * c.dw + x)];
        EXPECT_EQ(GetPixel(d.dc, x, y), RGB(g, g, g)) << c.what << " at " << x << "," << y;
      }
  }
  // The fourth byte is averaged too; mirrored halftone reverses the result.
  Dib s(4, 1, 32), d(2, 1, 32);
  s.P32(0, 0) = 0xFF000010;
  s.P32(1, 0) = 0x00000020;
  s.P32(2, 0) = 0x00000030;
  s.P32(3, 0) = 0x01000041;
  SetStretchBltMode(d.dc, HALFTONE);
  StretchBlt(d.dc, 2, 0, -2, 1, s.dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(d.P32(0, 0), 0x01000039u);  // (0x30 + 0x41) / 2 = 56.5 -> 57; alpha 0.5 -> 1
  EXPECT_EQ(d.P32(1, 0), 0x80000018u);  // alpha 127.5 -> 128
  // Indexed sources average as colours; indexed destinations take D5.
  Dib i8(2, 1, 8, {Q(0, 0, 0), Q(200, 100, 50)});
  i8.P8(1, 0) = 1;
  Dib o8(1, 1, 8, {Q(0, 0, 0), Q(100, 50, 25), Q(101, 50, 25)});
  SetStretchBltMode(o8.dc, HALFTONE);
  StretchBlt(o8.dc, 0, 0, 1, 1, i8.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(o8.P8(0, 0), 1);
}

// HALFTONE on random 24 and 32-bit pixels equals the overlap-weighted sums
// worked out pixel by pixel: a shrinking axis weighs source pixel i by the
// overlap of [i D, (i + 1) D) with [d S, (d + 1) S), an enlarging one takes
// mapping M; the sum over S x S' rounds half up. Among the cases, destination
// rows of more than 257 inner source rows (bright: sums that need more than
// 16 bits), and every byte of a 32-bit pixel.
TEST(GdiStretch, HalftoneEqualsTheWeightedSumsOnRandomPixels) {
  struct Case {
    int bpp, sw, sh, dw, dh;
    uint8_t least;  // the bytes lie in least..255
  } cases[] = {{24, 61, 700, 7, 2, 0}, {24, 33, 29, 10, 9, 0}, {32, 45, 37, 4, 5, 0}, {24, 50, 3, 7, 9, 0},
               {32, 9, 600, 3, 1, 0xF0}, {24, 7, 5, 7, 2, 0}};
  uint32_t seed = 77;
  for (const Case& c : cases) {
    Dib s(c.sw, c.sh, c.bpp), d(c.dw, c.dh, c.bpp);
    const int P = c.bpp / 8;
    for (int y = 0; y < c.sh; ++y)
      for (int x = 0; x < c.sw * P; ++x) {
        seed = seed * 1664525u + 1013904223u;
        s.Row(y)[x] = static_cast<uint8_t>(c.least + (seed >> 24) % (256 - c.least));
      }
    SetStretchBltMode(d.dc, HALFTONE);
    ASSERT_EQ(StretchBlt(d.dc, 0, 0, c.dw, c.dh, s.dc, 0, 0, c.sw, c.sh, SRCCOPY), TRUE);
    // The weights of destination position k along an axis of S source and D
    // destination pixels, and their denominator.
    auto weights = [](int S, int D, int k, std::vector<uint64_t>& w) -> uint64_t {
      w.assign(static_cast<size_t>(S), 0);
      if (S <= D) {
        w[static_cast<size_t>(((2 * k + 1) * S) / (2 * D))] = 1;
        return 1;
      }
      for (int i = 0; i < S; ++i) {
        const int64_t lo = std::max<int64_t>(int64_t{i} * D, int64_t{k} * S);
        const int64_t hi = std::min<int64_t>(int64_t{i + 1} * D, int64_t{k + 1} * S);
        if (hi > lo) w[static_cast<size_t>(i)] = static_cast<uint64_t>(hi - lo);
      }
      return static_cast<uint64_t>(S);
    };
    std::vector<uint64_t> wx, wy;
    for (int ky = 0; ky < c.dh; ++ky) {
      const uint64_t deny = weights(c.sh, c.dh, ky, wy);
      for (int kx = 0; kx < c.dw; ++kx) {
        const uint64_t den = weights(c.sw, c.dw, kx, wx) * deny;
        for (int b = 0; b < P; ++b) {
          uint64_t sum = 0;
          for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x) sum += wx[static_cast<size_t>(x)] * wy[static_cast<size_t>(y)] * s.Row(y)[x * P + b];
          const uint64_t want = (2 * sum + den) / (2 * den);
          EXPECT_EQ(d.Row(ky)[kx * P + b], want) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at "
                                                 << kx << "," << ky << " byte " << b;
        }
      }
    }
  }
}

// D7: monochrome DDBs against colour.
TEST(GdiMonochrome, ConversionsUseDCColours) {
  HDC mdc = CreateCompatibleDC(HDC());
  HBITMAP mono = CreateCompatibleBitmap(mdc, 4, 1);
  HGDIOBJ old = SelectObject(mdc, mono);
  Dib c(4, 1, 32);
  SetPixel(c.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(c.dc, 1, 0, RGB(0, 0, 255));
  SetPixel(c.dc, 2, 0, RGB(255, 0, 0));
  SetPixel(c.dc, 3, 0, RGB(255, 255, 255));
  // Colour -> mono: the source DC's background colour becomes 1 (white).
  SetBkColor(c.dc, RGB(255, 0, 0));
  BitBlt(mdc, 0, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
  const COLORREF bits[4] = {0xFFFFFF, 0, 0xFFFFFF, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(mdc, i, 0), bits[i]) << i;
  // Mono -> colour: 0 bits take the destination's text colour, 1 bits its background.
  Dib out(4, 1, 32);
  out.Fill32(0xFFFFFFFF);
  SetTextColor(out.dc, RGB(0, 0, 200));
  SetBkColor(out.dc, RGB(0, 100, 0));
  BitBlt(out.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
  EXPECT_EQ(out.P32(0, 0), 0x00006400u);
  EXPECT_EQ(out.P32(1, 0), 0x000000C8u);
  // Mono -> mono copies bits whatever the colours.
  HDC m2 = CreateCompatibleDC(HDC());
  HBITMAP mono2 = CreateCompatibleBitmap(m2, 4, 1);
  HGDIOBJ old2 = SelectObject(m2, mono2);
  SetTextColor(m2, RGB(255, 255, 255));
  BitBlt(m2, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(GetPixel(m2, i, 0), bits[i]) << i;
  // Monochrome pattern brushes: 0 bits text colour, 1 bits background.
  const uint8_t pat[] = {0x40, 0};  // 01000000: column 1 set
  HBITMAP pb = CreateBitmap(2, 1, 1, 1, pat);
  HBRUSH brush = CreatePatternBrush(pb);
  DeleteObject(pb);  // the brush keeps its own copy
  HGDIOBJ ob = SelectObject(out.dc, brush);
  PatBlt(out.dc, 0, 0, 4, 1, PATCOPY);
  EXPECT_EQ(out.P32(0, 0), 0x000000C8u);
  EXPECT_EQ(out.P32(1, 0), 0x00006400u);
  EXPECT_EQ(out.P32(2, 0), 0x000000C8u);
  SelectObject(out.dc, ob);
  DeleteObject(brush);
  // 1-bit DIB sections convert through their table both ways.
  Dib one(2, 1, 1, {Q(10, 20, 30), Q(200, 210, 220)});
  one.Row(0)[0] = 0x40;
  Dib o24(2, 1, 24);
  BitBlt(o24.dc, 0, 0, 2, 1, one.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(o24.dc, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(o24.dc, 1, 0), RGB(200, 210, 220));
  SetPixel(o24.dc, 0, 0, RGB(190, 190, 190));
  BitBlt(one.dc, 0, 0, 2, 1, o24.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(one.Row(0)[0], 0xC0);
  SelectObject(m2, old2);
  DeleteObject(mono2);
  DeleteDC(m2);
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

// D8: 5-5-5 both ways.
TEST(GdiSixteen, FiveFiveFive) {
  Dib c(2, 1, 24), s(2, 1, 16), back(2, 1, 32);
  SetPixel(c.dc, 0, 0, RGB(255, 255, 255));
  SetPixel(c.dc, 1, 0, RGB(200, 100, 7));
  BitBlt(s.dc, 0, 0, 2, 1, c.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(s.Row(0)[0], 0xFF);
  EXPECT_EQ(s.Row(0)[1], 0x7F);
  EXPECT_EQ(s.Row(0)[2], 0x80);
  EXPECT_EQ(s.Row(0)[3], 0x65);
  BitBlt(back.dc, 0, 0, 2, 1, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(back.P32(0, 0), 0x00F8F8F8u);
  EXPECT_EQ(back.P32(1, 0), 0x00C86000u);
}

TEST(GdiPatterns, HatchAndPatternAlignToTheBitmapOrigin) {
  Dib d(10, 8, 24);
  HBRUSH h = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
  HGDIOBJ ob = SelectObject(d.dc, h);
  SetBkColor(d.dc, RGB(0, 0, 255));
  PatBlt(d.dc, 2, 0, 8, 8, PATCOPY);  // the pattern stays aligned to (0, 0)
  EXPECT_EQ(GetPixel(d.dc, 7, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 3, 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 3, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(0, 0, 0));  // outside the rectangle
  // Transparent background mode leaves the gaps alone.
  SetBkMode(d.dc, TRANSPARENT);
  SetBkColor(d.dc, RGB(0, 255, 0));
  PatBlt(d.dc, 2, 0, 8, 8, PATCOPY);
  EXPECT_EQ(GetPixel(d.dc, 3, 3), RGB(0, 0, 255));
  SelectObject(d.dc, ob);
  DeleteObject(h);
  // A 3x1 colour pattern repeats from column 0.
  Dib p(3, 1, 24);
  SetPixel(p.dc, 0, 0, RGB(1, 1, 1));
  SetPixel(p.dc, 1, 0, RGB(2, 2, 2));
  SetPixel(p.dc, 2, 0, RGB(3, 3, 3));
  HBRUSH pb = CreatePatternBrush(p.bmp);
  ob = SelectObject(d.dc, pb);
  PatBlt(d.dc, 4, 0, 3, 1, PATCOPY);
  EXPECT_EQ(GetPixel(d.dc, 4, 0), RGB(2, 2, 2));
  EXPECT_EQ(GetPixel(d.dc, 5, 0), RGB(3, 3, 3));
  EXPECT_EQ(GetPixel(d.dc, 6, 0), RGB(1, 1, 1));
  SelectObject(d.dc, ob);
  DeleteObject(pb);
}

TEST(GdiClip, TransfersHonourTheClipRegionAndViewport) {
  Dib s(4, 4, 32), d(4, 4, 32);
  s.Fill32(0x00ABCDEF);
  HRGN r = CreateRectRgn(1, 1, 3, 3);
  SelectClipRgn(d.dc, r);
  DeleteObject(r);
  BitBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, SRCCOPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(d.P32(x, y), (x >= 1 && x < 3 && y >= 1 && y < 3) ? 0x00ABCDEFu : 0u) << x << "," << y;
  SelectClipRgn(d.dc, HRGN());
  SetViewportOrgEx(d.dc, 3, 3, nullptr);
  PatBlt(d.dc, 0, 0, 5, 5, WHITENESS);  // a ROP: all 32 bits set
  EXPECT_EQ(d.P32(3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(d.P32(2, 2), 0x00ABCDEFu);
}

// The cell-accelerated nearest colour of large transfers gives the plain
// rule's answer (least distance, lowest index) for every pixel.
TEST(GdiNearest, LargeTransfersMatchThePlainRule) {
  std::vector<RGBQUAD> table;
  uint32_t seed = 12345;
  auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int i = 0; i < 200; ++i) table.push_back(Q(next() & 255, next() & 255, next() & 255));
  table[150] = table[20];  // duplicates: the lower index must win
  table[151] = Q(0, 0, 0);
  table[152] = Q(0, 0, 0);
  Dib src(64, 64, 24), dst(64, 64, 8, table);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = src.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(next());
      p[1] = static_cast<uint8_t>(next());
      p[2] = static_cast<uint8_t>(next());
    }
  BitBlt(dst.dc, 0, 0, 64, 64, src.dc, 0, 0, SRCCOPY);
  int mismatches = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = src.Row(y) + x * 3;
      int expect = Nearest(table, p[2], p[1], p[0]);
      if (dst.P8(x, y) != expect) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

// Solid fills on sub-byte depths: partial bytes at both ends.
TEST(GdiPatterns, SolidFillsOnPackedDepths) {
  Dib one(20, 1, 1, {Q(0, 0, 0), Q(255, 255, 255)});
  SelectObject(one.dc, GetStockObject(WHITE_BRUSH));
  PatBlt(one.dc, 3, 0, 13, 1, PATCOPY);  // columns 3 .. 15
  EXPECT_EQ(one.Row(0)[0], 0x1F);
  EXPECT_EQ(one.Row(0)[1], 0xFF);
  EXPECT_EQ(one.Row(0)[2], 0x00);
  std::vector<RGBQUAD> t16(16, Q(0, 0, 0));
  t16[10] = Q(255, 255, 255);
  Dib four(8, 1, 4, t16);
  PatBlt(four.dc, 1, 0, 5, 1, WHITENESS);  // a ROP: every index bit set
  EXPECT_EQ(four.Row(0)[0], 0x0F);
  SelectObject(four.dc, GetStockObject(WHITE_BRUSH));
  PatBlt(four.dc, 1, 0, 5, 1, PATCOPY);  // white is index 10
  const uint8_t expect[4] = {0x0A, 0xAA, 0xAA, 0x00};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four.Row(0)[i], expect[i]) << i;
}

// GetDIBits at the bitmap's own indexed depth hands out its table.
TEST(GdiDibitsIndexed, SameDepthRowsAndTable) {
  Dib d(3, 2, 8, {Q(10, 20, 30), Q(40, 50, 60)});
  d.P8(2, 0) = 1;  // top row, column 2
  BITMAPINFO256 bi{};
  bi.bmiHeader.biWidth = 3;
  bi.bmiHeader.biHeight = -2;  // top-down rows
  bi.bmiHeader.biBitCount = 8;
  uint8_t rows[8] = {};
  EXPECT_EQ(GetDIBits(d.dc, d.bmp, 0, 2, rows, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows[2], 1);
  EXPECT_EQ(rows[6], 0);
  EXPECT_EQ(bi.bmiColors[1].rgbRed, 40);
  EXPECT_EQ(bi.bmiColors[0].rgbBlue, 30);
}

// Shrinks far wider than the destination read only what they need: HALFTONE
// sums each destination pixel's range in bounded pieces (indexed sources by
// counting their values), mapping M reads just the pixels it picks.
TEST(GdiStretch, WideSourcesWithBoundedMemory) {
  struct rusage before {};
  getrusage(RUSAGE_SELF, &before);
  {
    // A 1-bit section 2^31 - 1 pixels wide, its first 2^30 pixels colour 1,
    // shrunk to one pixel: 200 x 2^30 / (2^31 - 1) = 100.00000005 -> 100 and
    // likewise 50 and 25.
    BITMAPINFO256 bi{};
    bi.bmiHeader.biWidth = 0x7FFFFFFF;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biBitCount = 1;
    bi.bmiColors[0] = Q(0, 0, 0);
    bi.bmiColors[1] = Q(200, 100, 50);
    void* bits = nullptr;
    HBITMAP wide = CreateDIBSection(HDC(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, HANDLE(), 0);
    ASSERT_TRUE(wide);
    std::memset(bits, 0xFF, size_t{1} << 27);
    HDC sdc = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(sdc, wide);
    Dib d(1, 1, 32);
    SetStretchBltMode(d.dc, HALFTONE);
    EXPECT_TRUE(StretchBlt(d.dc, 0, 0, 1, 1, sdc, 0, 0, 0x7FFFFFFF, 1, SRCCOPY));
    EXPECT_EQ(d.P32(0, 0), 0x00643219u);
    // Mapping M on the same row picks column (2^31 - 1) / 2 = 2^30 - 1, the
    // last of colour 1.
    SetStretchBltMode(d.dc, COLORONCOLOR);
    d.P32(0, 0) = 0xFFFFFFFF;
    EXPECT_TRUE(StretchBlt(d.dc, 0, 0, 1, 1, sdc, 0, 0, 0x7FFFFFFF, 1, SRCCOPY));
    EXPECT_EQ(d.P32(0, 0), 0x00C86432u);
    SelectObject(sdc, old);
    DeleteDC(sdc);
    DeleteObject(wide);
  }
  struct rusage after {};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 1024 * 1024) << "KB";  // under 1 GB

  // 8 bits, 100000 wide: every fourth pixel white, the next one (0, 0, 200):
  // R, G = 255/4 = 63.75 -> 64; B = (255 + 200)/4 = 113.75 -> 114.
  Dib s8(100000, 1, 8, {Q(0, 0, 0), Q(255, 255, 255), Q(0, 0, 200)});
  for (int x = 0; x < 100000; ++x) s8.P8(x, 0) = x % 4 == 0 ? 1 : (x % 4 == 1 ? 2 : 0);
  // 4 bits, 100001 wide, odd columns (100, 100, 100): 100 x 50000 / 100001 = 49.9995 -> 50.
  Dib s4(100001, 1, 4, {Q(0, 0, 0), Q(100, 100, 100)});
  for (int x = 1; x < 100001; x += 2) s4.Row(0)[x / 2] |= 1;
  // 24 bits, 70000 x 2: the top row (200, 0, 0) for a quarter, then (0, 0, 40);
  // the bottom row (0, 100, 0): R 200/8 = 25, G 100/2 = 50, B 40 x 3/8 = 15.
  Dib s24(70000, 2, 24);
  for (int x = 0; x < 70000; ++x) {
    SetPixel(s24.dc, x, 0, x < 17500 ? RGB(200, 0, 0) : RGB(0, 0, 40));
    SetPixel(s24.dc, x, 1, RGB(0, 100, 0));
  }
  struct Case {
    const Dib& src;
    COLORREF expect;
  } cases[] = {{s8, RGB(64, 64, 114)}, {s4, RGB(50, 50, 50)}, {s24, RGB(25, 50, 15)}};
  for (const Case& c : cases) {
    Dib d(1, 1, 24);
    SetStretchBltMode(d.dc, HALFTONE);
    EXPECT_TRUE(StretchBlt(d.dc, 0, 0, 1, 1, c.src.dc, 0, 0, c.src.w, c.src.h, SRCCOPY));
    EXPECT_EQ(GetPixel(d.dc, 0, 0), c.expect) << c.src.bpp << " bits";
  }
  // Mapping M far apart (AlphaBlend and StretchBlt alike): 5000 to 2 picks
  // columns 1250 and 3750.
  Dib s32(5000, 1, 32);
  for (int x = 0; x < 5000; ++x) s32.P32(x, 0) = 0xFF000000u | static_cast<uint32_t>(x);
  Dib a(2, 1, 32), b(2, 1, 32);
  BLENDFUNCTION copy{AC_SRC_OVER, 0, 255, 0};
  EXPECT_TRUE(AlphaBlend(a.dc, 0, 0, 2, 1, s32.dc, 0, 0, 5000, 1, copy));
  EXPECT_TRUE(StretchBlt(b.dc, 0, 0, 2, 1, s32.dc, 0, 0, 5000, 1, SRCINVERT));
  for (Dib* d : {&a, &b}) {
    EXPECT_EQ(d->P32(0, 0), 0xFF000000u | 1250);
    EXPECT_EQ(d->P32(1, 0), 0xFF000000u | 3750);
  }
}
