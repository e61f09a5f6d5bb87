// D3 compositing onto device contexts and bitmaps, exact on small fixtures.
#include <vector>

#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;
using namespace gptest;

class Composite : public Session {};

uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<uint32_t>(b | (g << 8) | (r << 16) | (a << 24));
}

TEST_F(Composite, StraightAlphaOnto32BitSection) {
  Dib d(2, 1);
  d.P32(0, 0) = Bgra(200, 50, 100, 128);
  d.P32(1, 0) = Bgra(9, 8, 7, 6);
  Graphics g(d.dc);
  GpBrush b = Solid(0x640A141Eu);  // a 100, r 10, g 20, b 30
  ASSERT_EQ(GdipFillRectangleI(g, b, 0, 0, 1, 1), Ok);
  // A' = 100*255 + 128*155 = 45340; C' = (Cs*a*255 + C*A*(255-a)) / A' rounded half up.
  EXPECT_EQ(d.P32(0, 0), Bgra(104, 33, 49, 178));
  EXPECT_EQ(d.P32(1, 0), Bgra(9, 8, 7, 6));  // outside the rectangle
  GpBrush clear = Solid(0x00FFFFFFu);  // alpha 0 leaves pixels untouched
  GdipFillRectangleI(g, clear, 0, 0, 2, 1);
  EXPECT_EQ(d.P32(1, 0), Bgra(9, 8, 7, 6));
  GdipDeleteBrush(b);
  GdipDeleteBrush(clear);
}

// Every pair of partial alphas, image drawn over section: source alpha a by
// row, destination alpha A by column, colours from the extremes and a spread
// between. Each colour is (2 (Cs a 255 + C A (255 - a)) + A') / (2 A') in
// whole numbers (the rule rounded half up), A' = a 255 + A (255 - a).
TEST_F(Composite, StraightAlphaEveryPartialPair) {
  constexpr int N = 254;  // alphas 1 .. 254
  std::vector<uint32_t> src(static_cast<size_t>(N * N));
  Dib d(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int a = y + 1, A = x + 1;
      src[static_cast<size_t>(y * N + x)] = Bgra(255, (a * 7 + A) % 256, 0, a);
      d.P32(x, y) = Bgra(255, (A * 13 + a * 3) % 256, 255, A);
    }
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(N, N, N * 4, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(src.data()), &bmp),
            Ok);
  std::vector<uint32_t> before(static_cast<size_t>(N * N));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) before[static_cast<size_t>(y * N + x)] = d.P32(x, y);
  Graphics g(d.dc);
  ASSERT_EQ(GdipDrawImageRectRectI(g, bmp, 0, 0, N, N, 0, 0, N, N, UnitPixel), Ok);
  int wrong = 0;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const uint32_t s = src[static_cast<size_t>(y * N + x)], o = before[static_cast<size_t>(y * N + x)];
      const int a = y + 1, A = x + 1, wd = A * (255 - a), Ap = a * 255 + wd;
      uint32_t want = static_cast<uint32_t>((Ap + 127) / 255) << 24;
      for (int sh = 0; sh < 24; sh += 8) {
        const int cs = static_cast<int>(s >> sh & 0xFF), cd = static_cast<int>(o >> sh & 0xFF);
        want |= static_cast<uint32_t>((2 * (cs * a * 255 + cd * wd) + Ap) / (2 * Ap)) << sh;
      }
      if (d.P32(x, y) != want && ++wrong <= 5)
        ADD_FAILURE() << "a " << a << " A " << A << ": " << std::hex << d.P32(x, y) << " want " << want;
    }
  EXPECT_EQ(wrong, 0);
  GdipDisposeImage(bmp);
}

TEST_F(Composite, DrawingOntoZerosCopiesStraightSourcesExactly) {
  uint32_t src[6] = {Bgra(1, 2, 3, 255), Bgra(10, 20, 30, 0), Bgra(200, 100, 50, 1),
                     Bgra(5, 6, 7, 128), Bgra(0, 0, 0, 0),   Bgra(255, 255, 255, 77)};
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(3, 2, 12, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(src), &bmp), Ok);
  Dib d(3, 2);
  Graphics g(d.dc);
  ASSERT_EQ(GdipDrawImageRectRectI(g, bmp, 0, 0, 3, 2, 0, 0, 3, 2, UnitPixel), Ok);
  EXPECT_EQ(d.P32(0, 0), src[0]);
  EXPECT_EQ(d.P32(1, 0), 0u);  // alpha-0 pixels stay all zero
  EXPECT_EQ(d.P32(2, 0), src[2]);
  EXPECT_EQ(d.P32(0, 1), src[3]);
  EXPECT_EQ(d.P32(1, 1), 0u);
  EXPECT_EQ(d.P32(2, 1), src[5]);
  GdipDisposeImage(bmp);
}

