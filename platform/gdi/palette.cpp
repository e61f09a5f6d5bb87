// Logical palettes. The display is a true-colour device: selecting and
// realising a palette is recorded and maps nothing.
#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {
// SelectPalette calls it with +1 for the palette selected and -1 for the one it replaces.
void HoldPalette(uint32_t v, int delta);  // dc.cpp
}

namespace plat {
using namespace gdi;

namespace {
HPALETTE AddPalette(std::unique_ptr<PaletteObj> p) {
  return HPALETTE(registry::Add(ObjKind::Palette, std::move(p)));
}
}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  // Only version 0x300 descriptions with at least one entry are accepted.
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HPALETTE();
  }
  auto p = std::make_unique<PaletteObj>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return AddPalette(std::move(p));
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* p = registry::Get<PaletteObj>(pal.v, ObjKind::Palette);
  if (!p) return 0;
  UINT n = static_cast<UINT>(p->entries.size());
  // A null buffer asks for the entry count.
  if (!entries) return n;
  if (start >= n) return 0;
  // The copy stops at the palette's end: 10 entries, start 8 and count 5 copy 2.
  UINT done = std::min(count, n - start);
  for (UINT i = 0; i < done; ++i) entries[i] = p->entries[start + i];
  return done;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
  auto* p = registry::Get<PaletteObj>(pal.v, ObjKind::Palette);
  // CLR_INVALID for a bad handle or a palette without entries.
  if (!p || p->entries.empty()) return CLR_INVALID;
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  UINT best = 0;
  int bestD = 0x7FFFFFFF;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    int d = dr * dr + dg * dg + db * db;
    // Strict < keeps the lowest index among equally near entries.
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

HPALETTE CreateHalftonePalette(HDC dc) {
  // A null DC is allowed; a non-null one must be valid.
  if (dc && !GetDCObj(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HPALETTE();
  }
  auto p = std::make_unique<PaletteObj>();
  p->entries.reserve(256);
  // The 6 × 6 × 6 cube steps each channel by 51 from 0 to 255, 216 entries; the greys below bring
  // the total to 256.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p->entries.push_back(PALETTEENTRY{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                          static_cast<BYTE>(b * 51), 0});
  // 40 greys between the cube's own greys: round(k * 255 / 41).
  for (int k = 1; k <= 40; ++k) {
    // Doubling numerator and denominator rounds to nearest: k = 1 gives 551 / 82 = 6.
    BYTE v = static_cast<BYTE>((k * 255 * 2 + 41) / 82);
    p->entries.push_back(PALETTEENTRY{v, v, v, 0});
  }
  return AddPalette(std::move(p));
}

// No system palette entries are reported.
UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) { return 0; }

HPALETTE SelectPalette(HDC dc, HPALETTE pal, BOOL) {
  DCObj* d = GetDCObj(dc);
  if (!d || !registry::Get<PaletteObj>(pal.v, ObjKind::Palette)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HPALETTE();
  }
  uint32_t old = d->palette;
  // The new palette is held before the old one is released.
  HoldPalette(pal.v, +1);
  HoldPalette(old, -1);
  d->palette = pal.v;
  return HPALETTE(old);
}

// Nothing is mapped, so a valid DC reports 0 entries realised and an invalid one gets all bits
// set.
UINT RealizePalette(HDC dc) { return GetDCObj(dc) ? 0u : 0xFFFFFFFFu; }

}  // namespace plat
