// Small image files whose headers declare far more picture than their data
// can fill (tall, wide, huge tiles), valid pictures whose few bytes declare a
// huge one (run-length data that ends early, a GIF screen around a frame of
// one pixel, a deflate stream of zero rows), JPEGs holding such files as
// EXIF thumbnails, and a valid JPEG of far more scans than any encoder
// writes: the seeds of the fuzz targets, the cases of the codec tests and of
// bench_hostile. Each is a few hundred bytes (a zero stream a thousandth of
// its rows, the JPEG of many scans 30 KB); readers must refuse them cheaply.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<uint8_t>;

namespace detail {

inline void Le(Bytes& b, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Be(Bytes& b, uint64_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}
// A little-endian TIFF directory: the entry count, each entry (tag, type,
// count, value or offset), then a next-directory offset of 0.
struct IfdEntry {
  uint32_t tag, type, count, value;
};
inline void Ifd(Bytes& b, const std::vector<IfdEntry>& entries) {
  Le(b, entries.size(), 2);
  for (const IfdEntry& x : entries) {
    Le(b, x.tag, 2);
    Le(b, x.type, 2);
    Le(b, x.count, 4);
    Le(b, x.value, 4);
  }
  Le(b, 0, 4);
}
// "GIF89a", a logical screen of sw x sh with a global palette of black and
// white, and the descriptor of a frame of fw x fh at (0, 0) without a
// palette of its own; its image data follows.
inline Bytes GifStart(uint16_t sw, uint16_t sh, uint16_t fw, uint16_t fh) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  Le(b, sw, 2);
  Le(b, sh, 2);
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0});
  Le(b, fw, 2);
  Le(b, fh, 2);
  b.push_back(0);
  return b;
}
inline void PngChunk(Bytes& png, const char* type, const Bytes& data) {
  Be(png, data.size(), 4);
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Be(png, Crc32(body.data(), body.size()), 4);
}

}  // namespace detail

// A PNG of w x h, 8-bit samples of colour type `colour` (0 grey, 2 RGB, 6
// RGBA), whose image data is one stored deflate block of 5 zero bytes.
inline Bytes Png(uint32_t w, uint32_t h, uint8_t colour = 0, bool interlaced = false) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  detail::Be(ihdr, w, 4);
  detail::Be(ihdr, h, 4);
  ihdr.insert(ihdr.end(), {8, colour, 0, 0, static_cast<uint8_t>(interlaced ? 1 : 0)});
  detail::PngChunk(png, "IHDR", ihdr);
  detail::PngChunk(png, "IDAT", {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 0, 0, 0, 0});
  detail::PngChunk(png, "IEND", {});
  return png;
}

// A zlib stream of n zero bytes (n >= 1), as a compressor at its best packs
// them: one dynamic Huffman block of a literal 0 and then matches of 258
// bytes at distance 1, two bits each (1 for the length, 1 for the distance).
inline Bytes ZlibZeros(size_t n) {
  Bytes out = {0x78, 0x01};
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t v, int k) {  // k bits, least significant first
    acc |= v << bits;
    bits += k;
    while (bits >= 8) out.push_back(static_cast<uint8_t>(acc)), acc >>= 8, bits -= 8;
  };
  // A Huffman code goes out from its first bit.
  auto code = [&](uint32_t c, int k) {
    for (int i = k - 1; i >= 0; --i) put((c >> i) & 1, 1);
  };
  put(1, 1);   // the last block
  put(2, 2);   // dynamic codes
  put(29, 5);  // 286 literal/length codes
  put(0, 5);   // 1 distance code
  put(14, 4);  // 18 code-length codes
  // Code lengths in their stored order 16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
  // 11, 4, 12, 3, 13, 2, 14, 1: symbol 18 (a run of zeros) 1 bit, 1 and 2
  // two bits each.
  const int order[18] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
  for (int s : order) put(s == 18 ? 1 : (s == 1 || s == 2) ? 2 : 0, 3);
  // Their codes: 18 -> 0, 1 -> 10, 2 -> 11.
  auto zeros = [&](int k) {  // k from 11 to 138
    code(0, 1);
    put(static_cast<uint32_t>(k - 11), 7);
  };
  // Literal/length lengths: 0 -> 2, 1..255 none, 256 -> 2, 257..284 none,
  // 285 (a length of 258) -> 1; the one distance code (1) -> 1.
  code(3, 2);
  zeros(138);
  zeros(117);
  code(3, 2);
  zeros(28);
  code(2, 2);
  code(2, 2);
  // Codes: 285 -> 0, literal 0 -> 10, end of block -> 11; distance 1 -> 0.
  code(2, 2);
  size_t left = n - 1;
  for (; left >= 258; left -= 258) code(0, 1), code(0, 1);
  for (; left > 0; --left) code(2, 2);
  code(3, 2);
  if (bits) put(0, 8 - bits);
  // Adler-32 of n zeros: 1 and n, both modulo 65521.
  detail::Be(out, (static_cast<uint64_t>(n % 65521) << 16) | 1, 4);
  return out;
}

