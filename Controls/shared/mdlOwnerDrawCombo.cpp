#include "Controls/shared/mdlOwnerDrawCombo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <strings.h>

#include "codecs/cEXIF.h"
#include "image/cGDIplus_Draw.h"
#include "image/mdlRes.h"
#include "platform/base/text.h"
#include "platform/base/unique.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global.h"
#include "platform/kernel/process.h"
#include "platform/runtime/core/resources.h"

using namespace plat;

namespace mdlOwnerDrawCombo {

HHOOK hComboHook;

namespace {

// The style for the window being created (0: not a combo box) and the
// procedure it had before the creation procedure took its place.
LONG_PTR g_style = 0;
LONG_PTR g_prevProc = 0;

constexpr LONG_PTR kListStyles = LBS_OWNERDRAWFIXED | LBS_USETABSTOPS;   // 0x90
constexpr LONG_PTR kComboStyles = CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;   // 0x210
constexpr const char* kPropName = "WndProcs";

// ---- text by characters ----------------------------------------------------
// Mid(text, start, count) and friends over code points, positions from 1.
std::u32string Mid(const std::u32string& s, size_t start, size_t count = std::u32string::npos) {
  if (start < 1 || start > s.size()) return {};
  return s.substr(start - 1, count);
}
std::u32string Right(const std::u32string& s, size_t n) {
  return n >= s.size() ? s : s.substr(s.size() - n);
}
char32_t Upper(char32_t c) { return c < 128 ? static_cast<char32_t>(std::toupper(static_cast<int>(c))) : c; }
bool EqualNoCase(const std::u32string& a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}
bool StartsNoCase(const std::u32string& s, std::u32string_view prefix) {
  return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// The whole number at the start of a text (blanks skipped, one sign), 0
// when it does not begin with one; clamped to 32 bits.
int32_t LeadingNumber(const std::u32string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == U' ' || s[i] == U'\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == U'-' || s[i] == U'+')) neg = s[i++] == U'-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= U'0' && s[i] <= U'9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - U'0'), INT32_MAX);
  return static_cast<int32_t>(neg ? -v : v);
}

// Hexadecimal digits at the start of a pair of characters ("F" of "FG").
int32_t HexPair(const std::u32string& s) {
  int32_t v = 0;
  for (char32_t c : s) {
    c = Upper(c);
    int d = c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : c >= U'A' && c <= U'F' ? static_cast<int>(c - U'A' + 10) : -1;
    if (d < 0) break;
    v = v * 16 + d;
  }
  return v;
}

std::u32string Trim(std::u32string s) {
  while (!s.empty() && s.front() == U' ') s.erase(s.begin());
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return s;
}

// Rounds half to even, as every rounding of the painter does.
int32_t Round(double v) { return CLng(v); }

std::string ClassOf(HWND h) {
  char cls[129] = {};
  GetClassName(h, cls, sizeof cls);
  return cls;
}
bool IsClass(HWND h, const char* name) { return strcasecmp(ClassOf(h).c_str(), name) == 0; }

// A control of a common dialog: every one is a direct child of a "#32770"
// window (a dropped list's owner is that dialog; a simple combo's list is a
// child of its combo box).
bool InCommonDialog(HWND h) {
  HWND p = GetParent(h);
  if (p && IsClass(p, "ComboBox")) p = GetParent(p);
  return p && IsClass(p, "#32770");
}

// The whole text of a combo box item, whatever its length.
std::string ItemText(HWND combo, UINT item) {
  if (item == static_cast<UINT>(-1)) return {};
  LRESULT len = SendMessage(combo, CB_GETLBTEXTLEN, item, 0);
  if (len <= 0) return {};
  // The length counts GBK bytes; a character takes at most four UTF-8 bytes.
  std::vector<char> buf(static_cast<size_t>(len) * 4 + 1, '\0');
  TextOutBuf out{buf.data(), buf.size()};
  if (SendMessage(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(&out)) <= 0) return {};
  return std::string(buf.data());
}

void DrawCaption(HDC hdc, RECT r, const std::string& text, COLORREF colour) {
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, colour);
  DrawText(hdc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
}

// The picture of a "#P@" item at the item's left edge; its drawn width, 0
// when there is none.
int32_t DrawPicture(HDC hdc, const RECT& rc, const ComboItem& it, bool selected) {
  std::vector<uint8_t> bytes;
  if (!LoadComboPicture(bytes, it.ResId, it.ResType)) return 0;
  Unique<HGLOBAL> block(GlobalFromBytes(bytes));
  if (!block.get()) return 0;
  cEXIF pic;
  if (!pic.LoadFromStream(block.get(), nullptr)) return 0;
  const int32_t w = pic.Width(), h = pic.Height();
  if (w < 1 || h < 1) return 0;
  const int32_t itemH = rc.bottom - rc.top + 1;
  int32_t dw = w, dh = h;
  if (h > itemH) {
    dh = itemH;
    dw = Round(static_cast<double>(w) * itemH / h);
  }
  if (selected) pic.Invert();
  pic.PaintDC(hdc, rc.left, Round((rc.bottom - rc.top - dh + 1) / 2.0 + rc.top), dw, dh);
  return dw;
}

}  // namespace

// ---- item codes ----------------------------------------------------------------

ComboItem ParseItemCode(std::string_view text) {
  const std::u32string s = ToUTF32(text);
  ComboItem it;
  if (StartsNoCase(s, U"#G")) {
    // The last eight of the (at most ten) characters from position 3.
    const std::u32string field = Right(Mid(s, 3, 10), 8);
    const std::u32string tag = Mid(s, 3, 2);
    if (EqualNoCase(tag, U"@L")) {
      it.Code = OwnerDrawItemCode::LineSample;
      it.DashStyle = LeadingNumber(field);
    } else if (EqualNoCase(tag, U"@F")) {
      it.Code = OwnerDrawItemCode::FillSample;
      it.Solid = EqualNoCase(field, U"FFFFFFFF");
      if (!it.Solid) it.HatchStyle = LeadingNumber(field);
    } else {
      it.Code = OwnerDrawItemCode::EmptySample;
    }
    return it;
  }
  if (StartsNoCase(s, U"#P@") && s.size() >= 4 && s[3] != U'@') {
    const size_t at = s.find(U'@', 4);  // 0-based: from position 5 on
    if (at != std::u32string::npos) {
      it.Code = OwnerDrawItemCode::Picture;
      std::u32string type = Trim(s.substr(3, at - 3));
      for (char32_t& c : type) c = Upper(c);
      it.ResType = FromUTF32(type);
      it.ResId = LeadingNumber(s.substr(at + 1, 4));
      it.Caption = at + 5 < s.size() ? FromUTF32(s.substr(at + 5)) : std::string();
      return it;
    }
  }
  if (StartsNoCase(s, U"#C")) {
    it.Code = OwnerDrawItemCode::ColorLabel;
    const int32_t r = HexPair(Mid(s, 3, 2)), g = HexPair(Mid(s, 5, 2)), b = HexPair(Mid(s, 7, 2));
    it.Color = RGB(r, g, b);
    it.Caption = FromUTF32(Mid(s, 9));
    return it;
  }
  it.Code = OwnerDrawItemCode::Plain;
  it.Caption = std::string(text);
  return it;
}

// ---- the painter -------------------------------------------------------------------

void DrawComboItem(HDC hdc, const RECT& rc, std::string_view text, bool selected) {
  const COLORREF back1 = selected ? RGB(50, 150, 255) : RGB(255, 255, 255);
  const COLORREF back2 = selected ? RGB(20, 90, 210) : RGB(255, 255, 255);
  const COLORREF fore = selected ? 0xFFFFFFu : 0u;

  cGDIplus_Draw d;
  d.FillColor1(cGDIplus_Draw::GdiColor(static_cast<int32_t>(back1), 255));
  d.FillColor2(cGDIplus_Draw::GdiColor(static_cast<int32_t>(back2), 255));
  d.BrushType(2);
  d.BrushAngle(90);
  d.gDrawShape(hdc, rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top + 1, 0, 1);

  const ComboItem it = ParseItemCode(text);
  switch (it.Code) {
    case OwnerDrawItemCode::LineSample: {
      d.DrawWidth(1);
      d.DrawColor1(cGDIplus_Draw::GdiColor(static_cast<int32_t>(fore), 255));
      d.BrushType(0);
      d.LineType(0);
      d.LineDashStyle(it.DashStyle);
      const int32_t y = Round((rc.bottom - rc.top - 1) / 2.0 + rc.top);
      d.gDrawLine(hdc, rc.left, y, rc.right, y);
      return;
    }
    case OwnerDrawItemCode::FillSample:
      d.FillColor1(cGDIplus_Draw::GdiColor(static_cast<int32_t>(fore), 255));
      d.FillColor2(0);
      if (it.Solid) {
        d.BrushType(0);
      } else {
        d.BrushType(3);
        d.BrushHatchStyle(it.HatchStyle);
      }
      d.gDrawShape(hdc, rc.left + 1, rc.top + 1, rc.right - rc.left - 2, rc.bottom - rc.top - 2, 0, 1);
      return;
    case OwnerDrawItemCode::EmptySample:
      return;
    case OwnerDrawItemCode::Picture: {
      RECT r = rc;
      const int32_t w = DrawPicture(hdc, rc, it, selected);
      if (w > 0) r.left += w + 4;
      if (!it.Caption.empty()) DrawCaption(hdc, r, it.Caption, fore);
      return;
    }
    case OwnerDrawItemCode::ColorLabel:
      DrawCaption(hdc, rc, it.Caption, selected ? it.Color ^ 0xFFFFFFu : it.Color);
      return;
    case OwnerDrawItemCode::Plain:
      DrawCaption(hdc, rc, it.Caption, fore);
      return;
  }
}

// ---- resources --------------------------------------------------------------------

bool ArrayIsEmpty(const std::vector<uint8_t>& bytes) { return bytes.empty(); }

bool LoadComboPicture(std::vector<uint8_t>& out, int32_t ResId, std::string_view ResType) {
  out.clear();
  std::span<const uint8_t> stored;
  if (!FindResData(ResId, ResType, &stored)) return false;
  out.assign(stored.begin(), stored.end());
  if (ArrayIsEmpty(out)) return false;
  mdlRes::UnscrambleBytes(out);
  return true;
}

// ---- the creation hook -------------------------------------------------------------

LRESULT ComboHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && lParam) {
    const CWPSTRUCT cwp = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (cwp.message == WM_CREATE) {
      g_style = 0;
      // The combo boxes of the common dialogs keep the platform's drawing:
      // no procedure here draws their items.
      if (!InCommonDialog(cwp.hwnd)) {
        if (IsClass(cwp.hwnd, "ComboLBox"))
          g_style = GetWindowLong(cwp.hwnd, GWL_STYLE) | kListStyles;
        else if (IsClass(cwp.hwnd, "ComboBox"))
          g_style = GetWindowLong(cwp.hwnd, GWL_STYLE) | kComboStyles;
      }
      if (g_style != 0)
        g_prevProc = SetWindowLong(cwp.hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboCreateProc));
    }
  }
  return CallNextHookEx(hComboHook, code, wParam, lParam);
}

