#include "platform/base/memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace plat {

void SetUpProcessMemory() {
  // Blocks up to 1 GiB come from the heap (not a mapping of their own that is
  // returned on free), and up to 1 GiB of free heap is kept: a 24 MP working
  // buffer is then reused by the next command with no page faults.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

size_t PageBytes() {
  static const size_t page = [] {
    const long n = sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<size_t>(n) : size_t{4096};
  }();
  return page;
}

namespace {

// The kernel's page map of this process: 8 bytes a page, bit 63 in memory,
// bit 62 swapped out (readable by the process itself).
long ReadPageMap(void* into, size_t bytes, int64_t offset) {
  static const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  return fd < 0 ? -1 : static_cast<long>(pread(fd, into, bytes, static_cast<off_t>(offset)));
}

PageMapReader pageMap = ReadPageMap;

// Whether the map's entry of the page holding p says it is in memory or
// swapped out.
bool MapSaysBacked(const void* p) {
  uint64_t entry = 0;
  const int64_t at = static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) / PageBytes() * 8);
  return pageMap(&entry, 8, at) == 8 && (entry >> 62) != 0;
}

}  // namespace

PageMapReader SetPageMapReader(PageMapReader reader) {
  const PageMapReader before = pageMap;
  pageMap = reader ? reader : ReadPageMap;
  return before;
}

std::vector<bool> UnbackedPages(const void* p, size_t n) {
  std::vector<bool> out;
  if (!p || n == 0) return out;
  // A page just written is in memory: a map that does not say so (one that
  // opens but reports no page, as some systems give) knows nothing.
  volatile uint8_t probe = 1;
  probe = probe + 1;
  if (!MapSaysBacked(const_cast<const uint8_t*>(&probe))) return out;
  const size_t page = PageBytes();
  const uintptr_t first = reinterpret_cast<uintptr_t>(p) / page;
  const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + n - 1) / page;
  const size_t count = last - first + 1;
  std::vector<uint64_t> entries(std::min<size_t>(count, 4096));
  out.assign(count, false);
  for (size_t done = 0; done < count;) {
    const size_t want = std::min(entries.size(), count - done);
    const long got = pageMap(entries.data(), want * 8, static_cast<int64_t>((first + done) * 8));
    if (got != static_cast<long>(want * 8)) return {};
    for (size_t k = 0; k < want; ++k) out[done + k] = (entries[k] >> 62) == 0;
    done += want;
  }
  return out;
}

void AdviseHugePages(void* p, size_t n) {
  const uintptr_t page = PageBytes();
  const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void ZeroBacked(void* p, size_t n) {
  const std::vector<bool> unbacked = UnbackedPages(p, n);
  if (unbacked.empty()) {
    std::memset(p, 0, n);
    return;
  }
  const size_t page = PageBytes();
  const uintptr_t from = reinterpret_cast<uintptr_t>(p), to = from + n;
  const uintptr_t base = from / page * page;
  for (size_t k = 0; k < unbacked.size();) {
    if (unbacked[k]) {
      ++k;
      continue;
    }
    size_t end = k;
    while (end < unbacked.size() && !unbacked[end]) ++end;
    const uintptr_t a = std::max(from, base + k * page), b = std::min(to, base + end * page);
    std::memset(reinterpret_cast<void*>(a), 0, b - a);
    k = end;
  }
}

}  // namespace plat
