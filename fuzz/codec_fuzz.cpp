#include "fuzz/codec_fuzz.h"
#include "fuzz/scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"

namespace codecfuzz {
namespace {

namespace fs = std::filesystem;

// Pictures above this much pixel memory are left out: the readers accept up
// to the image size limit, which would only make each run slow.
constexpr int64_t kMaxFuzzPixels = int64_t{256} << 10;

const std::string& Folder() {
  static const std::string dir = MakeScratchFolder("lumora_fuzz");
  return dir;
}

std::string Path(const char* name) { return Folder() + "/" + name; }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

constexpr int kKinds = static_cast<int>(plat::ObjKind::Other) + 1;
std::array<size_t, kKinds> Live() {
  std::array<size_t, kKinds> n{};
  for (int k = 0; k < kKinds; ++k) n[k] = plat::registry::LiveCount(static_cast<plat::ObjKind>(k));
  return n;
}

// The pixel bytes of every row (no padding), the palette and the sizes.
struct Snapshot {
  int32_t w = 0, h = 0, bits = 0, pixelBit = 0, count = 0;
  std::vector<uint8_t> bytes, palette;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const cDIB& d, bool withPalette = true) {
  Snapshot s;
  s.w = d.Width(), s.h = d.Height(), s.bits = d.ColorBit(), s.pixelBit = d.PixelBit();
  const PixelRows r = d.Rows();
  if (r) {
    const size_t used = (static_cast<size_t>(r.width) * r.bitCount + 7) / 8;
    for (int32_t y = 0; y < r.height; ++y) s.bytes.insert(s.bytes.end(), r.Row(y), r.Row(y) + used);
    // A last partial byte at 1 and 4 bits holds padding bits too.
    if (r.bitCount < 8 && (r.width * r.bitCount) % 8) {
      const uint8_t keep = static_cast<uint8_t>(0xFF00 >> ((r.width * r.bitCount) % 8));
      for (int32_t y = 0; y < r.height; ++y) s.bytes[(y + 1) * used - 1] &= keep;
    }
  }
  if (withPalette && d.ColorBit() <= 8) {
    s.count = d.PAL.Count();
    const auto* p = reinterpret_cast<const uint8_t*>(d.PAL.PalettePtr());
    if (p) s.palette.assign(p, p + 4 * s.count);
  }
  return s;
}

// A known picture in the image before each read.
void Preset(cDIB& d) {
  d.Create(3, 2, 8);
  d.PAL.InitializePalette(3);
  d.PAL.SetRGB(1, 0x123456);
  d.PAL.SetRGB(2, 0xABCDEF);
  plat::HDC dc = d.hdc();
  d.PAL.SetToHDC(dc);
  for (int i = 0; i < 6; ++i) d.lpBits()[(i / 3) * 4 + i % 3] = static_cast<uint8_t>(i % 3);
  d.PixelBit(8);
  d.BMP16Mode = 2;
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "codec fuzz: %s\n", what);
  return ok;
}

// The checks common to every reader. `read` reads the file at a path into
// an image; `readHandle` the same through an open handle (may be empty).
// The write options tried on an accepted file: one set per input, taken
// from its size, so every set is reached without four writes per run.
int Variant(size_t size) { return static_cast<int>(size % 4); }

template <class Read, class ReadHandle, class RoundTrip>
bool Run(const uint8_t* data, size_t size, const char* ext, Read read, ReadHandle readHandle, RoundTrip roundTrip,
         const int32_t* depths, size_t nDepths) {
  const std::string path = Path(ext);
  if (!WriteBytes(path, data, size)) return true;
  // Objects the platform makes once, on first use, are not leaks.
  static const bool warm = [] {
    cDIB a, b;
    Preset(a);
    return b.Create(1, 1, 32);
  }();
  (void)warm;
  const auto live = Live();
  bool ok = true;
  {
    cDIB d;
    Preset(d);
    const Snapshot before = Take(d);
    const int32_t r = read(d, path);
    if (r == 0) {
      ok &= Check(Take(d) == before && d.BMP16Mode == 2, "a refused file changed the image");
    } else {
      bool known = false;
      for (size_t i = 0; i < nDepths; ++i) known |= depths[i] == r;
      ok &= Check(known, "unexpected depth");
      ok &= Check(d.PixelBit() == r && d.Width() > 0 && d.Height() > 0 && d.lpBits(), "inconsistent image");
      const Snapshot got = Take(d);
      cDIB e;
      Preset(e);
      if (readHandle(e, path) != -1) {
        ok &= Check(Take(e) == got, "handle form read another picture");
      }
      ok &= roundTrip(d, got);
    }
  }
  const auto after = Live();
  ok &= Check(after == live, "handles left behind");
  return ok;
}

// Whether a w x h picture of 4-byte pixels would pass the limit (no overflow).
bool TooBig(int64_t w, int64_t h) {
  w = w < 0 ? -w : w, h = h < 0 ? -h : h;
  return w > 0 && h > kMaxFuzzPixels / 4 / w;
}

uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// The handle form: open, read, close; -1 when the file cannot be opened.
template <class Fn>
int32_t ThroughHandle(const std::string& path, Fn fn) {
  plat::HANDLE h = plat::CreateFile(path, plat::GENERIC_READ, 0, nullptr, plat::OPEN_EXISTING, 0);
  if (h == plat::INVALID_HANDLE_VALUE) return -1;
  const int32_t r = fn(h);
  plat::CloseHandle(h);
  return r;
}

}  // namespace

