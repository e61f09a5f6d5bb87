/*
 * Renders a block mosaic. Each S x S block of a 32-bit copy of the source is averaged, its
 * luminance picks one of 16 shrunk pattern tiles, and that tile is painted as a P x P cell blended
 * between the block's colour, or near-black, and the background colour. The constructor fixes the
 * tile sizes, GetPixelArr maps luminance to strip offsets for the current PixelSize, and MakeStrip
 * builds the tile strip from the pattern DC. QuantiserDIB uses all three and reports its progress
 * through events. The settings must be in place before QuantiserDIB runs.
 */
#include "dialogs/effects/quantiser/cQuantiser.h"

#include <cmath>
#include <limits>

#include "Controls/shared/MdlMain.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"
#include "platform/kernel/clock.h"

using namespace plat;

namespace {

// Tiles are drawn 64 pixels square before the whole strip is shrunk; 16 tiles cover the 16
// luminance bands of lum_.
constexpr int kTile = 64, kTiles = 16;

// For example, Channel(0x00336699, 0) is 0x99.
uint8_t Channel(uint32_t colour, int c) { return static_cast<uint8_t>(colour >> (8 * c)); }  // 0 red 1 green 2 blue

}  // namespace

cQuantiser::cQuantiser() {
  // Entry 15 - i takes the whole part of the single-precision sum before step i.
  float sum = 0;
  // tiles_[15] is 0, a blank tile for the brightest band; tiles_[14] is 5; tiles_[0] is 87, larger
  // than a tile, so the darkest band's pattern is cropped at the tile's edges.
  const float step = 64.0f / 11.0f;
  for (int i = 0; i < kTiles; ++i) {
    tiles_[static_cast<size_t>(15 - i)] = static_cast<uint8_t>(std::trunc(sum));
    sum += step;
  }
}

void cQuantiser::PixelSize(int32_t v) {
  // The offsets scale with the cell size, so they are rebuilt only when it changes.
  if (v == PixelSize_) return;
  PixelSize_ = v;
  GetPixelArr();
}

void cQuantiser::GetPixelArr() {
  for (int y = 0; y < 256; ++y)
    lum_[static_cast<size_t>(y)] = y <= 16 ? 0 : static_cast<int32_t>(int64_t{PixelSize_} * ((y - 1) / 16));
}

// The 16 tiles of 64 x 64 side by side, then shrunk to PixelSize a side.
bool cQuantiser::MakeStrip(HDC hdcPattern, cDIB& strip) const {
  int32_t w = 0, h = 0;
  MdlMain::GetBitmapSize(hdcPattern, w, h);
  // A pattern DC without a measurable bitmap yields no strip.
  if (w <= 0 || h <= 0) return false;
  cDIB full, work;
  if (!full.Create(kTile * kTiles, kTile, 32, 0xFFFFFF) || !work.Create(kTile, kTile, 32, 0xFFFFFF)) return false;
  SetStretchBltMode(work.hdc(), HALFTONE);
  for (int t = 0; t < kTiles; ++t) {
    // Each tile is cleared to white so that the previous tile's pattern does not remain and a
    // size-0 tile stays blank.
    PatBlt(work.hdc(), 0, 0, kTile, kTile, WHITENESS);
    const int size = tiles_[static_cast<size_t>(t)];
    // Centres the pattern: size 5 gives CLng(29.5) = 30, and size 87 gives -12.
    const int offset = CLng((kTile - size) / 2.0);
    if (size > 0) StretchBlt(work.hdc(), offset, offset, size, size, hdcPattern, 0, 0, w, h, SRCCOPY);
    BitBlt(full.hdc(), kTile * t, 0, kTile, kTile, work.hdc(), 0, 0, SRCCOPY);
  }
  // The strip is 16 cells wide: P 8 gives 128 x 8, with tile t at x = 8t.
  const int64_t stripW = int64_t{kTiles} * PixelSize_;
  if (stripW > std::numeric_limits<int32_t>::max()) return false;
  if (!strip.Create(static_cast<int32_t>(stripW), PixelSize_, 32, 0xFFFFFF)) return false;
  SetStretchBltMode(strip.hdc(), HALFTONE);
  StretchBlt(strip.hdc(), 0, 0, static_cast<int>(stripW), PixelSize_, full.hdc(), 0, 0, kTile * kTiles, kTile, SRCCOPY);
  return true;
}