// A PNG of w x h, grey at `depth` bits, every pixel 0, its image data a real
// deflate stream (ZlibZeros) of about a thousandth of the raw rows' size.
inline Bytes PngZeros(uint32_t w, uint32_t h, uint8_t depth) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  detail::Be(ihdr, w, 4);
  detail::Be(ihdr, h, 4);
  ihdr.insert(ihdr.end(), {depth, 0, 0, 0, 0});
  detail::PngChunk(png, "IHDR", ihdr);
  detail::PngChunk(png, "IDAT", ZlibZeros(static_cast<size_t>(h) * (1 + (static_cast<size_t>(w) * depth + 7) / 8)));
  detail::PngChunk(png, "IEND", {});
  return png;
}

// A little-endian TIFF of w x h, uncompressed 8-bit samples (photometric 1
// grey, 2 RGB), in one strip of RowsPerStrip h, or in tiles of tw x th when
// tw is not 0, of which only `data` bytes are there (the byte count says so).
inline Bytes Tiff(uint32_t w, uint32_t h, uint16_t samples, uint16_t photometric, uint32_t tw = 0, uint32_t th = 0,
                  uint32_t data = 16) {
  const bool tiled = tw != 0;
  const uint32_t n = tiled ? 10 : 9;
  const uint32_t after = 8 + 2 + 12 * n + 4, bitsAt = after, dataAt = bitsAt + 2 * samples + (samples & 1) * 2;
  std::vector<detail::IfdEntry> e = {{256, 4, 1, w}, {257, 4, 1, h}, {258, 3, samples, samples <= 2 ? 8u | (samples == 2 ? 8u << 16 : 0) : bitsAt},
                      {259, 3, 1, 1}, {262, 3, 1, photometric}};
  if (tiled) {
    e.push_back({277, 3, 1, samples});
    e.push_back({322, 4, 1, tw});
    e.push_back({323, 4, 1, th});
    e.push_back({324, 4, 1, dataAt});
    e.push_back({325, 4, 1, data});
  } else {
    e.push_back({273, 4, 1, dataAt});
    e.push_back({277, 3, 1, samples});
    e.push_back({278, 4, 1, h});
    e.push_back({279, 4, 1, data});
  }
  Bytes b = {'I', 'I', 42, 0};
  detail::Le(b, 8, 4);
  detail::Ifd(b, e);
  for (int i = 0; i < samples; ++i) detail::Le(b, 8, 2);
  if (samples & 1) detail::Le(b, 0, 2);
  b.resize(b.size() + data, 0x55);
  return b;
}

