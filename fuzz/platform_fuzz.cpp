/*
 * Fuzz entries that feed arbitrary bytes to the platform codecs through cDIB and cEXIF and check
 * what the loaders leave behind. Platform passes over files without a JPEG, PNG, GIF or TIFF
 * signature and files that declare too many pixels. It writes the rest to a scratch file and loads
 * it into a preset picture, then compares pixels, picture type and live handle counts with the
 * state before. Exif splices the bytes into a small JPEG made once, loads it, reads its tag texts
 * and rewrites one item. Both share the scratch folder and return false once any Check fails.
 */
#include "fuzz/platform_fuzz.h"
#include "fuzz/scratch.h"

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/cEXIF.h"
#include "codecs/mGDIpEx.h"
#include "image/cDIB.h"
#include "platform/base/handles.h"
#include "platform/kernel/global.h"

namespace codecfuzz {
namespace {

namespace fs = std::filesystem;

// Pictures declaring more pixels than this are left out (each run would
// only be slow). A file whose data cannot fill what it declares (a tall, wide
// or tiled shape) is refused without touching the picture's memory, so the
// limit admits such shapes of a fair size; pictures that load are saved and
// read back only up to kMaxRoundTrip pixels.
constexpr int64_t kMaxPixels = int64_t{1} << 24, kMaxRoundTrip = int64_t{1} << 18;

// The folder is made on the first call only, so every run overwrites the same in.img, out.png and
// exif.jpg in it.
const std::string& Folder() {
  static const std::string dir = MakeScratchFolder("lumora_pfuzz");
  return dir;
}

// True only when every byte is written and the close also succeeds, since buffered data is only
// flushed at close.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// Returns ok unchanged, so callers fold it into their result with ok &=.
bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "platform codec fuzz: %s\n", what);
  return ok;
}

// One count per object kind, taken for kinds 0 through Other; comparing whole arrays catches a
// leak of one kind even when another kind's count drops.
constexpr int kKinds = static_cast<int>(plat::ObjKind::Other) + 1;
std::array<size_t, kKinds> Live() {
  std::array<size_t, kKinds> n{};
  for (int k = 0; k < kKinds; ++k) n[k] = plat::registry::LiveCount(static_cast<plat::ObjKind>(k));
  return n;
}

// Big-endian: the bytes 0x01 0x02 give 258.
uint32_t Be16(const uint8_t* p) { return p[0] << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }

// The sides are tested alone first, so the product is only formed when both are at most 2^24 and
// cannot overflow. 4096 x 4096 is exactly 2^24 and passes; 16000000 x 1 passes too; 5000 x 4000 is
// skipped.
bool Big(int64_t w, int64_t h) { return w > kMaxPixels || h > kMaxPixels || w * h > kMaxPixels; }

// The sizes the file declares (first frame, first page); true when too big.
bool Declared(const uint8_t* d, size_t n) {
  // PNG: the IHDR width and height sit big-endian at bytes 16 and 20.
  if (n >= 24 && d[0] == 0x89 && d[1] == 'P') return Big(Be32(d + 16), Be32(d + 20));
  // GIF: the logical screen size, little-endian at bytes 6 to 9.
  if (n >= 10 && d[0] == 'G' && d[1] == 'I') {
    if (Big(d[6] | d[7] << 8, d[8] | d[9] << 8)) return true;
    // Every image descriptor (0x2C) found on the way.
    for (size_t i = 10; i + 9 < n; ++i)
      if (d[i] == 0x2C && Big(d[i + 5] | d[i + 6] << 8, d[i + 7] | d[i + 8] << 8)) return true;
    return false;
  }
  // Any SOF marker (0xC0 to 0xCF, without 0xC4, 0xC8 and 0xCC) is judged: height at 5 bytes past
  // the marker, width at 7. A 0xFF byte inside entropy data can match too; a false match only
  // skips the file.
  if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    for (size_t i = 2; i + 9 < n; ++i)
      if (d[i] == 0xFF && d[i + 1] >= 0xC0 && d[i + 1] <= 0xCF && d[i + 1] != 0xC4 && d[i + 1] != 0xC8 &&
          d[i + 1] != 0xCC && Big(Be16(d + i + 7), Be16(d + i + 5)))
        return true;
    return false;
  }
  // TIFF: every offset is tried as a 12-byte directory entry in the file's byte order; tag 256 is
  // the width, 257 the height, and only SHORT (3) or LONG (4) values count, other types give 0.
  if (n >= 8 && (d[0] == 'I' || d[0] == 'M')) {
    // The largest width and height tags of any directory, read both ways.
    uint32_t most[2] = {0, 0};
    for (size_t i = 8; i + 12 <= n; ++i) {
      const bool le = d[0] == 'I';
      const uint32_t tag = le ? (d[i] | d[i + 1] << 8) : Be16(d + i);
      if (tag != 256 && tag != 257) continue;
      const uint32_t type = le ? (d[i + 2] | d[i + 3] << 8) : Be16(d + i + 2);
      uint32_t v = 0;
      if (type == 3) v = le ? (d[i + 8] | d[i + 9] << 8) : Be16(d + i + 8);
      else if (type == 4) v = le ? (d[i + 8] | d[i + 9] << 8 | d[i + 10] << 16 | static_cast<uint32_t>(d[i + 11]) << 24) : Be32(d + i + 8);
      // Keeping the largest value makes a file that states its size twice be judged by the bigger
      // one.
      most[tag - 256] = std::max(most[tag - 256], v);
    }
    return Big(most[0], most[1]);
  }
  return false;
}

