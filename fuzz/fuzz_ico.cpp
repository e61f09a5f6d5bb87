// Arbitrary bytes as a ICO file for the own reader (see codec_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/codec_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!codecfuzz::ICO(data, size)) __builtin_trap();
  return 0;
}
