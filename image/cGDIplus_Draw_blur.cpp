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

  // The alpha channel as it was (all reads); the column sums of the rows in
  // the vertical window, with R + 1 zero columns before and R after so that
  // the horizontal window slides without tests; one row of window sums; and
  // 1 / (columns inside the window) of each column.
  const size_t pad = static_cast<size_t>(R) + 1;
  // The row of window sums shares one block with the column sums, placed so
  // that its stores never fall on the 4 KB offsets of the column loads just
  // read (the processor would stall them as possible overlaps).
  const size_t colN = w + 2 * pad, loadSpan = 4 * (2 * static_cast<size_t>(R) + 1);
  const size_t rowAt = (((colN * 4 + 4095) / 4096) * 4096 + 2048 + ((loadSpan / 2) & ~size_t{15})) / 4;
  std::vector<uint8_t> alpha;
  std::vector<uint32_t> block;
  std::vector<double> invCols;
  try {
    alpha.resize(w * h);
    block.assign(rowAt + w, 0);
    invCols.resize(w);
  } catch (const std::bad_alloc&) {
    return false;
  }
  uint32_t* const col = block.data();
  uint32_t* const row = block.data() + rowAt;
  for (size_t i = 0, n = w * h; i < n; ++i) alpha[i] = lPtr[i * 4 + 3];
  for (int32_t x = 0; x < width; ++x)
    invCols[static_cast<size_t>(x)] = 1.0 / (std::min(x + R, width - 1) - std::max(x - R, 0) + 1);
  uint32_t* cs = col + pad;

  // Rows 0..R enter the window of row 0.
  int32_t rowsIn = 0;
  for (int32_t y = 0; y <= R && y < height; ++y, ++rowsIn) {
    const uint8_t* a = alpha.data() + static_cast<size_t>(y) * w;
    for (size_t x = 0; x < w; ++x) cs[x] += a[x];
  }
  const uint32_t colourBits = blue | (uint32_t{green} << 8) | (uint32_t{red} << 16);
  for (int32_t y = 0; y < height; ++y) {
    if (y > 0) {
      const int32_t leave = y - R - 1, enter = y + R;
      if (leave >= 0) {
        const uint8_t* a = alpha.data() + static_cast<size_t>(leave) * w;
        for (size_t x = 0; x < w; ++x) cs[x] -= a[x];
        --rowsIn;
      }
      if (enter < height) {
        const uint8_t* a = alpha.data() + static_cast<size_t>(enter) * w;
        for (size_t x = 0; x < w; ++x) cs[x] += a[x];
        ++rowsIn;
      }
    }
    // Window sums over columns [x - R, x + R]; the padding adds nothing.
    const uint32_t* c = col;
    uint32_t sum = 0;
    for (size_t i = pad; i <= 2 * pad - 1; ++i) sum += c[i];  // columns 0..R
    row[0] = sum;
    for (size_t x = 1; x < w; ++x) {
      sum += c[x + 2 * pad - 1];
      sum -= c[x];
      row[x] = sum;
    }
    // sum / count truncated, exactly: (sum + 1/2) / count lies at least
    // 1 / (2 count) from any integer, far more than the rounding of these
    // products (sum < 2^28).
    const double invRows = 1.0 / rowsIn;
    uint8_t* out = lPtr + static_cast<size_t>(y) * w * 4;
    for (size_t x = 0; x < w; ++x) {
      const uint32_t a = static_cast<uint32_t>((row[x] + 0.5) * (invCols[x] * invRows));
      const uint32_t px = colourBits | (a << 24);
      std::memcpy(out + x * 4, &px, 4);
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
