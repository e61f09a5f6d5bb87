// Helpers of the engine tests: an event recorder and a round trip through
// ImageMagick's convert for 24-bit images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace ftest {

// Records the engine's events as "B(a,b)", "P(i)", "E".
class Recorder {
 public:
  explicit Recorder(cDIBFilter& f);
  std::vector<std::string> log;
  std::vector<int32_t> ends;  // the Tmr values of ProgressEnd
  std::string Text() const;   // log joined by spaces
};

// True when ImageMagick's convert can be run.
bool HaveConvert();
// Writes dib (24-bit) as a PPM, runs "convert in.ppm <args> out.ppm" and
// reads the result back into out (24-bit); false when anything fails.
bool ConvertPPM(const cDIB& dib, const std::string& args, cDIB& out);

// Random-looking 24-bit pixels for w x h (0xRRGGBB, top row first).
std::vector<uint32_t> Noise(int32_t w, int32_t h, uint32_t seed, bool alpha = false);

// Pixels as 0xAARRGGBB numbers with alpha 0.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }
constexpr uint32_t Grey(uint32_t v) { return Rgb(v, v, v); }
// W x H pixels of one value.
inline std::vector<uint32_t> Flat(int W, int H, uint32_t v) { return std::vector<uint32_t>(static_cast<size_t>(W * H), v); }

}  // namespace ftest
