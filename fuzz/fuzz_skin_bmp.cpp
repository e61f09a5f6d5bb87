// Arbitrary bytes as a BMP file for the skin bitmap's readers (see skin_fuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/skin_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!skinfuzz::BMP(data, size)) __builtin_trap();
  return 0;
}
