// Device contexts, stock objects, selection and the object calls.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_text.h"

namespace plat {
namespace gdi {
namespace {

// Screen size reported by GetDeviceCaps for HORZRES and VERTRES; SetScreenSize replaces it, and
// nothing else here reads it.
SIZE g_screen{1024, 768};

constexpr int kStockCount = 18;
// One lazily created handle per stock index, where 0 means not made yet. An in-range index that
// MakeStock has no case for stays 0, so it is retried on every call and keeps returning 0.
uint32_t g_stock[kStockCount] = {};
uint32_t g_stockBitmap = 0;

// Builds and registers the object for one stock index, flagging it stock so DeleteObject leaves it
// in place. SYSTEM_FONT and DEFAULT_GUI_FONT both take SystemLogFont(), but because handles are
// cached per index they become two separate registry objects.
uint32_t MakeStock(int i) {
  auto brush = [](int style, COLORREF c) {
    auto b = std::make_unique<BrushObj>();
    b->style = style;
    b->color = c;
    b->stock = true;
    return registry::Add(ObjKind::Brush, std::move(b));
  };
  auto pen = [](int style, COLORREF c) {
    auto p = std::make_unique<PenObj>();
    p->style = style;
    p->width = 1;
    p->color = c;
    p->stock = true;
    return registry::Add(ObjKind::Pen, std::move(p));
  };
  switch (i) {
    case WHITE_BRUSH: return brush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH: return brush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH: return brush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH: return brush(BS_SOLID, 0x404040);
    case BLACK_BRUSH: return brush(BS_SOLID, 0x000000);
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, 0xFFFFFF);
    case BLACK_PEN: return pen(PS_SOLID, 0x000000);
    case NULL_PEN: return pen(PS_NULL, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto f = std::make_unique<FontObj>();
      f->lf = SystemLogFont();
      f->stock = true;
      return registry::Add(ObjKind::Font, std::move(f));
    }
    case DEFAULT_PALETTE: {
      // The twenty default entries are copied in order, each with flags 0.
      static const uint8_t kDefault[20][3] = {
          {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
          {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
          {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
          {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
      auto p = std::make_unique<PaletteObj>();
      for (auto& e : kDefault) p->entries.push_back(PALETTEENTRY{e[0], e[1], e[2], 0});
      p->stock = true;
      return registry::Add(ObjKind::Palette, std::move(p));
    }
    default: return 0;
  }
}

template <class T>
void Hold(uint32_t v, ObjKind k, int delta) {
  // A handle that does not resolve to a T of kind k is ignored. The count never drops below zero:
  // InitDCDefaults assigns its stock objects without Hold, and ReleaseDCObjects still releases
  // them, so the floor keeps those counts at zero.
  if (T* o = registry::Get<T>(v, k)) {
    if (delta > 0) ++o->selectCount;
    else if (o->selectCount > 0) --o->selectCount;
  }
}

// Puts pen, brush or font obj into the DC's slot; the DC holds it and lets
// the old one go. Returns the old one.
template <class T>
HGDIOBJ Swap(uint32_t& slot, uint32_t obj, ObjKind k) {
  const uint32_t old = slot;
  // The new object is held before the old one is released. Selecting the object already in the
  // slot therefore leaves its count unchanged, instead of letting it touch zero in between.
  Hold<T>(obj, k, +1);
  Hold<T>(old, k, -1);
  slot = obj;
  return HGDIOBJ(old);
}

// What DeleteObject may do with an object (D18): stock objects are permanent
// (TRUE without effect), objects selected into a DC stay (FALSE).
enum class Deletion { Allowed, Stock, Selected };
template <class T>
Deletion CanDelete(uint32_t v, ObjKind k) {
  const T* o = registry::Get<T>(v, k);
  // Stock is tested first, so a stock object reports Stock even while it is selected into a DC.
  if (o->stock) return Deletion::Stock;
  return o->selectCount ? Deletion::Selected : Deletion::Allowed;
}

}  // namespace

DCObj* GetDCObj(HDC dc) {
  // Memory DCs are returned as they are; only window DCs refresh their clip lazily. The stale flag
  // is cleared before refreshClip runs, so a GetDCObj reached from inside that callback does not
  // call it again.
  if (auto* d = registry::Get<DCObj>(dc.v, ObjKind::MemDC)) return d;
  DCObj* d = registry::Get<DCObj>(dc.v, ObjKind::DC);
  if (d && d->clipStale && d->refreshClip) {
    d->clipStale = false;
    d->refreshClip(dc.v);
  }
  return d;
}

BitmapObj* GetBitmapObj(HBITMAP bmp) { return registry::Get<BitmapObj>(bmp.v, ObjKind::Bitmap); }

Surface* DCSurface(DCObj* dc) {
  if (!dc) return nullptr;
  // An override surface takes precedence over any selected bitmap, and touched records that it was
  // used. composeOnUse is moved out and emptied before it runs, so it runs at most once even if it
  // reaches DCSurface again.
  if (dc->surfaceOverride) {
    dc->touched = true;
    if (dc->composeOnUse) {
      auto compose = std::move(dc->composeOnUse);
      dc->composeOnUse = nullptr;
      compose();
    }
    return dc->surfaceOverride;
  }
  BitmapObj* b = registry::Get<BitmapObj>(dc->bitmap, ObjKind::Bitmap);
  return b ? &b->surface : nullptr;
}

POINT DCOffset(const DCObj* dc) {
  // Logical-to-surface offset. For example, device origin (10, 20) and viewport origin (5, -5) map
  // logical (0, 0) to surface (15, 15).
  return POINT{dc->deviceOrigin.x + dc->viewportOrg.x, dc->deviceOrigin.y + dc->viewportOrg.y};
}

RegionData DCClip(DCObj* dc) {
  RegionData r;
  Surface* s = DCSurface(dc);
  if (!s) return r;
  // The region starts as the whole surface, so drawing stays inside its bounds; with no surface
  // the result is empty. systemClip is combined as stored, while the DC's own clip is relative to
  // the device origin and is shifted into surface coordinates first.
  r.rects.push_back(RECT{0, 0, s->width, s->height});
  if (dc->systemClip) r = CombineRegions(r, *dc->systemClip, 1);
  if (dc->clip) {
    RegionData c = *dc->clip;
    if (dc->deviceOrigin.x || dc->deviceOrigin.y) OffsetRegion(c, dc->deviceOrigin.x, dc->deviceOrigin.y);
    r = CombineRegions(r, c, 1);
  }
  return r;
}

uint32_t StockObject(int i) {
  // Negative or too-large indices return 0 without touching the cache.
  if (i < 0 || i >= kStockCount) return 0;
  if (!g_stock[i]) g_stock[i] = MakeStock(i);
  return g_stock[i];
}

uint32_t StockBitmap() {
  // A single 1x1 monochrome bitmap is the first selection of every memory DC. Because it is stock
  // it is never marked selectedInto, so any number of DCs can hold it at once.
  if (!g_stockBitmap) {
    auto b = MakeBitmap(1, 1, 1, true, BitmapObj::Kind::Monochrome);
    b->stock = true;
    g_stockBitmap = registry::Add(ObjKind::Bitmap, std::move(b));
  }
  return g_stockBitmap;
}

void InitDCDefaults(DCObj& dc) {
  // Defaults are stored without raising selection counts. Window DCs get no bitmap here.
  dc.pen = StockObject(BLACK_PEN);
  dc.brush = StockObject(WHITE_BRUSH);
  dc.font = StockObject(DEFAULT_GUI_FONT);
  dc.palette = StockObject(DEFAULT_PALETTE);
  if (dc.kind == DCObj::Kind::Memory) dc.bitmap = StockBitmap();
}

void ReleaseDCObjects(DCObj& dc) {
  // Drops this DC's hold on each selected object. A non-stock bitmap is freed for selection
  // elsewhere and for deletion, and every slot is then zeroed.
  Hold<PenObj>(dc.pen, ObjKind::Pen, -1);
  Hold<BrushObj>(dc.brush, ObjKind::Brush, -1);
  Hold<FontObj>(dc.font, ObjKind::Font, -1);
  Hold<PaletteObj>(dc.palette, ObjKind::Palette, -1);
  if (BitmapObj* b = registry::Get<BitmapObj>(dc.bitmap, ObjKind::Bitmap))
    if (!b->stock) b->selectedInto = 0;
  dc.pen = dc.brush = dc.font = dc.palette = dc.bitmap = 0;
}

void SetScreenSize(int width, int height) { g_screen = SIZE{width, height}; }
SIZE ScreenSize() { return g_screen; }

// Palette selection bookkeeping for palette.cpp.
void HoldPalette(uint32_t v, int delta) { Hold<PaletteObj>(v, ObjKind::Palette, delta); }

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC dc) {
  // A null dc is accepted. A non-null one must be a live DC, but only its validity is checked and
  // nothing is taken from it.
  if (dc && !GetDCObj(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HDC();
  }
  auto d = std::make_unique<DCObj>();
  d->kind = DCObj::Kind::Memory;
  InitDCDefaults(*d);
  return HDC(registry::Add(ObjKind::MemDC, std::move(d)));
}

BOOL DeleteDC(HDC dc) {
  // Only memory DCs are found here, so a window DC handle fails with ERROR_INVALID_HANDLE. Objects
  // are released before the DC leaves the registry, so their counts and bitmap ownership drop
  // first.
  DCObj* d = registry::Get<DCObj>(dc.v, ObjKind::MemDC);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleaseDCObjects(*d);
  registry::Remove(dc.v);
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  DCObj* d = GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HGDIOBJ();
  }
  // Dispatch goes by the handle's registered kind. Palettes and unknown handles reach the default
  // branch and fail.
  switch (registry::KindOf(obj.v)) {
    case ObjKind::Bitmap: {
      // Bitmaps go only into memory DCs. Reselecting the current bitmap returns it unchanged. A
      // non-stock bitmap owned by another DC is refused with a null handle and no error code. On
      // success the old bitmap's owner is cleared and the new one records this DC, so a non-stock
      // bitmap sits in at most one DC.
      if (d->kind != DCObj::Kind::Memory) return HGDIOBJ();
      BitmapObj* b = GetBitmapObj(HBITMAP(obj.v));
      uint32_t old = d->bitmap;
      if (old == obj.v) return HGDIOBJ(old);
      if (!b->stock && b->selectedInto != 0) return HGDIOBJ();  // held by another DC
      if (BitmapObj* ob = registry::Get<BitmapObj>(old, ObjKind::Bitmap))
        if (!ob->stock) ob->selectedInto = 0;
      if (!b->stock) b->selectedInto = dc.v;
      d->bitmap = obj.v;
      return HGDIOBJ(old);
    }
    case ObjKind::Pen: return Swap<PenObj>(d->pen, obj.v, ObjKind::Pen);
    case ObjKind::Brush: return Swap<BrushObj>(d->brush, obj.v, ObjKind::Brush);
    case ObjKind::Font: return Swap<FontObj>(d->font, obj.v, ObjKind::Font);
    case ObjKind::Region: {
      auto* r = registry::Get<RegionObj>(obj.v, ObjKind::Region);
      // SelectClipRegion's int result is handed back in the handle type. Regions keep no selection
      // count, which is why DeleteObject always removes them.
      return HGDIOBJ(static_cast<uint32_t>(SelectClipRegion(*d, &r->data)));
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return HGDIOBJ();
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DCObj* d = GetDCObj(dc);
  if (!d) return HGDIOBJ();
  switch (type) {
    case OBJ_PEN: return HGDIOBJ(d->pen);
    case OBJ_BRUSH: return HGDIOBJ(d->brush);
    case OBJ_PAL: return HGDIOBJ(d->palette);
    case OBJ_FONT: return HGDIOBJ(d->font);
    // The shared stock bitmap reads as a null handle, so a memory DC with nothing selected reports
    // no bitmap.
    case OBJ_BITMAP: return d->bitmap == g_stockBitmap ? HGDIOBJ() : HGDIOBJ(d->bitmap);
    default: return HGDIOBJ();
  }
}

int GetObject(HGDIOBJ obj, int size, void* buffer) {
  // Size protocol: a null buffer asks for the byte count. A buffer smaller than n gets nothing and
  // 0; otherwise n bytes are copied.
  auto put = [&](const void* src, int n) -> int {
    if (!buffer) return n;
    if (size < n) return 0;
    std::memcpy(buffer, src, static_cast<size_t>(n));
    return n;
  };
  switch (registry::KindOf(obj.v)) {
    case ObjKind::Bitmap: {
      const BitmapObj* b = GetBitmapObj(HBITMAP(obj.v));
      const Surface& s = b->surface;
      DIBSECTION ds{};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = s.width;
      ds.dsBm.bmHeight = s.height;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = static_cast<WORD>(s.bpp);
      // A DIB section reports its stride, bits and header; headerHeight keeps the creation height,
      // sign included. A size query answers with the full DIBSECTION size, and a buffer too small
      // for that receives only the BITMAP part, if it fits.
      if (b->kind == BitmapObj::Kind::DIBSection) {
        ds.dsBm.bmWidthBytes = s.stride;
        ds.dsBm.bmBits = s.bits;
        ds.dsBmih.biWidth = s.width;
        ds.dsBmih.biHeight = b->headerHeight;
        ds.dsBmih.biBitCount = static_cast<WORD>(s.bpp);
        ds.dsBmih.biCompression = BI_RGB;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(static_cast<uint64_t>(s.stride) * s.height);
        ds.dsBmih.biClrUsed = s.bpp <= 8 ? static_cast<DWORD>(s.colorTable.size()) : 0;
        if (!buffer) return static_cast<int>(sizeof(DIBSECTION));
        if (size >= static_cast<int>(sizeof(DIBSECTION))) return put(&ds, sizeof(DIBSECTION));
        return put(&ds.dsBm, sizeof(BITMAP));
      }
      // Other bitmaps report rows padded to an even byte count and no bits pointer, since ds was
      // zeroed. Width 10 at 24 bpp gives (240 + 15) / 16 * 2 = 30 bytes.
      ds.dsBm.bmWidthBytes = static_cast<LONG>(((int64_t{s.width} * s.bpp + 15) / 16) * 2);
      return put(&ds.dsBm, sizeof(BITMAP));
    }
    case ObjKind::Brush: {
      const auto* b = registry::Get<BrushObj>(obj.v, ObjKind::Brush);
      LOGBRUSH lb;
      lb.lbStyle = static_cast<UINT>(b->style);
      lb.lbColor = b->color;
      lb.lbHatch = static_cast<ULONG_PTR>(b->hatch);
      return put(&lb, sizeof lb);
    }
    case ObjKind::Pen: {
      const auto* p = registry::Get<PenObj>(obj.v, ObjKind::Pen);
      LOGPEN lp;
      lp.lopnStyle = static_cast<UINT>(p->style);
      lp.lopnWidth = POINT{p->width, 0};
      lp.lopnColor = p->color;
      return put(&lp, sizeof lp);
    }
    case ObjKind::Font: {
      const auto* f = registry::Get<FontObj>(obj.v, ObjKind::Font);
      return put(&f->lf, sizeof f->lf);
    }
    case ObjKind::Palette: {
      const auto* p = registry::Get<PaletteObj>(obj.v, ObjKind::Palette);
      // A palette yields only its entry count, as a WORD.
      WORD n = static_cast<WORD>(p->entries.size());
      return put(&n, sizeof n);
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}

DWORD GetObjectType(HGDIOBJ obj) {
  switch (registry::KindOf(obj.v)) {
    case ObjKind::Pen: return OBJ_PEN;
    case ObjKind::Brush: return OBJ_BRUSH;
    case ObjKind::Font: return OBJ_FONT;
    case ObjKind::Bitmap: return OBJ_BITMAP;
    case ObjKind::Region: return OBJ_REGION;
    case ObjKind::Palette: return OBJ_PAL;
    case ObjKind::MemDC: return OBJ_MEMDC;
    case ObjKind::DC: return OBJ_DC;
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
  }
}

DWORD GetObjectType(HDC dc) { return GetObjectType(HGDIOBJ(dc.v)); }

HGDIOBJ GetStockObject(int index) { return HGDIOBJ(StockObject(index)); }

BOOL DeleteObject(HGDIOBJ obj) {
  const uint32_t v = obj.v;
  Deletion can = Deletion::Allowed;
  switch (registry::KindOf(v)) {
    case ObjKind::Bitmap: {
      const BitmapObj* b = GetBitmapObj(HBITMAP(v));
      // A bitmap counts as selected only while the DC recorded in selectedInto still exists in the
      // registry. One left marked by a DC that is gone can still be deleted.
      if (b->stock) can = Deletion::Stock;
      else if (b->selectedInto != 0 && registry::FindAny(b->selectedInto)) can = Deletion::Selected;
      break;
    }
    case ObjKind::Pen: can = CanDelete<PenObj>(v, ObjKind::Pen); break;
    case ObjKind::Brush: can = CanDelete<BrushObj>(v, ObjKind::Brush); break;
    case ObjKind::Font: can = CanDelete<FontObj>(v, ObjKind::Font); break;
    case ObjKind::Palette: can = CanDelete<PaletteObj>(v, ObjKind::Palette); break;
    // Regions have no stock or selection state and are always removed.
    case ObjKind::Region: break;
    default: SetLastError(ERROR_INVALID_HANDLE); return FALSE;
  }
  // Stock objects report success without being removed; selected objects report failure and stay.
  if (can == Deletion::Stock) return TRUE;
  if (can == Deletion::Selected) return FALSE;
  registry::Remove(v);
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  // Only the DC's validity is checked. Every live DC gets the same answers: g_screen for the
  // resolution and fixed values for the rest.
  if (!GetDCObj(dc)) return 0;
  switch (index) {
    case HORZRES: return g_screen.cx;
    case VERTRES: return g_screen.cy;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

// ---- state ---------------------------------------------------------------------
namespace {

// One DC state value: set when the DC is live and the value valid (the old
// value back, else `fail`), or read (`fail` for a bad DC).
template <class T>
T SetState(HDC dc, T DCObj::*field, T v, bool valid, T fail) {
  DCObj* d = GetDCObj(dc);
  // A bad DC or a rejected value leaves the field as it is and returns fail.
  if (!d || !valid) return fail;
  const T old = d->*field;
  d->*field = v;
  return old;
}
template <class T>
T GetState(HDC dc, T DCObj::*field, T fail) {
  const DCObj* d = GetDCObj(dc);
  return d ? d->*field : fail;
}

}  // namespace

COLORREF SetBkColor(HDC dc, COLORREF c) { return SetState(dc, &DCObj::bkColor, c, true, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return GetState(dc, &DCObj::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC dc, COLORREF c) { return SetState(dc, &DCObj::textColor, c, true, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return GetState(dc, &DCObj::textColor, CLR_INVALID); }
int SetBkMode(HDC dc, int mode) {
  // Only TRANSPARENT and OPAQUE are stored. Anything else returns 0 and keeps the current mode.
  return SetState(dc, &DCObj::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC dc) { return GetState(dc, &DCObj::bkMode, 0); }
int SetROP2(HDC dc, int rop2) { return SetState(dc, &DCObj::rop2, rop2, rop2 >= R2_BLACK && rop2 <= R2_WHITE, 0); }
int GetROP2(HDC dc) { return GetState(dc, &DCObj::rop2, 0); }
// MM_TEXT is the only mapping mode accepted, so no scaling ever applies between logical and device
// units.
int SetMapMode(HDC dc, int mode) { return SetState(dc, &DCObj::mapMode, mode, mode == MM_TEXT, 0); }
int GetMapMode(HDC dc) { return GetState(dc, &DCObj::mapMode, 0); }
int SetStretchBltMode(HDC dc, int mode) {
  return SetState(dc, &DCObj::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC dc) { return GetState(dc, &DCObj::stretchMode, 0); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
  DCObj* d = GetDCObj(dc);
  if (!d) return FALSE;
  // Unlike OffsetViewportOrgEx, the new origin is stored exactly as given, with no range handling.
  if (old) *old = d->viewportOrg;
  d->viewportOrg = POINT{x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC dc, POINT* org) {
  DCObj* d = GetDCObj(dc);
  if (!d || !org) return FALSE;
  *org = d->viewportOrg;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old) {
  DCObj* d = GetDCObj(dc);
  if (!d) return FALSE;
  if (old) *old = d->viewportOrg;
  // Moved as far as the coordinate range goes.
  auto add = [](LONG v, int dv) {
    // The sum is formed in 64 bits and then clamped. An x of INT32_MAX - 5 moved by 10 stops at
    // INT32_MAX instead of wrapping.
    return static_cast<LONG>(std::clamp<int64_t>(int64_t{v} + dv, INT32_MIN, INT32_MAX));
  };
  d->viewportOrg = POINT{add(d->viewportOrg.x, dx), add(d->viewportOrg.y, dy)};
  return TRUE;
}

}  // namespace plat