// A BMP file of w x h at `bits` (compression 0, or 1 RLE8 / 2 RLE4) with a
// two-entry colour table where it has one, followed by `data`; the file-size
// field is right.
inline Bytes Bmp(int32_t w, int32_t h, uint16_t bits, uint32_t compression, const Bytes& data) {
  const uint32_t table = bits <= 8 ? 2 * 4 : 0;
  Bytes b = {'B', 'M'};
  detail::Le(b, 14 + 40 + table + data.size(), 4);
  detail::Le(b, 0, 4);
  detail::Le(b, 14 + 40 + table, 4);
  detail::Le(b, 40, 4);
  detail::Le(b, static_cast<uint32_t>(w), 4);
  detail::Le(b, static_cast<uint32_t>(h), 4);
  detail::Le(b, 1, 2);
  detail::Le(b, bits, 2);
  detail::Le(b, compression, 4);
  detail::Le(b, 0, 4);
  detail::Le(b, 2835, 4);
  detail::Le(b, 2835, 4);
  detail::Le(b, table / 4, 4);
  detail::Le(b, 0, 4);
  if (table) b.insert(b.end(), {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Run-length data of `rows` ends of line, then the end of the bitmap.
inline Bytes RleEndOfLines(int rows) {
  Bytes b;
  for (int i = 0; i < rows; ++i) b.insert(b.end(), {0, 0});
  b.insert(b.end(), {0, 1});
  return b;
}

// An icon file of one entry holding `image` (a packed DIB, its height twice
// the picture's, or a PNG); the directory's sizes say 256 x 256.
inline Bytes Ico(const Bytes& image) {
  Bytes b = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 8, 0};
  detail::Le(b, image.size(), 4);
  detail::Le(b, 22, 4);
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

// A TGA of w x h, 24 bits run-length encoded (type 10), top row first, whose
// data is a single packet of 128 pixels.
inline Bytes Tga(uint16_t w, uint16_t h) {
  Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  detail::Le(b, w, 2);
  detail::Le(b, h, 2);
  b.insert(b.end(), {24, 0x20, 0xFF, 0x10, 0x20, 0x30});
  return b;
}

// A PCX of w x h (w below 65535), version 5, 24 bits in three planes, whose
// run-length data is three runs.
inline Bytes Pcx(uint16_t w, uint16_t h) {
  const uint8_t runs[] = {0xFF, 0x40, 0xFF, 0x80, 0xC1, 0x20};
  Bytes b(128 + sizeof runs, 0);
  std::copy(runs, runs + sizeof runs, b.begin() + 128);
  const uint32_t line = w + (w & 1u);
  b[0] = 10, b[1] = 5, b[2] = 1, b[3] = 8;
  b[8] = static_cast<uint8_t>((w - 1) & 0xFF), b[9] = static_cast<uint8_t>((w - 1) >> 8);
  b[10] = static_cast<uint8_t>((h - 1) & 0xFF), b[11] = static_cast<uint8_t>((h - 1) >> 8);
  b[65] = 3, b[66] = static_cast<uint8_t>(line & 0xFF), b[67] = static_cast<uint8_t>(line >> 8), b[68] = 1;
  return b;
}

// A GIF whose logical screen and single frame are w x h, with a global
// palette of two colours and an LZW stream cut after a few codes.
inline Bytes Gif(uint16_t w, uint16_t h) {
  Bytes b = detail::GifStart(w, h, w, h);
  b.insert(b.end(), {2, 3, 0x44, 0x01, 0x00});
  return b;
}

// A GIF whose logical screen is w x h, with a global palette of two colours
// and one complete frame of 1 x 1 at the top left.
inline Bytes GifScreen(uint16_t w, uint16_t h) {
  Bytes b = detail::GifStart(w, h, 1, 1);
  // Codes of 3 bits: clear, index 0, end of information.
  b.insert(b.end(), {2, 2, 0x44, 0x01, 0, 0x3B});
  return b;
}

// A valid GIF of a w x h logical screen (global palette black and white,
// background index 0) holding `frames` frames of one white pixel, frame i at
// ((w / 2 + i) mod w, h / 2). With `disposal` (1..3) each frame has a graphic
// control block of that disposal; with `local` each frame has a palette of
// its own, red and green (the pixel green).
inline Bytes GifPixels(uint16_t w, uint16_t h, uint32_t frames = 1, uint8_t disposal = 0, bool local = false) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  detail::Le(b, w, 2);
  detail::Le(b, h, 2);
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
  for (uint32_t i = 0; i < frames; ++i) {
    if (disposal) b.insert(b.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(disposal << 2), 0, 0, 0, 0});
    b.push_back(0x2C);
    detail::Le(b, (w / 2 + i) % w, 2);
    detail::Le(b, h / 2, 2);
    detail::Le(b, 1, 2);
    detail::Le(b, 1, 2);
    if (local) b.insert(b.end(), {0x80, 0xFF, 0, 0, 0, 0xFF, 0});
    else b.push_back(0);
    // Codes of 3 bits: clear (4), index 1, end (5).
    b.insert(b.end(), {2, 2, 0x4C, 0x01, 0});
  }
  b.push_back(0x3B);
  return b;
}

// A JPEG given as bytes with its frame header set to w x h and its scan cut
// after `keep` bytes of entropy-coded data (then EOI); empty when the JPEG
// has no frame or scan header.
inline Bytes JpegSized(Bytes b, uint16_t w, uint16_t h, size_t keep = 8) {
  for (size_t i = 2; i + 9 < b.size();) {
    if (b[i] != 0xFF) return {};
    const uint8_t m = b[i + 1];
    const size_t len = (static_cast<size_t>(b[i + 2]) << 8) | b[i + 3];
    if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
      b[i + 5] = static_cast<uint8_t>(h >> 8), b[i + 6] = static_cast<uint8_t>(h);
      b[i + 7] = static_cast<uint8_t>(w >> 8), b[i + 8] = static_cast<uint8_t>(w);
    }
    if (m == 0xDA) {
      b.resize(std::min(b.size(), i + 2 + len + keep));
      b.insert(b.end(), {0xFF, 0xD9});
      return b;
    }
    i += 2 + len;
  }
  return {};
}

