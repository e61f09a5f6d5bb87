// What the built-in window classes share: their registration, per-window
// state, the colours and font they paint with, and the notices they send to
// their parent. Private to platform/user.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/base/rect.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user_internal.h"

namespace plat::user::ctl {

// Registers "Button", "Static", "Edit", "ListBox", "ComboBox", "ComboLBox",
// "ScrollBar", "#32770", "tooltips_class32" and "SysListView32" (once).
void RegisterBuiltins();
// One class each (the control's file).
void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterScrollBar();
void RegisterDialog();
void RegisterTooltip();
void RegisterListView();
// Registers a built-in class with the arrow cursor (or the given one).
void RegisterControlClass(const char* name, WNDPROC proc, UINT style = 0,
                          uintptr_t cursor = IDC_ARROW, HBRUSH brush = HBRUSH());

// State of each window of a class, made at WM_NCCREATE and dropped at
// WM_NCDESTROY.
template <class T>
class PerWindow {
 public:
  T* Get(HWND h) {
    auto it = map_.find(h.v);
    return it == map_.end() ? nullptr : it->second.get();
  }
  T* Make(HWND h) {
    auto& p = map_[h.v];
    p = std::make_unique<T>();
    return p.get();
  }
  void Drop(HWND h) { map_.erase(h.v); }

 private:
  std::unordered_map<uint32_t, std::unique_ptr<T>> map_;
};

// The font a control paints with: what WM_SETFONT gave it, else the GUI font.
struct FontSlot {
  HFONT font;
  HFONT Get() const { return font ? font : HFONT(GetStockObject(DEFAULT_GUI_FONT).v); }
};
// The height of a line of the font (tmHeight).
int FontHeight(HFONT f);

// WM_CTLCOLOR<msg>(dc, h) to h's parent (or owner); the brush to fill with.
// The parent sets the DC's colours; a parent that answers no brush gets the
// system's (the window colour for edits and lists, button face otherwise).
HBRUSH CtlColor(HWND h, HDC dc, UINT msg);
// WM_COMMAND(id, code; h) to the parent.
void Notify(HWND h, WORD code);
HWND ParentOf(HWND h);
int CtrlId(HWND h);
DWORD StyleOf(HWND h);
bool HasFocus(HWND h);

// Whole-window painting: BeginPaint, or the DC of WM_PRINTCLIENT.
struct PaintScope {
  PaintScope(HWND h, UINT msg, WPARAM w);
  ~PaintScope();
  HDC dc;
  RECT client{};
  HWND hwnd;
  PAINTSTRUCT ps;
  bool begun = false;
};

// Dialog-style text with "&" mnemonics: the mnemonic character (lower
// case ASCII, or the code point) of a caption, 0 when none.
char32_t Mnemonic(const std::string& caption);

// Text in code points, and the GBK byte count of a range of it (D17).
std::u32string U32(const std::string& utf8);
std::string U8(const std::u32string& s);
size_t GbkBytes(const std::u32string& s, size_t from, size_t to);
// The index of the code point at GBK byte offset off (rounded down to a
// whole character).
size_t IndexOfGbk(const std::u32string& s, long long off);
char32_t FoldCase(char32_t c);
// Copies the longest prefix of whole characters that fits the caller's
// buffer with its NUL (UTF-8 bytes, so never past cap) and returns its
// length in GBK bytes (D17); 0 and nothing written when cap is 0.
LRESULT CopyToBuffer(const std::string& s, TextOutBuf* out);
bool StartsWithNoCase(const std::u32string& s, const std::u32string& prefix);

// The classic 3-D pieces.
// A check box (13 x 13) at x, y: state 0 clear, 1 checked, 2 indeterminate.
void DrawCheckBox(HDC dc, int x, int y, int state, bool pushed, bool enabled);
void DrawRadioBox(HDC dc, int x, int y, bool checked, bool pushed, bool enabled);
// An arrow glyph in r: dir 0 up, 1 down, 2 left, 3 right.
void DrawArrow(HDC dc, const RECT& r, int dir, COLORREF c);

// The window scroll bars (scrollbar.cpp): their parts of the non-client
// area, painting, hit testing and the mouse on them.
void NcScrollInsets(HWND h, DWORD style, RECT* client);
void PaintWindowScrollBars(HWND h, HDC windowDc);
int NcScrollHit(HWND h, POINT screen);  // HTVSCROLL, HTHSCROLL or 0
// A press on a window scroll bar starts tracking; moves and the release
// come back through DefWindowProc's client mouse messages while captured.
void NcScrollPress(HWND h, int hit, POINT screen);
bool NcScrollMouse(HWND h, UINT msg, LPARAM l);  // true: handled
void DropWindowScroll(HWND h);
bool TrackingScroll(HWND h);  // a window scroll bar of h is being tracked

// Dialogs (dialog.cpp): one made from a template, and whether EndDialog
// has been called for it (with its result).
HWND MakeDialog(HINSTANCE inst, const DlgTemplate* tpl, HWND owner, DLGPROC proc, LPARAM param, bool modal);
bool DialogEnded(HWND dlg, INT_PTR* result);
// A message for a window of the innermost running modal dialog goes
// through that dialog's IsDialogMessage (true: handled).
bool ModalDialogMessage(MSG* m);

}  // namespace plat::user::ctl