// The defaulted == compares size, depth and every pixel, so one comparison tells whether a picture
// changed.
struct Pixels {
  int32_t w = 0, h = 0, bits = 0;
  std::vector<uint32_t> px;
  bool operator==(const Pixels&) const = default;
};

// The picture as straight ARGB (indexed through the palette).
Pixels Shown(const cDIB& d) {
  Pixels p;
  p.w = d.Width(), p.h = d.Height(), p.bits = d.ColorBit();
  const PixelRows r = d.Rows();
  // Without bits only size and depth are compared.
  if (!r) return p;
  for (int32_t y = 0; y < r.height; ++y) {
    const uint8_t* row = r.Row(r.height - 1 - y);
    for (int32_t x = 0; x < r.width; ++x) {
      uint32_t v;
      if (p.bits == 32) v = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 | static_cast<uint32_t>(row[x * 4 + 3]) << 24;
      else if (p.bits == 24) v = 0xFF000000u | row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
      else {
        const int i = p.bits == 8 ? row[x] : p.bits == 4 ? (row[x / 2] >> (x & 1 ? 0 : 4)) & 15 : (row[x / 8] >> (7 - x % 8)) & 1;
        v = i < d.PAL.Count() ? 0xFF000000u | (d.PAL.rgbB(static_cast<uint8_t>(i))) |
                                    d.PAL.rgbG(static_cast<uint8_t>(i)) << 8 | d.PAL.rgbR(static_cast<uint8_t>(i)) << 16
                              : 0xFF000000u;
      }
      p.px.push_back(v);
    }
  }
  return p;
}

// Picture type 5 is set after Create (which sets BMP), so a loader that resets the picture on
// refusal is caught by the type check.
void Preset(cDIB& d) {
  d.Create(3, 2, 24, 0x123456);
  d.picType(5);
  d.PixelBit(24);
}

}  // namespace

bool Platform(const uint8_t* data, size_t size) {
  // Files of the platform codecs only (the own readers have targets of their own).
  auto is = [&](std::initializer_list<uint8_t> sig) {
    return size >= sig.size() && std::equal(sig.begin(), sig.end(), data);
  };
  // Other formats pass at once: the own readers have targets of their own.
  if (!is({0xFF, 0xD8, 0xFF}) && !is({0x89, 'P', 'N', 'G'}) && !is({'G', 'I', 'F', '8'}) && !is({'I', 'I', 42, 0}) &&
      !is({'M', 'M', 0, 42}))
    return true;
  if (Declared(data, size)) return true;
  // Run once before the first handle count, so whatever a first cDIB or cEXIF sets up and keeps is
  // already counted.
  static const bool warm = [] {
    cDIB a;
    Preset(a);
    cEXIF e;
    return true;
  }();
  (void)warm;
  const std::string path = Folder() + "/in.img";
  if (!WriteBytes(path, data, size)) return true;
  const auto live = Live();
  bool ok = true;
  {
    cDIB d;
    Preset(d);
    const Pixels before = Shown(d);
    // size % 3 picks frame 0, 1 or 2, so different inputs reach later frames of multi-frame files.
    d.PicIndex = static_cast<int32_t>(size % 3);
    const bool r = d.CreateFromFile(path);
    ok &= Check(d.cGDI() == nullptr, "loader kept");
    if (!r) {
      ok &= Check(Shown(d) == before && d.picType() == 5, "a refused file changed the image");
    } else {
      ok &= Check(d.Width() > 0 && d.Height() > 0 && d.lpBits() && d.PixelBit() == d.ColorBit(), "inconsistent image");
      const std::string out = Folder() + "/out.png";
      // The round trip is limited to 24- and 32-bit pictures of at most 2^18 pixels: 512 x 512 is
      // compared, 513 x 512 is not.
      if ((d.ColorBit() == 24 || d.ColorBit() == 32) && int64_t{d.Width()} * d.Height() <= kMaxRoundTrip) {
        const Pixels got = Shown(d);
        ok &= Check(mGDIpEx::SaveImageGDIP(d, out, 4), "PNG save failed");
        cDIB e;
        // The saved PNG must read back with exactly the pixels taken before saving.
        ok &= Check(e.CreateFromFile(out) && Shown(e) == got, "PNG reads back another picture");
      }
    }
    // The same bytes from a memory block.
    plat::HGLOBAL block = plat::GlobalFromBytes(std::span<const uint8_t>(data, size));
    if (block) {
      cDIB m;
      Preset(m);
      const Pixels mb = Shown(m);
      if (!m.CreateFromPtr(block)) ok &= Check(Shown(m) == mb, "a refused block changed the image");
      plat::GlobalFree(block);
    }
  }
  // d, m and the other pictures are destroyed at the end of the block above, so their handles must
  // be gone here.
  ok &= Check(Live() == live, "handles left behind");
  return ok;
}

