// Shared helpers of the engine's source files: image access, private copies
// and pixel helpers, and the member frames (RowFrame, PixelFrame, TableFrame,
// CopyFrame, NewImageFrame / NewImageRows, Passes): each member picks the
// frame of its shape and brings only its own pixel code. Not for use outside
// filters/.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "filters/frame/cDIBFilterBase.h"
#include "image/cDIB.h"
#include "image/mCopyMemory.h"
#include "image/mDataPtr.h"
#include "platform/gdi/pixel_format.h"

namespace filt {

// ---- image access -----------------------------------------------------------------
inline bool HasImage(const cDIB& d) { return bool(d.hdc()) && bool(d.hDib()); }
inline bool HasBits(const cDIB& d) { return HasImage(d) && d.lpBits() != nullptr; }

// Rows of the image's pixel memory (bottom-up); empty when it has none.
inline PixelRows RowsOf(const cDIB& d) { return HasImage(d) ? d.Rows() : PixelRows{}; }

// True when an image of w x h pixels at bits per pixel can exist (both sizes
// at least 1, pixel memory within the image class's limit).
bool CanCreate(int64_t w, int64_t h, int32_t bits);

// ---- numbers ------------------------------------------------------------------------
// Nearest integer, halves to even (the SSE rounding mode), in one
// instruction; NaN and values beyond the 32-bit range give INT32_MIN.
inline int32_t RoundI(double x) { return _mm_cvtsd_si32(_mm_set_sd(x)); }
inline int32_t RoundI(float x) { return _mm_cvtss_si32(_mm_set_ss(x)); }
// Rounded (halves to even, the SSE rounding mode) and clamped to a byte;
// NaN gives 255.
inline uint8_t ClampByte(float x) {
  const int v = _mm_cvtss_si32(_mm_set_ss(x < 255.0f ? x : 255.0f));
  return static_cast<uint8_t>(v < 0 ? 0 : v);
}
inline uint8_t ClampByte(double x) {
  const int v = _mm_cvtsd_si32(_mm_set_sd(x < 255.0 ? x : 255.0));
  return static_cast<uint8_t>(v < 0 ? 0 : v);
}
// The P (3 or 4) bytes of a pixel as single-precision lanes.
template <int P>
inline __m128 Lanes(const uint8_t* p) {
  uint32_t v;
  if constexpr (P == 4) std::memcpy(&v, p, 4);
  else v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  const __m128i z = _mm_setzero_si128();
  __m128i x = _mm_cvtsi32_si128(static_cast<int>(v));
  x = _mm_unpacklo_epi16(_mm_unpacklo_epi8(x, z), z);
  return _mm_cvtepi32_ps(x);
}
// Lanes rounded (halves to even) and clamped to bytes, written as P bytes;
// lane by lane the same as ClampByte.
template <int P>
inline void StoreLanes(uint8_t* d, __m128 v) {
  v = _mm_min_ps(v, _mm_set1_ps(255.0f));
  __m128i q = _mm_cvtps_epi32(v);
  q = _mm_packus_epi16(_mm_packs_epi32(q, q), q);
  const uint32_t packed = static_cast<uint32_t>(_mm_cvtsi128_si32(q));
  if constexpr (P == 4) {
    std::memcpy(d, &packed, 4);
  } else {
    d[0] = static_cast<uint8_t>(packed);
    d[1] = static_cast<uint8_t>(packed >> 8);
    d[2] = static_cast<uint8_t>(packed >> 16);
  }
}

// Floor of a value known to lie in the int range.
inline int32_t FloorI(float x) { return static_cast<int32_t>(std::floor(x)); }
inline int32_t FloorI(double x) { return static_cast<int32_t>(std::floor(x)); }

// Elapsed milliseconds of the platform clock since start (32-bit wrap).
uint32_t NowMs();

// ---- private copy -----------------------------------------------------------------------
// A copy of the whole pixel memory (widthBytes x Height bytes); empty when
// the memory could not be had.
class PixelCopy {
 public:
  PixelCopy() = default;
  explicit PixelCopy(const PixelRows& src) { Take(src); }
  // Copies src; false (and empty) when it has no pixels or the memory
  // cannot be had.
  bool Take(const PixelRows& src);
  explicit operator bool() const { return data_ != nullptr; }
  PixelRows Rows() const { return rows_; }
  std::unique_ptr<uint8_t[]> Release() { return std::move(data_); }

