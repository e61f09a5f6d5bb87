// The clipboard commands.
#include "document/mDocClipboard.h"

#include <algorithm>
#include <utility>

#include "codecs/mdlLoadPicFromArr.h"
#include "filters/frame/cDIBFilter_clear.h"
#include "image/cClipBoard.h"
#include "image/cDIB.h"
#include "platform/runtime/core/clipboard_object.h"
#include "platform/base/errors.h"

namespace mDocClipboard {

// Edges come from the engine's process rectangle. A left or top edge below 0 becomes 0, and a
// right or bottom edge of 0 or less, or past the image, becomes the last column or row. For
// example, on a 100-wide image, left -5 and right 0 give 0..99, and left 80 with right 20 is
// swapped to 20..80. The final max/min pass keeps both edges inside the image.
plat::RECT ClampedRect(const cDIBFilter& engine, const cDIB& image) {
  const int32_t W = image.Width(), H = image.Height();
  const cDIBFilterBase& f = cDIBFilterBase::Of(engine);
  int32_t l = f.rLeft, r = f.rRight, t = f.rTop, b = f.rBottom;
  if (l < 0) l = 0;
  if (r > W - 1 || r <= 0) r = W - 1;
  if (t < 0) t = 0;
  if (b > H - 1 || b <= 0) b = H - 1;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max(l, 0), r = std::min(r, W - 1);
  t = std::max(t, 0), b = std::min(b, H - 1);
  return plat::RECT{l, t, r, b};
}

void Copy(cDIB& image, const cDIBFilter& engine) {
  // Without a DC, bits or at least one pixel there is nothing to copy, and the clipboard is left
  // alone.
  if (!image.hdc() || !image.lpBits() || image.Width() < 1 || image.Height() < 1) return;
  const plat::RECT a = ClampedRect(engine, image);
  const int32_t w = a.right - a.left + 1, h = a.bottom - a.top + 1;
  cDIB part;
  // A selection covering the whole image is cloned. Otherwise, for example with edges 10..19 by
  // 5..14, a new 10 x 10 DIB is made and painted from (10, 5); a paletted source first lends its
  // palette so the indices keep their colours.
  if (w == image.Width() && h == image.Height()) {
    if (!image.CloneDIB(part)) return;
  } else {
    if (!part.Create(w, h, image.ColorBit())) return;
    if (image.ColorBit() <= 8) {
      image.PAL.ClonePal(part.PAL);
      plat::HDC dc = part.hdc();
      part.PAL.SetToHDC(dc);
    }
    image.Paint(part.hdc(), 0, 0, a.left, a.top, w, h, 100);
  }
  plat::HGLOBAL block;
  // The clipboard takes a picture object, so the part goes through an in-memory BMP. Anything that
  // does not load as picture type 1 (a bitmap) is dropped.
  if (!part.SaveBMPtoMEM(block)) return;
  plat::rt::Picture pic = mdlLoadPicFromArr::LoadPictureFromHGlobal(block, true);
  if (!pic || pic->Type() != 1) return;
  // A clipboard held open by another window leaves it as it was.
  try {
    // Clearing first leaves the bitmap as the clipboard's only format.
    plat::rt::Clipboard().Clear();
    plat::rt::Clipboard().SetData(pic, 2);
  } catch (const plat::RuntimeError&) {
  }
}

void Cut(cDIB& image, cDIBFilter& engine, uint32_t backColour) {
  Copy(image, engine);
  FamilyOf<cDIBFilter_clear>(engine).ClearRECT(image, static_cast<int32_t>(backColour));
}

bool Paste(cDIB& image, const cDIBFilter& engine, const cClipBoard& clipboard) {
  if (!image.hdc() || image.Width() < 1 || image.Height() < 1) return false;
  cDIB pic;
  // Format 8 is decoded from the device-independent bitmap the clipboard object already holds.
  // Format 2 is fetched as a picture and converted to 24 bits. A clipboard that cannot be opened
  // counts as holding no image.
  switch (clipboard.ClipboardFormat()) {
    case 8:
      pic.CreateFromClipboardDIB(clipboard.DIBInClipboard());
      break;
    case 2: {
      plat::rt::Picture p;
      try {
        p = plat::rt::Clipboard().GetData(2);
      } catch (const plat::RuntimeError&) {
        return false;
      }
      if (!p || p->Type() != 1) return false;
      pic.CreateFromHBitmap(plat::HBITMAP(p->Handle()), 24);
      break;
    }
    default: return false;
  }
  // A decode that produced no DIB or DC leaves the image untouched.
  if (!pic.hDib() || !pic.hdc()) return false;
  const plat::RECT a = ClampedRect(engine, image);
  // Only the overlap is painted: a 50 x 50 selection and an 80 x 30 picture give 50 x 30, taken
  // from the picture's top-left corner.
  const int32_t w = std::min(a.right - a.left + 1, pic.Width());
  const int32_t h = std::min(a.bottom - a.top + 1, pic.Height());
  pic.Paint(image.hdc(), a.left, a.top, 0, 0, w, h, 100);
  // A picture without alpha is opaque: the block transfer leaves 0 in the
  // fourth byte of a 32-bit image, which would make the pasted part vanish.
  if (image.ColorBit() == 32 && pic.ColorBit() != 32) {
    const PixelRows rows = image.Rows();
    for (int32_t y = a.top; rows && y < a.top + h; ++y) {
      // Each pixel is 4 bytes, so the row starts a.left * 4 bytes in and byte 3 of each pixel is
      // its alpha; a null row set skips the loop.
      uint8_t* row = rows.PicRow(y) + static_cast<ptrdiff_t>(a.left) * 4;
      for (int32_t x = 0; x < w; ++x) row[x * 4 + 3] = 255;
    }
  }
  return true;
}

}  // namespace mDocClipboard