// A progressive grey JPEG of w x h, flat grey 128, that sends each AC
// coefficient on its own and bit by bit (successive approximation from bit
// 13 down to 0): the DC scan and 63 x 14 more, 883 scans. Valid (djpeg
// reads it): each scan after the first holds only runs of empty blocks,
// so the file is small while each scan costs a pass over the picture.
inline Bytes JpegScans(uint16_t w, uint16_t h) {
  Bytes b = {0xFF, 0xD8};
  auto segment = [&b](uint8_t code, const Bytes& body) {
    b.push_back(0xFF), b.push_back(code);
    detail::Be(b, body.size() + 2, 2);
    b.insert(b.end(), body.begin(), body.end());
  };
  Bytes dqt(65, 1);
  dqt[0] = 0;
  segment(0xDB, dqt);
  segment(0xC2, {8, static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h), static_cast<uint8_t>(w >> 8),
                 static_cast<uint8_t>(w), 1, 1, 0x11, 0});
  // Entropy-coded bits, most significant first, with 0xFF stuffed.
  uint32_t acc = 0;
  int bits = 0;
  auto put = [&](uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      acc = acc << 1 | ((v >> i) & 1);
      if (++bits == 8) {
        b.push_back(static_cast<uint8_t>(acc));
        if (acc == 0xFF) b.push_back(0);
        acc = 0, bits = 0;
      }
    }
  };
  auto flush = [&] {
    if (bits) put(0x7F, 8 - bits);
  };
  const uint32_t blocks = static_cast<uint32_t>((w + 7) / 8) * static_cast<uint32_t>((h + 7) / 8);
  // DC: one code (0, one bit) for a difference of 0 in every block.
  segment(0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  segment(0xDA, {1, 1, 0x00, 0, 0, 0});
  for (uint32_t i = 0; i < blocks; ++i) put(0, 1);
  flush();
  // Each AC scan: runs of empty blocks of 32767 (EOB14, code 00), then
  // the rest as one run (EOBn, code 01).
  const uint32_t rest = blocks % 32767;
  int n = 0;
  while (rest >> (n + 1)) ++n;
  for (int k = 1; k < 64; ++k)
    for (int al = 13; al >= 0; --al) {
      segment(0xC4, {0x10, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, static_cast<uint8_t>(n << 4)});
      const uint8_t ah = al == 13 ? 0 : static_cast<uint8_t>(al + 1);
      segment(0xDA, {1, 1, 0x00, static_cast<uint8_t>(k), static_cast<uint8_t>(k), static_cast<uint8_t>(ah << 4 | al)});
      for (uint32_t i = 0; i < blocks / 32767; ++i) put(0, 2), put(32767 - 16384, 14);
      if (rest) put(1, 2), put(rest - (1u << n), n);
      flush();
    }
  b.push_back(0xFF), b.push_back(0xD9);
  return b;
}

