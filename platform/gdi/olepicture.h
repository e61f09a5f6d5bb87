// OLE picture objects over bitmaps and icons: handle, palette, type, size in
// HIMETRIC (0.01 mm; 96 pixels per inch) and rendering. Metafile pictures
// are not provided (types 2 and 4 are refused).
#pragma once

#include <memory>

#include "platform/base/guid.h"
#include "platform/base/types.h"

namespace plat {

inline constexpr int16_t PICTYPE_UNINITIALIZED = -1, PICTYPE_NONE = 0, PICTYPE_BITMAP = 1,
                         PICTYPE_METAFILE = 2, PICTYPE_ICON = 3, PICTYPE_ENHMETAFILE = 4;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

// The 16-byte picture description: size (16), type, handle, palette (bitmaps).
struct PICTDESC {
  UINT cbSizeofstruct = 16;
  UINT picType = 0;
  uint32_t handle = 0;  // HBITMAP or HICON value
  uint32_t hpal = 0;    // HPALETTE value (bitmaps only)
};

class OlePicture {
 public:
  OlePicture(int16_t type, uint32_t handle, uint32_t hpal, bool own);
  ~OlePicture();
  OlePicture(const OlePicture&) = delete;
  OlePicture& operator=(const OlePicture&) = delete;

  uint32_t Handle() const { return handle_; }
  HPALETTE hPal() const { return HPALETTE(hpal_); }
  int16_t Type() const { return type_; }
  // Size in HIMETRIC units (pixels x 2540 / 96, rounded); 0 for an empty picture.
  LONG Width() const;
  LONG Height() const;
  // Draws the part (xSrc, ySrc, cxSrc, cySrc) of the picture, in HIMETRIC with
  // the origin at the bottom left (so the whole picture is 0, Height, Width,
  // -Height), into (x, y, cx, cy) of dc; bitmaps stretch with the DC's mode,
  // icons draw whole. S_OK, or E_INVALIDARG for a bad DC or an empty picture.
  HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                 const RECT* bounds) const;
  // Gives the handle up: the picture no longer deletes it.
  void Disown() { own_ = false; }

 private:
  int16_t type_;
  uint32_t handle_, hpal_;
  bool own_;
};

// A picture over desc's bitmap or icon (PICTYPE_NONE / UNINITIALIZED: an
// empty picture). With own, releasing the picture deletes the handle.
// E_INVALIDARG for a bad description or a stale handle, E_NOTIMPL for
// metafiles, E_POINTER for a null out.
HRESULT OleCreatePictureIndirect(const PICTDESC* desc, BOOL own, std::shared_ptr<OlePicture>* out);

// Pixels to HIMETRIC and back (D14).
LONG PixelsToHimetric(LONG px);
LONG HimetricToPixels(LONG hm);

}  // namespace plat
