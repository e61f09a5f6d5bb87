/*
 * Turns 16-bit BMP and TGA words into 4-byte blue, green, red, alpha pixels through a 65536-entry
 * table built from the channel masks. It also loads the per-layout packing tables that turn bytes
 * back into words. Table555 builds its table once and shares it.
 */
#include "codecs/mPixel16.h"

#include <cmath>
#include <cstring>
#include <span>

#include "platform/runtime/core/resources.h"

namespace mPixel16 {

// Each channel is scaled by round(255 / mask x D). For red 0x7C00, D_R is 33792 and F_R is 271, so
// the full mask gives round(31744 / 33792 x 271) = 255.
bool BuildExpandTable(uint32_t R, uint32_t G, uint32_t B, uint32_t A, std::vector<uint32_t>& table) {
  if (R == 0 || G == 0 || B == 0) return false;
  const int64_t DR = 65536 - int64_t{R}, DG = DR - int64_t{G}, DB = DG - int64_t{B};
  if (DR <= 0 || DG <= 0 || DB <= 0) return false;
  const double FR = std::nearbyint(255.0 / R * static_cast<double>(DR));
  const double FG = std::nearbyint(255.0 / G * static_cast<double>(DG));
  const double FB = std::nearbyint(255.0 / B * static_cast<double>(DB));
  const int64_t FA = A ? static_cast<int64_t>(std::nearbyint(255.0 / A)) : 0;
  // Each channel grows with its masked bits, so the largest value comes from
  // the full mask.
  auto channel = [](uint32_t bits, int64_t D, double F) {
    return std::nearbyint(static_cast<double>(bits) / static_cast<double>(D) * F);
  };
  if (channel(R & 0xFFFF, DR, FR) > 255 || channel(G & 0xFFFF, DG, FG) > 255 || channel(B & 0xFFFF, DB, FB) > 255)
    return false;
  std::vector<uint32_t> t(65536);
  for (uint32_t v = 0; v < 65536; ++v) {
    const auto r = static_cast<uint32_t>(channel(v & R, DR, FR));
    const auto g = static_cast<uint32_t>(channel(v & G, DG, FG));
    const auto b = static_cast<uint32_t>(channel(v & B, DB, FB));
    // With A = 0, F_A is 0, so every word gets alpha 255.
    const auto a = static_cast<uint32_t>((255 - static_cast<int64_t>(v & A) * FA) & 255);
    t[v] = b | g << 8 | r << 16 | a << 24;
  }
  // The result is built in a local vector and swapped in only after every word is done, so any
  // false return leaves the caller's table as it was.
  table.swap(t);
  return true;
}

// A function-local static is initialised once, on the first call, and the same vector is returned
// afterwards.
const std::vector<uint32_t>& Table555() {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t;
    BuildExpandTable(0x7C00, 0x03E0, 0x001F, 0, t);
    return t;
  }();
  return table;
}

bool LoadPackTables(int32_t layout, PackTables& t) {
  if (layout < 0 || layout > 2) return false;
  std::span<const uint8_t> data;
  // The resource must be exactly 3072 bytes: three blocks of 256 four-byte entries, for red, then
  // green, then blue.
  if (!plat::FindResData(100 + layout, "16BIT", &data) || data.size() != 3 * 256 * 4) return false;
  uint32_t* out[3] = {t.r, t.g, t.b};
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 256; ++i) {
      const uint8_t* p = data.data() + (k * 256 + i) * 4;
      // Each entry is read little-endian, byte 0 lowest, and nothing is written to t unless the
      // size check passed.
      out[k][i] = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
    }
  return true;
}

}  // namespace mPixel16