// Headers that repeat or contradict a size: what a reader takes from them must
// be what its decoder reads.

// A little-endian TIFF of 1-bit samples, deflated zero rows in one strip,
// whose directory holds ImageWidth w1 then w2 and ImageLength h1 then h2
// (libtiff reads the first of each); with `long8` the first two are LONG8
// values (read as well), the others LONG.
inline Bytes TiffRepeatedSize(uint32_t w1, uint32_t h1, uint32_t w2, uint32_t h2, bool long8 = false) {
  const Bytes strip = ZlibZeros(static_cast<size_t>(h1) * ((w1 + 7) / 8));
  const uint32_t n = 11, after = 8 + 2 + 12 * n + 4, stripAt = after + (long8 ? 16 : 0);
  Bytes b = {'I', 'I', 42, 0};
  detail::Le(b, 8, 4);
  detail::Ifd(b, {{256, long8 ? 16u : 4u, 1, long8 ? after : w1}, {256, 4, 1, w2},
                  {257, long8 ? 16u : 4u, 1, long8 ? after + 8 : h1}, {257, 4, 1, h2},
                  {258, 3, 1, 1}, {259, 3, 1, 8}, {262, 3, 1, 1}, {273, 4, 1, stripAt},
                  {277, 3, 1, 1}, {278, 4, 1, h1}, {279, 4, 1, static_cast<uint32_t>(strip.size())}});
  if (long8) detail::Le(b, w1, 8), detail::Le(b, h1, 8);
  b.insert(b.end(), strip.begin(), strip.end());
  return b;
}

// A PNG of 8-bit grey with two IHDR chunks, w1 x h1 then w2 x h2, and the
// zero rows of the second.
inline Bytes PngTwoHeaders(uint32_t w1, uint32_t h1, uint32_t w2, uint32_t h2) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto ihdr = [&](uint32_t w, uint32_t h) {
    Bytes d;
    detail::Be(d, w, 4);
    detail::Be(d, h, 4);
    d.insert(d.end(), {8, 0, 0, 0, 0});
    detail::PngChunk(png, "IHDR", d);
  };
  ihdr(w1, h1);
  ihdr(w2, h2);
  detail::PngChunk(png, "IDAT", ZlibZeros(static_cast<size_t>(h2) * (1 + w2)));
  detail::PngChunk(png, "IEND", {});
  return png;
}

// A BMP file of w x h, 24 bits, with the 12-byte core header.
inline Bytes BmpCore(uint16_t w, uint16_t h) {
  const size_t rows = static_cast<size_t>(h) * ((w * 3u + 3) & ~3u);
  Bytes b = {'B', 'M'};
  detail::Le(b, 14 + 12 + rows, 4);
  detail::Le(b, 0, 4);
  detail::Le(b, 14 + 12, 4);
  detail::Le(b, 12, 4);
  detail::Le(b, w, 2);
  detail::Le(b, h, 2);
  detail::Le(b, 1, 2);
  detail::Le(b, 24, 2);
  b.resize(b.size() + rows, 0x40);
  return b;
}