TEST_F(Composite, UnscaledImageDrawsBlendLikeFills) {
  // Image pixels of a 100 (r 10, g 20, b 30) over the destinations the fill
  // tests work out by hand; alpha-0 pixels leave the destination.
  uint32_t src[4] = {Bgra(30, 20, 10, 100), Bgra(30, 20, 10, 100), Bgra(30, 20, 10, 100), Bgra(1, 2, 3, 0)};
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 1, 16, PixelFormat32bppARGB, reinterpret_cast<uint8_t*>(src), &bmp), Ok);
  Dib d(5, 1);
  d.P32(0, 0) = Bgra(200, 50, 100, 128);
  d.P32(1, 0) = Bgra(200, 50, 100, 255);
  d.P32(2, 0) = 0;
  d.P32(3, 0) = Bgra(9, 8, 7, 6);
  d.P32(4, 0) = Bgra(1, 1, 1, 1);
  {
    Graphics g(d.dc);
    ASSERT_EQ(GdipDrawImageRectRectI(g, bmp, 0, 0, 4, 1, 0, 0, 4, 1, UnitPixel), Ok);
  }
  EXPECT_EQ(d.P32(0, 0), Bgra(104, 33, 49, 178));
  // Over opaque: (Cs a + C (255 - a)) / 255 rounded half up, alpha stays 255.
  EXPECT_EQ(d.P32(1, 0), Bgra(133, 38, 65, 255));
  EXPECT_EQ(d.P32(2, 0), src[2]);
  EXPECT_EQ(d.P32(3, 0), Bgra(9, 8, 7, 6));
  EXPECT_EQ(d.P32(4, 0), Bgra(1, 1, 1, 1));  // outside the drawn rectangle
  Dib d24(2, 1, 24);
  d24.Row(0)[0] = 200, d24.Row(0)[1] = 50, d24.Row(0)[2] = 100;
  {
    Graphics g(d24.dc);
    ASSERT_EQ(GdipDrawImageRectRectI(g, bmp, 0, 0, 2, 1, 0, 0, 2, 1, UnitPixel), Ok);
  }
  EXPECT_EQ(d24.Row(0)[0], 133);
  EXPECT_EQ(d24.Row(0)[1], 38);
  EXPECT_EQ(d24.Row(0)[2], 65);
  GdipDisposeImage(bmp);
}

TEST_F(Composite, PremultipliedSourcesUseThePremultipliedRule) {
  uint32_t src[2] = {Bgra(0, 0, 64, 128), Bgra(10, 20, 30, 255)};
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat32bppPARGB, reinterpret_cast<uint8_t*>(src), &bmp), Ok);
  Dib zero(2, 1);
  {
    Graphics g(zero.dc);
    GdipDrawImageI(g, bmp, 0, 0);
  }
  EXPECT_EQ(zero.P32(0, 0), src[0]);  // premultiplied pixels left as they are
  EXPECT_EQ(zero.P32(1, 0), src[1]);
  Dib white(2, 1);
  white.Fill32(Bgra(255, 255, 255, 0));  // a GDI-filled white
  {
    Graphics g(white.dc);
    GdipDrawImageI(g, bmp, 0, 0);
  }
  // C' = Cs + C*(255-a)/255: 64 + 127 = 191 for red, 0 + 127 for the others; A' = 128.
  EXPECT_EQ(white.P32(0, 0), Bgra(127, 127, 191, 128));
  EXPECT_EQ(white.P32(1, 0), src[1]);
  GdipDisposeImage(bmp);
}

