// The fixed system colour table, GetSysColor(Brush) and OleTranslateColor.
#include "platform/gdi/syscolor.h"

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {
namespace {

// The number of system colours, which are indices 0 through 30.
constexpr int kCount = 31;

// The table is writable so that SetSysColorForTest can change entries.
COLORREF g_table[kCount] = {
    RGB(212, 208, 200), RGB(0, 78, 152),    RGB(0, 84, 227),    RGB(122, 150, 223), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(49, 106, 197),  RGB(255, 255, 255),
    RGB(236, 233, 216), RGB(172, 168, 153), RGB(172, 168, 153), RGB(0, 0, 0),       RGB(216, 228, 248),
    RGB(255, 255, 255), RGB(113, 111, 100), RGB(241, 239, 226), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(61, 149, 255),  RGB(157, 185, 235), RGB(49, 106, 197),
    RGB(236, 233, 216)};

// Registry handle of the brush for each index, made on demand by GetSysColorBrush; 0 until then.
uint32_t g_brushes[kCount] = {};

}  // namespace

// Any index out of range gives 0, which is black.
COLORREF SysColor(int index) { return index >= 0 && index < kCount ? g_table[index] : 0; }

// The top byte is masked off. A brush already handed out for the index follows the new colour,
// because its BrushObj is updated in place.
void SetSysColorForTest(int index, COLORREF c) {
  if (index < 0 || index >= kCount) return;
  g_table[index] = c & 0xFFFFFF;
  if (auto* b = registry::Get<BrushObj>(g_brushes[index], ObjKind::Brush)) b->color = g_table[index];
}

}  // namespace plat::gdi

namespace plat {
using namespace gdi;

DWORD GetSysColor(int index) { return SysColor(index); }

// The brush is made on the first request, or again when the stored handle no longer resolves to a
// brush. After that the same handle is returned. It is marked stock.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kCount) return HBRUSH();
  if (!registry::Get<BrushObj>(g_brushes[index], ObjKind::Brush)) {
    auto b = std::make_unique<BrushObj>();
    b->style = BS_SOLID;
    b->color = g_table[index];
    b->stock = true;
    g_brushes[index] = registry::Add(ObjKind::Brush, std::move(b));
  }
  return HBRUSH(g_brushes[index]);
}

HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE pal, COLORREF* out) {
  COLORREF result;
  // The top byte selects how the rest of the value is read.
  switch (color >> 24) {
    case 0x80: {
      uint32_t n = color & 0xFFFFFF;
      // For example, 0x8000001F gives n = 31, which is refused.
      if (n >= static_cast<uint32_t>(kCount)) return E_INVALIDARG;
      result = g_table[n];
      break;
    }
    case 0x00:
    case 0x02:
      // A palette that is given must resolve. The value is returned as it is, so a 0x02 top byte
      // stays in the result.
      if (pal && !registry::Get<PaletteObj>(pal.v, ObjKind::Palette)) return E_INVALIDARG;
      result = color;
      break;
    case 0x01: {
      // A nonzero third byte is refused, so only 0x0100iiii forms reach the palette.
      HPALETTE p = pal ? pal : HPALETTE(GetStockObject(DEFAULT_PALETTE).v);
      auto* po = registry::Get<PaletteObj>(p.v, ObjKind::Palette);
      uint32_t i = color & 0xFFFF;
      if (!po || (color & 0x00FF0000) || i >= po->entries.size()) return E_INVALIDARG;
      const PALETTEENTRY& e = po->entries[i];
      result = RGB(e.peRed, e.peGreen, e.peBlue);
      break;
    }
    default: return E_INVALIDARG;
  }
  // out may be null; the colour is still checked and S_OK is returned.
  if (out) *out = result;
  return S_OK;
}

}  // namespace plat
