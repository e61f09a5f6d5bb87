// Bulk copies of pixel memory: forward, source and destination must not
// overlap, no alignment needed, Length 0 copies nothing.
#pragma once

#include <cstddef>

namespace mCopyMemory {

// Copies Length bytes from Source to Destination (destination first, as the
// platform's memory move). The bytes are in place when it returns.
void CopyMemoryFast(void* Destination, const void* Source, size_t Length);

}  // namespace mCopyMemory