LRESULT ComboCreateProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Read before the call: the combo box's own list is created inside it.
  const LONG_PTR prev = g_prevProc;
  if (uMsg == WM_CREATE) {
    const LONG_PTR style = g_style;
    if (lParam) reinterpret_cast<CREATESTRUCT*>(lParam)->style = static_cast<LONG>(style);
    SetWindowLong(hWnd, GWL_STYLE, style);
    SetWindowLong(hWnd, GWL_WNDPROC, prev);
  }
  return CallWindowProc(prev, hWnd, uMsg, wParam, lParam);
}

// ---- the parent procedure ----------------------------------------------------------

LRESULT ComboParentProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const LONG_PTR prev = GetProp(hWnd, kPropName);
  auto passOn = [&] {
    return prev ? CallWindowProc(prev, hWnd, uMsg, wParam, lParam) : DefWindowProc(hWnd, uMsg, wParam, lParam);
  };
  switch (uMsg) {
    case WM_DESTROY:
      // Only the parent's own end stops the owner drawing; a child's
      // destruction (WM_PARENTNOTIFY) is passed on like any message.
      RemoveProp(hWnd, kPropName);
      if (prev) SetWindowLong(hWnd, GWL_WNDPROC, prev);
      return passOn();
    case WM_DRAWITEM: {
      if (!lParam) return -1;
      const DRAWITEMSTRUCT dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (dis.CtlType != ODT_COMBOBOX) return -1;
      DrawComboItem(dis.hDC, dis.rcItem, ItemText(dis.hwndItem, dis.itemID), (dis.itemState & ODS_SELECTED) != 0);
      return -1;
    }
    default:
      return passOn();
  }
}

// ---- installing the hook ---------------------------------------------------------------

ComboHookScope::ComboHookScope() : outer_(hComboHook) {
  hook_ = SetWindowsHookEx(WH_CALLWNDPROC, &ComboHookProc, HINSTANCE(), GetCurrentThreadId());
  hComboHook = hook_;
}

ComboHookScope::~ComboHookScope() {
  UnhookWindowsHookEx(hook_);
  hComboHook = outer_;
}

}  // namespace mdlOwnerDrawCombo