bool cQuantiser::QuantiserDIB(HDC hdcSource, cDIB& dibOut, HDC hdcPattern, int32_t bits) {
  const DWORD start = timeGetTime();
  // Emptied first, so every false return leaves dibOut empty.
  dibOut.Destroy();
  const int32_t S = SampleSize_, P = PixelSize_;
  if (S < 1 || P < 1 || (bits != 24 && bits != 32)) return false;
  cDIB src;
  if (!src.CreateFromHdc(hdcSource, 32)) return false;
  // Integer division drops the edges: 1000 x 750 with S 4 gives 250 x 187 blocks, leaving the last
  // 2 source rows unused.
  const int32_t cols = src.Width() / S, rows = src.Height() / S;
  if (cols < 1 || rows < 1) return false;
  const int64_t outW = int64_t{cols} * P, outH = int64_t{rows} * P;
  if (outW > std::numeric_limits<int32_t>::max() || outH > std::numeric_limits<int32_t>::max()) return false;
  cDIB strip;
  if (!MakeStrip(hdcPattern, strip)) return false;

  // Each ProgressBegin is matched by a ProgressEnd, including when the output cannot be created;
  // earlier failures raise no progress events.
  if (events.ProgressBegin) events.ProgressBegin(0, rows - 1);
  if (!dibOut.Create(static_cast<int32_t>(outW), static_cast<int32_t>(outH), bits)) {
    dibOut.Destroy();
    int32_t ms = static_cast<int32_t>(timeGetTime() - start);
    if (events.ProgressEnd) events.ProgressEnd(ms);
    return false;
  }

  const uint8_t* sp = src.lpBits();
  const int64_t sStride = src.widthBytes();
  const uint8_t* pp = strip.lpBits();
  const int64_t pStride = strip.widthBytes();
  uint8_t* op = dibOut.lpBits();
  const int64_t oStride = dibOut.widthBytes();
  const int bpp = bits / 8;
  const double area = static_cast<double>(S) * S;
  const uint8_t tr = Channel(TransColor_, 0), tg = Channel(TransColor_, 1), tb = Channel(TransColor_, 2);
  // Memory order blue, green, red.
  const int back[3] = {Channel(BackColor_, 2), Channel(BackColor_, 1), Channel(BackColor_, 0)};
  // Without KeepColor a channel depends on the pattern value alone.
  uint8_t dark[3][256];
  // Entry p runs from 1 at p 0 to the background value at p 255; with a background of 200, p 128
  // gives 199 * 128 / 255 + 1, about 100.9, stored as 101.
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 256; ++p) dark[c][p] = CByte((back[c] - 1.0) * p / 255 + 1);

  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < cols; ++j) {
      int64_t sum[3] = {0, 0, 0};  // blue, green, red
      for (int32_t y = 0; y < S; ++y) {
        const uint8_t* px = sp + (int64_t{i} * S + y) * sStride + int64_t{j} * S * 4;
        for (int32_t x = 0; x < S; ++x, px += 4) {
          // Pixels of the transparent colour count as white, lifting the block toward lighter,
          // smaller patterns.
          if (px[0] == tb && px[1] == tg && px[2] == tr) {
            sum[0] += 255, sum[1] += 255, sum[2] += 255;
          } else {
            sum[0] += px[0], sum[1] += px[1], sum[2] += px[2];
          }
        }
      }
      int32_t mean[3];
      for (int c = 0; c < 3; ++c) mean[c] = CLng(static_cast<double>(sum[c]) / area);
      // Luma weights applied to the red, green and blue means; the clamp guards against rounding
      // past 255.
      int32_t Y = CLng(0.299 * mean[2] + 0.587 * mean[1] + 0.114 * mean[0]);
      if (Y > 255) Y = 255;
      const int64_t off = lum_[static_cast<size_t>(Y)];
      float factor[3];
      // A pattern value of 0 gives the block's mean and 255 gives the background; with a mean of
      // 100, a background of 255 and a pattern value of 128, the result is 100 + 0.6078 * 128,
      // about 177.8, stored as 178.
      for (int c = 0; c < 3; ++c) factor[c] = static_cast<float>((back[c] - mean[c]) / 255.0);
      for (int32_t y = 0; y < P; ++y) {
        // Row y of the strip, advanced by the tile's offset in pixels at 4 bytes each.
        const uint8_t* pat = pp + int64_t{y} * pStride + off * 4;
        uint8_t* out = op + (int64_t{i} * P + y) * oStride + int64_t{j} * P * bpp;
        for (int32_t x = 0; x < P; ++x, pat += 4, out += bpp) {
          if (KeepColor_) {
            for (int c = 0; c < 3; ++c)
              out[c] = CByte(mean[c] + static_cast<double>(factor[c]) * pat[c]);
          } else {
            for (int c = 0; c < 3; ++c) out[c] = dark[c][pat[c]];
          }
          // In 32-bit output the fourth byte is set to 0.
          if (bpp == 4) out[3] = 0;
        }
      }
    }
    // Reports the row index every kRowStep rows.
    if (i % kRowStep == 0 && events.Progress) events.Progress(i);
  }
  int32_t ms = static_cast<int32_t>(timeGetTime() - start);
  if (events.ProgressEnd) events.ProgressEnd(ms);
  return true;
}
