// The fuzz entries of the own image file readers, shared by the libFuzzer
// targets (fuzz_bmp, fuzz_tga, fuzz_pcx, fuzz_ico) and the corpus replay of
// the tests. Each takes arbitrary bytes as a file, reads it through the
// path and the open-handle forms, and checks what the reader promises: a
// refused file leaves the image as it was; an accepted one gives a consistent
// image that the writer of the format writes and the reader reads back to the
// same pixels; no handle is left behind. False when a check failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codecfuzz {

bool BMP(const uint8_t* data, size_t size);
bool TGA(const uint8_t* data, size_t size);
bool PCX(const uint8_t* data, size_t size);
bool ICO(const uint8_t* data, size_t size);

}  // namespace codecfuzz
