// The run-length forms of BMP pixel data: RLE8 (one byte per pixel) and RLE4
// (two pixels per byte, high nibble first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mBmpRLE {

// Decodes a command stream into rows of `stride` bytes, row 0 first (file
// order). Runs that pass a row's end go on into the padding and the next row;
// whatever falls outside the `rows` x `stride` bytes of `out` is dropped, and
// commands whose bytes lie beyond the data end the decoding. Returns the
// number of leading rows the data reached (rows after them are not written).
int64_t Decode(const uint8_t* data, size_t n, uint8_t* out, int64_t stride, int64_t width, int64_t rows, bool rle4);

// Encodes one row of `n` bytes (RLE8: n pixels; RLE4: 2n pixels, the last
// byte's low nibble included) and appends the end-of-line command. With
// `oddWidth` (RLE4 rows of 2n - 1 pixels) an absolute run that ends the row
// counts one pixel less, so that it stays inside the row: a decoder moves to
// the next row when an absolute run passes the width.
void EncodeRow(const uint8_t* row, size_t n, bool rle4, std::vector<uint8_t>& out, bool oddWidth = false);
// Appends the end-of-bitmap command.
inline void EndBitmap(std::vector<uint8_t>& out) {
  out.push_back(0);
  out.push_back(1);
}

}  // namespace mBmpRLE
