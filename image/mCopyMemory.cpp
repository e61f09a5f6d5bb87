#include "image/mCopyMemory.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mCopyMemory {
namespace {

#if defined(__SSE2__)
// 64-byte blocks: unaligned loads, aligned non-temporal stores, prefetching
// 512 bytes ahead. The destination is first brought to a 16-byte boundary.
void StreamCopy(uint8_t* d, const uint8_t* s, size_t n) {
  size_t head = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
  if (head) {
    std::memcpy(d, s, head);
    d += head;
    s += head;
    n -= head;
  }
  size_t blocks = n >> 6;
  for (size_t i = 0; i < blocks; ++i) {
    _mm_prefetch(reinterpret_cast<const char*>(s + 512), _MM_HINT_NTA);
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
    s += 64;
    d += 64;
  }
  // The streamed bytes are in place before anything after the call reads them.
  _mm_sfence();
  size_t tail = n & 63;
  if (tail) std::memcpy(d, s, tail);
}
#endif

}  // namespace

void CopyMemoryFast(void* Destination, const void* Source, size_t Length) {
  if (Length == 0 || Destination == nullptr || Source == nullptr) return;
  auto* d = static_cast<uint8_t*>(Destination);
  const auto* s = static_cast<const uint8_t*>(Source);
#if defined(__SSE2__)
  if (Length >= StreamingThreshold) {
    StreamCopy(d, s, Length);
    return;
  }
#endif
  std::memcpy(d, s, Length);
}

}  // namespace mCopyMemory
