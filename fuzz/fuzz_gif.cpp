// Arbitrary bytes as an image file for the platform codecs (see platform_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/platform_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!codecfuzz::Platform(data, size)) __builtin_trap();
  return 0;
}
