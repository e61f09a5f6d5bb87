/*
 * Adds pixel work on the DIB's rows to the skin bitmap: inversion under text, a brightening band,
 * an alpha-faded band, and two rotations. Each rotation copies the image into a temporary bitmap,
 * re-creates this one at the new size and fills it from the copy. RowAt counts rows from the first
 * row in memory, and the bands and the inversion convert to 32 bits where needed.
 */
#include "Controls/widgets/cDIB_Progress.h"

#include <algorithm>
#include <cmath>

#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "platform/user/clipboard/clipboard.h"

using namespace plat;

namespace {
// The row's start is memRow times the stride in bytes; nothing is checked, so callers keep rows
// within 0..height-1.
inline uint8_t* RowAt(const cSkinDIB& d, int32_t memRow) {
  return d.lpBits() + static_cast<int64_t>(memRow) * d.widthBytes();
}
}  // namespace

int32_t cDIB_Progress::CreateFromStdPicture(const rt::StdPicture* Picture) {
  if (!m_Pal) m_Pal = std::make_unique<cDIBPal>();
  int32_t r = cSkinDIB::CreateFromStdPicture(Picture, *m_Pal);
  // A nonzero r means the picture loaded; a bitmap that is not 32-bit is converted, and 0 is
  // returned if that fails.
  if (r != 0 && ColorBit() != 32 && ChangeBitMode(32) == 0) return 0;
  return r;
}

void cDIB_Progress::DoAlphablend(HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth,
                                 int32_t DestHeight, int32_t& SrcLeft, int32_t& SrcTop, uint8_t AlphaVal) {
  (void)SrcLeft, (void)SrcTop;
  cSkinDIB::DoAlphablend(hdcDest, DestLeft, DestTop, DestWidth, DestHeight, AlphaVal);
}

void cDIB_Progress::CopyToClipboard() {
  if (!hDib() || !OpenClipboard(HWND{})) return;
  HDC screen = GetDC(HWND{});
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = mem ? CreateCompatibleBitmap(screen, Width(), Height()) : HBITMAP{};
  if (mem && bmp) {
    HGDIOBJ old = SelectObject(mem, bmp);
    Paint(mem, 0, 0);
    // The old bitmap goes back into the DC so bmp is no longer selected when the clipboard takes
    // it; once handed over it is not deleted here.
    SelectObject(mem, old);
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, HCLIPDATA(bmp));
  } else if (bmp) {
    DeleteObject(bmp);
  }
  CloseClipboard();
  if (mem) DeleteDC(mem);
  ReleaseDC(HWND{}, screen);
}

void cDIB_Progress::SetTextInvert(cDIB_Progress& T, int32_t& tLeft, int32_t& tTop, int32_t& clrText) {
  if (!hDib() || !T.hDib()) return;
  if (ColorBit() != 24 && ColorBit() != 32) ChangeBitMode(32);
  if (T.ColorBit() != 32) T.ChangeBitMode(32);
  const int32_t px = ColorBit() == 24 ? 3 : 4;
  // clrText is 0x00BBGGRR, while a 32-bit pixel read as uint32 is 0xXXRRGGBB, so red and blue
  // swap: 0x0000FF becomes 0x00FF0000. The top byte stays 0, so only text pixels whose fourth byte
  // is 0 match.
  const uint32_t key = static_cast<uint32_t>((clrText & 0xFF) << 16 | (clrText & 0xFF00) | ((clrText >> 16) & 0xFF));
  // rows counted from the first row in memory, as the text bitmap's
  for (int32_t j = 0; j < T.Height(); ++j) {
    int32_t y = tTop + j;
    if (y < 0 || y >= Height()) continue;
    const uint32_t* s = reinterpret_cast<const uint32_t*>(RowAt(T, j));
    uint8_t* d = RowAt(*this, y);
    for (int32_t i = 0; i < T.Width(); ++i) {
      int32_t x = tLeft + i;
      // Skipping columns and rows outside this bitmap clips the text rectangle.
      if (x < 0 || x >= Width() || s[i] != key) continue;
      uint8_t* p = d + static_cast<size_t>(x) * px;
      p[0] = 255 - p[0], p[1] = 255 - p[1], p[2] = 255 - p[2];
    }
  }
}

