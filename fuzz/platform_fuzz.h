// The fuzz entries of the platform codec loading (JPEG, PNG, GIF, TIFF and
// EXIF blocks), shared by the libFuzzer targets and the corpus replay of the
// tests. False when a check failed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace codecfuzz {

// Arbitrary bytes as an image file through cDIB::CreateFromFile (a frame
// chosen from the size) and CreateFromPtr: a refused file leaves the image
// as it was; an accepted one is consistent, saves as PNG and reads back with
// the same pixels; no handle is left behind.
bool Platform(const uint8_t* data, size_t size);
// Arbitrary bytes as the EXIF block of a small JPEG: every tag text is read,
// and the items survive a JPEG save and reload.
bool Exif(const uint8_t* data, size_t size);

}  // namespace codecfuzz
