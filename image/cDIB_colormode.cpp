// cDIB: colour-mode conversion. Black and white and grey come from the
// luminance the engine's binarization and greyscale members use
// (mLuminance), over the whole image.
//
// Every conversion builds the new picture in an image of its own and swaps
// it in only when it is complete, so a conversion that cannot be made leaves
// the image, its depth and its palette exactly as they were.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "image/cDIB.h"
#include "image/cDIB_depth.h"
#include "image/mLuminance.h"
#include "image/mdlRes.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/resources.h"

namespace {

// Draws src onto dst as Paint at 100 percent does (32-bit pictures composited
// with their alpha), without Paint's event.
void DrawPlain(cDIB& src, plat::HDC dst) {
  const int32_t W = src.Width(), H = src.Height();
  if (src.ColorBit() == 32) {
    src.AlphaPaintPicture(dst, 0, 0, W, H, 0, 0, W, H, 255);
  } else {
    plat::BitBlt(dst, 0, 0, W, H, src.hdc(), 0, 0, plat::SRCCOPY);
  }
}

// Colour pad palette id: 256 colours as red, green, blue bytes.
bool LoadColorPad(int32_t id, cDIBPal& pal) {
  std::span<const uint8_t> data;
  if (!plat::FindResData(id, "COLORPAD", &data) || data.size() < 768) return false;
  std::vector<uint8_t> bytes(data.begin(), data.begin() + 768);
  mdlRes::UnscrambleBytes(std::span<uint8_t>(bytes));
  pal.InitializePalette(256);
  for (int n = 0; n < 256; ++n) {
    const uint8_t e = static_cast<uint8_t>(n);
    pal.rgbR(e, bytes[3 * n]);
    pal.rgbG(e, bytes[3 * n + 1]);
    pal.rgbB(e, bytes[3 * n + 2]);
    pal.rgbA(e, 0);
  }
  pal.pvBuildLogicalPalette();
  return true;
}

// A working copy for a conversion of several steps: its dither and paint
// events reach the listeners of the image it stands for at once, its
// re-creations are counted and announced when it is swapped in.
struct Work {
  cDIB w;
  int creates = 0;
  explicit Work(cDIB& owner) {
    w.events.DitherRow = [&owner](int32_t p) {
      if (owner.events.DitherRow) owner.events.DitherRow(p);
    };
    w.events.DitherFinish = [&owner] {
      if (owner.events.DitherFinish) owner.events.DitherFinish();
    };
    w.events.PaintFinish = [&owner] {
      if (owner.events.PaintFinish) owner.events.PaintFinish();
    };
    w.events.CreateFinish = [this] { ++creates; };
  }
  // w as a same-depth copy of owner (not counted as a re-creation).
  bool CloneOf(cDIB& owner) {
    auto created = std::move(w.events.CreateFinish);
    w.events.CreateFinish = nullptr;
    const bool ok = owner.CloneDIB(w);
    w.events.CreateFinish = std::move(created);
    w.PixelBit(owner.PixelBit());
    return ok;
  }
};

// The whole of a 24-bit image in black and white (0 and 0xFFFFFF) by the
// luminance threshold that method picks: 0 the mean, 1 threshold, 2 the
// middle of the range, 3 maximum entropy, 4 Otsu, 5 the level of half the
// pixels; other methods leave the picture as it is.
void Binarize(cDIB& c, int32_t method, uint8_t threshold) {
  using mLuminance::Method;
  static constexpr Method kMethods[] = {Method::Mean, Method::Mean, Method::Best, Method::Entropy, Method::Otsu,
                                        Method::PTile};
  if (method < 0 || method > 5) return;
  const mLuminance::Table& luma = mLuminance::Luma();
  const PixelRows rows = c.Rows();
  const int32_t W = rows.width, H = rows.height;
  int32_t cut = threshold;
  if (method != 1) {
    uint32_t hist[256] = {};
    for (int32_t j = 0; j < H; ++j) {
      const uint8_t* px = rows.Row(j);
      for (int32_t x = 0; x < W; ++x, px += 3) ++hist[luma(px)];
    }
    float tile = 0.5f;
    cut = mLuminance::Cut(kMethods[method], hist, int64_t{W} * H, &tile);
  }
  for (int32_t j = 0; j < H; ++j) {
    uint8_t* px = rows.Row(j);
    for (int32_t x = 0; x < W; ++x, px += 3) px[0] = px[1] = px[2] = luma(px) >= cut ? 255 : 0;
  }
}

// Every pixel of a 24-bit image becomes the grey of its luminance.
void Grey(cDIB& c) {
  const mLuminance::Table& luma = mLuminance::Luma();
  const PixelRows rows = c.Rows();
  for (int32_t j = 0; j < rows.height; ++j) {
    uint8_t* px = rows.Row(j);
    for (int32_t x = 0; x < rows.width; ++x, px += 3) px[0] = px[1] = px[2] = luma(px);
  }
}

}  // namespace

