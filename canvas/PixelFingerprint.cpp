#include "canvas/PixelFingerprint.h"

#include <cstring>
#include <vector>

#include "platform/base/memory.h"

namespace pixelprint {

namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t P3 = 0x165667B19E3779F9ull;

inline uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
inline uint64_t Round(uint64_t acc, uint64_t w) { return Rotl(acc + w * P2, 31) * P1; }
inline uint64_t Load(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace

uint64_t Bytes(const uint8_t* p, size_t n, uint64_t seed) {
  // Eight lanes of one multiply and a rotate per word: the multiply spreads
  // each bit upwards, the rotate brings the high bits down for the next one.
  uint64_t l[8];
  for (int k = 0; k < 8; ++k) l[k] = seed + P1 * static_cast<uint64_t>(2 * k + 1);
  size_t i = 0;
  for (; i + 64 <= n; i += 64)
    for (int k = 0; k < 8; ++k) l[k] = Rotl((l[k] ^ Load(p + i + 8 * k)) * P1, 31);
  uint64_t a = l[0] ^ Rotl(l[4], 32), b = l[1] ^ Rotl(l[5], 32), c = l[2] ^ Rotl(l[6], 32),
           d = l[3] ^ Rotl(l[7], 32);
  for (; i + 32 <= n; i += 32) {
    a = Round(a, Load(p + i));
    b = Round(b, Load(p + i + 8));
    c = Round(c, Load(p + i + 16));
    d = Round(d, Load(p + i + 24));
  }
  uint64_t h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18);
  for (; i + 8 <= n; i += 8) h = Rotl(h ^ Round(0, Load(p + i)), 27) * P1 + P3;
  for (; i < n; ++i) h = Rotl(h ^ (p[i] * P3), 11) * P1;
  h ^= n;
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  h *= P3;
  return h ^ (h >> 32);
}

uint64_t Rows(const uint8_t* bits, int64_t stride, size_t rowBytes, int32_t first, int32_t last, uint64_t seed) {
  uint64_t h = seed;
  if (last < first || rowBytes == 0) return h;
  // A large picture's rows that lie wholly on pages never touched since they
  // were mapped hold zeros: those are hashed from a zero row of our own, so
  // the system need not back a fresh page for each to be read.
  const uint8_t* low = bits + (stride >= 0 ? first : last) * stride;
  const size_t span = static_cast<size_t>((last - first) * (stride >= 0 ? stride : -stride)) + rowBytes;
  constexpr size_t kWorthAsking = size_t{32} << 20;
  const std::vector<bool> unbacked = span >= kWorthAsking ? plat::UnbackedPages(low, span) : std::vector<bool>();
  const size_t page = plat::PageBytes();
  const uintptr_t base = reinterpret_cast<uintptr_t>(low) / page;
  std::vector<uint8_t> zeros;
  for (int32_t y = first; y <= last; ++y) {
    const uint8_t* row = bits + y * stride;
    bool untouched = !unbacked.empty();
    for (uintptr_t pg = reinterpret_cast<uintptr_t>(row) / page;
         untouched && pg <= (reinterpret_cast<uintptr_t>(row) + rowBytes - 1) / page; ++pg)
      untouched = unbacked[pg - base];
    if (untouched && zeros.empty()) zeros.assign(rowBytes, 0);
    h = Bytes(untouched ? zeros.data() : row, rowBytes, h);
  }
  return h;
}

}  // namespace pixelprint
