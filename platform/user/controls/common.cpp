// What the built-in controls share: registration, colours, fonts, notices,
// text in code points and GBK bytes, and the classic 3-D pieces.
#include <algorithm>
#include <cstring>

#include "platform/base/text.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {

// Registers the built-in window classes once and gives every control the same small set of shared
// services: finding the window that receives its WM_COMMAND notices and WM_CTLCOLOR requests,
// choosing the paint DC, converting text between UTF-8, code points and GBK byte counts, and
// drawing the check box, radio circle and arrow glyphs. A control calls CtlColor before painting
// to get its brush, Notify to report an event, and the GBK helpers to turn the byte offsets its
// messages carry into character indices and back. The helpers look the window object up again on
// every call. The drawing helpers delete any GDI objects they create before returning.
void RegisterBuiltins() {
  // Function-local flag: it is set before any class is registered, so a repeated call, or a nested
  // call made during registration, returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterButton();
  RegisterStatic();
  RegisterEdit();
  RegisterListBox();
  RegisterComboBox();
  RegisterScrollBar();
  RegisterDialog();
  RegisterTooltip();
  RegisterListView();
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT style, uintptr_t cursor, HBRUSH brush) {
  WNDCLASSEX wc;
  wc.lpszClassName = name;
  wc.lpfnWndProc = proc;
  wc.style = style;
  // The cursor comes from the null instance, so it is a system cursor id such as the default
  // IDC_ARROW.
  wc.hCursor = LoadCursor(HINSTANCE(), cursor);
  wc.hbrBackground = brush;
  RegisterClassEx(&wc);
}

int FontHeight(HFONT f) {
  // A memory DC compatible with the screen exists only to read the metrics. The previous object is
  // selected back before DeleteDC, so the font is not left selected in the DC.
  HDC dc = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Clamped to at least 1, so a caller that divides by or steps by the line height never gets 0.
  return std::max<int>(1, tm.tmHeight);
}

HWND ParentOf(HWND h) {
  WindowObj* w = Win(h);
  if (!w) return HWND();
  // A child's parent receives the notices only when that parent is a live window and not the
  // desktop. Top-level windows and children of the desktop fall back to their owner, which may be
  // null.
  if ((w->style & WS_CHILD) && Win(w->parent) && !Win(w->parent)->desktop) return w->parent;
  return w->owner;
}

int CtrlId(HWND h) {
  WindowObj* w = Win(h);
  // An unknown handle gives 0, the same as a control made without an id.
  return w ? static_cast<int>(w->id) : 0;
}

DWORD StyleOf(HWND h) {
  WindowObj* w = Win(h);
  return w ? w->style : 0;
}

// A null handle never counts as focused, even when GetFocus also returns null.
bool HasFocus(HWND h) { return h && GetFocus() == h; }

HBRUSH CtlColor(HWND h, HDC dc, UINT msg) {
  // Edits and list boxes default to the window colour; every other control defaults to the button
  // face.
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  HWND parent = ParentOf(h);
  LRESULT r = 0;
  // The DC and the control travel as handle values in wParam and lParam. With no parent,
  // DefWindowProc gives the answer.
  if (parent) r = Send(parent, msg, static_cast<WPARAM>(dc.v), static_cast<LPARAM>(h.v));
  else r = DefWindowProc(h, msg, static_cast<WPARAM>(dc.v), static_cast<LPARAM>(h.v));
  HBRUSH b(static_cast<uint32_t>(r));
  // A reply counts as a brush only if it names a live brush object. A zero, stale or non-brush
  // value takes the fallback, and only the fallback sets the DC's text and background colours.
  if (!b || !registry::Get<gdi::BrushObj>(b.v, ObjKind::Brush)) {
    SetTextColor(dc, gdi::SysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, gdi::SysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    b = GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
  }
  return b;
}

void Notify(HWND h, WORD code) {
  HWND parent = ParentOf(h);
  if (!parent) return;
  // The low word holds the id truncated to 16 bits, the high word holds the code, and lParam holds
  // the control's handle.
  Send(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(CtrlId(h)), code), static_cast<LPARAM>(h.v));
}

PaintScope::PaintScope(HWND h, UINT msg, WPARAM w) : hwnd(h) {
  GetClientRect(h, &client);
  // WM_PRINTCLIENT brings its DC in wParam and must not call BeginPaint. begun stays false, so the
  // destructor will not call EndPaint.
  if (msg == WM_PRINTCLIENT) {
    dc = HDC(static_cast<uint32_t>(w));
  } else {
    dc = BeginPaint(h, &ps);
    begun = true;
  }
}

PaintScope::~PaintScope() {
  // EndPaint runs only after a real BeginPaint, and only if the window survived the painting code.
  if (begun && IsWindow(hwnd)) EndPaint(hwnd, &ps);
}

// Only ASCII A–Z is folded; every other code point is returned unchanged.
char32_t FoldCase(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

char32_t Mnemonic(const std::string& caption) {
  std::u32string s = ToUTF32(caption);
  // The loop stops before the last character, so a trailing lone '&' names no mnemonic. Example:
  // "Save && &Quit" skips the "&&" pair and then returns 'q'.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return FoldCase(s[i + 1]);
  }
  return 0;
}

std::u32string U32(const std::string& utf8) { return ToUTF32(utf8); }
std::string U8(const std::u32string& s) { return FromUTF32(s); }

namespace {
size_t GbkOf(char32_t c) {
  // ASCII takes one byte; any other code point is measured on its UTF-8 form by gdi::GbkLength.
  if (c < 0x80) return 1;
  return gdi::GbkLength(FromCodePoint(c));
}
}  // namespace

