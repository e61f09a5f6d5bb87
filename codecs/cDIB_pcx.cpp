// cDIB: the PCX reader and writer (version 5, run-length encoded).
#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/FileSource.h"
#include "codecs/SafeWriter.h"
#include "codecs/mCodec.h"
#include "image/cDIB.h"

using mCodec::U16;

namespace {

// The sides the format can hold: Xmin..Xmax and Ymin..Ymax are unsigned
// 16-bit fields, so at most 65,536; and a plane line (even) must fit the
// unsigned 16-bit bytes-per-line field. The reader refuses, and the writer
// cannot write, anything beyond.
constexpr int32_t kMaxSide = 65536, kMaxLine = 65534;

// The even line length of a plane: the width's bytes rounded up to even.
int64_t LineLength(int64_t w, int32_t depth) {
  const int64_t bytes = depth == 1 ? (w + 7) / 8 : w;
  return bytes + (bytes & 1);
}

// The run-length stream of the image data: literal bytes below 192, and
// runs of (byte & 63) copies of the next byte.
class RunReader {
 public:
  RunReader(const uint8_t* data, size_t n) : data_(data), n_(n) {}
  // The next run (count, value), or false at the end of the data. A run byte
  // without its value byte ends the data.
  bool Next(int32_t& count, uint8_t& value) {
    while (i_ < n_) {
      const uint8_t c = data_[i_++];
      if (c < 192) {
        count = 1;
        value = c;
        return true;
      }
      if (i_ >= n_) return false;
      value = data_[i_++];
      count = c & 63;
      if (count > 0) return true;
    }
    return false;
  }