 private:
  std::unique_ptr<uint8_t[]> data_;
  PixelRows rows_;
};

// Sizes a table before an image is touched; false (the table empty) when the
// memory cannot be had, so that a member can still return with the image as
// it was.
template <class T>
bool Allocate(std::vector<T>& v, size_t n, const T& value = T{}) noexcept {
  try {
    v.assign(n, value);
    return true;
  } catch (...) {
    v.clear();
    return false;
  }
}

// ---- sub-byte pixels -------------------------------------------------------------------
// Index of pixel x of a row of 1 or 4-bit pixels (most significant bits first).
inline uint8_t GetIndex(const uint8_t* row, int32_t x, int32_t bits) {
  return static_cast<uint8_t>(plat::pixel::GetSub(row, x, bits));
}
inline void SetIndex(uint8_t* row, int32_t x, int32_t bits, uint8_t v) { plat::pixel::SetSub(row, x, bits, v); }
// Copies pixel sx of src to pixel dx of dst (P bytes per pixel, or 1/4 bits
// when P is 0).
inline void CopyPixel(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t P,
                      int32_t bits) {
  if (P == 0) {
    SetIndex(dst, dx, bits, GetIndex(src, sx, bits));
  } else {
    std::memcpy(dst + static_cast<ptrdiff_t>(dx) * P, src + static_cast<ptrdiff_t>(sx) * P,
                static_cast<size_t>(P));
  }
}
// Copies n pixels from column sx of src to column dx of dst (non-overlapping
// rows, or dst left of src on the same row).
void CopyRun(uint8_t* dst, int32_t dx, const uint8_t* src, int32_t sx, int32_t n, int32_t P,
             int32_t bits);

// Palette index nearest to a colour (least squared distance, lowest index
// on ties), over the image's palette.
uint8_t NearestPaletteIndex(cDIB& DIB, uint32_t color);

// The stored form of a colour (0x00BBGGRR) in an image: the nearest palette
// index at 1, 4 and 8 bits, the 5-5-5 word at 16 bits, blue, green, red at
// 24 bits; at 32 bits transparent black (all bytes 0).
struct StoredColour {
  uint8_t bytes[4] = {0, 0, 0, 0};  // one pixel of 8 bits and more
  uint8_t index = 0;                 // the palette index of indexed images
};
StoredColour StoredColourOf(cDIB& DIB, uint32_t color);
// Writes the colour into the n pixels from column x of a row of bits per pixel.
void FillRun(uint8_t* row, int32_t x, int32_t n, int32_t bits, const StoredColour& c);

// ---- re-creation, swapped in on success ------------------------------------------------
// Create (once) makes a new image apart, at the image's depth, with the
// image's own palette lent to it so that its colour table and colour mode
// come out as a re-creation in place would make them; it fills it with
// BackColor when that is 0 or more (the nearest palette entry in indexed
// images), exchanges it with the image and raises the image's CreateFinish.
// The old picture then stays here as the source (Old, OldImage) until the
// helper goes. Rewrite instead keeps the image's bitmap and copies its
// pixels aside, for a picture rewritten in place. When the new image or the
// copy cannot be had the image is left exactly as it was and false returned.
class Rebuild {
 public:
  explicit Rebuild(cDIB& DIB) : dib_(DIB) {}
  Rebuild(const Rebuild&) = delete;
  Rebuild& operator=(const Rebuild&) = delete;
  bool Create(int32_t W, int32_t H, int32_t BackColor = -1);
  bool Rewrite() { return copy_.Take(dib_.Rows()); }
  PixelRows Old() const { return copy_ ? copy_.Rows() : RowsOf(other_); }
  // The old image object after Create (nullptr after Rewrite).
  cDIB* OldImage() { return copy_ ? nullptr : &other_; }

