// The luminance of a pixel and the thresholds that split an image into black
// and white: the arithmetic the engine's greyscale and binarization members
// and the image's colour-mode conversion share.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace mLuminance {

// 0.299 R + 0.587 G + 0.114 B in double precision, rounded half to even:
// the products come from tables, the sum and the rounding per pixel.
class Table {
 public:
  Table();
  // Pixel bytes blue, green, red.
  uint8_t operator()(const uint8_t* px) const { return Index(px[2], px[1], px[0]); }
  uint8_t Index(uint8_t R, uint8_t G, uint8_t B) const {
    return static_cast<uint8_t>(_mm_cvtsd_si32(_mm_set_sd(r_[R] + g_[G] + b_[B])));
  }

 private:
  double r_[256], g_[256], b_[256];
};
const Table& Luma();

// How a threshold is chosen from the luminance histogram: its mean, the
// middle of the used range, maximum entropy, Otsu's level, the level below
// which a fraction of the pixels lies.
enum class Method { Mean, Best, Entropy, Otsu, PTile };

// The first white level (a level v is white when v >= the result) of a
// histogram of N pixels (N > 0). PTile reads the fraction at tile and holds
// it to 0..1 in place.
int32_t Cut(Method m, const uint32_t* hist, int64_t N, float* tile);

}  // namespace mLuminance