 private:
  const uint8_t* data_;
  size_t n_;
  size_t i_ = 0;
};

int32_t ReadPCX(cDIB& image, FileSource& f, cDIBPal& PAL) {
  uint8_t h[128];
  if (!f.ok() || f.Size() <= 128 || !f.ReadAt(0, h, 128)) return 0;
  if (h[0] != 10 || h[1] != 5 || h[2] != 1) return 0;
  const int32_t bpp = h[3], planes = h[65];
  // Sides as unsigned differences; a maximum below its minimum is no picture.
  const int32_t w = U16(h + 8) - U16(h + 4) + 1, ht = U16(h + 10) - U16(h + 6) + 1;
  const int32_t bpl = U16(h + 66), kind = U16(h + 68);
  if (w < 1 || ht < 1 || bpl < 1) return 0;

  int32_t depth = 0;
  bool greys = false, colourBlock = false;
  if (kind == 2 && planes == 1 && bpp == 1) depth = 1;
  else if (kind == 2 && planes == 1 && bpp == 8) depth = 8, greys = true;
  else if (kind == 1 && bpp == 1) depth = 1;
  else if (kind == 1 && planes == 1 && bpp == 8) depth = 8, colourBlock = true;
  else if (kind == 1 && planes == 3 && bpp == 8) depth = 24;
  if (depth == 0) return 0;
  if (LineLength(w, depth) > kMaxLine) return 0;
  // Three plane lines of bytes-per-line bytes must hold the width.
  if (depth == 24 && bpl < w) return 0;
  if (!mCodec::FitsImage(w, ht, depth)) return 0;

  int64_t end = f.Size();
  uint8_t block[769];
  if (colourBlock) {
    if (f.Size() < 898 || !f.ReadAt(f.Size() - 769, block, 769) || block[0] != 12) return 0;
    end -= 769;
  }
  const size_t n = static_cast<size_t>(end - 128);
  mCodec::Buffer data = mCodec::Alloc(n);
  if (!data || !f.ReadAt(128, data.get(), n)) return 0;

  cDIB fresh;
  if (!fresh.Create(w, ht, depth)) return 0;
  if (depth <= 8) {
    if (depth == 1) {
      fresh.PAL.CreateBlackAndWhite();
    } else if (greys) {
      fresh.PAL.CreateGreys_256();
    } else {
      fresh.PAL.InitializePalette(256);
      for (int i = 0; i < 256; ++i) {
        fresh.PAL.rgbR(static_cast<uint8_t>(i), block[3 * i + 1]);
        fresh.PAL.rgbG(static_cast<uint8_t>(i), block[3 * i + 2]);
        fresh.PAL.rgbB(static_cast<uint8_t>(i), block[3 * i + 3]);
      }
      fresh.PAL.pvBuildLogicalPalette();
    }
    mCodec::ApplyPalette(fresh);
  }

  const PixelRows rows = fresh.Rows();
  RunReader rd(data.get(), n);
  int32_t count = 0;
  uint8_t value = 0;
  if (depth <= 8) {
    // A line holds the header's bytes per line when they cover the row
    // (some writers use an odd count), else the width, or its bytes at 1 bit,
    // rounded up to even. A run is cut at the line's end; what lies beyond
    // the image row is dropped.
    const int32_t bytes = depth == 8 ? w : (w + 7) / 8;
    const int32_t L = bpl >= bytes ? bpl : bytes + (bytes & 1);
    const int64_t keep = std::min<int64_t>(L, rows.stride);
    for (int32_t y = 0; y < ht; ++y) {
      uint8_t* d = rows.Row(ht - 1 - y);
      for (int32_t x = 0; x < L;) {
        if (!rd.Next(count, value)) goto done;
        const int32_t k = std::min(count, L - x);
        if (x < keep) std::memset(d + x, value, static_cast<size_t>(std::min<int64_t>(k, keep - x)));
        x += k;
      }
    }
  } else {
    // Runs go on across plane lines and scan lines.
    const size_t lineBytes = static_cast<size_t>(bpl) * 3;
    mCodec::Buffer line = mCodec::Alloc(lineBytes);
    if (!line) return 0;
    int32_t left = 0;
    for (int32_t y = 0; y < ht; ++y) {
      std::memset(line.get(), 0, lineBytes);
      size_t x = 0;
      bool ended = false;
      while (x < lineBytes) {
        if (left == 0) {
          if (!rd.Next(count, value)) {
            ended = true;
            break;
          }
          left = count;
        }
        const size_t k = std::min(static_cast<size_t>(left), lineBytes - x);
        std::memset(line.get() + x, value, k);
        x += k;
        left -= static_cast<int32_t>(k);
      }
      uint8_t* d = rows.Row(ht - 1 - y);
      const uint8_t *r = line.get(), *g = r + bpl, *b = g + bpl;
      for (int32_t i = 0; i < w; ++i, d += 3) d[0] = b[i], d[1] = g[i], d[2] = r[i];
      if (ended) break;
    }
  }
done:
  mCodec::Adopt(image, fresh, PAL, depth <= 8);
  image.PixelBit(depth);
  return depth;
}

// One plane line of L bytes, runs of at most 63 inside the line.
void EncodeLine(const uint8_t* s, int32_t L, std::vector<uint8_t>& out) {
  for (int32_t x = 0; x < L;) {
    const uint8_t v = s[x];
    int32_t k = 1;
    while (k < 63 && x + k < L && s[x + k] == v) ++k;
    if (k == 1 && v < 192) {
      out.push_back(v);
    } else {
      out.push_back(static_cast<uint8_t>(192 + k));
      out.push_back(v);
    }
    x += k;
  }
}

// 0x00BBGGRR to a brightness for comparing two colours.
int32_t Brightness(int32_t c) { return 299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF); }

}  // namespace

int32_t cDIB::LoadPCX(const std::string& fName, cDIBPal& PAL) {
  FileSource f(fName);
  return ReadPCX(*this, f, PAL);
}

int32_t cDIB::LoadPCX(plat::HANDLE hFile, cDIBPal& PAL) {
  FileSource f(hFile);
  return ReadPCX(*this, f, PAL);
}

