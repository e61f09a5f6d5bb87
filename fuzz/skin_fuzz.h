// The fuzz entry of the skin bitmap's BMP readers, shared by the libFuzzer
// target fuzz_skin_bmp and the corpus replay of the tests. Arbitrary bytes
// are read as a file by LoadBMP and LoadBMPTo32; a refused file must leave the
// picture as it was, an accepted one give storage of the promised depth and
// the header's size; no handle is left behind. False when a check failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace skinfuzz {

bool BMP(const uint8_t* data, size_t size);

}  // namespace skinfuzz
