// A 64-bit fingerprint of pixel bytes, position-sensitive and fast enough to
// run over a 24 MP picture per command (eight independent multiply-rotate
// lanes): the canvas tells changed rows of its reduced copy by it, the undo
// history a command that changed nothing. Equal fingerprints are not proof of
// equal bytes; callers that must be exact compare the bytes as well.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixelprint {

// Continues `seed` over n bytes.
uint64_t Bytes(const uint8_t* p, size_t n, uint64_t seed);

// Rows first..last (inclusive, storage order) of `rowBytes` meaningful bytes
// each, `stride` apart. Rows of a large picture that lie on pages never
// touched are taken as the zeros they hold without being read.
uint64_t Rows(const uint8_t* bits, int64_t stride, size_t rowBytes, int32_t first, int32_t last, uint64_t seed);

}  // namespace pixelprint