bool cDIB::ChangeColorMode(int32_t PicBitMode, int32_t Param1, int32_t Param2, int32_t Param3) {
  if (PicBitMode == DIBColorMode) return false;
  if (PicBitMode < 1 || PicBitMode > 5) return false;
  if (!hdc_ || !lpBits_ || Width() < 1 || Height() < 1) return false;
  const int32_t W = Width(), H = Height();

  switch (PicBitMode) {
    case 1: {
      // Binarize a 24-bit copy (the whole image), store it as a 1-bit
      // black and white picture.
      cDIB c;
      if (!c.Create(W, H, 24) || !c.lpBits()) return false;
      plat::BitBlt(c.hdc(), 0, 0, W, H, hdc_, 0, 0, plat::SRCCOPY);
      // Other methods: the platform reduces the plain copy.
      Binarize(c, Param1, static_cast<uint8_t>(Param2 & 0xFF));
      cDIB n;
      n.PAL.CreateBlackAndWhite();
      if (!n.Create(W, H, 1) || !n.lpBits()) return false;
      plat::HDC dc = n.hdc();
      n.PAL.SetToHDC(dc);
      plat::BitBlt(dc, 0, 0, W, H, c.hdc(), 0, 0, plat::SRCCOPY);
      SwapImage(n);
      PicIndex = 0;
      if (events.CreateFinish) events.CreateFinish();
      break;
    }
    case 2:
      if (DIBColorMode == 1) {
        // Black and white become grey 0 and 255 of a 256-grey palette.
        cDIB n;
        n.PAL.CreateGreys_256();
        if (!n.Create(W, H, 8) || !n.lpBits()) return false;
        plat::HDC dc = n.hdc();
        n.PAL.SetToHDC(dc);
        DrawPlain(*this, dc);
        SwapImage(n);
        PicIndex = 0;
        if (events.CreateFinish) events.CreateFinish();
      } else if (DIBColorMode == 3) {
        // Indexed: each index becomes the grey of its colour. Pictures kept
        // in 4-bit storage go to 8 bits first, where a 256-grey table fits.
        if (ColorBit() == 4 && ChangeBitMode(8) < 0) return false;
        DitherToGreyPalette(true);
        PAL.CreateGreys_256();
      } else {
        Work k(*this);
        if (ColorBit() == 24) {
          if (!k.CloneOf(*this)) return false;
        } else {
          if (!BuildDepth(*this, 24, 0, k.w)) return false;
          k.w.PixelBit(24);
        }
        k.w.PAL.CreateGreys_256();
        if (Param2 == -1) {
          k.w.DitherToGreyPalette(true);
        } else {
          Grey(k.w);
        }
        if (k.w.ChangeBitMode(8) < 0) return false;
        SwapImage(k.w);
        PicIndex = 0;
        for (int i = 0; i < k.creates; ++i)
          if (events.CreateFinish) events.CreateFinish();
      }
      break;
    case 3:
      if (DIBColorMode == 1 || DIBColorMode == 2) {
        if (ChangeBitMode(8) < 0) return false;
      } else {
        cDIBPal pal;
        if (Param1 == 0) {
          pal.CreateOptimal(*this, Param3, 8, 1.0f, 1.0f, 1.0f);
        } else if (Param1 >= 2) {
          if (!LoadColorPad(Param1 + 98, pal)) return false;
        } else {
          PAL.ClonePal(pal);
          pal.pvBuildLogicalPalette();
        }
        // An indexed picture needs at least one colour to map onto.
        if (pal.Count() < 1) return false;
        if (Param2 == -1) {
          Work k(*this);
          if (!k.CloneOf(*this)) return false;
          k.w.PAL.SwapPal(pal);
          k.w.DitherToColorPalette(true);
          if (k.w.ChangeBitMode(8) < 0) return false;
          SwapImage(k.w);
          PicIndex = 0;
          for (int i = 0; i < k.creates; ++i)
            if (events.CreateFinish) events.CreateFinish();
        } else {
          PAL.SwapPal(pal);
          if (ChangeBitMode(8) < 0) {
            PAL.SwapPal(pal);
            return false;
          }
        }
      }
      break;
    case 4:
      if (ChangeBitMode(24) < 0) return false;
      break;
    case 5:
      if (ChangeBitMode(32) < 0) return false;
      break;
    default:
      break;
  }

  DIBColorMode = PicBitMode;
  int32_t mode = DIBColorMode;
  if (events.ColorModeChanged) events.ColorModeChanged(mode);
  return true;
}
