// Arbitrary bytes as property-bag text and as a picture file (see bag_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/bag_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!codecfuzz::Bag(data, size)) __builtin_trap();
  return 0;
}
