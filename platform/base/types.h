// Basic types of the platform layer: handles, rectangles, points, colours and
// the pointer-sized message types. Values and layouts are the standard ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plat {

using BOOL = int32_t;
// A BOOL counts as true in a test whenever it is nonzero; these functions return only 1 or 0.
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR; high bit set: system colour n
using ARGB = uint32_t;      // GDI+ 0xAARRGGBB

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;

// All bits set, which RGB() never produces because it leaves the top byte zero.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// ---- handles -------------------------------------------------------------
// One strong type per kind over a 32-bit value. Handles convert explicitly to
// and from integers, so they can travel in WPARAM/LPARAM and 32-bit fields.
template <class Tag>
struct Handle {
  // Zero is the null handle: default construction and operator bool both rely on it.
  uint32_t v = 0;
  constexpr Handle() = default;
  constexpr explicit Handle(uint32_t value) : v(value) {}
  // A negative int32 keeps its bit pattern: -1 becomes 0xFFFFFFFF.
  constexpr explicit Handle(int32_t value) : v(static_cast<uint32_t>(value)) {}
  // Wider integers keep only their low 32 bits, so 0x100000005 becomes 5. A handle put into WPARAM
  // or LPARAM comes back unchanged.
  constexpr explicit Handle(uint64_t value) : v(static_cast<uint32_t>(value)) {}
  constexpr explicit Handle(int64_t value) : v(static_cast<uint32_t>(value)) {}
  constexpr explicit operator bool() const { return v != 0; }
  constexpr uint32_t value() const { return v; }
  constexpr explicit operator uint32_t() const { return v; }
  constexpr explicit operator int32_t() const { return static_cast<int32_t>(v); }
  constexpr explicit operator intptr_t() const { return static_cast<intptr_t>(v); }
  constexpr explicit operator uintptr_t() const { return static_cast<uintptr_t>(v); }
  friend constexpr bool operator==(Handle a, Handle b) { return a.v == b.v; }
  friend constexpr bool operator!=(Handle a, Handle b) { return a.v != b.v; }
  // Ordering by raw value lets handles key std::map and std::set.
  friend constexpr bool operator<(Handle a, Handle b) { return a.v < b.v; }
};

namespace tag {
// These are only declared. Each tag makes Handle<Tag> a separate type, so an HPEN cannot be passed
// where an HBRUSH is wanted.
struct DC; struct Bitmap; struct Pen; struct Brush; struct Font; struct Rgn; struct Palette;
struct GdiObj; struct Icon; struct Wnd; struct Menu; struct Global; struct Hook; struct Key;
struct File; struct Instance; struct Find;
}  // namespace tag

using HDC = Handle<tag::DC>;
using HBITMAP = Handle<tag::Bitmap>;
using HPEN = Handle<tag::Pen>;
using HBRUSH = Handle<tag::Brush>;
using HFONT = Handle<tag::Font>;
using HRGN = Handle<tag::Rgn>;
using HPALETTE = Handle<tag::Palette>;
using HICON = Handle<tag::Icon>;
using HCURSOR = HICON;  // cursors are icons with a hot spot
using HWND = Handle<tag::Wnd>;
using HMENU = Handle<tag::Menu>;
using HGLOBAL = Handle<tag::Global>;
using HHOOK = Handle<tag::Hook>;
using HKEY = Handle<tag::Key>;
using HANDLE = Handle<tag::File>;   // kernel objects (files, find handles)
using HINSTANCE = Handle<tag::Instance>;
using HMODULE = HINSTANCE;

// Any GDI object: built implicitly from every GDI handle kind, converted
// explicitly back (HBITMAP(SelectObject(dc, pen)) and so on).
struct HGDIOBJ : Handle<tag::GdiObj> {
  constexpr HGDIOBJ() = default;
  constexpr explicit HGDIOBJ(uint32_t value) : Handle(value) {}
  // Builds implicitly only from the six GDI kinds listed, not from HWND or other kinds. Turning it
  // back is explicit and copies the value with no check of its kind.
  constexpr HGDIOBJ(HBITMAP h) : Handle(h.v) {}
  constexpr HGDIOBJ(HPEN h) : Handle(h.v) {}
  constexpr HGDIOBJ(HBRUSH h) : Handle(h.v) {}
  constexpr HGDIOBJ(HFONT h) : Handle(h.v) {}
  constexpr HGDIOBJ(HRGN h) : Handle(h.v) {}
  constexpr HGDIOBJ(HPALETTE h) : Handle(h.v) {}
  constexpr explicit operator HBITMAP() const { return HBITMAP(v); }
  constexpr explicit operator HPEN() const { return HPEN(v); }
  constexpr explicit operator HBRUSH() const { return HBRUSH(v); }
  constexpr explicit operator HFONT() const { return HFONT(v); }
  constexpr explicit operator HRGN() const { return HRGN(v); }
  constexpr explicit operator HPALETTE() const { return HPALETTE(v); }
};

// ---- geometry ------------------------------------------------------------
struct POINT { LONG x = 0, y = 0; };
struct SIZE { LONG cx = 0, cy = 0; };
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct POINTF { float X = 0, Y = 0; };
// Unlike RECT, this keeps a corner plus width and height rather than two edges.
struct RECTF { float X = 0, Y = 0, Width = 0, Height = 0; };

inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
// All four fields are compared, so two empty rectangles with different coordinates are unequal.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// ---- colours -------------------------------------------------------------
constexpr COLORREF RGB(int r, int g, int b) {
  // Each channel is masked to its low byte: RGB(255, 128, 0) is 0x000080FF and RGB(256, 0, 0) is
  // 0.
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

struct RGBQUAD { BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0; };
struct PALETTEENTRY { BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0; };

// ---- words ---------------------------------------------------------------
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  // Goes through uint32_t, so a high word of 0x8000 or more sets the sign bit: MAKELONG(1, 0xFFFF)
  // is 0xFFFF0001, which is -65535.
  return static_cast<LONG>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}
// The detour through uint32_t zero-extends, so the wide value never has bits set above bit 31.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<uint32_t>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<uint32_t>(MAKELONG(lo, hi))); }
// The int16_t cast sign-extends, so coordinates left of or above the origin come back negative; a
// low word of 0xFFFF gives -1.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lp))); }

}  // namespace plat

// Hashes the raw value so handles can key unordered containers.
template <class Tag>
struct std::hash<plat::Handle<Tag>> {
  size_t operator()(plat::Handle<Tag> h) const noexcept { return std::hash<uint32_t>()(h.v); }
};
// HGDIOBJ needs its own specialisation because a derived type does not match the Handle<Tag>
// template above.
template <>
struct std::hash<plat::HGDIOBJ> {
  size_t operator()(plat::HGDIOBJ h) const noexcept { return std::hash<uint32_t>()(h.v); }
};
