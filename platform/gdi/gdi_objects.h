// The GDI object model shared inside the platform layer: bitmaps (pixel
// memory), pens, brushes, regions, palettes, fonts and device contexts as the
// handle registry holds them. gdiplus, user (window DCs) and backend build on
// these; nothing above platform/ includes this header.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_core.h"

namespace plat::gdi {

// Pixel memory of a bitmap. Rows are stored bottom-up unless topDown; Row(y)
// takes y counted from the top of the picture either way.
struct Surface {
  int width = 0;
  int height = 0;        // always > 0; the sign of biHeight is in topDown
  int bpp = 0;           // 1, 4, 8, 16, 24, 32
  int stride = 0;        // bytes per row, ((width * bpp + 31) / 32) * 4
  bool topDown = false;
  uint8_t* bits = nullptr;
  std::vector<RGBQUAD> colorTable;  // indexed depths: 2^bpp or biClrUsed entries
  bool hasAlpha = true;  // false for DDBs and window surfaces (read back alpha 0)

  uint8_t* Row(int y) const {
    return bits + static_cast<ptrdiff_t>(topDown ? y : height - 1 - y) * stride;
  }
};

struct FreeDeleter {
  void operator()(uint8_t* p) const noexcept { std::free(p); }
};

// Owned, zero-filled pixel memory (DIB sections, DDBs, backing stores).
// Large blocks leave the pages the system has not backed (fresh, or taken
// back by a trim) as they are, zero on their first touch, so an untouched
// picture costs no writes and a decoder backs the pages as its rows come.
struct PixelBuffer {
  std::unique_ptr<uint8_t[], FreeDeleter> data;
  size_t size = 0;

  // Replaces the memory with `bytes` zero bytes (a valid pointer even for 0).
  // False, with the buffer unchanged, when the memory cannot be had.
  bool Allocate(size_t bytes);
};

struct BitmapObj : Object {
  enum class Kind : uint8_t { DIBSection, DDB, Monochrome };
  Kind kind = Kind::DIBSection;
  Surface surface;
  PixelBuffer memory;          // empty when the surface belongs to someone else
  int32_t headerHeight = 0;    // biHeight as created (sign kept) for GetObject
  uint32_t selectedInto = 0;   // HDC value holding it, 0 when free
  bool stock = false;          // the stock 1x1 monochrome bitmap
};

struct PenObj : Object {
  int style = 0;  // PS_*
  int width = 1;
  COLORREF color = 0;
  bool stock = false;
  uint32_t selectCount = 0;  // DCs holding it (DeleteObject fails while > 0)
};

struct BrushObj : Object {
  int style = BS_SOLID;  // BS_SOLID, BS_HOLLOW, BS_HATCHED, BS_PATTERN
  int hatch = 0;         // HS_* for BS_HATCHED
  COLORREF color = 0;
  // BS_PATTERN: a private copy of the pattern bitmap. A monochrome pattern
  // takes the destination DC's text (0 bits) and background (1 bits) colours.
  std::shared_ptr<BitmapObj> pattern;
  bool stock = false;
  uint32_t selectCount = 0;
};

// A region: a set of device-pixel rectangles, kept as y-x banded rectangles
// that do not overlap (right and bottom exclusive).
struct RegionData {
  std::vector<RECT> rects;
};

struct RegionObj : Object {
  RegionData data;
};

struct PaletteObj : Object {
  std::vector<PALETTEENTRY> entries;
  bool stock = false;
  uint32_t selectCount = 0;
};

// Fonts: the LOGFONT as created plus whatever the text code resolves lazily.
struct FontImpl;  // defined by the text code
struct FontObj : Object {
  struct LogFont {
    LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
    BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0;
    BYTE lfOutPrecision = 0, lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
    char lfFaceName[64] = {};  // UTF-8; at most 31 GBK bytes are kept
  } lf;
  std::shared_ptr<FontImpl> impl;
  bool stock = false;
  uint32_t selectCount = 0;
};

// Icons and cursors: private copies of the mask and colour bitmaps.
struct IconObj : Object {
  bool fIcon = true;
  uint32_t xHotspot = 0, yHotspot = 0;
  std::shared_ptr<BitmapObj> mask;   // may be null when the colour has alpha
  std::shared_ptr<BitmapObj> color;  // null for monochrome icons (mask holds both halves)
  int width = 0, height = 0;
};

// Device contexts. A memory DC draws into its selected bitmap; a window DC
// draws into a window's backing store (surfaceOverride) at a device origin
// with the window's visible region as the system clip; the screen DC is
// read-only.
struct DCObj : Object {
  enum class Kind : uint8_t { Memory, Window, Screen };
  Kind kind = Kind::Memory;

  uint32_t bitmap = 0;    // HBITMAP value (memory DCs)
  uint32_t pen = 0;       // HPEN value
  uint32_t brush = 0;     // HBRUSH value
  uint32_t font = 0;      // HFONT value
  uint32_t palette = 0;   // HPALETTE value

  // Window and screen DCs: where the pixels are, and what may be touched.
  Surface* surfaceOverride = nullptr;
  // The screen DC composes its picture at the first use of its pixels.
  std::function<void()> composeOnUse;
  // Window DCs: the clip and origin follow the windows' geometry, worked out
  // again at the DC's next use after a change (refreshClip(dc value)).
  bool clipStale = false;
  void (*refreshClip)(uint32_t dc) = nullptr;
  // Set when the pixels were handed out (drawn on, or read); the window
  // manager takes what such a DC may have changed to the screen and clears it.
  bool touched = false;
  POINT deviceOrigin{};                   // client origin inside the surface
  std::optional<RegionData> systemClip;   // surface coordinates
  bool readOnly = false;
  uint32_t window = 0;                    // HWND value for window DCs

  std::optional<RegionData> clip;  // SelectClipRgn, device (client) coordinates
  POINT pos{};                     // current position
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int mapMode = MM_TEXT;
  POINT viewportOrg{};
  int penPhase = 0;     // cosmetic dash phase, restarted by MoveToEx
};

}  // namespace plat::gdi