 private:
  cDIB& dib_;
  cDIB other_;
  PixelCopy copy_;
};

// The palette path: fn(r, g, b) on entries 0..n-1, then the palette goes
// into the section's colour table.
template <class PalFn>
void MapPalette(cDIB& DIB, int32_t n, PalFn&& fn) {
  cDIBPal& P = DIB.PAL;
  for (int32_t i = 0; i < n && i < 256; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    uint8_t r = P.rgbR(e), g = P.rgbG(e), b = P.rgbB(e);
    fn(r, g, b);
    P.rgbR(e, r);
    P.rgbG(e, g);
    P.rgbB(e, b);
  }
  plat::HDC dc = DIB.hdc();
  P.SetToHDC(dc);
}

// The palette path limited to a selection (1 and 8 bits). Over the whole
// image the palette itself is mapped (MapPalette). Inside a smaller
// rectangle the palette stays: each entry's colour goes through fn, and the
// rectangle's pixels of that entry take the palette entry nearest the new
// colour, so nothing outside the selection changes.
template <class PalFn>
void MapPaletteIn(cDIB& DIB, int32_t n, const cDIBFilterBase::Area& a, PalFn&& fn) {
  const int32_t bits = DIB.ColorBit();
  const bool whole = a.L == 0 && a.T == 0 && a.R == a.W - 1 && a.B == a.H - 1;
  if (whole || DIB.lpBits() == nullptr || (bits != 1 && bits != 8)) {
    MapPalette(DIB, n, fn);
    return;
  }
  uint8_t to[256];
  for (int i = 0; i < 256; ++i) to[i] = static_cast<uint8_t>(i);
  cDIBPal& P = DIB.PAL;
  for (int32_t i = 0; i < n && i < 256; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    uint8_t r = P.rgbR(e), g = P.rgbG(e), b = P.rgbB(e);
    fn(r, g, b);
    to[i] = NearestPaletteIndex(DIB, static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
                                         static_cast<uint32_t>(b) << 16);
  }
  const PixelRows rows = DIB.Rows();
  for (int32_t i = a.first; i <= a.last; ++i) {
    uint8_t* row = rows.Row(i);
    if (bits == 8) {
      for (int32_t x = a.L; x <= a.R; ++x) row[x] = to[row[x]];
    } else {
      for (int32_t x = a.L; x <= a.R; ++x) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        const bool on = to[(row[x >> 3] & bit) ? 1 : 0] != 0;
        row[x >> 3] = static_cast<uint8_t>(on ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      }
    }
  }
}

// ---- the row-by-row member frame -----------------------------------------------------
// Check, clamp, ProgressBegin (first, last), then the palette path (1 and
// 8 bits: pal(r, g, b) on every entry, then the palette is written into
// the section) or the rows (24 and 32 bits: row(px, n, P) on the n pixels
// of each storage row inside the rectangle, P bytes each, Progress per
// ProMod), closing Progress (last), ProgressEnd, true. Other depths stay
// unchanged. False, with no event, when the image has no device context or
// bitmap.
template <class PalFn, class RowFn>
bool RowFrame(cDIBFilterBase& f, cDIB& DIB, PalFn&& pal, RowFn&& row) {
  if (!HasImage(DIB)) return false;
  cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  const int32_t bits = DIB.ColorBit();
  if (bits == 1 || bits == 8) {
    MapPaletteIn(DIB, bits == 1 ? 2 : DIB.PAL.Count(), a, pal);
  } else if ((bits == 24 || bits == 32) && DIB.lpBits() != nullptr) {
    PixelRows rows = DIB.Rows();
    const int32_t P = bits / 8;
    for (int32_t i = a.first; i <= a.last; ++i) {
      row(rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P, a.w(), P);
      run.Row(i);
    }
  }
  run.Close(a.last);
  run.End();
  return true;
}

// The same frame with one function on every pixel and palette entry:
// fn(r, g, b) on byte references. With keepTransparent, 32-bit pixels
// whose alpha is 0 stay unchanged. The alpha byte is never written.
template <class PxFn>
bool PixelFrame(cDIBFilterBase& f, cDIB& DIB, bool keepTransparent, PxFn&& fn) {
  return RowFrame(
      f, DIB, [&](uint8_t& r, uint8_t& g, uint8_t& b) { fn(r, g, b); },
      [&](uint8_t* px, int32_t n, int32_t P) {
        if (P == 4) {
          for (int32_t k = 0; k < n; ++k, px += 4) {
            if (keepTransparent && px[3] == 0) continue;
            fn(px[2], px[1], px[0]);
          }
        } else {
          for (int32_t k = 0; k < n; ++k, px += 3) fn(px[2], px[1], px[0]);
        }
      });
}

// The frame of members that read neighbours: 24 and 32-bit images only
// (others: false, no event); clamp, ProgressBegin (first, last), a private
// copy of the whole pixel memory, then row(i, dst, src) for each storage
// row i of the rectangle, where dst points at the row's first pixel inside
// the rectangle and src is the copy (read any row of it), Progress per
// ProMod, closing Progress (last), ProgressEnd, true. When the copy cannot
// be had: ProgressEnd and false, the image unchanged.
template <class RowFn>
bool CopyFrame(cDIBFilterBase& f, cDIB& DIB, RowFn&& row) {
  if (!HasBits(DIB)) return false;
  const int32_t bits = DIB.ColorBit();
  if (bits != 24 && bits != 32) return false;
  cDIBFilterBase::Area a = f.ClampedArea(DIB.Width(), DIB.Height());
  cDIBFilterBase::Run run(f);
  run.Begin(a.first, a.last);
  const PixelCopy copy(DIB.Rows());
  if (!copy) return false;
  const PixelRows rows = DIB.Rows(), src = copy.Rows();
  const int32_t P = bits / 8;
  for (int32_t i = a.first; i <= a.last; ++i) {
    row(i, rows.Row(i) + static_cast<ptrdiff_t>(a.L) * P, src);
    run.Row(i);
  }
  run.Close(a.last);
  run.End();
  return true;
}

// ---- the frame of members that make a new image -----------------------------------------
// Members that turn, scale or re-frame the picture (rotation, scaling,
// canvas size, frame expansion, offset) make a new picture from the old one.
// The member brings the new size, the background and its sampling; the frame
// makes the new image apart (Rebuild: the image changes only on success),
// binds the shared views, walks the new rows and raises the events. Checks
// of depth and arguments stay with the member, before the frame; tables
// that may fail to allocate are made before it too (Allocate), so that
// nothing can fail once the new image is in.

// Which events the frame raises; flags, combined.
enum NewImageEvents : uint8_t {
  kBeginAfter = 1,   // ProgressBegin (range) once the new image exists
  kBeginBefore = 2,  // ProgressBegin (range) before it is made (a failure then ends with ProgressEnd)
  kRows = 4,         // NewImageRows: Progress (y) after each new row y that is a multiple of ProMod
  kClose = 8,        // the closing Progress (the range's last value)
  kEnd = 16,         // ProgressEnd
};
// Begin (0, H' - 1) once the new image exists, the rows, closing Progress
// (H' - 1), ProgressEnd: the row frame over the new image.
inline constexpr uint8_t kRowEvents = kBeginAfter | kRows | kClose | kEnd;

struct NewImage {
  int64_t W = 0, H = 0;    // the new size; one the image class cannot hold is refused
  int32_t BackColor = -1;  // fill (0x00BBGGRR; nearest entry of indexed images); -1: all bytes 0
  uint8_t events = kRowEvents;
  // The range ProgressBegin announces and the closing Progress reports; by
  // default the new storage rows 0 .. H - 1.
  std::optional<std::pair<int32_t, int32_t>> range;
  // When the size stays, the image keeps its bitmap and is rewritten in
  // place from a private copy: no fill, and what the member does not write
  // keeps its pixels.
  bool inPlace = false;
  // An image without pixels is taken too (the old picture is then empty):
  // its events are raised, and a new image is made where the size allows.
  bool acceptEmpty = false;
};

// What the member samples: the old pixels (empty when the image had none),
// and the old image object when the picture was rebuilt (for drawing it with
// its own calls; nullptr when rewritten in place).
struct OldPicture {
  PixelRows rows;
  cDIB* image = nullptr;
};

// The frame with a painter: paint(old, DIB, run) fills the new image (DIB)
// at once and raises its own Progress through run.Row. False, with the image
// unchanged, when the image has no pixels (unless acceptEmpty) or the new
// image or copy cannot be had; true otherwise.
template <class PaintFn>
bool NewImageFrame(cDIBFilterBase& f, cDIB& DIB, const NewImage& n, PaintFn&& paint) {
  if (!n.acceptEmpty && !HasBits(DIB)) return false;
  cDIBFilterBase::Run run(f);  // ends what it began on every return
  const std::pair<int32_t, int32_t> range =
      n.range ? *n.range : std::pair<int32_t, int32_t>{0, static_cast<int32_t>(n.H - 1)};
  if (n.events & kBeginBefore) run.Begin(range.first, range.second);
  Rebuild rb(DIB);
  const bool same = n.W == DIB.Width() && n.H == DIB.Height();
  if (n.inPlace && same) {
    if (!rb.Rewrite()) return false;
  } else if (!CanCreate(n.W, n.H, DIB.ColorBit()) ||
             !rb.Create(static_cast<int32_t>(n.W), static_cast<int32_t>(n.H), n.BackColor)) {
    return false;
  }
  if (n.events & kBeginAfter) run.Begin(range.first, range.second);
  mDataPtr::MapDataPointers();
  paint(OldPicture{rb.Old(), rb.OldImage()}, DIB, run);
  if (n.events & kClose) run.Close(range.second);
  if (n.events & kEnd) run.End();
  return true;
}

// The frame with a row function: row(y, d, src) for every new storage row y
// from 0 upwards, in order (a member may carry values from row to row): d is
// the row's first byte, src the old pixels.
template <class RowFn>
bool NewImageRows(cDIBFilterBase& f, cDIB& DIB, const NewImage& n, RowFn&& row) {
  return NewImageFrame(f, DIB, n, [&](const OldPicture& old, cDIB& out, cDIBFilterBase::Run& run) {
    const PixelRows dst = out.Rows();
    const bool report = (n.events & kRows) != 0;
    for (int32_t y = 0; y < dst.height; ++y) {
      row(y, dst.Row(y), old.rows);
      if (report) run.Row(y);
    }
  });
}

// ---- members of several passes ---------------------------------------------------------
// Members that walk the rectangle's rows more than once (a statistics pass
// then the mapping, or n passes of a morphology) number their progress one
// range of last - first per pass: ProgressBegin (first, Max()), pass k
// reports row m as Progress (m + Offset(k)) (run.Row (m, Offset(k))), and a
// pass that closes reports last + Offset(k).
struct Passes {
  int32_t first = 0, last = 0, n = 1;
  int32_t Span() const { return last - first; }
  int32_t Offset(int32_t k) const { return k * Span(); }
  int32_t Max() const { return first + n * Span(); }
};

// ---- members made of value tables ------------------------------------------------------
// A colour member that computes one 256-entry table per channel once per
// call and then only looks up: RowFrame with every pixel of the rectangle
// (24, 32 bits) or palette entry (1, 8 bits) replaced through the tables.
// With keepTransparent, 32-bit pixels whose alpha is 0 stay unchanged. The
// alpha byte is never written.
struct ChannelTables {
  uint8_t r[256], g[256], b[256];
};
bool TableFrame(cDIBFilterBase& f, cDIB& DIB, bool keepTransparent, const ChannelTables& t);

}  // namespace filt
