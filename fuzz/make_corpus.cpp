// Writes the seed corpus: a few valid inputs for each fuzz target, and for the
// image file targets the hostile shapes of fuzz/hostile_files.h (sized within
// what the targets load).
// Usage: fuzz_make_corpus <fuzz/corpus folder>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/hostile_files.h"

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

  // Tall, wide and tiled pictures with a few bytes of data.
  Write(root / "fuzz_png", "hostile_tall.png", hostile::Png(1, 16000000, 0));
  Write(root / "fuzz_png", "hostile_wide.png", hostile::Png(16000000, 1, 0));
  Write(root / "fuzz_png", "hostile_tall_rgba_interlaced.png", hostile::Png(1, 4000000, 6, true));
  Write(root / "fuzz_tiff", "hostile_tall.tif", hostile::Tiff(1, 16000000, 1, 1));
  Write(root / "fuzz_tiff", "hostile_wide.tif", hostile::Tiff(16000000, 1, 1, 1));
  Write(root / "fuzz_tiff", "hostile_rgb.tif", hostile::Tiff(4000, 4000, 3, 2));
  Write(root / "fuzz_tiff", "hostile_tiles.tif", hostile::Tiff(16, 16, 3, 2, 16384, 16384, 768));
  Write(root / "fuzz_gif", "hostile.gif", hostile::Gif(4096, 4096));
  // Valid GIFs of a large screen and a few pixels: one pixel (indexed, and
  // 32 bits through a palette of the frame's own), 300 that each restore
  // the screen before them.
  Write(root / "fuzz_gif", "screen_one_pixel.gif", hostile::GifPixels(4096, 4096));
  Write(root / "fuzz_gif", "screen_one_pixel_local.gif", hostile::GifPixels(4096, 4096, 1, 0, true));
  Write(root / "fuzz_gif", "screen_restore_300.gif", hostile::GifPixels(4000, 4000, 300, 3));
  std::ifstream jpeg(root / "fuzz_jpeg" / "pc_plain.jpg", std::ios::binary);
  const Bytes small((std::istreambuf_iterator<char>(jpeg)), {});
  Write(root / "fuzz_jpeg", "hostile.jpg", hostile::JpegSized(small, 4096, 4096));
  Write(root / "fuzz_jpeg", "many_scans.jpg", hostile::JpegScans(16, 16));
  // Repeated or contradicting size fields.
  Write(root / "fuzz_tiff", "sizes_twice.tif", hostile::TiffRepeatedSize(2000, 2000, 16, 16));
  Write(root / "fuzz_tiff", "sizes_twice_long8.tif", hostile::TiffRepeatedSize(2000, 2000, 16, 16, true));
  Write(root / "fuzz_png", "ihdr_twice.png", hostile::PngTwoHeaders(2000, 2000, 16, 16));
  Write(root / "fuzz_gif", "frame_beyond_screen.gif", hostile::GifFrame(16, 16, 40, 30));
  Write(root / "fuzz_jpeg", "sof_twice.jpg", hostile::JpegFlat(16, 16, 2000, 2000));
  Write(root / "fuzz_bmp", "core_header.bmp", hostile::BmpCore(16, 16));
  {
    const Bytes bmp = hostile::Bmp(40, 60, 24, 0, Bytes(60 * 120, 0x40));
    Write(root / "fuzz_ico", "directory_256_dib_40x30.ico", hostile::Ico(Bytes(bmp.begin() + 14, bmp.end())));
  }
  const Bytes run = {1, 0x11, 0, 0, 0, 1};
  Write(root / "fuzz_bmp", "hostile_tall_24.bmp", hostile::Bmp(1, 65536, 24, 0, Bytes(16, 0x55)));
  Write(root / "fuzz_bmp", "hostile_tall_rle4.bmp", hostile::Bmp(1, 65536, 4, 2, run));
  Write(root / "fuzz_bmp", "hostile_tall_rle8_top.bmp", hostile::Bmp(1, -65536, 8, 1, run));
  // EXIF thumbnails declaring 16384 x 16384 (or wider than a thumbnail), as
  // pictures and as EXIF blocks; the data of each within the targets' 8 KB.
  const Bytes eob = {0, 1};
  const Bytes rleIcon = hostile::Bmp(16384, 32768, 8, 1, eob);
  const std::pair<const char*, Bytes> thumbs[] = {
      {"bmp24", hostile::Bmp(16384, 16384, 24, 0, Bytes(16, 0x55))},
      {"png", hostile::Png(16384, 16384, 6)},
      {"bmp_rle8", hostile::Bmp(16384, 16384, 8, 1, {8, 1, 0, 0, 8, 1})},
      {"bmp_rle8_end", hostile::Bmp(16384, 16384, 8, 1, eob)},
      {"bmp_rle8_rows", hostile::Bmp(16384, 3000, 8, 1, hostile::RleEndOfLines(3000))},
      {"ico_rle8", hostile::Ico(Bytes(rleIcon.begin() + 14, rleIcon.end()))},
      {"gif_screen", hostile::GifScreen(16384, 16384)},
      {"png_zero_rows", hostile::PngZeros(16384, 2000, 1)},
      {"bmp_rle8_1025", hostile::Bmp(1025, 1, 8, 1, eob)},
      // Headers that repeat or contradict a size: the first TIFF tags are
      // read (2000 x 2000), a second IHDR or frame header refuses the file, a
      // GIF frame wider than a thumbnail is read whole on a small screen.
      {"tiff_sizes_twice", hostile::TiffRepeatedSize(2000, 2000, 16, 16)},
      {"tiff_sizes_twice_long8", hostile::TiffRepeatedSize(2000, 2000, 16, 16, true)},
      {"png_ihdr_twice", hostile::PngTwoHeaders(2000, 2000, 16, 16)},
      {"jpeg_sof_twice", hostile::JpegFlat(16, 16, 2000, 2000)},
      {"bmp_core_header", hostile::BmpCore(16, 16)},
      {"gif_screen_16_frame_1100", hostile::GifFrame(16, 16, 1100, 1)},
  };
  for (const auto& [name, thumb] : thumbs) {
    Write(root / "fuzz_bag", std::string("hostile_thumb_") + name, thumb);
    // The TIFF structure after "Exif\0\0" (the block of a 2-byte JPEG).
    const Bytes block = hostile::WithExifThumbnail({0xFF, 0xD8}, thumb);
    Write(root / "fuzz_exif", std::string("hostile_thumb_") + name + ".bin", Bytes(block.begin() + 12, block.end()));
  }
  // A thumbnail whose second long is the largest one: the values read from
  // it add up beyond 32 bits.
  const Bytes block = hostile::WithExifThumbnail({0xFF, 0xD8}, {'B', 'M', 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
  Write(root / "fuzz_exif", "long_sum.bin", Bytes(block.begin() + 12, block.end()));
  return 0;
}
