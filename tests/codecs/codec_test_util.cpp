/*
 * Helpers for the codec tests: one temporary folder per process, raw file reads and writes,
 * little-endian field packing, a builder for hand-made BMP files, and a conversion of a cDIB into
 * ARGB pixels. ImageMagick is reached through the shell: expected pictures are written as PAM
 * files, and its decoded output is read back through ReadPNM. CompareAE and ImDecode number their
 * temporary files with static counters, so repeated calls do not overwrite each other.
 */
#include "tests/codecs/codec_test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ctest {
namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the XXXXXX in place; if it fails the path stays empty. The destructor removes
// the whole tree and ignores errors.
struct Folder {
  std::string path;
  Folder() {
    std::string t = (fs::temp_directory_path() / "lumora_codecs_XXXXXX").string();
    if (::mkdtemp(t.data())) path = t;
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// Collects all the command's output. The status is its exit code, or -1 when popen fails or the
// command did not exit normally.
std::string Run(const std::string& cmd, int* status) {
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int st = ::pclose(p);
  *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

}  // namespace

const std::string& TempDir() {
  // Created on the first call and removed when the program ends.
  static Folder f;
  return f.path;
}

std::string TempPath(const std::string& name) { return TempDir() + "/" + name; }

std::string Fixture(const std::string& name) { return std::string(CODECS_FIXTURES) + "/" + name; }

Bytes ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened yields no bytes.
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f);
}

void Put8(Bytes& b, uint32_t v) { b.push_back(static_cast<uint8_t>(v)); }
void Put16(Bytes& b, uint32_t v) {
  Put8(b, v);
  Put8(b, v >> 8);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}

// 54 bytes are the 14-byte file header plus the 40-byte info header. Masks and then the table
// follow, so the offset grows by 4 bytes per entry. sizeDelta skews only the file size field. A
// negative sizeImage or colorsUsed means the actual sizes are written.
Bytes Bmp::Make() const {
  Bytes b;
  const uint32_t tableBytes = static_cast<uint32_t>(table.size() * 4 + masks.size() * 4);
  const uint32_t offset = 54 + tableBytes;
  Put8(b, 'B');
  Put8(b, 'M');
  Put32(b, offset + static_cast<uint32_t>(pixels.size()) + static_cast<uint32_t>(sizeDelta));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, static_cast<uint32_t>(compression));
  Put32(b, sizeImage >= 0 ? static_cast<uint32_t>(sizeImage) : static_cast<uint32_t>(pixels.size()));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colorsUsed >= 0 ? static_cast<uint32_t>(colorsUsed) : static_cast<uint32_t>(table.size()));
  Put32(b, 0);
  for (uint32_t m : masks) Put32(b, m);
  for (uint32_t c : table) Put32(b, c & 0xFFFFFF);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// Little-endian reads; the caller must keep at + 1 (or at + 3) within the bytes.
uint32_t Get16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