rt::Variant cDIB_Progress::Max(const rt::Variant& v1, const rt::Variant& v2) {
  return v1.ToDouble() > v2.ToDouble() ? v1 : v2;
}

int32_t cDIB_Progress::picRotate(int32_t Degrees) {
  if (Degrees != 90 && Degrees != 180 && Degrees != 270) return 0;
  if (!hDib()) return 0;
  uint32_t t0 = timeGetTime();
  const int32_t W = Width(), H = Height(), bits = ColorBit();
  cDIB_Progress tmp;
  if (!tmp.Create(W, H, bits, 0xFFFFFF)) return 0;
  // The image is copied out before Create rebuilds this bitmap at the new size.
  tmp.LoadBlt(hdc(), 0, 0);
  POINT pts[3];
  int32_t nw = W, nh = H;
  if (Degrees == 90) {
    nw = H, nh = W;
    // PlgBlt takes where the source's upper-left, upper-right and lower-left corners go: at 90
    // degrees the top edge becomes the left column, running up from (0, W) to (0, 0).
    pts[0] = {0, W}, pts[1] = {0, 0}, pts[2] = {H, W};
  } else if (Degrees == 180) {
    pts[0] = {W, H}, pts[1] = {0, H}, pts[2] = {W, 0};
  } else {
    nw = H, nh = W;
    pts[0] = {H, 0}, pts[1] = {H, W}, pts[2] = {0, 0};
  }
  if (!Create(nw, nh, bits, 0xFFFFFF)) return 0;
  PlgBlt(hdc(), pts, tmp.hdc(), 0, 0, W, H, HBITMAP{}, 0, 0);
  return static_cast<int32_t>(timeGetTime() - t0);
}

int32_t cDIB_Progress::旋转_双线性插值(int16_t iRotateAngle, uint32_t iBkClr) {
  if (!hDib() || (ColorBit() != 24 && ColorBit() != 32)) return 0;
  uint32_t t0 = timeGetTime();
  const int32_t W = Width(), H = Height(), bits = ColorBit(), bpp = bits / 8;
  const float a = static_cast<float>(iRotateAngle) * 3.1415927f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  // the larger diagonal extents of the four turned corners
  const float hx = (W - 1) / 2.0f, hy = (H - 1) / 2.0f;
  auto X = [&](float x, float y) { return c * x + s * y; };
  auto Y = [&](float x, float y) { return -s * x + c * y; };
  // The canvas spans the wider of the two turned diagonals: with W 100 and H 50, 0 degrees gives
  // spans 99 and 49, so 100 by 50, and 90 degrees gives 50 by 100.
  float spanX = std::max(std::fabs(X(hx, hy) - X(-hx, -hy)), std::fabs(X(hx, -hy) - X(-hx, hy)));
  float spanY = std::max(std::fabs(Y(hx, hy) - Y(-hx, -hy)), std::fabs(Y(hx, -hy) - Y(-hx, hy)));
  const int32_t W2 = CLng(spanX + 0.5f), H2 = CLng(spanY + 0.5f);
  cDIB_Progress tmp;
  if (!tmp.Create(W, H, bits, iBkClr)) return 0;
  tmp.LoadBlt(hdc(), 0, 0);
  if (!Create(W2, H2, bits, iBkClr)) return 0;
  // x0 and y0 send the canvas centre ((W2-1)/2, (H2-1)/2) back to the source centre ((W-1)/2,
  // (H-1)/2).
  const float x0 = -(W2 - 1) / 2.0f * c - (H2 - 1) / 2.0f * s + (W - 1) / 2.0f;
  const float y0 = (W2 - 1) / 2.0f * s - (H2 - 1) / 2.0f * c + (H - 1) / 2.0f;
  const int32_t K = std::max(W2, H2);
  std::vector<float> S(static_cast<size_t>(K)), C(static_cast<size_t>(K));
  // Products of s and c with every index up to max(W2, H2), so both i and j can index the tables.
  for (int32_t k = 0; k < K; ++k) S[static_cast<size_t>(k)] = s * k, C[static_cast<size_t>(k)] = c * k;
  auto clamp = [](float v) { return static_cast<uint8_t>(std::clamp(CLng(v), 0, 255)); };
  for (int32_t j = 0; j < H2; ++j) {
    uint8_t* d = RowAt(*this, j);
    for (int32_t i = 0; i < W2; ++i) {
      // Inverse mapping: each canvas pixel reads the source point it comes from, and points
      // outside the source keep what Create left, made with iBkClr.
      float sx = C[static_cast<size_t>(i)] + S[static_cast<size_t>(j)] + x0;
      float sy = -S[static_cast<size_t>(i)] + C[static_cast<size_t>(j)] + y0;
      int32_t ix = CLng(sx), iy = CLng(sy);
      if (ix < 0 || ix >= W || iy < 0 || iy >= H) continue;
      float fx = sx - ix, fy = sy - iy;
      const uint8_t* P = RowAt(tmp, iy) + static_cast<size_t>(ix) * bpp;
      const uint8_t* Pr = P + bpp;
      const uint8_t* Pu = P + tmp.widthBytes();
      uint8_t* q = d + static_cast<size_t>(i) * bpp;
      for (int k = 0; k < 3; ++k) {
        // The last column has no right neighbour and the last row no row after it, so those
        // interpolate in one direction and the corner is copied. Only the three colour bytes are
        // written.
        if (ix == W - 1 && iy == H - 1)
          q[k] = P[k];
        else if (ix == W - 1)
          q[k] = clamp((Pu[k] - P[k]) * fy + P[k]);
        else if (iy == H - 1)
          q[k] = clamp((Pr[k] - P[k]) * fx + P[k]);
        else {
          int16_t top = static_cast<int16_t>(CLng((Pr[k] - P[k]) * fx + P[k]));
          int16_t bot = static_cast<int16_t>(CLng((Pu[k + bpp] - Pu[k]) * fx + Pu[k]));
          q[k] = clamp((bot - top) * fy + top);
        }
      }
    }
    // Reports each finished canvas row to the host.
    if (events.RowFinish) events.RowFinish(j);
  }
  return static_cast<int32_t>(timeGetTime() - t0);
}