TEST_F(Composite, OpaqueAndIndexedDestinations) {
  Dib d24(1, 1, 24);
  d24.Row(0)[0] = 200, d24.Row(0)[1] = 50, d24.Row(0)[2] = 100;
  {
    Graphics g(d24.dc);
    GpBrush b = Solid(0x640A141Eu);
    GdipFillRectangleI(g, b, 0, 0, 1, 1);
    GdipDeleteBrush(b);
  }
  // (Cs*a + C*(255-a))/255 rounded half up: b (30*100 + 200*155)/255 = 133.3, g 38.2, r 64.7.
  EXPECT_EQ(d24.Row(0)[0], 133);
  EXPECT_EQ(d24.Row(0)[1], 38);
  EXPECT_EQ(d24.Row(0)[2], 65);

  // A DDB has no alpha: opaque rule, fourth byte 0.
  HDC dc = CreateCompatibleDC(HDC());
  HDC screen = CreateCompatibleDC(HDC());
  HBITMAP colour;
  {
    Dib probe(1, 1);
    colour = CreateCompatibleBitmap(probe.dc, 1, 1);
  }
  HGDIOBJ old = SelectObject(dc, colour);
  SetPixel(dc, 0, 0, RGB(100, 50, 200));
  {
    Graphics g(dc);
    GpBrush b = Solid(0x640A141Eu);
    GdipFillRectangleI(g, b, 0, 0, 1, 1);
    GdipDeleteBrush(b);
  }
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(65, 38, 133));
  SelectObject(dc, old);
  DeleteObject(colour);
  DeleteDC(dc);
  DeleteDC(screen);

  // 8-bit: the blended colour goes to the nearest table entry.
  std::vector<RGBQUAD> table = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 128, 0},
                                RGBQUAD{0, 0, 255, 0}};
  Dib d8(2, 1, 8, true, table);
  d8.Row(0)[0] = 1;  // white
  d8.Row(0)[1] = 1;
  {
    Graphics g(d8.dc);
    GpBrush red = Solid(0xFFFF0000u);
    GpBrush half = Solid(0x40FF0000u);
    GdipFillRectangleI(g, red, 0, 0, 1, 1);
    GdipFillRectangleI(g, half, 1, 0, 1, 1);  // (255, 191, 191): nearest is white
    GdipDeleteBrush(red);
    GdipDeleteBrush(half);
  }
  EXPECT_EQ(d8.Row(0)[0], 3);
  EXPECT_EQ(d8.Row(0)[1], 1);
}

TEST_F(Composite, BottomUpSectionsClipAndViewportOrigin) {
  Dib up(4, 4, 32, false);  // rows stored bottom-up
  {
    Graphics g(up.dc);
    GpBrush b = Solid(0xFF0000FFu);
    GdipFillRectangleI(g, b, 0, 0, 4, 1);
    GdipDeleteBrush(b);
  }
  const uint32_t* mem = reinterpret_cast<uint32_t*>(up.bits);
  EXPECT_EQ(mem[12], Bgra(255, 0, 0, 255));  // the top row is last in memory
  EXPECT_EQ(mem[0], 0u);

  Dib d(10, 10);
  HRGN r = CreateRectRgn(0, 0, 5, 10);
  SelectClipRgn(d.dc, r);
  DeleteObject(r);
  SetViewportOrgEx(d.dc, 2, 3, nullptr);
  {
    Graphics g(d.dc);
    GpBrush b = Solid(0xFFFFFFFFu);
    GdipFillRectangleI(g, b, 0, 0, 6, 2);
    GdipDeleteBrush(b);
  }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 2 && x < 5 && y >= 3 && y < 5;
      EXPECT_EQ(d.P32(x, y), in ? 0xFFFFFFFFu : 0u) << x << "," << y;
    }
}

TEST_F(Composite, ImageGraphicsContextIsAStraightTarget) {
  GpBitmap bmp;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &bmp), Ok);
  {
    Graphics g(bmp);
    GpBrush b = Solid(0x80402010u);
    GdipFillRectangleI(g, b, 0, 0, 1, 1);
    GdipDeleteBrush(b);
  }
  ARGB c = 0;
  GdipBitmapGetPixel(bmp, 0, 0, &c);
  EXPECT_EQ(c, 0x80402010u);
  GdipBitmapGetPixel(bmp, 1, 1, &c);
  EXPECT_EQ(c, 0u);
  GdipDisposeImage(bmp);
}

}  // namespace
