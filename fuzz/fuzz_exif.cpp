// Arbitrary bytes as the EXIF block of a JPEG (see platform_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/platform_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!codecfuzz::Exif(data, size)) __builtin_trap();
  return 0;
}
