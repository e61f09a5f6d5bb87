// The soft shadow: box mean of the alpha channel in the shadow colour, and
// the spread that raises it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "image/cGDIplus_Draw.h"

bool cGDIplus_Draw::FastBlur(uint8_t* lPtr, int32_t width, int32_t height, int32_t Radius, const ARGB& BKColor) {
  if (!lPtr || width < 1 || height < 1) return true;
  const uint8_t blue = BKColor & 0xFF, green = (BKColor >> 8) & 0xFF, red = (BKColor >> 16) & 0xFF;
  const int32_t R = std::clamp(Radius, 1, 500);
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);

  // The alpha channel as it was (all reads), the column sums of the rows in
  // the vertical window, and one row of the horizontal sums.
  std::vector<uint8_t> alpha;
  std::vector<uint32_t> col;
  try {
    alpha.resize(w * h);
    col.assign(w, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (size_t i = 0, n = w * h; i < n; ++i) alpha[i] = lPtr[i * 4 + 3];

  // Rows 0..R enter the window of row 0.
  int32_t rowsIn = 0;
  for (int32_t y = 0; y <= R && y < height; ++y, ++rowsIn) {
    const uint8_t* a = alpha.data() + static_cast<size_t>(y) * w;
    for (size_t x = 0; x < w; ++x) col[x] += a[x];
  }
  const uint32_t colourBits = blue | (uint32_t{green} << 8) | (uint32_t{red} << 16);
  for (int32_t y = 0; y < height; ++y) {
    if (y > 0) {
      const int32_t leave = y - R - 1, enter = y + R;
      if (leave >= 0) {
        const uint8_t* a = alpha.data() + static_cast<size_t>(leave) * w;
        for (size_t x = 0; x < w; ++x) col[x] -= a[x];
        --rowsIn;
      }
      if (enter < height) {
        const uint8_t* a = alpha.data() + static_cast<size_t>(enter) * w;
        for (size_t x = 0; x < w; ++x) col[x] += a[x];
        ++rowsIn;
      }
    }
    uint8_t* out = lPtr + static_cast<size_t>(y) * w * 4;
    // Horizontal window [x - R, x + R] clipped to the row.
    uint32_t sum = 0;
    int32_t colsIn = 0;
    for (int32_t x = 0; x <= R && x < width; ++x, ++colsIn) sum += col[static_cast<size_t>(x)];
    // sum / count, exact: (sum + 1/2) / count never crosses an integer by
    // the rounding of one multiplication, since sum < 2^28.
    int32_t lastCount = -1;
    double inv = 0;
    for (int32_t x = 0; x < width; ++x) {
      if (x > 0) {
        const int32_t leave = x - R - 1, enter = x + R;
        if (leave >= 0) {
          sum -= col[static_cast<size_t>(leave)];
          --colsIn;
        }
        if (enter < width) {
          sum += col[static_cast<size_t>(enter)];
          ++colsIn;
        }
      }
      const int32_t count = colsIn * rowsIn;
      if (count != lastCount) {
        lastCount = count;
        inv = 1.0 / count;
      }
      const uint32_t a = static_cast<uint32_t>((sum + 0.5) * inv);
      const uint32_t px = colourBits | (a << 24);
      std::memcpy(out + static_cast<size_t>(x) * 4, &px, 4);
    }
  }
  return true;
}

bool cGDIplus_Draw::AdvanceBlur(uint8_t* lPtr, int32_t width, int32_t height, uint8_t Alpha, const ARGB& BKColor) {
  if (Alpha == 0 || Alpha > 100 || !lPtr || width < 1 || height < 1) return false;
  const float factor = static_cast<float>(1 + Alpha * 0.01);
  const double ceiling = (BKColor >> 24) & 0xFF;
  uint8_t table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(std::min(std::nearbyint(static_cast<double>(i) * factor), ceiling));
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i) {
    uint8_t& a = lPtr[i * 4 + 3];
    if (a) a = table[a];
  }
  return false;
}