bool BMP(const uint8_t* data, size_t size) {
  if (size >= 26 && TooBig(static_cast<int32_t>(Le32(data + 18)), static_cast<int32_t>(Le32(data + 22)))) return true;
  static const int32_t depths[] = {1, 4, 8, 16, 24, 32};
  bool ok = Run(
      data, size, "in.bmp", [](cDIB& d, const std::string& p) { return d.LoadBMP(p); },
      [](cDIB& d, const std::string& p) { return ThroughHandle(p, [&](plat::HANDLE h) { return d.LoadBMP(h); }); },
      [size](cDIB& d, const Snapshot& got) {
        bool ok = true;
        const std::string out = Path("out.bmp");
        // Written at the storage depth, plain or (8 bits) run-length
        // encoded, bottom-up or top-down: the same pixels come back.
        {
          const int variant = Variant(size);
          const bool rle = (variant & 1) && d.ColorBit() == 8, top = variant & 2;
          if (!Check(d.SaveBMP(out, 0, top, 0, rle, false), "SaveBMP failed")) return false;
          cDIB e;
          ok &= Check(e.LoadBMP(out) == d.ColorBit(), "written file not read");
          Snapshot s = Take(e), g = got;
          s.pixelBit = g.pixelBit = 0;
          ok &= Check(s == g, "written file reads back another picture");
        }
        return ok;
      },
      depths, 6);
  // The variant into 32 bits with the palette apart.
  cDIB d;
  cDIBPal pal;
  const std::string path = Path("in.bmp");
  const int32_t r = d.LoadBMPTo32(path, pal);
  ok &= Check(r == 0 || (d.ColorBit() == 32 && d.PixelBit() == r), "LoadBMPTo32 inconsistent");
  return ok;
}

bool TGA(const uint8_t* data, size_t size) {
  if (size >= 16 && TooBig(Le16(data + 12), Le16(data + 14))) return true;
  // Type 9 gives the header's pixel depth, whatever it is.
  std::vector<int32_t> any(256);
  for (int i = 0; i < 256; ++i) any[i] = i;
  return Run(
      data, size, "in.tga", [](cDIB& d, const std::string& p) { return d.LoadTGA(p, d.PAL); },
      [](cDIB& d, const std::string& p) {
        return ThroughHandle(p, [&](plat::HANDLE h) { return d.LoadTGA(h, d.PAL); });
      },
      [size](cDIB& d, const Snapshot& got) {
        bool ok = true;
        const std::string out = Path("out.tga");
        {
          const int variant = Variant(size);
          const bool rle = variant & 1, top = variant & 2;
          if (!Check(d.SaveTGA(out, -1, top, rle), "SaveTGA failed")) return false;
          cDIB e;
          ok &= Check(e.LoadTGA(out, e.PAL) == d.ColorBit(), "written file not read");
          // The colour map is written with 256 entries.
          Snapshot s = Take(e, false), g = got;
          s.pixelBit = g.pixelBit = 0;
          g.count = 0;
          g.palette.clear();
          ok &= Check(s == g, "written file reads back another picture");
          if (d.ColorBit() == 8) {
            ok &= Check(e.PAL.Count() == 256, "colour map not 256 entries");
            for (int i = 0; i < 256; ++i) {
              const int32_t want = i < d.PAL.Count() ? d.PAL.GetRGB(static_cast<uint8_t>(i)) : 0;
              ok &= Check(e.PAL.GetRGB(static_cast<uint8_t>(i)) == want, "colour map entry differs");
            }
          }
        }
        return ok;
      },
      any.data(), any.size());
}

bool PCX(const uint8_t* data, size_t size) {
  if (size >= 12) {
    // The reader takes the sides as unsigned 16-bit differences.
    const int64_t w = int64_t{Le16(data + 8)} - int64_t{Le16(data + 4)} + 1;
    const int64_t h = int64_t{Le16(data + 10)} - int64_t{Le16(data + 6)} + 1;
    if (TooBig(w, h)) return true;
  }
  static const int32_t depths[] = {1, 8, 24};
  return Run(
      data, size, "in.pcx", [](cDIB& d, const std::string& p) { return d.LoadPCX(p, d.PAL); },
      [](cDIB& d, const std::string& p) {
        return ThroughHandle(p, [&](plat::HANDLE h) { return d.LoadPCX(h, d.PAL); });
      },
      [](cDIB& d, const Snapshot& got) {
        const std::string out = Path("out.pcx");
        if (!Check(d.SavePCX(out), "SavePCX failed")) return false;
        cDIB e;
        bool ok = Check(e.LoadPCX(out, e.PAL) == d.ColorBit(), "written file not read");
        Snapshot s = Take(e), g = got;
        s.pixelBit = g.pixelBit = 0;
        return ok && Check(s == g, "written file reads back another picture");
      },
      depths, 3);
}

bool ICO(const uint8_t* data, size_t size) {
  static const int32_t depths[] = {1, 4, 8, 16, 24, 32};
  int32_t count = 0;
  // The first entry as stored, then the last one with the mask as alpha.
  bool ok = Run(
      data, size, "in.ico",
      [&](cDIB& d, const std::string& p) { return d.LoadICO(p, count, d.PAL, 0, false); },
      [](cDIB&, const std::string&) { return -1; }, [](cDIB&, const Snapshot&) { return true; }, depths, 6);
  if (count > 1) {
    int32_t again = 0;
    ok &= Run(
        data, size, "in.ico",
        [&](cDIB& d, const std::string& p) { return d.LoadICO(p, again, d.PAL, count - 1, true); },
        [](cDIB&, const std::string&) { return -1; }, [](cDIB&, const Snapshot&) { return true; }, depths, 6);
    ok &= Check(again == count, "entry count differs");
  }
  return ok;
}

}  // namespace codecfuzz
