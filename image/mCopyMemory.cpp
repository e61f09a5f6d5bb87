#include "image/mCopyMemory.h"

#include <cstring>

namespace mCopyMemory {

// The C library's copy already switches to non-temporal stores for blocks
// larger than the caches; a hand-written SSE2 streaming loop measured no
// faster at any size from 64 KiB to 72 MiB (bench/bench_image.cpp).
void CopyMemoryFast(void* Destination, const void* Source, size_t Length) {
  if (Length == 0 || Destination == nullptr || Source == nullptr) return;
  std::memcpy(Destination, Source, Length);
}

}  // namespace mCopyMemory