// A GIF whose logical screen is sw x sh and whose one frame, at (0, 0), is
// fw x fh of colour 0. The image data is stored: codes of 8 bits (LZW
// minimum code size 7), a clear code before every 100 indexes, so that the
// code size never grows.
inline Bytes GifFrame(uint16_t sw, uint16_t sh, uint16_t fw, uint16_t fh) {
  Bytes b = detail::GifStart(sw, sh, fw, fh);
  b.push_back(7);
  Bytes codes;
  for (size_t i = 0, n = static_cast<size_t>(fw) * fh; i < n; ++i) {
    if (i % 100 == 0) codes.push_back(0x80);
    codes.push_back(0);
  }
  codes.push_back(0x81);
  for (size_t i = 0; i < codes.size(); i += 255) {
    const size_t k = std::min<size_t>(255, codes.size() - i);
    b.push_back(static_cast<uint8_t>(k));
    b.insert(b.end(), codes.begin() + static_cast<ptrdiff_t>(i), codes.begin() + static_cast<ptrdiff_t>(i + k));
  }
  b.insert(b.end(), {0, 0x3B});
  return b;
}

// A baseline grey JPEG of w x h, flat grey 128: every block a DC difference
// of 0 and an end of block, one bit each. With a second frame size, a second
// frame header of that size follows the first.
inline Bytes JpegFlat(uint16_t w, uint16_t h, uint16_t w2 = 0, uint16_t h2 = 0) {
  Bytes b = {0xFF, 0xD8};
  auto segment = [&b](uint8_t code, const Bytes& body) {
    b.push_back(0xFF), b.push_back(code);
    detail::Be(b, body.size() + 2, 2);
    b.insert(b.end(), body.begin(), body.end());
  };
  auto frame = [&](uint16_t fw, uint16_t fh) {
    segment(0xC0, {8, static_cast<uint8_t>(fh >> 8), static_cast<uint8_t>(fh), static_cast<uint8_t>(fw >> 8),
                   static_cast<uint8_t>(fw), 1, 1, 0x11, 0});
  };
  Bytes dqt(65, 1);
  dqt[0] = 0;
  segment(0xDB, dqt);
  frame(w, h);
  if (w2) frame(w2, h2);
  // One code of one bit in each table: DC category 0, AC end of block.
  segment(0xC4, {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  segment(0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  const size_t bits = size_t{2} * ((w + 7) / 8) * ((h + 7) / 8);
  b.resize(b.size() + bits / 8, 0);
  if (bits % 8) b.push_back(static_cast<uint8_t>(0xFF >> (bits % 8)));
  b.push_back(0xFF), b.push_back(0xD9);
  return b;
}

// A JPEG given as bytes with an EXIF block after its SOI (little-endian):
// IFD0 holding Make "Lumora", and IFD1 holding `thumb` as its thumbnail
// (JPEGInterchangeFormat).
inline Bytes WithExifThumbnail(const Bytes& jpeg, const Bytes& thumb) {
  if (jpeg.size() < 2) return {};
  Bytes t = {'I', 'I', 42, 0};
  detail::Le(t, 8, 4);
  // IFD0 at 8: Make, its text after the directory; IFD1 after the text.
  const uint32_t makeAt = 8 + 2 + 12 + 4, ifd1At = makeAt + 8;
  detail::Le(t, 1, 2);
  detail::Le(t, 0x010F, 2);
  detail::Le(t, 2, 2);
  detail::Le(t, 7, 4);
  detail::Le(t, makeAt, 4);
  detail::Le(t, ifd1At, 4);
  t.insert(t.end(), {'L', 'u', 'm', 'o', 'r', 'a', 0, 0});
  // IFD1: Compression 6, offset, length; the thumbnail after it.
  const uint32_t thumbAt = ifd1At + 2 + 3 * 12 + 4;
  detail::Ifd(t, {{0x0103, 3, 1, 6}, {0x0201, 4, 1, thumbAt}, {0x0202, 4, 1, static_cast<uint32_t>(thumb.size())}});
  t.insert(t.end(), thumb.begin(), thumb.end());
  const size_t len = t.size() + 8;
  const Bytes app1 = {0xFF, 0xE1, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len), 'E', 'x', 'i', 'f', 0, 0};
  Bytes out;
  out.reserve(jpeg.size() + app1.size() + t.size());
  out.insert(out.end(), jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), t.begin(), t.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

}  // namespace hostile