// Yields 0xAARRGGBB per pixel: indexed depths take the palette entry with alpha FF. 1-bit rows
// start at the high bit (x = 0 is bit 7), and 4-bit rows at the high nibble. 24-bit rows are
// stored B,G,R. A 32-bit image keeps its stored alpha unless opaque is set. With no rows the
// picture is empty.
Picture Shown(const cDIB& dib, bool opaque) {
  Picture p;
  const PixelRows rows = dib.Rows();
  if (!rows) return p;
  p.w = rows.width;
  p.h = rows.height;
  p.px.resize(static_cast<size_t>(p.w) * p.h);
  for (int32_t y = 0; y < p.h; ++y) {
    const uint8_t* r = rows.PicRow(y);
    for (int32_t x = 0; x < p.w; ++x) {
      uint32_t v = 0;
      auto entry = [&](uint32_t i) {
        return 0xFF000000u | static_cast<uint32_t>(dib.PAL.rgbR(static_cast<uint8_t>(i))) << 16 |
               static_cast<uint32_t>(dib.PAL.rgbG(static_cast<uint8_t>(i))) << 8 | dib.PAL.rgbB(static_cast<uint8_t>(i));
      };
      switch (rows.bitCount) {
        case 1: v = entry((r[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: v = entry((r[x >> 1] >> ((x & 1) ? 0 : 4)) & 15); break;
        case 8: v = entry(r[x]); break;
        case 24: v = 0xFF000000u | r[3 * x + 2] << 16 | r[3 * x + 1] << 8 | r[3 * x]; break;
        case 32:
          v = static_cast<uint32_t>(r[4 * x + 3]) << 24 | r[4 * x + 2] << 16 | r[4 * x + 1] << 8 | r[4 * x];
          if (opaque) v |= 0xFF000000u;
          break;
      }
      p.px[static_cast<size_t>(y) * p.w + x] = v;
    }
  }
  return p;
}

bool ReadPNM(const std::string& path, Picture& p) {
  const Bytes d = ReadFile(path);
  std::string text(d.begin(), d.end());
  size_t at = 0;
  auto line = [&]() {
    size_t e = text.find('\n', at);
    std::string l = text.substr(at, e - at);
    at = e + 1;
    return l;
  };
  int depth = 3;
  // A P6 header is read as three lines, magic, "w h" and maxval, so comments in the header are not
  // handled. Only maxval 255 is accepted.
  if (text.rfind("P6\n", 0) == 0) {
    line();
    std::string dims = line();
    dims += " " + line();
    std::istringstream s(dims);
    int maxval = 0;
    s >> p.w >> p.h >> maxval;
    if (maxval != 255) return false;
  } else if (text.rfind("P7\n", 0) == 0) {
    line();
    // P7 keys are read until ENDHDR; running out of text first fails. DEPTH defaults to 3.
    for (std::string l = line(); l != "ENDHDR"; l = line()) {
      std::istringstream s(l);
      std::string key;
      s >> key;
      if (key == "WIDTH") s >> p.w;
      if (key == "HEIGHT") s >> p.h;
      if (key == "DEPTH") s >> depth;
      if (at >= text.size()) return false;
    }
  } else {
    return false;
  }
  const size_t n = static_cast<size_t>(p.w) * p.h;
  if (d.size() < at + n * depth) return false;
  p.px.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* s = d.data() + at + i * depth;
    // Samples are R,G,B and optionally A. Three-channel files get alpha FF.
    p.px[i] = (depth == 4 ? static_cast<uint32_t>(s[3]) << 24 : 0xFF000000u) | s[0] << 16 | s[1] << 8 | s[2];
  }
  return true;
}

bool WritePAM(const std::string& path, const Picture& p, bool alpha) {
  std::string head = "P7\nWIDTH " + std::to_string(p.w) + "\nHEIGHT " + std::to_string(p.h) + "\nDEPTH " +
                     (alpha ? "4" : "3") + "\nMAXVAL 255\nTUPLTYPE " + (alpha ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
  Bytes b(head.begin(), head.end());
  for (uint32_t v : p.px) {
    Put8(b, v >> 16);
    Put8(b, v >> 8);
    Put8(b, v);
    // Alpha is written last in each tuple, as RGB_ALPHA expects.
    if (alpha) Put8(b, v >> 24);
  }
  return WriteFile(path, b);
}

bool HaveImageMagick() {
  // Checked once and cached for the process.
  static const int ok = std::system("convert -version >/dev/null 2>&1 && compare -version >/dev/null 2>&1") == 0;
  return ok;
}

int64_t CompareAE(const std::string& file, const Picture& expected, bool alpha) {
  static int n = 0;
  const std::string ref = TempPath("expected_" + std::to_string(++n) + ".pam");
  if (!WritePAM(ref, expected, alpha)) return -1;
  int status = 0;
  std::string shown = file;
  // ImageMagick 6 keeps a TGA file's bottom-left origin as an orientation
  // tag instead of turning the rows: -auto-orient applies it.
  if (file.size() > 4 && file.compare(file.size() - 4, 4, ".tga") == 0) {
    shown = TempPath("shown_" + std::to_string(n) + ".pam");
    Run("convert '" + file + "' -auto-orient -depth 8 'PAM:" + shown + "' 2>&1", &status);
    if (status != 0) return -1;
  }
  const std::string out = Run("compare -metric AE '" + shown + "' '" + ref + "' null: 2>&1", &status);
  // compare exits 1 when the pictures differ, so both 0 and 1 are accepted. The AE metric it
  // prints is the count of differing pixels.
  if (status != 0 && status != 1) return -1;
  return static_cast<int64_t>(std::strtod(out.c_str(), nullptr));
}

void PrintTo(const Picture& p, std::ostream* os) {
  *os << p.w << " x " << p.h << std::hex;
  // Prints at most 64 pixels, with " | " before the start of each row.
  for (size_t i = 0; i < p.px.size() && i < 64; ++i) *os << (i % static_cast<size_t>(std::max(p.w, 1)) ? " " : " | ") << p.px[i];
  if (p.px.size() > 64) *os << " ...";
  *os << std::dec;
}

Picture ImDecode(const std::string& file, bool alpha) {
  static int n = 0;
  const std::string out = TempPath("im" + std::to_string(++n) + ".pam");
  int status = 0;
  // [0] takes the first frame. Without alpha, -alpha off makes the PAM three channels deep.
  // Failure returns an empty picture.
  Run("convert '" + file + "[0]' -colorspace sRGB -depth 8 " + (alpha ? "" : "-alpha off ") + "'PAM:" + out + "' 2>&1",
      &status);
  Picture p;
  if (status != 0 || !ReadPNM(out, p)) return {};
  return p;
}

int MaxDiff(const Picture& a, const Picture& b) {
  // 999 lies above any possible channel difference (255), so a size mismatch always fails a
  // tolerance check. Otherwise the result is the largest difference in any channel, alpha
  // included.
  if (a.w != b.w || a.h != b.h || a.px.size() != b.px.size()) return 999;
  int m = 0;
  for (size_t i = 0; i < a.px.size(); ++i)
    for (int s = 0; s < 32; s += 8)
      m = std::max(m, std::abs(static_cast<int>((a.px[i] >> s) & 0xFF) - static_cast<int>((b.px[i] >> s) & 0xFF)));
  return m;
}

}  // namespace ctest
