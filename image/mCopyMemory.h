// Bulk copies of pixel memory: forward, source and destination must not
// overlap, no alignment needed. Large blocks are written with streaming
// stores so a whole-image copy does not evict what the caller reads next.
#pragma once

#include <cstddef>

namespace mCopyMemory {

// Copies Length bytes from Source to Destination (destination first, as the
// platform's memory move). Length 0 copies nothing.
void CopyMemoryFast(void* Destination, const void* Source, size_t Length);

// Blocks of at least this many bytes take the streaming path; smaller ones
// go through memcpy, which is faster while the data fits in the caches.
inline constexpr size_t StreamingThreshold = size_t{1} << 20;

}  // namespace mCopyMemory
