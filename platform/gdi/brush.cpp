// Brushes: solid, hatched and pattern brushes, and the row sampler the
// fills use.
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {
namespace {

// Bit x of row y set: the hatch line passes through (x, y) of the 8x8 cell.
bool HatchBit(int style, int x, int y) {
  // Each hatch line sits at a fixed place in the 8x8 cell: horizontal on row 7, vertical on column
  // 7, forward diagonal where x == y, backward where x + y == 7; for example HS_CROSS is set at
  // (7, 3) because x == 7.
  bool h = y == 7, v = x == 7, f = x == y, b = x + y == 7;
  switch (style) {
    case HS_HORIZONTAL: return h;
    case HS_VERTICAL: return v;
    case HS_FDIAGONAL: return f;
    case HS_BDIAGONAL: return b;
    case HS_CROSS: return h || v;
    case HS_DIAGCROSS: return f || b;
    default: return false;
  }
}

// Remainder in [0, m) for negative a too (m must be positive): Mod(-3, 8) gives 5 where -3 % 8
// gives -3.
inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

HBRUSH AddBrush(std::unique_ptr<BrushObj> b) { return HBRUSH(registry::Add(ObjKind::Brush, std::move(b))); }

}  // namespace

// Writes x1 - x0 stored values of s for row y into out and, when opaque is given, one flag per
// pixel telling whether it is painted. Returns false when the brush paints nothing (BS_NULL, an
// unknown style, or a pattern brush without a bitmap); an empty range returns true without
// writing.
bool BrushRow(const BrushObj& b, const DCObj& dc, const Surface& s, int y, int x0, int x1,
              uint32_t* out, uint8_t* opaque) {
  int n = x1 - x0;
  if (b.style == BS_NULL) return false;
  if (n <= 0) return true;
  if (b.style == BS_SOLID) {
    // The mask drops the top byte of the COLORREF before conversion.
    uint32_t p = ColorToPixel(s, b.color & 0xFFFFFF);
    std::fill(out, out + n, p);
    if (opaque) std::memset(opaque, 1, static_cast<size_t>(n));
    return true;
  }
  if (b.style == BS_HATCHED) {
    uint32_t fg = ColorToPixel(s, b.color & 0xFFFFFF);
    uint32_t bg = ColorToPixel(s, dc.bkColor & 0xFFFFFF);
    // The cell is anchored at the DC's device origin: with origin.y 5, row y 3 uses cell row
    // Mod(-2, 8) = 6.
    int py = Mod(y - dc.deviceOrigin.y, 8);
    bool transparent = dc.bkMode == TRANSPARENT;
    for (int i = 0; i < n; ++i) {
      bool on = HatchBit(b.hatch, Mod(x0 + i - dc.deviceOrigin.x, 8), py);
      out[i] = on ? fg : bg;
      // In TRANSPARENT mode only pixels on a hatch line are flagged; the background colour is
      // still written to out.
      if (opaque) opaque[i] = (on || !transparent) ? 1 : 0;
    }
    return true;
  }
  if (b.style == BS_PATTERN && b.pattern) {
    const Surface& ps = b.pattern->surface;
    int py = Mod(y - dc.deviceOrigin.y, ps.height);
    int px = Mod(x0 - dc.deviceOrigin.x, ps.width);
    static std::vector<uint32_t> row;  // scratch (one thread)
    row.resize(static_cast<size_t>(ps.width));
    // The whole pattern row is loaded and converted on every call, then repeated across the span.
    LoadRow(ps, py, 0, ps.width, row.data());
    // Stored values of the pattern row in the destination's format.
    if (IsMonoDDB(ps)) {
      uint32_t c0 = ColorToPixel(s, dc.textColor & 0xFFFFFF), c1 = ColorToPixel(s, dc.bkColor & 0xFFFFFF);
      // Monochrome pattern bits: 0 takes the DC's text colour, 1 its background colour.
      for (auto& v : row) v = v ? c1 : c0;
    } else {
      for (auto& v : row) v = ColorToPixel(s, PixelToColor(ps, v));
    }
    // px starts at the pattern column under x0 and wraps at the pattern width.
    for (int i = 0; i < n; ++i) {
      out[i] = row[static_cast<size_t>(px)];
      if (++px == ps.width) px = 0;
    }
    // Pattern brushes flag every pixel opaque, whatever the background mode.
    if (opaque) std::memset(opaque, 1, static_cast<size_t>(n));
    return true;
  }
  return false;
}

}  // namespace plat::gdi

namespace plat {
using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF c) {
  auto b = std::make_unique<BrushObj>();
  b->style = BS_SOLID;
  b->color = c;
  return AddBrush(std::move(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
  // Only styles from HS_HORIZONTAL to HS_DIAGCROSS are accepted, so HatchBit's default case never
  // applies to brushes made here.
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBRUSH();
  }
  auto b = std::make_unique<BrushObj>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = c;
  return AddBrush(std::move(b));
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
  BitmapObj* src = GetBitmapObj(bmp);
  if (!src) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HBRUSH();
  }
  // The brush holds what CopyBitmap returns, not bmp; a null result gives a null handle without
  // setting an error here.
  auto copy = CopyBitmap(*src);
  if (!copy) return HBRUSH();
  auto b = std::make_unique<BrushObj>();
  b->style = BS_PATTERN;
  b->pattern = std::move(copy);
  return AddBrush(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HBRUSH();
  }
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // BrushRow returns false for this brush, so fills paint nothing with it.
    case BS_NULL: {
      auto b = std::make_unique<BrushObj>();
      b->style = BS_NULL;
      return AddBrush(std::move(b));
    }
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    // For BS_PATTERN, lbHatch carries the bitmap handle, narrowed to 32 bits.
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(static_cast<uint32_t>(lb->lbHatch)));
    default: SetLastError(ERROR_INVALID_PARAMETER); return HBRUSH();
  }
}

}  // namespace plat
