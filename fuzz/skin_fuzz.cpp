/*
 * Fuzz entry for the BMP readers of cDIB_ButtonXP. The bytes go to one scratch file, which LoadBMP
 * and then LoadBMPTo32 each read into a fresh 3 x 2 24-bit picture. A result of 0 must leave size,
 * depth and bytes as they were; any other result must give storage of the expected depth, the
 * header's size and, for indexed files, a palette. The live handle count must match the count
 * taken before the readers run.
 */
#include "fuzz/skin_fuzz.h"
#include "fuzz/scratch.h"

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Controls/buttons/cSkinDIB.h"
#include "platform/base/handles.h"

namespace skinfuzz {
namespace {

namespace fs = std::filesystem;

// Computed once; empty when the folder could not be made, which BMP treats as a pass.
const std::string& FilePath() {
  static const std::string path = [] {
    const std::string dir = codecfuzz::MakeScratchFolder("lumora_skinfuzz");
    return dir.empty() ? dir : dir + "/f.bmp";
  }();
  return path;
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "skin fuzz: %s\n", what);
  return ok;
}

std::vector<uint8_t> Bytes(const cSkinDIB& d) {
  if (!d.lpBits()) return {};
  return std::vector<uint8_t>(d.lpBits(), d.lpBits() + d.Size());
}

// Little-endian, returned signed, so a top-down height reads as negative.
int32_t U32(const uint8_t* p) { return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24); }

}  // namespace

bool BMP(const uint8_t* data, size_t size) {
  // Pictures above this much memory are left out: they only make runs slow.
  if (size >= 26) {
    const int64_t w = U32(data + 18), h = U32(data + 22);
    if (w * (h < 0 ? -h : h) > (int64_t{1} << 16)) return true;
  }
  const std::string& path = FilePath();
  if (path.empty()) return true;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return true;
  const bool wrote = std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  if (!wrote) return true;

  // A first picture made before the handle count, so whatever a first one sets up is already
  // counted.
  static const bool warm = [] {
    cDIB_ButtonXP a;
    return a.Create(1, 1, 32, 0);
  }();
  (void)warm;
  const size_t live = plat::registry::LiveCount();
  bool ok = true;
  for (int reader = 0; reader < 2; ++reader) {
    cDIB_ButtonXP d;
    d.Create(3, 2, 24, 0x123456);
    d.PixelBit(24);
    const std::vector<uint8_t> before = Bytes(d);
    cDIBPal pal;
    const int32_t r = reader == 0 ? d.LoadBMP(path, pal) : d.LoadBMPTo32(path, pal);
    if (r == 0) {
      ok &= Check(d.Width() == 3 && d.Height() == 2 && d.ColorBit() == 24 && Bytes(d) == before,
                  "a refused file changed the picture");
    } else {
      // LoadBMPTo32 always stores 32 bits; LoadBMP stores a 4-bit file as 8 bits and a 16-bit one
      // as 32, others at their own depth: r = 16 from reader 0 expects 32.
      const int32_t storage = reader == 1 ? 32 : r == 4 ? 8 : r == 16 ? 32 : r;
      ok &= Check(d.ColorBit() == storage && d.PixelBit() == r && d.lpBits(), "inconsistent storage");
      // The height is compared as an absolute value, since a top-down file stores it negative.
      ok &= Check(size >= 26 && d.Width() == U32(data + 18) && d.Height() == std::abs(U32(data + 22)),
                  "size differs from the header");
      ok &= Check(r > 8 || pal.Count() > 0, "no palette for an indexed file");
    }
  }
  ok &= Check(plat::registry::LiveCount() == live, "handles left behind");
  return ok;
}

}  // namespace skinfuzz
