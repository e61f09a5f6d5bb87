// OLE picture objects for bitmaps and icons.
#include "platform/gdi/olepicture.h"

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"

namespace plat {
using namespace gdi;

namespace {
// HRESULT returned for a null out pointer.
constexpr HRESULT kEPointer = static_cast<HRESULT>(0x80004003u);

// a * b / c rounded half away from zero, in 64 bits.
LONG Scale(int64_t a, int64_t b, int64_t c) {
  int64_t n = a * b;
  // Adding or subtracting half of c before the truncating division rounds half away from zero:
  // PixelsToHimetric(1) is (2540 + 48) / 96 = 26, and -1 gives -26.
  int64_t q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
  return static_cast<LONG>(q);
}
}  // namespace

// 2540 HIMETRIC units per inch against 96 pixels per inch.
LONG PixelsToHimetric(LONG px) { return Scale(px, 2540, 96); }
LONG HimetricToPixels(LONG hm) { return Scale(hm, 96, 2540); }

OlePicture::OlePicture(int16_t type, uint32_t handle, uint32_t hpal, bool own)
    : type_(type), handle_(handle), hpal_(hpal), own_(own) {}

OlePicture::~OlePicture() {
  // Only owned, non-zero handles are released, with the call that matches the picture type.
  if (!own_ || !handle_) return;
  if (type_ == PICTYPE_BITMAP) DeleteObject(HBITMAP(handle_));
  else if (type_ == PICTYPE_ICON) DestroyIcon(HICON(handle_));
}

LONG OlePicture::Width() const {
  if (type_ == PICTYPE_BITMAP) {
    // Size is read from the live handle each time, so a stale handle or another type gives 0.
    if (auto* b = GetBitmapObj(HBITMAP(handle_))) return PixelsToHimetric(b->surface.width);
  } else if (type_ == PICTYPE_ICON) {
    if (auto* i = registry::Get<IconObj>(handle_, ObjKind::Icon)) return PixelsToHimetric(i->width);
  }
  return 0;
}

LONG OlePicture::Height() const {
  if (type_ == PICTYPE_BITMAP) {
    if (auto* b = GetBitmapObj(HBITMAP(handle_))) return PixelsToHimetric(b->surface.height);
  } else if (type_ == PICTYPE_ICON) {
    if (auto* i = registry::Get<IconObj>(handle_, ObjKind::Icon)) return PixelsToHimetric(i->height);
  }
  return 0;
}

HRESULT OlePicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                           LONG cySrc, const RECT*) const {
  if (!GetDCObj(dc)) return E_INVALIDARG;
  if (type_ == PICTYPE_ICON) {
    // Icons draw whole into (x, y, cx, cy); the source rectangle is not used.
    return DrawIconEx(dc, x, y, HICON(handle_), cx, cy, 0, HBRUSH(), DI_NORMAL) ? S_OK : E_INVALIDARG;
  }
  BitmapObj* b = type_ == PICTYPE_BITMAP ? GetBitmapObj(HBITMAP(handle_)) : nullptr;
  if (!b) return E_INVALIDARG;
  // HIMETRIC source, origin bottom left, to pixels from the top.
  const int64_t hmH = PixelsToHimetric(b->surface.height);
  int sx = HimetricToPixels(xSrc), sw = HimetricToPixels(cxSrc);
  // Flipping the y axis: for a bitmap 100 pixels tall hmH is 2646, and the whole picture (ySrc
  // 2646, cySrc -2646) gives sy 0 and sh 100.
  int sy = HimetricToPixels(static_cast<LONG>(hmH - ySrc)), sh = HimetricToPixels(-cySrc);
  // Read the bitmap through a DC over its pixels, wherever it is selected.
  auto src = std::make_unique<DCObj>();
  // A read-only DC is registered just for this call so StretchBlt can reach the bitmap by handle;
  // it is removed right after.
  src->kind = DCObj::Kind::Window;
  src->surfaceOverride = &b->surface;
  src->readOnly = true;
  HDC mem(registry::Add(ObjKind::DC, std::move(src)));
  BOOL ok = StretchBlt(dc, x, y, cx, cy, mem, sx, sy, sw, sh, SRCCOPY);
  registry::Remove(mem.v);
  return ok ? S_OK : E_INVALIDARG;
}

HRESULT OleCreatePictureIndirect(const PICTDESC* desc, BOOL own, std::shared_ptr<OlePicture>* out) {
  if (!out) return kEPointer;
  // Cleared first so every failure leaves *out empty.
  out->reset();
  if (!desc || desc->cbSizeofstruct != 16) return E_INVALIDARG;
  // The cast makes a picType of 0xFFFFFFFF read as PICTYPE_UNINITIALIZED.
  int16_t type = static_cast<int16_t>(desc->picType);
  switch (type) {
    // Empty pictures own no handle.
    case PICTYPE_UNINITIALIZED:
    case PICTYPE_NONE:
      *out = std::make_shared<OlePicture>(PICTYPE_NONE, 0, 0, false);
      return S_OK;
    case PICTYPE_BITMAP:
      if (!GetBitmapObj(HBITMAP(desc->handle))) return E_INVALIDARG;
      // A palette is checked only when one is given.
      if (desc->hpal && !registry::Get<PaletteObj>(desc->hpal, ObjKind::Palette)) return E_INVALIDARG;
      *out = std::make_shared<OlePicture>(type, desc->handle, desc->hpal, own != FALSE);
      return S_OK;
    case PICTYPE_ICON:
      // An icon picture needs a live icon handle and carries no palette.
      if (!registry::Get<IconObj>(desc->handle, ObjKind::Icon)) return E_INVALIDARG;
      *out = std::make_shared<OlePicture>(type, desc->handle, 0, own != FALSE);
      return S_OK;
    case PICTYPE_METAFILE:
    case PICTYPE_ENHMETAFILE: return E_NOTIMPL;
    default: return E_INVALIDARG;
  }
}

}  // namespace plat
