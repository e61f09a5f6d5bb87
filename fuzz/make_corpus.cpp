// Writes the seed corpus: a few valid inputs for each fuzz target.
// Usage: fuzz_make_corpus <fuzz/corpus folder>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// A packed DIB: header of headerSize bytes, then masks (40-byte header with
// bit fields), the table and the rows, filled with a simple pattern.
Bytes PackedDIB(uint32_t headerSize, int32_t w, int32_t h, uint16_t bpp, uint32_t compression, uint32_t clrUsed) {
  Bytes b;
  Put32(b, headerSize);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, bpp);
  Put32(b, compression);
  const uint32_t stride = ((static_cast<uint32_t>(w) * bpp + 31) / 32) * 4;
  const uint32_t rows = static_cast<uint32_t>(h < 0 ? -h : h);
  Put32(b, stride * rows);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, clrUsed);
  Put32(b, 0);
  const uint32_t r = bpp == 16 ? 0x7C00 : 0xFF0000, g = bpp == 16 ? 0x03E0 : 0x00FF00, bl = bpp == 16 ? 0x1F : 0xFF;
  if (headerSize > 40) {
    Put32(b, r);
    Put32(b, g);
    Put32(b, bl);
    Put32(b, bpp == 32 ? 0xFF000000u : 0);
    b.resize(headerSize, 0);
  } else if (compression == 3) {
    Put32(b, r);
    Put32(b, g);
    Put32(b, bl);
  }
  const uint32_t entries = bpp <= 8 ? (clrUsed ? clrUsed : 1u << bpp) : 0;
  for (uint32_t i = 0; i < entries; ++i) {
    b.push_back(static_cast<uint8_t>(i * 7));
    b.push_back(static_cast<uint8_t>(255 - i));
    b.push_back(static_cast<uint8_t>(i * 3));
    b.push_back(0);
  }
  for (uint32_t i = 0; i < stride * rows; ++i) b.push_back(static_cast<uint8_t>(i * 37 + 11));
  return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& b) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];

  const auto dib = root / "fuzz_packed_dib";
  Write(dib, "1bit", PackedDIB(40, 13, 3, 1, 0, 0));
  Write(dib, "4bit", PackedDIB(40, 5, 3, 4, 0, 0));
  Write(dib, "8bit_4colours", PackedDIB(40, 3, 2, 8, 0, 4));
  Write(dib, "16bit", PackedDIB(40, 3, 2, 16, 0, 0));
  Write(dib, "16bit_bitfields", PackedDIB(40, 3, 2, 16, 3, 0));
  Write(dib, "24bit", PackedDIB(40, 3, 2, 24, 0, 0));
  Write(dib, "24bit_topdown", PackedDIB(40, 3, -2, 24, 0, 0));
  Write(dib, "32bit_bitfields", PackedDIB(40, 2, 2, 32, 3, 0));
  Write(dib, "v4_24bit", PackedDIB(108, 2, 2, 24, 0, 0));
  Write(dib, "v5_32bit", PackedDIB(124, 2, 2, 32, 3, 0));

  // First byte: the caller's buffer size (0 = 4096), then the file.
  const auto ini = root / "fuzz_profile";
  Write(ini, "utf8", Text(std::string("\0", 1) +
                          "\xEF\xBB\xBF; settings\r\n[General]\r\nName = Lumora \r\nPath=\"C:\\a b\"\r\n"
                          "Flag\r\n\r\n[设置]\r\n语言='简体中文'\r\n[empty]\r\n"));
  // The same section in GBK bytes.
  Write(ini, "gbk", Text("\x10[\xC9\xE8\xD6\xC3]\n\xD3\xEF\xD1\xD4=\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\n[a]\nb=c\n"));
  Write(ini, "short_buffer", Text("\x05[General]\nname=\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\n[a]\nb =  x  \n"));

  const auto text = root / "fuzz_text";
  Write(text, "ascii", Text("Hello, world"));
  Write(text, "utf8", Text("简体中文 ABC 😀"));
  Write(text, "gbk", Text("\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4 ABC"));
  Bytes u16le;
  for (char16_t c : std::u16string(u"中文 A\U0001F600")) Put16(u16le, static_cast<uint16_t>(c));
  Write(text, "utf16le", u16le);
  return 0;
}
