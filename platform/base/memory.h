// Process-wide memory settings for large pixel buffers, made once at start-up
// by the program's main (and by the benchmark programs, so that they measure
// the same condition), and which pages of such a buffer the system has backed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

// Freed blocks of pictures stay with the process and are handed out again,
// instead of going back to the system and costing fresh zeroed pages (a page
// fault per 4 KB) the next time a filter needs a working buffer.
void SetUpProcessMemory();

// Heap memory that was never touched since it was mapped (a fresh picture the
// decoder left as it came) holds zeros the system has not backed yet:
// reading it would back it now, a page fault and a fresh page each. For each
// page of PageBytes() that [p, p + n) touches, from the one holding p, whether
// it is such a page: neither in memory nor swapped out. Empty where the
// system cannot tell (no page map, or one that does not know a page just
// written is in memory); then every page has to be read.
std::vector<bool> UnbackedPages(const void* p, size_t n);
size_t PageBytes();

// Where UnbackedPages reads the page map: `bytes` at `offset` of
// /proc/self/pagemap, the bytes read returned (-1 when it cannot be read).
// Tests replace it; the previous reader is returned.
using PageMapReader = long (*)(void* into, size_t bytes, int64_t offset);
PageMapReader SetPageMapReader(PageMapReader reader);

// Asks for 2 MB pages for the whole pages inside [p, p + n) where the system
// allows (advice only): a large buffer then faults once per 2 MB instead of
// once per 4 KB when it is first written.
void AdviseHugePages(void* p, size_t n);

// Zeroes [p, p + n) of heap memory, writing only the pages the system has
// backed: the others read zero already and stay unbacked (calloc writes a
// whole reused block, pages the system had taken back included).
void ZeroBacked(void* p, size_t n);

}  // namespace plat