bool Exif(const uint8_t* data, size_t size) {
  // The APP1 length field is 16 bits and counts 8 bytes beyond the data, so 0xFFF0 + 8 = 65528
  // still fits.
  if (size > 0xFFF0) return true;
  // A 8 x 8 grey JPEG with the bytes as its EXIF block.
  static const std::vector<uint8_t> base = [] {
    cDIB g;
    g.Create(8, 8, 24, 0x808080);
    const std::string p = Folder() + "/base.jpg";
    mGDIpEx::SaveImageGDIP(g, p, 2, 75);
    FILE* f = std::fopen(p.c_str(), "rb");
    std::vector<uint8_t> b(4096);
    b.resize(f ? std::fread(b.data(), 1, b.size(), f) : 0);
    if (f) std::fclose(f);
    return b;
  }();
  if (base.size() < 4) return Check(false, "no base JPEG");
  // SOI, then an APP1 segment: for 100 bytes of data the length is 108 (0x00 0x6C), then the rest
  // of the base file after its SOI.
  std::vector<uint8_t> file(base.begin(), base.begin() + 2);
  const size_t len = size + 8;
  file.insert(file.end(), {0xFF, 0xE1, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len), 'E', 'x', 'i', 'f', 0, 0});
  file.insert(file.end(), data, data + size);
  file.insert(file.end(), base.begin() + 2, base.end());
  const std::string path = Folder() + "/exif.jpg";
  if (!WriteBytes(path, file.data(), file.size())) return true;
  const auto live = Live();
  bool ok = true;
  {
    cDIB d;
    // Whatever the block holds, the JPEG itself must load.
    ok &= Check(d.CreateFromFile(path, true), "a JPEG with any EXIF block must load");
    // The thumbnail, decoded as the properties dialog shows it: never beyond
    // a thumbnail's size.
    if (const auto& t = d.EXIF_ThumbPic())
      ok &= Check(plat::HimetricToPixels(t->Width()) <= 1024 && plat::HimetricToPixels(t->Height()) <= 1024,
                  "a thumbnail beyond 1024 x 1024 was decoded");
    std::string all;
    // The texts are collected into all only so that every reader runs.
    for (int i = 0; i < 32; ++i) all += d.EXIF_INFO(i);
    cEXIF e;
    if (e.Load(path, nullptr)) {
      all += e.EXIF_ThumbBegin() + e.EXIF_ThumbLength() + e.EXIF_01() + e.EXIFcomment() + e.ExifExposureProg() +
             e.EXIFxpTitle() + e.EXIFxpComment() + e.EXIFxpAuthor() + e.EXIFxpKeywords() + e.EXIFxpSubject() +
             e.EXIFdistance() + e.EXIFid() + e.EXIF_Title() + e.EXIF_YCbCrPositioning() +
             e.EXIF_ComponentsConfiguration() + e.EXIF_CompressedBitsPerPixel() + e.EXIF_CustomRendered() +
             e.EXIF_SceneCaptureType() + std::to_string(e.EXIF_Start()) + std::to_string(e.PropertyCount());
      (void)e.EXIF_MaxApertureValue();
      // Each item is read as string, short, long and rational, including tags the block may lack.
      for (int32_t tag : {0, 1, 2, 0x10E, 0x112, 0x11A, 0x501B, 0x829A, 0x9286}) {
        const GDIPPropertyItem it = e.GetPropertyItem(tag);
        all += it.Name() + it.ParseString() +
               std::to_string(int64_t{it.ParseShort(1)} + it.ParseLong(2) + it.ValueCount());
        (void)it.ParseRational(1);
      }
      // Written back as a new EXIF block through an edited item, the file still loads.
      std::string text = "fuzz";
      e.EXIF_Artist(text);
      const std::string again = Folder() + "/again.jpg";
      plat::CLSID clsid{};
      mGDIpEx::GetEncoderClsid("image/jpeg", clsid);
      // The rewritten Artist is checked only when the save itself succeeds.
      if (plat::GdipSaveImageToFile(e.hImage(), again.c_str(), &clsid, nullptr) == plat::Ok) {
        cEXIF r;
        ok &= Check(r.Load(again, nullptr) && r.EXIF_Artist() == "fuzz", "rewritten EXIF block lost");
      }
    }
    (void)all;
  }
  ok &= Check(Live() == live, "handles left behind");
  return ok;
}

}  // namespace codecfuzz
