/*
 * Turns pixel tables into icon pictures: FromArgb writes a bottom-up 32-bit colour DIB and a
 * top-down 1-bit mask, then joins them into an icon so pixels with zero alpha draw transparent.
 * The slider pictures fill small ARGB arrays from greys, colour constants and the pointer shape
 * test before passing them to FromArgb; the track is the one plain bitmap.
 */
#include "Controls/widgets/mWidgetPictures.h"

#include <vector>

#include "platform/gdi/gdi_core.h"

namespace mWidgetPictures {

using namespace plat;

namespace {

// Reorders to 0xFFRRGGBB: 0x00707880 gives 0xFF807870.
uint32_t Argb(uint32_t bgr) {  // 0x00BBGGRR, opaque
  return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
uint32_t Grey(int v) { return 0xFF000000u | (v << 16) | (v << 8) | v; }

}  // namespace

rt::Picture FromArgb(int width, int height, const uint32_t* argb) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  if (!colour) return rt::Picture();
  auto* p = static_cast<uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t c = argb[y * width + x];
      // Rows are flipped for the bottom-up DIB, and a fully transparent pixel becomes 0 so the
      // mask alone decides what shows there.
      p[(height - 1 - y) * width + x] = (c >> 24) ? c : 0;
    }
  // Mask rows are word-aligned; 1 marks transparent pixels.
  int stride = ((width + 15) / 16) * 2;
  // Each row is a whole number of 16-bit words, so width 12 or 9 takes 2 bytes; bits run from the
  // high bit, so x 9 sets 0x40 of byte 1.
  std::vector<uint8_t> maskBits(static_cast<size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!(argb[y * width + x] >> 24)) maskBits[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
  ICONINFO ii{TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect keeps its own copies, so both bitmaps are deleted whether or not it
  // succeeded.
  DeleteObject(colour);
  DeleteObject(mask);
  if (!icon) return rt::Picture();
  return rt::StdPicture::FromIcon(icon, true);
}

namespace {
const int kCap[4][4] = {{86, 91, 122, 174}, {154, 143, 134, 124}, {183, 169, 151, 169}, {195, 180, 201, 174}};
}

rt::Picture SliderLeftCap() {
  uint32_t px[16];
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px[y * 4 + x] = Grey(kCap[y][x]);
  return FromArgb(4, 4, px);
}

rt::Picture SliderRightCap() {
  uint32_t px[16];
  // Column 3 - x reads the left cap's table backwards.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) px[y * 4 + x] = Grey(kCap[y][3 - x]);
  return FromArgb(4, 4, px);
}

rt::Picture SliderTrack() {
  // A plain bitmap picture, stretched by its image holder.
  uint32_t px[4] = {Grey(96), Grey(170), Grey(193), Grey(205)};
  return rt::StdPicture::FromPixels(1, 4, px);
}

rt::Picture SliderThumb() {
  const uint32_t T = 0;
  std::vector<uint32_t> px(12 * 10, T);
  auto row = [&](int y, int x0, std::initializer_list<uint32_t> cs) {
    int x = x0;
    for (uint32_t c : cs) px[y * 12 + x++] = c;
  };
  // Pointed top: light greys, white and pale blue.
  row(0, 5, {Grey(200), Grey(200)});
  row(1, 4, {Grey(190), Argb(0x00FFFFFF), Argb(0x00FFFFFF), Grey(190)});
  row(2, 3, {Grey(180), Argb(0x00FFF4EC), Argb(0x00FFFFFF), Argb(0x00FFFFFF), Argb(0x00FFF4EC), Grey(180)});
  row(3, 2, {Grey(170), Argb(0x00FDE8D6), Argb(0x00FFF4EC), Argb(0x00FFFFFF), Argb(0x00FFFFFF), Argb(0x00FFF4EC),
             Argb(0x00FDE8D6), Grey(170)});
  // Glossy body, grey-brown sides.
  const uint32_t body[4] = {0x00F9C69C, 0x00EFA66E, 0x00DF8446, 0x00CF6E2C};
  for (int y = 4; y < 8; ++y) {
    px[y * 12 + 0] = Argb(0x00707880);
    px[y * 12 + 11] = Argb(0x00707880);
    for (int x = 1; x < 11; ++x) px[y * 12 + x] = Argb(body[y - 4]);
  }
  px[7 * 12 + 1] = Argb(0x00BF5A1A);
  px[7 * 12 + 10] = Argb(0x00BF5A1A);
  // Dark blue base with pale lavender highlights.
  for (int x = 1; x < 11; ++x) px[8 * 12 + x] = Argb(x % 3 == 0 ? 0x00E2BABD : 0x007F2222);
  for (int x = 2; x < 10; ++x) px[9 * 12 + x] = Argb(0x006D2D2E);
  return FromArgb(12, 10, px.data());
}

bool PointerInside(int x, int y) {
  if (x < 0 || x > 8 || y < 0 || y > 7) return false;
  // Half-widths by row: rows 0..4 use y, rows 5 and 6 use 4, row 7 uses 3; row 2 spans x 2..6, and
  // rows 4..6 span the full 0..8.
  int half = y <= 4 ? y : (y <= 6 ? 4 : 3);  // rows 0..3 widen by two, 4..6 full, 7 the base
  return x >= 4 - half && x <= 4 + half;
}

rt::Picture PointerThumb(uint32_t fill) {
  uint32_t px[9 * 8];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 9; ++x) {
      if (!PointerInside(x, y)) {
        px[y * 9 + x] = 0;
        continue;
      }
      // A pixel is edge when any of its four neighbours is outside, the grid border included: (4,
      // 0) is edge, (4, 3) is fill.
      bool edge = !PointerInside(x - 1, y) || !PointerInside(x + 1, y) || !PointerInside(x, y - 1) ||
                  !PointerInside(x, y + 1);
      px[y * 9 + x] = Argb(edge ? 0x00747273 : fill);
    }
  return FromArgb(9, 8, px);
}

}  // namespace mWidgetPictures
