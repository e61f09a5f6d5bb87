// Icons and cursors: CreateIconIndirect, GetIconInfo, DrawIconEx, DestroyIcon.
#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat {
using namespace gdi;

namespace {

// An all-zero alpha channel counts as no alpha, so such icons are drawn through the mask instead
// of blended to nothing.
bool HasAlpha(const Surface& s) {
  if (s.bpp != 32 || !s.hasAlpha) return false;
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* r = s.Row(y);
    for (int x = 0; x < s.width; ++x)
      if (r[x * 4 + 3]) return true;
  }
  return false;
}

// Rounds x / 255 to nearest: 255 * 128 = 32640 gives 32767 / 255 = 128.
inline uint32_t Div255(uint32_t x) { return (x + 127) / 255; }

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HICON();
  }
  BitmapObj* mask = GetBitmapObj(info->hbmMask);
  BitmapObj* color = info->hbmColor ? GetBitmapObj(info->hbmColor) : nullptr;
  // The mask bitmap is required; the colour bitmap may be absent, but a non-null colour handle
  // must be valid.
  if (!mask || (info->hbmColor && !color)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HICON();
  }
  auto ic = std::make_unique<IconObj>();
  ic->fIcon = info->fIcon != FALSE;
  ic->mask = CopyBitmap(*mask);
  // On a failed copy ic is freed by its unique_ptr and a null handle is returned.
  if (!ic->mask) return HICON();
  if (color) {
    ic->color = CopyBitmap(*color);
    if (!ic->color) return HICON();
    ic->width = color->surface.width;
    ic->height = color->surface.height;
  } else {
    // Monochrome: the mask holds the AND half on top of the XOR half.
    ic->width = mask->surface.width;
    // A mask of height 1 halves to 0 and is refused.
    ic->height = mask->surface.height / 2;
    if (ic->height <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return HICON();
    }
  }
  // Icons keep their hot spot in the centre.
  ic->xHotspot = ic->fIcon ? static_cast<uint32_t>(ic->width / 2) : info->xHotspot;
  ic->yHotspot = ic->fIcon ? static_cast<uint32_t>(ic->height / 2) : info->yHotspot;
  // The registry takes ownership of the icon object.
  return HICON(registry::Add(ObjKind::Icon, std::move(ic)));
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  auto* ic = registry::Get<IconObj>(icon.v, ObjKind::Icon);
  if (!ic || !info) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Each call yields a new bitmap handle for the caller; a missing colour bitmap, as in monochrome
  // icons, gives a null handle.
  auto copy = [](const std::shared_ptr<BitmapObj>& b) -> HBITMAP {
    if (!b) return HBITMAP();
    auto c = CopyBitmap(*b);
    if (!c) return HBITMAP();
    auto u = std::make_unique<BitmapObj>();
    *u = std::move(*c);
    return AddBitmap(std::move(u));
  };
  // Failed copies leave null handles, but the call still returns TRUE.
  info->fIcon = ic->fIcon ? TRUE : FALSE;
  info->xHotspot = ic->xHotspot;
  info->yHotspot = ic->yHotspot;
  info->hbmMask = copy(ic->mask);
  info->hbmColor = copy(ic->color);
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int w, int h, UINT, HBRUSH, UINT flags) {
  DCObj* d = GetDCObj(dc);
  auto* ic = registry::Get<IconObj>(icon.v, ObjKind::Icon);
  if (!d || !ic) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface* s = DCSurface(d);
  if (!s || d->readOnly) return FALSE;
  // Zero width or height means the icon's own size; negative sizes fail.
  if (w == 0) w = ic->width;
  if (h == 0) h = ic->height;
  if (w < 0 || h < 0) return FALSE;
  // Only the DI_MASK and DI_IMAGE bits count; with neither there is nothing to draw, which is
  // success.
  flags &= DI_NORMAL;
  if (!flags) return TRUE;
  RegionData clip = DCClip(d);
  POINT o = DCOffset(d);
  // Widened to 64 bits so adding the DC offset cannot overflow int.
  const int64_t dx0 = int64_t{x} + o.x, dy0 = int64_t{y} + o.y;
  const int iw = ic->width, ih = ic->height;

  // Blending is taken only when the image is asked for and the colour bitmap has some nonzero
  // alpha; this path ignores DI_MASK.
  if (ic->color && (flags & DI_IMAGE) && HasAlpha(ic->color->surface)) {
    // Straight alpha over the destination.
    const Surface& cs = ic->color->surface;
    RECT vis;
    if (!VisibleRect(clip, dx0, dy0, dx0 + w, dy0 + h, vis)) return TRUE;
    const int colLo = vis.left, colHi = vis.right, rowLo = vis.top, rowHi = vis.bottom;
    PixelPacker pack(*s);
    const bool dstAlpha = s->bpp == 32 && s->hasAlpha;
    // Icon columns of the visible columns (mapping M), read per icon row.
    const int n = colHi - colLo;
    std::vector<int> cols(static_cast<size_t>(n));
    // Destination columns are mapped to icon columns once, rows per row; without stretching the
    // mapping is the identity.
    for (int i = 0; i < n; ++i) {
      const int64_t k = colLo + i - dx0;
      cols[static_cast<size_t>(i)] = static_cast<int>(w == iw ? k : MapM(k, iw, w));
    }
    std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
    MappedRow fetch;
    for (int yy = rowLo; yy < rowHi; ++yy) {
      int sy = static_cast<int>(h == ih ? yy - dy0 : MapM(yy - dy0, ih, h));
      fetch.Colors(cs, sy, cols.data(), n, src.data());
      ForEachSpan(clip, yy, colLo, colHi, [&](int a, int b) {
        uint32_t* dv = dst.data() + (a - colLo);
        // Destination pixels are read into dst so each span blends over what is already there.
        LoadColors(*s, yy, a, b - a, dv);
        for (int i = 0; i < b - a; ++i) {
          uint32_t sv = src[static_cast<size_t>(a - colLo + i)];
          uint32_t al = sv >> 24, dd = dv[i], out = 0;
          // Each colour channel is s * a + d * (255 - a) over 255: s = 200, d = 100, a = 128 gives
          // 38300, rounded to 150.
          for (int sh = 0; sh < 24; sh += 8)
            out |= Div255(((sv >> sh) & 0xFF) * al + ((dd >> sh) & 0xFF) * (255 - al)) << sh;
          // Destination alpha becomes a + da * (255 - a) / 255, which is never below da.
          if (dstAlpha) out |= Div255(al * 255 + (dd >> 24) * (255 - al)) << 24;
          dv[i] = pack(out);
        }
        StoreRow(*s, yy, a, b - a, dv);
      });
    }
    return TRUE;
  }

  // Mask AND, then colour XOR; masks read black for 0 and white for 1.
  DCObj plain = *d;
  // plain is a copy, so the caller's DC keeps its colours; with text black and background white,
  // SRCAND blackens where the mask reads black and leaves the rest.
  plain.textColor = 0x000000;
  plain.bkColor = 0xFFFFFF;
  BlitDest bd{s, &clip, &plain};
  BlitSrc ms{&ic->mask->surface, 0xFFFFFF};
  const int64_t xi = dx0, yi = dy0;
  if (flags & DI_MASK) Transfer(bd, xi, yi, w, h, &ms, 0, 0, iw, ih, SRCAND, COLORONCOLOR);
  if (flags & DI_IMAGE) {
    // After the mask the image is XORed in; drawn alone it is copied.
    DWORD rop = (flags & DI_MASK) ? SRCINVERT : SRCCOPY;
    if (ic->color) {
      BlitSrc cs{&ic->color->surface, 0xFFFFFF};
      Transfer(bd, xi, yi, w, h, &cs, 0, 0, iw, ih, rop, COLORONCOLOR);
    } else {
      // A monochrome icon's image is the mask's lower half, rows ih to 2 * ih.
      Transfer(bd, xi, yi, w, h, &ms, 0, ih, iw, ih, rop, COLORONCOLOR);
    }
  }
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  if (!registry::Get<IconObj>(icon.v, ObjKind::Icon)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle is checked first, so a stale handle fails with ERROR_INVALID_HANDLE instead of
  // reaching Remove.
  registry::Remove(icon.v);
  return TRUE;
}

// Cursors are icon objects, so they share destruction.
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

}  // namespace plat
