/*
 * Gives the frame tests three helpers. A recorder hooks a filter's progress callbacks and logs
 * them. A round trip through ImageMagick's convert writes and reads binary PPM files in a
 * temporary directory. Seeded pseudo-random pixels fill test images.
 */
#include "tests/filters/frame/filter_test_util.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/image/dib_fixtures.h"

namespace ftest {

Recorder::Recorder(cDIBFilter& f) {
  // The lambdas capture this, so the Recorder must stay at its address and outlive every event the
  // filter raises.
  f.events.ProgressBegin = [this](int32_t a, int32_t b) {
    log.push_back("B(" + std::to_string(a) + "," + std::to_string(b) + ")");
  };
  f.events.Progress = [this](int32_t p) { log.push_back("P(" + std::to_string(p) + ")"); };
  f.events.ProgressEnd = [this](int32_t& t) {
    log.push_back("E");
    ends.push_back(t);
  };
}

std::string Recorder::Text() const {
  std::string s;
  for (const std::string& e : log) {
    if (!s.empty()) s += ' ';
    s += e;
  }
  return s;
}

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lumora_filters_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place; on failure path stays empty, so ConvertPPM gives up
    // and the destructor does nothing.
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

bool ConvertPPM(const cDIB& dib, const std::string& args, cDIB& out) {
  if (dib.ColorBit() != 24) return false;
  TempDir dir;
  if (dir.path.empty()) return false;
  const auto in = dir.path / "in.ppm", res = dir.path / "out.ppm";
  const int32_t W = dib.Width(), H = dib.Height();
  const std::vector<uint32_t> px = imgtest::ReadPixels(dib);
  {
    // The inner scope closes the stream, so the file is flushed before convert reads it.
    std::ofstream f(in, std::ios::binary);
    f << "P6\n" << W << " " << H << "\n255\n";
    for (uint32_t v : px) {
      const char rgb[3] = {static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
      f.write(rgb, 3);
    }
  }
  // args goes in unquoted so it can hold several options.
  const std::string cmd = "convert '" + in.string() + "' " + args + " '" + res.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  std::ifstream f(res, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  f >> magic >> w >> h >> maxv;
  // Skips the single whitespace byte after the maximum value, where the binary samples start.
  f.get();
  if (magic != "P6" || maxv != 255 || w < 1 || h < 1) return false;
  std::vector<uint32_t> o(static_cast<size_t>(w) * h);
  for (uint32_t& v : o) {
    unsigned char rgb[3];
    if (!f.read(reinterpret_cast<char*>(rgb), 3)) return false;
    v = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  }
  return imgtest::MakeImage(out, w, h, 24, o);
}

std::vector<uint32_t> Noise(int32_t w, int32_t h, uint32_t seed, bool alpha) {
  std::vector<uint32_t> v(static_cast<size_t>(w) * h);
  uint32_t s = seed * 2654435761u + 1;
  for (uint32_t& p : v) {
    // Unsigned arithmetic wraps modulo 2^32, so equal seeds always give equal pixels; each pixel
    // takes the top 24 bits of the new state, and the alpha byte, when asked for, its low 8.
    s = s * 1664525u + 1013904223u;
    p = s >> 8;
    if (alpha) p |= (s & 0xFF) << 24;
  }
  return v;
}

}  // namespace ftest