size_t GbkBytes(const std::u32string& s, size_t from, size_t to) {
  size_t n = 0;
  // `to` is clamped to the string's length; a `from` at or past `to` gives 0.
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) n += GbkOf(s[i]);
  return n;
}

// Returns the index of the character whose bytes contain `off`. If the first character takes 2
// bytes and the second 1, off 1 gives index 0 and off 2 gives index 1. An offset at or past the
// total gives s.size().
size_t IndexOfGbk(const std::u32string& s, long long off) {
  if (off <= 0) return 0;
  long long n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    n += static_cast<long long>(GbkOf(s[i]));
    if (n > off) return i;
  }
  return s.size();
}

LRESULT CopyToBuffer(const std::string& s, TextOutBuf* out) {
  // With no buffer or no room, nothing is written and 0 is returned.
  if (!out || !out->buf || out->cap == 0) return 0;
  std::u32string cps = ToUTF32(s);
  size_t used = 0, n = 0;
  // Counts whole code points while their UTF-8 bytes still fit in cap - 1, leaving one byte for
  // the NUL. Example: cap 5 and "ab" followed by a 3-byte character: 2 bytes are used, 2 + 3 > 4
  // stops the loop, and "ab" is copied.
  for (; n < cps.size(); ++n) {
    size_t len = FromCodePoint(cps[n]).size();
    if (used + len > out->cap - 1) break;
    used += len;
  }
  // Copies the prefix straight from the original bytes, whose length is the sum of the re-encoded
  // code points.
  std::memcpy(out->buf, s.data(), used);
  out->buf[used] = 0;
  // The result is the prefix's length in GBK bytes, not the number of bytes written.
  return static_cast<LRESULT>(GbkBytes(cps, 0, n));
}

bool StartsWithNoCase(const std::u32string& s, const std::u32string& prefix) {
  // A longer prefix never matches; an empty prefix matches any string.
  if (prefix.size() > s.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (FoldCase(s[i]) != FoldCase(prefix[i])) return false;
  return true;
}

namespace {
void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}
}  // namespace

void DrawCheckBox(HDC dc, int x, int y, int state, bool pushed, bool enabled) {
  RECT r{x, y, x + 13, y + 13};
  // BF_ADJUST shrinks r to the inside of the sunken edge, so the fill that follows covers only the
  // interior.
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  COLORREF inside = pushed || !enabled ? gdi::SysColor(COLOR_BTNFACE) : gdi::SysColor(COLOR_WINDOW);
  Fill(dc, r, inside);
  // State 0 leaves the box empty. States 1 and 2 both draw the tick; state 2, or a disabled box,
  // draws it in the shadow colour.
  if (state == 0) return;
  COLORREF mark = state == 2 || !enabled ? gdi::SysColor(COLOR_BTNSHADOW) : gdi::SysColor(COLOR_WINDOWTEXT);
  // The tick: a 7-pixel wide, 3-pixel thick stroke.
  static const int dy[7] = {2, 3, 4, 3, 2, 1, 0};
  // Column i is shifted down by dy[i], which makes a V that bottoms out at the third column.
  // Column 0, for example, covers y+6 to y+8 at x+3.
  for (int i = 0; i < 7; ++i)
    for (int k = 0; k < 3; ++k) SetPixel(dc, x + 3 + i, y + 4 + dy[i] + k, mark);
}

void DrawRadioBox(HDC dc, int x, int y, bool checked, bool pushed, bool enabled) {
  // A grey ring, white inside (button face when pressed or disabled).
  HPEN shadow = CreatePen(0, 1, gdi::SysColor(COLOR_BTNSHADOW));
  HBRUSH in = CreateSolidBrush(pushed || !enabled ? gdi::SysColor(COLOR_BTNFACE) : gdi::SysColor(COLOR_WINDOW));
  // The old pen and brush are selected back before the new ones are deleted.
  HGDIOBJ op = SelectObject(dc, shadow), ob = SelectObject(dc, in);
  Ellipse(dc, x, y, x + 13, y + 13);
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(shadow);
  DeleteObject(in);
  if (checked) {
    HBRUSH dot = CreateSolidBrush(enabled ? gdi::SysColor(COLOR_WINDOWTEXT) : gdi::SysColor(COLOR_BTNSHADOW));
    // A null pen leaves the 6 x 6 dot without an outline.
    HPEN np = CreatePen(PS_NULL, 1, 0);
    op = SelectObject(dc, np);
    ob = SelectObject(dc, dot);
    Ellipse(dc, x + 4, y + 4, x + 10, y + 10);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(dot);
    DeleteObject(np);
  }
}

void DrawArrow(HDC dc, const RECT& r, int dir, COLORREF c) {
  // Four rows or columns of 7, 5, 3 and 1 pixels are centred on r. For dir 0 the 1-pixel row lands
  // at cy-2 and the 7-pixel row at cy+1, so the apex points up. Dir 1 puts the apex at cy+2, dir 2
  // puts it at cx-2 (pointing left), and dir 3 puts it at cx+2.
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    int len = 2 * (3 - i) + 1;  // 7, 5, 3, 1
    for (int k = 0; k < len; ++k) {
      int a = -(len / 2) + k;
      int px, py;
      switch (dir) {
        case 0: px = cx + a; py = cy - 2 + (3 - i); break;  // apex at the top
        case 1: px = cx + a; py = cy - 1 + i; break;
        case 2: px = cx - 2 + (3 - i); py = cy + a; break;
        default: px = cx - 1 + i; py = cy + a; break;
      }
      SetPixel(dc, px, py, c);
    }
  }
}

}  // namespace plat::user::ctl

namespace plat {

// Both do nothing: the controls come from RegisterBuiltins.
void InitCommonControls() {}
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }

}  // namespace plat