void cDIB_Progress::SetVistaSearch(int32_t& MidPos, int32_t& BarWidth) {
  if (BarWidth < 1) BarWidth = 16;
  if (!hDib() || (ColorBit() != 32 && ChangeBitMode(32) == 0 && ColorBit() != 32)) return;
  const int32_t m = MidPos, b = BarWidth;
  const int32_t f = std::max(0, m - b), l = std::min(Width() - 1, m + b);
  for (int32_t y = 0; y < Height(); ++y) {
    uint8_t* row = RowAt(*this, y);
    for (int32_t x = f; x <= l; ++x) {
      // A tent: +100 at MidPos falling to 0 at BarWidth away; with BarWidth 16, a pixel 8 away
      // gains 50, clamped at 255.
      int32_t add = CLng(100.0 - std::abs(x - m) * 100.0 / b);
      uint8_t* p = row + static_cast<size_t>(x) * 4;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(std::clamp(p[k] + add, 0, 255));
    }
  }
}

void cDIB_Progress::SetVistaSearch2(int32_t& MidPos, int32_t& BarWidth) {
  if (BarWidth < 1) BarWidth = 16;
  if (!hDib() || (ColorBit() != 32 && ChangeBitMode(32) == 0 && ColorBit() != 32)) return;
  const int32_t m = MidPos, b = BarWidth;
  const int32_t f = std::max(0, m - b), l = std::min(Width(), m + b);
  if (f >= l || l - f <= 6) return;
  cDIB_Progress t;
  if (!t.Create(l - f + 1, Height(), 32, 0xFFFFFF)) return;
  int32_t xs = f, ys = 0, w = l - f + 1, h = Height();
  Paint(t.hdc(), 0, 0, xs, ys, w, h, 100);
  const float q = 255.0f / static_cast<float>(b);
  for (int32_t y = 0; y < t.Height(); ++y) {
    uint8_t* row = RowAt(t, y);
    for (int32_t x = 0; x < t.Width(); ++x)
      row[x * 4 + 3] = static_cast<uint8_t>(std::clamp(CLng(static_cast<float>(std::abs(x - (m - f))) * q), 0, 255));
  }
  t.AlphaPaintPicture(hdc(), f, 0, -1, -1, 0, 0, -1, -1, 85);
}
