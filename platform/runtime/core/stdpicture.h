// StdPicture: a bitmap or icon picture held by reference (its handle lives
// while any reference does), and the calls that make pictures: LoadPicture,
// OleLoadPicture, LoadResPicture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/base/types.h"
#include "platform/gdi/olepicture.h"

namespace plat::rt {

class StdPicture {
 public:
  StdPicture();  // an empty picture (Type 0)
  explicit StdPicture(std::shared_ptr<OlePicture> ole) : ole_(std::move(ole)) {}
  // Wraps a bitmap or icon; with own the picture deletes it at the end.
  static std::shared_ptr<StdPicture> FromBitmap(HBITMAP bmp, bool own = true);
  static std::shared_ptr<StdPicture> FromIcon(HICON icon, bool own = true);
  // A 32-bit DIB section of top-down 0xAARRGGBB pixels.
  static std::shared_ptr<StdPicture> FromPixels(int width, int height, const uint32_t* argb);

  int16_t Type() const { return ole_->Type(); }  // 0 none, 1 bitmap, 3 icon
  uint32_t Handle() const { return ole_->Handle(); }
  HPALETTE hPal() const { return ole_->hPal(); }
  int32_t Width() const { return ole_->Width(); }    // HIMETRIC
  int32_t Height() const { return ole_->Height(); }  // HIMETRIC
  int PixelWidth() const;
  int PixelHeight() const;
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                 const RECT* bounds = nullptr) const {
    return ole_->Render(dc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, bounds);
  }
  // The picture object itself (shared with whoever holds it).
  const std::shared_ptr<OlePicture>& Ole() const { return ole_; }
  // Draws the whole picture at its pixel size (bitmaps with the ROP).
  void DrawAt(HDC dc, int x, int y, int w, int h, DWORD rop = 0x00CC0020) const;

 private:
  std::shared_ptr<OlePicture> ole_;
};

using Picture = std::shared_ptr<StdPicture>;

// LoadPicture(file): BMP (every depth, RLE), ICO, CUR and PNG decode here,
// GIF (first frame), JPEG and TIFF (first page) through the codec back ends; ""
// gives an empty picture; a missing file raises 53, a metafile or a file that
// does not decode 481.
Picture LoadPicture(const std::string& file = "");
// The same from bytes in memory (OleLoadPicture; E_FAIL-style failures as
// error 481).
Picture LoadPictureFromBytes(std::span<const uint8_t> bytes);
// The same for a picture that must be small (a thumbnail): one whose headers
// declare a side beyond maxSide, or do not tell its size, raises 481 before
// any pixel memory is taken.
Picture LoadPictureFromBytes(std::span<const uint8_t> bytes, int maxSide);
// LoadResPicture(id, 0 bitmap | 1 icon | 2 cursor): from the embedded
// resources of type "BITMAP", "ICON" or "CURSOR"; a missing one raises 326.
Picture LoadResPicture(int32_t id, int16_t type);

}  // namespace plat::rt
