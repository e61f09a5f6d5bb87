#include "platform/base/sparse_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/memory.h"

namespace plat {
namespace {

bool AllZero(const uint8_t* p, size_t n) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    uint64_t w[4];
    std::memcpy(w, p + i, 32);
    if (w[0] | w[1] | w[2] | w[3]) return false;
  }
  for (; i < n; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

void CopyIntoZeroed(void* dst, const void* src, size_t n) {
  if (n == 0) return;
  auto* d = static_cast<uint8_t*>(dst);
  const auto* s = static_cast<const uint8_t*>(src);
  const size_t page = PageBytes();
  std::vector<bool> unbacked;
  if (n >= 16 * page) unbacked = UnbackedPages(s, n);  // empty where the map knows nothing
  const uintptr_t from = reinterpret_cast<uintptr_t>(s), to = from + n;
  const uintptr_t base = from / page * page;
  const size_t pages = (to - 1) / page - from / page + 1;
  auto lo = [&](size_t k) { return std::max(from, base + k * page); };
  auto hi = [&](size_t k) { return std::min(to, base + (k + 1) * page); };
  // Whether page k holds something to copy.
  auto holds = [&](size_t k) {
    if (!unbacked.empty() && unbacked[k]) return false;
    return !AllZero(reinterpret_cast<const uint8_t*>(lo(k)), hi(k) - lo(k));
  };
  for (size_t k = 0; k < pages;) {
    if (!holds(k)) {
      ++k;
      continue;
    }
    // A run of such pages, copied at once; the page after it holds nothing.
    size_t e = k + 1;
    while (e < pages && holds(e)) ++e;
    std::memcpy(d + (lo(k) - from), reinterpret_cast<const void*>(lo(k)), hi(e - 1) - lo(k));
    k = e + 1;
  }
}

}  // namespace plat