bool cDIB::SavePCX(const std::string& fName) {
  if (!lpBits_) return false;
  const int32_t depth = ColorBit(), W = Width(), H = Height();
  const bool written = depth == 1 || depth == 8 || depth == 24;
  // Palette kind 2 means the 256 greys to a reader: only such a palette is
  // written as grey. Every 8-bit file ends with the palette block, which
  // other programs need even for grey files.
  bool greys = depth == 8 && DIBColorMode == 2 && PAL.Count() == 256;
  for (int i = 0; greys && i < 256; ++i) greys = PAL.GetRGB(static_cast<uint8_t>(i)) == i * 0x010101;
  const int32_t bytes = depth == 1 ? (W + 7) / 8 : W;
  const int32_t L = static_cast<int32_t>(LineLength(W, depth == 1 ? 1 : 8));
  // The same limits as the reader's.
  if (W > kMaxSide || H > kMaxSide || (written && L > kMaxLine)) return false;
  // The reader gives a 1-bit file black (0) and white (1): a picture whose
  // palette runs the other way is written with its bits inverted.
  const bool invert = depth == 1 && PAL.Count() >= 2 && Brightness(PAL.GetRGB(0)) > Brightness(PAL.GetRGB(1));

  uint8_t hd[128] = {};
  hd[0] = 10;
  hd[1] = 5;
  hd[2] = 1;
  if (written) {
    hd[3] = depth == 1 ? 1 : 8;
    hd[65] = depth == 24 ? 3 : 1;
    mCodec::Put16(hd + 66, static_cast<uint32_t>(L));
    mCodec::Put16(hd + 68, greys ? 2 : 1);
    if (depth == 1) std::memset(hd + 19, 255, 3);  // the header palette: black, white
  }
  mCodec::Put16(hd + 8, static_cast<uint32_t>(W - 1));
  mCodec::Put16(hd + 10, static_cast<uint32_t>(H - 1));
  mCodec::Put16(hd + 12, 72);
  mCodec::Put16(hd + 14, 72);

  SafeWriter out(fName);
  bool ok = out.Write(hd, sizeof hd);
  if (ok && written) {
    const PixelRows rows = Rows();
    mCodec::Buffer plane = mCodec::Alloc(static_cast<size_t>(L));
    if (!plane) return false;
    std::vector<uint8_t> buf;
    buf.reserve(mCodec::kChunk + 4 * static_cast<size_t>(L));
    for (int32_t y = 0; ok && y < H; ++y) {
      const uint8_t* s = rows.Row(H - 1 - y);
      if (depth == 24) {
        for (int c = 2; c >= 0; --c) {
          for (int32_t x = 0; x < W; ++x) plane[x] = s[3 * x + c];
          EncodeLine(plane.get(), L, buf);
        }
      } else {
        std::memcpy(plane.get(), s, static_cast<size_t>(bytes));
        if (invert) {
          for (int32_t x = 0; x < bytes; ++x) plane[x] = static_cast<uint8_t>(~plane[x]);
          if (W % 8) plane[bytes - 1] &= static_cast<uint8_t>(0xFF00 >> (W % 8));
        }
        EncodeLine(plane.get(), L, buf);
      }
      if (buf.size() >= mCodec::kChunk) {
        ok = out.Write(buf.data(), buf.size());
        buf.clear();
      }
    }
    if (ok) ok = out.Write(buf.data(), buf.size());
    if (ok && depth == 8) {
      uint8_t block[769] = {12};
      const int32_t n = std::min(PAL.Count(), 256);
      for (int32_t i = 0; i < n; ++i) {
        block[3 * i + 1] = PAL.rgbR(static_cast<uint8_t>(i));
        block[3 * i + 2] = PAL.rgbG(static_cast<uint8_t>(i));
        block[3 * i + 3] = PAL.rgbB(static_cast<uint8_t>(i));
      }
      ok = out.Write(block, sizeof block);
    }
  }
  return ok && out.Commit();
}
