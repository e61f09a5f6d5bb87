// "Edit", single- and multi-line. The text is held in code points; offsets,
// lengths and the limit seen from outside count GBK bytes (D17). Typing,
// EM_REPLACESEL, cut, paste, undo and WM_SETTEXT send EN_UPDATE then
// EN_CHANGE (inside the call); a change that does not fit the limit is cut
// to what fits and followed by EN_MAXTEXT. Ctrl+C/X/V/Z reach the control
// itself as WM_COPY/WM_CUT/WM_PASTE/WM_UNDO and the right button as
// WM_CONTEXTMENU, so a subclass can take them over; WM_GETDLGCODE asks for
// these keys (DLGC_WANTMESSAGE) where they act, and for Delete and
// Backspace. Multi-line edits break lines at CR LF and, without
// ES_AUTOHSCROLL and WS_HSCROLL, wrap words at the width of the client area.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/base/text.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/input.h"

namespace plat::user::ctl {
namespace {

// Runs the edit control's window procedure over a per-window EditData that holds the text as code
// points, the selection as anchor and caret indexes, one undo snapshot and scroll state. Each
// handler that needs geometry builds a Measure for the current font and rebuilds the visual lines
// with Lines, then maps between text indexes and pixels with LineOrigin, PosOf and IndexAt; line
// layout is never kept between messages. Edits go through Replace, Undo or WM_SETTEXT, and all
// three end in Changed, which mirrors the window text, repositions the caret and sends the
// notifications. Selection moves go through SetSel, and ShowCaretPos scrolls to keep the caret in
// view.
constexpr size_t kDefaultLimit = 30000;
// The limit EM_LIMITTEXT stores when it is given 0, so a zero request means practically unbounded
// rather than nothing.
constexpr size_t kNoLimit = 0x7FFFFFFE;
// Pixels left blank inside the client area on the left and right of the text; FormatRect subtracts
// it and Paint widens its clip by it again.
constexpr int kMargin = 2;

struct Line {
  // For a hard line ending in CR LF, next is end + 2; for a wrapped piece, next equals end, so the
  // break itself takes no characters.
  size_t start = 0, end = 0, next = 0;  // text indexes: [start, end) shown, next starts the following line
};

struct EditData {
  // Used for measuring and painting; WM_SETFONT replaces the handle in it and WM_GETFONT returns
  // it.
  FontSlot font;
  std::u32string text;
  // The anchor is where a selection started and the caret is where it ends; either may be the
  // larger, so code uses SelMin and SelMax for the range.
  size_t anchor = 0, caret = 0;
  // Counted in GBK bytes, not code points, and compared against GbkBytes totals in Replace.
  size_t limit = kDefaultLimit;
  bool modified = false;
  // one level of undo (undoing twice redoes)
  bool canUndo = false;
  // Together with undoAnchor and undoCaret, Undo swaps this snapshot with the live text and
  // selection.
  std::u32string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool typing = false;  // the last change was typed at the caret (typing runs undo together)
  // Changed by ShowCaretPos to bring the caret into view and reset to 0 by WM_SETTEXT.
  int scrollX = 0;      // single-line: pixels scrolled
  // Moved by ShowCaretPos, VScroll and Page Up/Down; LineOrigin subtracts it to give lines above
  // it negative y.
  int firstLine = 0;    // multi-line: first visible line
  // True while a left-button drag extends the selection; mouse moves only change the caret while
  // it is set.
  bool mouseSel = false;
  // Set by EM_SETPASSWORDCHAR; a value of 0 falls back to '*' wherever it is shown or measured.
  char32_t password = '*';
  // The first half of a UTF-16 pair received by WM_CHAR, kept until the second half arrives.
  char16_t highSurrogate = 0;
  bool swallowChar = false;  // the WM_CHAR of a Ctrl shortcut handled at WM_KEYDOWN
};

// One EditData per window, created at WM_NCCREATE and dropped at WM_NCDESTROY; every caller checks
// Get for null before using it.
PerWindow<EditData>& Data() {
  static PerWindow<EditData> d;
  return d;
}

bool Multi(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND h) { return (StyleOf(h) & ES_READONLY) != 0; }
// Word wrap needs a multi-line edit with no horizontal scrolling style; with either scrolling
// style a hard line stays one visual line however wide it is.
bool Wraps(HWND h) {
  DWORD s = StyleOf(h);
  return (s & ES_MULTILINE) && !(s & ES_AUTOHSCROLL) && !(s & WS_HSCROLL);
}

size_t SelMin(const EditData& d) { return std::min(d.anchor, d.caret); }
size_t SelMax(const EditData& d) { return std::max(d.anchor, d.caret); }

// The text as shown (password characters in place of the text).
std::u32string Shown(HWND h, const EditData& d) {
  // Single-line password edits show one mask character per code point, so widths and selection
  // runs line up with the real text.
  if ((StyleOf(h) & ES_PASSWORD) && !Multi(h)) return std::u32string(d.text.size(), d.password ? d.password : U'*');
  return d.text;
}

// Widths of texts in the edit's font: the sum of its characters' widths,
// each measured once per font (handles are never reused, so the cache
// cannot mix fonts up).
struct Measure {
  HDC dc;
  HGDIOBJ old;
  uint32_t font;
  char32_t mask = 0;  // a password edit shows this character for every one
  // A memory DC with the edit's font selected measures text without touching the window; the
  // destructor restores the old object and deletes the DC, so copies are forbidden.
  Measure(HWND h, const EditData& d) : dc(CreateCompatibleDC(HDC())), font(d.font.Get().v) {
    old = SelectObject(dc, d.font.Get());
    if ((StyleOf(h) & ES_PASSWORD) && !(StyleOf(h) & ES_MULTILINE)) mask = d.password ? d.password : U'*';
  }
  Measure(const Measure&) = delete;
  Measure& operator=(const Measure&) = delete;
  ~Measure() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  int Char(char32_t c) const {
    // Shared by all edits: the key puts the font handle value in the high 32 bits and the code
    // point in the low 32, so two fonts never share an entry.
    static std::unordered_map<uint64_t, int> cache;
    if (mask) c = mask;
    // Tabs are measured as spaces, matching Paint, which draws them as spaces.
    if (c == '\t') c = ' ';
    uint64_t key = (static_cast<uint64_t>(font) << 32) | c;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::string u = FromCodePoint(c);
    SIZE sz{};
    GetTextExtentPoint32(dc, u.c_str(), -1, &sz);
    cache.emplace(key, sz.cx);
    return sz.cx;
  }
  int Width(const std::u32string& s, size_t from, size_t to) const {
    int w = 0;
    // Stops at the string's end as well as at to, so a range past the text measures only the part
    // that exists.
    for (size_t i = from; i < to && i < s.size(); ++i) w += Char(s[i]);
    return w;
  }
};

RECT FormatRect(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  r.left += kMargin;
  // Keeps right no less than left, so a very narrow edit gives a width of 0, never a negative one.
  r.right = std::max(r.left, r.right - kMargin);
  if (Multi(h)) r.top += 1;
  return r;
}

int LineHeight(const EditData& d) { return FontHeight(d.font.Get()); }



// Visual lines of the text.
std::vector<Line> Lines(HWND h, const EditData& d, const Measure& m) {
  // A single-line edit is one line covering the whole text, since Replace and WM_SETTEXT cut it at
  // the first line break.
  std::vector<Line> out;
  const std::u32string& t = d.text;
  if (!Multi(h)) {
    out.push_back(Line{0, t.size(), t.size()});
    return out;
  }
  bool wrap = Wraps(h);
  RECT fr = FormatRect(h);
  // At least 1 pixel, so wrapping still makes progress in a zero-width edit, with one character
  // per line.
  int width = std::max<int>(1, fr.right - fr.left);
  size_t i = 0;
  // Each pass handles one hard line [i, e) and then steps to next, past its CR LF, lone CR or lone
  // LF.
  for (;;) {
    size_t e = i;
    while (e < t.size() && t[e] != '\r' && t[e] != '\n') ++e;
    size_t next = e;
    // A CR followed by LF is one break of two characters; a lone CR or LF is a break of one.
    if (e < t.size()) next = (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? e + 2 : e + 1;
    // [i, e) is one hard line; wrap it.
    size_t s = i;
    while (wrap && s < e) {
      // the longest run that fits, broken after a space or before a CJK character
      size_t fit = s + 1;
      int acc = 0;
      for (size_t k = s; k < e; ++k) {
        acc += m.Char(t[k]);
        if (acc > width) break;
        fit = k + 1;
      }
      // The rest of the hard line fits, so it becomes the last piece, pushed after this loop with
      // the hard line's next.
      if (fit >= e && acc <= width) break;
      // With no break point found, the line is cut mid-word at fit. Example: width 30, characters
      // 8 px, text "ab cdef": fit is 3 ("ab "), and the space before index 3 makes brk 3.
      size_t brk = fit;
      for (size_t k = fit; k > s + 1; --k) {
        // Characters at or above 0x2E80 may start or end a line without a space; a space stays at
        // the end of the line it follows.
        if (t[k - 1] == ' ' || t[k - 1] >= 0x2E80 || (k < e && t[k] >= 0x2E80)) {
          brk = k;
          break;
        }
      }
      out.push_back(Line{s, brk, brk});
      s = brk;
    }
    out.push_back(Line{s, e, next});
    if (e >= t.size()) break;
    i = next;
    if (i >= t.size()) {
      // Text that ends with a line break gets an empty last line, so the caret can stand after the
      // final break.
      out.push_back(Line{i, i, i});
      break;
    }
  }
  return out;
}

// The line holding text index pos (a wrapped line's end belongs to the
// line that follows it).
int LineOf(const std::vector<Line>& lines, size_t pos) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (pos < lines[i].next || i + 1 == lines.size()) return static_cast<int>(i);
  return 0;
}

int VisibleLines(HWND h, const EditData& d) {
  RECT fr = FormatRect(h);
  // Only whole lines count, with a minimum of 1. Example: a format height of 50 and a 16 px line
  // give 3.
  return std::max(1, static_cast<int>((fr.bottom - fr.top) / LineHeight(d)));
}

// Text origin of line i in client coordinates.
POINT LineOrigin(HWND h, const EditData& d, const Measure& m, const std::vector<Line>& lines, int i) {
  RECT fr = FormatRect(h);
  // The low two style bits select left, center or right alignment; non-left lines are offset by
  // their measured width.
  DWORD align = StyleOf(h) & 3;
  int x = fr.left;
  if (align != ES_LEFT) {
    int w = m.Width(d.text, lines[i].start, lines[i].end);
    // Centered example: a 40 px line in a 100 px format width starts 30 px right of fr.left.
    x = align == ES_CENTER ? fr.left + (fr.right - fr.left - w) / 2 : fr.right - w;
  }
  if (!Multi(h)) {
    x -= d.scrollX;
    // A single line is centered vertically in the format rectangle and shifted left by the
    // horizontal scroll.
    int y = fr.top + std::max(0, static_cast<int>((fr.bottom - fr.top) - LineHeight(d)) / 2);
    return POINT{x, y};
  }
  return POINT{x, fr.top + (i - d.firstLine) * LineHeight(d)};
}

POINT PosOf(HWND h, const EditData& d, const Measure& m, const std::vector<Line>& lines, size_t pos) {
  int i = LineOf(lines, pos);
  POINT o = LineOrigin(h, d, m, lines, i);
  // A position at a hard line's break is drawn at the end of that line's visible text.
  size_t p = std::min(pos, lines[i].end);
  return POINT{o.x + m.Width(d.text, lines[i].start, p), o.y};
}

size_t IndexAt(HWND h, const EditData& d, const Measure& m, const std::vector<Line>& lines, POINT p) {
  // The row is counted from the top of the format rectangle plus the first visible line; floor
  // keeps points above the top on lines before firstLine, and the clamp then bounds them to real
  // lines.
  int i = Multi(h) ? d.firstLine + static_cast<int>(std::floor((p.y - FormatRect(h).top) / static_cast<double>(LineHeight(d))))
                   : 0;
  i = std::clamp(i, 0, static_cast<int>(lines.size()) - 1);
  POINT o = LineOrigin(h, d, m, lines, i);
  const Line& L = lines[static_cast<size_t>(i)];
  size_t best = L.start;
  int prev = 0;
  for (size_t k = L.start; k < L.end; ++k) {
    int next = prev + m.Char(d.text[k]);
    // Returns the character whose horizontal midpoint lies right of the point. Example: 8 px
    // characters, a point 3 px right of the origin gives index 0 since 3 < 4; at 5 px the loop
    // moves on to index 1.
    if (p.x - o.x < (prev + next + 1) / 2) return k;
    prev = next;
    best = k + 1;
  }
  // A point past every character lands at the line's end.
  return best;
}

void ShowCaretPos(HWND h) {
  EditData* d = Data().Get(h);
  if (!d) return;
  Measure m(h, *d);
  auto lines = Lines(h, *d, m);
  RECT fr = FormatRect(h);
  if (!Multi(h)) {
    // Adding scrollX back gives the caret's position as if unscrolled, so the checks below compare
    // it against the scroll directly.
    int x = PosOf(h, *d, m, lines, d->caret).x + d->scrollX;  // unscrolled
    int width = fr.right - fr.left;
    int rel = x - fr.left;
    // The caret past the right edge scrolls so a quarter of the width is left to its right.
    // Example: width 100, caret 130 px in, scrollX 0, so scrollX becomes 130 - 100 + 25 = 55.
    if (rel - d->scrollX > width - 1) d->scrollX = rel - width + std::max(1, width / 4);
    // The caret left of the view scrolls so it sits a quarter width in, never below 0.
    if (rel - d->scrollX < 0) d->scrollX = std::max(0, rel - width / 4);
    int total = m.Width(d->text, 0, d->text.size());
    // After deletions, scrolling is pulled back so the text's end reaches the right edge instead
    // of leaving blank space.
    if (d->scrollX > 0 && total - d->scrollX < width - 1) d->scrollX = std::max(0, total - width + 1);
  } else {
    int line = LineOf(lines, d->caret);
    int vis = VisibleLines(h, *d);
    // Scrolls the least amount that brings the caret's line between firstLine and firstLine + vis
    // - 1.
    if (line < d->firstLine) d->firstLine = line;
    if (line >= d->firstLine + vis) d->firstLine = line - vis + 1;
    d->firstLine = std::clamp(d->firstLine, 0, std::max(0, static_cast<int>(lines.size()) - 1));
    // The scroll bar range covers every visual line, with one page equal to the visible line
    // count.
    if (StyleOf(h) & WS_VSCROLL) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = static_cast<int>(lines.size()) - 1;
      si.nPage = static_cast<UINT>(vis);
      si.nPos = d->firstLine;
      SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
  }
  POINT c = PosOf(h, *d, m, lines, d->caret);
  // The system caret (the input method's candidate window follows it).
  if (HasFocus(h)) SetCaretPos(c.x, c.y);
  else SetImeCaret(h, RECT{c.x, c.y, c.x + 1, c.y + LineHeight(*d)});
}

void Changed(HWND h) {
  if (WindowObj* w = Win(h)) {
    // The window object's text is kept equal to the content, so it stays current after every
    // change.
    if (EditData* d = Data().Get(h)) w->text = U8(d->text);
  }
  ShowCaretPos(h);
  InvalidateRect(h, nullptr, FALSE);
  Notify(h, EN_UPDATE);
  // EN_CHANGE is only sent if the window still exists after the EN_UPDATE handler has run.
  if (IsWindow(h)) Notify(h, EN_CHANGE);
}

void SaveUndo(EditData& d) {
  // Overwrites any earlier snapshot; there is only one level of undo.
  d.canUndo = true;
  d.undoText = d.text;
  d.undoAnchor = d.anchor;
  d.undoCaret = d.caret;
}

// Replaces the selection with s, cut to the limit. Returns false when
// nothing could be inserted though something was asked for.
bool Replace(HWND h, std::u32string s, bool undoable, bool typed) {
  EditData* d = Data().Get(h);
  if (!d) return false;
  if (!Multi(h)) {
    // One line: the text stops at its first line break.
    size_t nl = s.find_first_of(U"\r\n");
    if (nl != std::u32string::npos) s.resize(nl);
  }
  size_t a = SelMin(*d), b = SelMax(*d);
  // Bytes left outside the selection, since the selection's own bytes are replaced.
  size_t rest = GbkBytes(d->text, 0, a) + GbkBytes(d->text, b, d->text.size());
  size_t room = d->limit > rest ? d->limit - rest : 0;
  size_t fit = 0, used = 0;
  // Takes characters while their GBK bytes fit. Example: limit 10, 8 bytes kept, inserting "ab"
  // plus one two-byte character: room is 2, so only "ab" goes in and EN_MAXTEXT follows.
  while (fit < s.size()) {
    size_t n = GbkBytes(s, fit, fit + 1);
    if (used + n > room) break;
    used += n;
    ++fit;
  }
  // Keep CR LF pairs whole.
  if (fit > 0 && fit < s.size() && s[fit - 1] == '\r' && s[fit] == '\n') --fit;
  bool full = fit < s.size();
  s.resize(fit);
  // Nothing to insert and no selection to delete: the call changes nothing, but still reports
  // EN_MAXTEXT if text was cut away.
  if (s.empty() && a == b) {
    if (full) Notify(h, EN_MAXTEXT);
    return false;
  }
  // A typed character following another typed character takes no new snapshot, so one undo removes
  // the whole run.
  if (undoable && !(typed && d->typing)) SaveUndo(*d);
  d->typing = typed;
  d->text.replace(a, b - a, s);
  d->anchor = d->caret = a + s.size();
  d->modified = true;
  Changed(h);
  // EN_MAXTEXT comes after EN_UPDATE and EN_CHANGE, and only if those handlers left the window
  // alive.
  if (full && IsWindow(h)) Notify(h, EN_MAXTEXT);
  return true;
}

void SetSel(HWND h, size_t anchor, size_t caret) {
  EditData* d = Data().Get(h);
  if (!d) return;
  anchor = std::min(anchor, d->text.size());
  caret = std::min(caret, d->text.size());
  // Never between the halves of CR LF.
  auto fix = [&](size_t p) { return p > 0 && p < d->text.size() && d->text[p - 1] == '\r' && d->text[p] == '\n' ? p - 1 : p; };
  d->anchor = fix(anchor);
  d->caret = fix(caret);
  // Any selection change ends a typing run, so the next typed character starts a new undo step.
  d->typing = false;
  ShowCaretPos(h);
  InvalidateRect(h, nullptr, FALSE);
}

std::u32string Selected(const EditData& d) { return d.text.substr(SelMin(d), SelMax(d) - SelMin(d)); }

void Copy(HWND h) {
  EditData* d = Data().Get(h);
  // Nothing is copied from a password edit or from an empty selection.
  if (!d || d->anchor == d->caret || (StyleOf(h) & ES_PASSWORD)) return;
  std::u16string u = ToUTF16(U8(Selected(*d)));
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  // The clipboard block holds UTF-16 including the terminating zero, two bytes per unit.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (u.size() + 1) * 2);
  if (g) {
    if (void* p = GlobalLock(g)) {
      std::memcpy(p, u.c_str(), (u.size() + 1) * 2);
      GlobalUnlock(g);
    }
    SetClipboardData(CF_UNICODETEXT, HCLIPDATA(g));
  }
  CloseClipboard();
}

void Paste(HWND h) {
  if (ReadOnly(h)) return;
  if (!OpenClipboard(h)) return;
  std::u16string u;
  HGLOBAL g(HGLOBAL(GetClipboardData(CF_UNICODETEXT)));
  if (g) {
    // The count of UTF-16 units in the block bounds the scan for the terminating zero, so a block
    // with no terminator is read only to its size.
    size_t n = GlobalSize(g) / 2;
    if (auto* p = static_cast<const char16_t*>(GlobalLock(g))) {
      size_t len = 0;
      while (len < n && p[len]) ++len;
      u.assign(p, len);
      GlobalUnlock(g);
    }
  }
  CloseClipboard();
  // Pasting goes through Replace, so it is undoable, cut to the limit, and cut at the first line
  // break in a single-line edit.
  if (!u.empty()) Replace(h, U32(FromUTF16(u)), true, false);
}

void Undo(HWND h) {
  EditData* d = Data().Get(h);
  // Also refused in a read-only edit, even though a snapshot may exist.
  if (!d || !d->canUndo || ReadOnly(h)) return;
  // Swapping instead of restoring keeps the current text as the new snapshot, so a second undo
  // brings it back.
  std::swap(d->text, d->undoText);
  std::swap(d->anchor, d->undoAnchor);
  std::swap(d->caret, d->undoCaret);
  d->anchor = std::min(d->anchor, d->text.size());
  d->caret = std::min(d->caret, d->text.size());
  d->typing = false;
  d->modified = true;
  Changed(h);
}

// Any character above space counts as part of a word, so only spaces and control characters
// separate words.
bool IsWordChar(char32_t c) { return c > ' ' && c != '\r' && c != '\n'; }

// Skips separators left of p, then the word before them. Example: "ab  cd" with p at 6 stops at 4;
// again from 4 it stops at 0.
size_t WordLeft(const std::u32string& t, size_t p) {
  while (p > 0 && !IsWordChar(t[p - 1])) --p;
  while (p > 0 && IsWordChar(t[p - 1])) --p;
  return p;
}
// Skips the rest of the current word, then the separators after it. Example: "ab  cd" from 0 gives
// 4.
size_t WordRight(const std::u32string& t, size_t p) {
  while (p < t.size() && IsWordChar(t[p])) ++p;
  while (p < t.size() && !IsWordChar(t[p])) ++p;
  return p;
}

size_t StepLeft(const std::u32string& t, size_t p) {
  if (p == 0) return 0;
  // A CR LF pair is one step, matching SetSel's rule that positions never fall inside it.
  if (p >= 2 && t[p - 1] == '\n' && t[p - 2] == '\r') return p - 2;
  return p - 1;
}
size_t StepRight(const std::u32string& t, size_t p) {
  if (p >= t.size()) return t.size();
  if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n') return p + 2;
  return p + 1;
}

// The keys the edit acts on itself and so asks for ahead of a program's
// shortcuts (WM_GETDLGCODE's DLGC_WANTMESSAGE): Delete, Backspace, and the
// clipboard keys where they do something here (a selection to copy or cut,
// text to paste), Ctrl+A. Ctrl+Z stays the form's where it has that
// shortcut (the picture's undo, not the box's typing).
bool OwnKey(HWND h, const EditData& d, int vk) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  // Any key with Alt held is left to the dialog.
  if (GetKeyState(VK_MENU) < 0) return false;
  const bool sel = d.anchor != d.caret, ro = ReadOnly(h);
  const bool text = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  if (vk == VK_DELETE || vk == VK_BACK) return true;
  // Shift+Insert asks for the key when it would paste; Ctrl+Insert asks for it when there is a
  // selection to copy.
  if (vk == VK_INSERT) return shift ? !ctrl && !ro && text : ctrl && sel;
  // Among the remaining keys only Ctrl alone with a letter is claimed.
  if (!ctrl || shift) return false;
  switch (vk) {
    case 'C': return sel;
    case 'X': return sel && !ro;
    case 'V': return !ro && text;
    case 'A': return true;
    default: return false;
  }
}

void KeyDown(HWND h, int vk) {
  EditData* d = Data().Get(h);
  if (!d) return;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  if (ctrl && !shift) {
    // The shortcuts are sent as messages to the edit so a subclass handling WM_COPY and the rest
    // sees keyboard use too.
    UINT cmd = vk == 'C' ? WM_COPY : vk == 'X' ? WM_CUT : vk == 'V' ? WM_PASTE : vk == 'Z' ? WM_UNDO : 0;
    if (vk == VK_INSERT) cmd = WM_COPY;
    if (cmd) {
      // Ctrl with a letter also produces a control character in WM_CHAR; swallowChar makes Char
      // drop that one character.
      d->swallowChar = vk != VK_INSERT;
      Send(h, cmd, 0, 0);
      return;
    }
    if (vk == 'A') {
      d->swallowChar = true;
      SetSel(h, 0, d->text.size());
      return;
    }
  }
  // Shift+Insert pastes, and Shift+Delete below cuts, before the navigation switch.
  if (shift && !ctrl && vk == VK_INSERT) { Send(h, WM_PASTE, 0, 0); return; }
  if (vk == VK_APPS) {
    // An lParam of -1 tells ContextMenu the request came from the keyboard, so the menu opens at
    // the caret.
    Send(h, WM_CONTEXTMENU, static_cast<WPARAM>(h.v), -1);
    return;
  }
  if (shift && !ctrl && vk == VK_DELETE) { Send(h, WM_CUT, 0, 0); return; }
  Measure m(h, *d);
  auto lines = Lines(h, *d, m);
  size_t c = d->caret;
  const std::u32string& t = d->text;
  switch (vk) {
    case VK_LEFT:
      // With a selection and no Shift, Left collapses it to its start instead of moving one step.
      if (!shift && d->anchor != d->caret) c = SelMin(*d);
      else c = ctrl ? WordLeft(t, c) : StepLeft(t, c);
      break;
    case VK_RIGHT:
      if (!shift && d->anchor != d->caret) c = SelMax(*d);
      else c = ctrl ? WordRight(t, c) : StepRight(t, c);
      break;
    // Home and End use the visual line, so in a wrapped paragraph they stop at the wrap point;
    // with Ctrl they go to the text's ends.
    case VK_HOME: c = ctrl ? 0 : lines[static_cast<size_t>(LineOf(lines, c))].start; break;
    case VK_END: c = ctrl ? t.size() : lines[static_cast<size_t>(LineOf(lines, c))].end; break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!Multi(h)) {
        // In a single-line edit Up and Down act like Left and Right, and Page Up and Page Down do
        // nothing.
        if (vk == VK_UP) c = StepLeft(t, c);
        else if (vk == VK_DOWN) c = StepRight(t, c);
        else return;
        break;
      }
      int line = LineOf(lines, c);
      int step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : (vk == VK_PRIOR ? -1 : 1) * VisibleLines(h, *d);
      int to = std::clamp(line + step, 0, static_cast<int>(lines.size()) - 1);
      POINT p = PosOf(h, *d, m, lines, c);
      // Page moves scroll the view by the same number of lines before the target is hit-tested,
      // keeping the caret at its place on screen.
      if (vk == VK_PRIOR || vk == VK_NEXT) d->firstLine = std::max(0, d->firstLine + (to - line));
      POINT o = LineOrigin(h, *d, m, lines, to);
      // The caret keeps its x position on the new line, landing on the nearest character boundary
      // there.
      c = IndexAt(h, *d, m, lines, POINT{p.x, o.y});
      break;
    }
    case VK_DELETE: {
      if (ReadOnly(h)) return;
      if (d->anchor == d->caret) {
        if (d->caret >= t.size()) return;
        // With no selection, Delete selects the next step, a whole CR LF when it is next, and
        // deletes it through Replace.
        d->anchor = StepRight(t, d->caret);
      }
      Replace(h, U"", true, false);
      return;
    }
    default: return;
  }
  // With Shift the anchor stays and the selection grows; without it the selection collapses to the
  // new caret.
  SetSel(h, shift ? d->anchor : c, c);
}

void Char(HWND h, WPARAM w) {
  EditData* d = Data().Get(h);
  if (!d) return;
  if (d->swallowChar) {
    d->swallowChar = false;
    // Only a control character is dropped; a printable character arriving first clears the flag
    // and is typed normally.
    if (w < 0x20) return;
  }
  char16_t u = static_cast<char16_t>(w);
  char32_t c = u;
  // Surrogate pairs are joined before the read-only test. Example: 0xD83D then 0xDE00 give 0x10000
  // + (0x3D << 10) + 0x200 = 0x1F600.
  if (u >= 0xD800 && u < 0xDC00) {
    d->highSurrogate = u;
    return;
  }
  if (u >= 0xDC00 && u < 0xE000) {
    // A second half with no first half stored is dropped.
    if (!d->highSurrogate) return;
    c = 0x10000 + ((static_cast<char32_t>(d->highSurrogate) - 0xD800) << 10) + (u - 0xDC00);
    d->highSurrogate = 0;
  }
  if (ReadOnly(h)) return;
  // Backspace deletes the selection, or the step before the caret, taking a whole CR LF together.
  if (c == 8) {
    if (d->anchor == d->caret) {
      if (d->caret == 0) return;
      d->anchor = StepLeft(d->text, d->caret);
    }
    Replace(h, U"", true, false);
    return;
  }
  if (c == '\r' || c == '\n') {
    if (!Multi(h)) return;
    // Enter always inserts CR LF, so multi-line text only gains paired breaks from typing.
    Replace(h, U"\r\n", true, false);
    return;
  }
  // Tab is typed only into multi-line edits; other control characters and DEL are dropped.
  if (c == '\t') {
    if (!Multi(h)) return;
  } else if (c < 0x20 || c == 0x7F) {
    return;
  }
  // ES_NUMBER accepts only ASCII digits from typing; pasting and EM_REPLACESEL are not checked
  // here.
  if ((StyleOf(h) & ES_NUMBER) && (c < '0' || c > '9')) return;
  Replace(h, std::u32string(1, c), true, true);
}

void Paint(HWND h, HDC dc, RECT rc) {
  EditData* d = Data().Get(h);
  if (!d) return;
  bool ro = ReadOnly(h) || !IsWindowEnabled(h);
  // Read-only and disabled edits ask their parent for static colors, others for edit colors, and
  // the brush returned fills the background.
  HBRUSH bg = CtlColor(h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  // Looked up again after CtlColor returns; if the data is gone by then, nothing is painted.
  d = Data().Get(h);
  if (!d) return;
  FillRect(dc, &rc, bg);
  HGDIOBJ of = SelectObject(dc, d->font.Get());
  Measure m(h, *d);
  auto lines = Lines(h, *d, m);
  std::u32string shown = Shown(h, *d);
  bool focus = HasFocus(h);
  bool showSel = (focus || (StyleOf(h) & ES_NOHIDESEL)) && d->anchor != d->caret;
  size_t s0 = SelMin(*d), s1 = SelMax(*d);
  // A disabled edit draws its text in the system gray text color, but selected text always uses
  // the highlight text color.
  COLORREF text = IsWindowEnabled(h) ? GetTextColor(dc) : gdi::SysColor(COLOR_GRAYTEXT);
  RECT fr = FormatRect(h);
  // Drawing is clipped to the client width less nothing on either side, so scrolled text that lies
  // under the margins still shows, while rows come from the update rectangle.
  HRGN clip = CreateRectRgn(fr.left - kMargin, rc.top, fr.right + kMargin, rc.bottom);
  SelectClipRgn(dc, clip);
  SetBkMode(dc, TRANSPARENT);
  int lh = LineHeight(*d);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& L = lines[i];
    POINT o = LineOrigin(h, *d, m, lines, static_cast<int>(i));
    // Lines scrolled above the view or outside the update rectangle are skipped.
    if (o.y + lh <= rc.top || o.y >= rc.bottom) continue;
    // runs: before the selection, inside, after
    size_t cuts[4] = {L.start, std::clamp(s0, L.start, L.end), std::clamp(s1, L.start, L.end), L.end};
    for (int k = 0; k < 3; ++k) {
      if (cuts[k + 1] <= cuts[k]) continue;
      // Run positions are measured on the shown text, so password masks and real characters give
      // the same widths.
      int x = o.x + m.Width(shown, L.start, cuts[k]);
      int x2 = o.x + m.Width(shown, L.start, cuts[k + 1]);
      bool sel = showSel && k == 1;
      if (sel) {
        RECT hr{x, o.y, x2, o.y + lh};
        FillRect(dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      SetTextColor(dc, sel ? gdi::SysColor(COLOR_HIGHLIGHTTEXT) : text);
      std::string run = U8(shown.substr(cuts[k], cuts[k + 1] - cuts[k]));
      for (char& ch : run)
        if (ch == '\t') ch = ' ';
      TextOut(dc, x, o.y, run.c_str(), -1);
    }
    // a selected line break shows as a little block
    if (showSel && L.next > L.end && s0 <= L.end && s1 > L.end) {
      int x = o.x + m.Width(shown, L.start, L.end);
      RECT hr{x, o.y, x + 4, o.y + lh};
      FillRect(dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }
  SelectClipRgn(dc, HRGN());
  DeleteObject(clip);
  SelectObject(dc, of);
}

void VScroll(HWND h, WORD code, int pos) {
  EditData* d = Data().Get(h);
  if (!d || !Multi(h)) return;
  Measure m(h, *d);
  int n = static_cast<int>(Lines(h, *d, m).size());
  int vis = VisibleLines(h, *d);
  int f = d->firstLine;
  switch (code) {
    case SB_LINEUP: --f; break;
    case SB_LINEDOWN: ++f; break;
    case SB_PAGEUP: f -= vis; break;
    case SB_PAGEDOWN: f += vis; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: f = pos; break;
    case SB_TOP: f = 0; break;
    // Bottom first goes to the line count and is then clamped like every other request.
    case SB_BOTTOM: f = n; break;
    default: return;
  }
  // The first visible line stays between 0 and n - vis, so the view never scrolls past the last
  // full page.
  f = std::clamp(f, 0, std::max(0, n - vis));
  // Unchanged positions return early, sending no EN_VSCROLL.
  if (f == d->firstLine) return;
  d->firstLine = f;
  if (StyleOf(h) & WS_VSCROLL) SetScrollPos(h, SB_VERT, f, TRUE);
  InvalidateRect(h, nullptr, FALSE);
  Notify(h, EN_VSCROLL);
}

// The standard menu of the right button (or Shift+F10): its commands are
// the messages they send to the edit; Select All is EM_SETSEL. The edit
// owns the menu (WM_INITMENUPOPUP reaches it and its subclasses).
void ContextMenu(HWND h, LPARAM l) {
  EditData* d = Data().Get(h);
  if (!d) return;
  // Focus is taken first so the menu acts on this edit, and the data is fetched again in case the
  // focus change removed it.
  if (!HasFocus(h)) SetFocus(h);
  if (!(d = Data().Get(h))) return;
  POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  // -1 marks a keyboard request; the menu then opens just below the caret, converted to screen
  // coordinates.
  if (l == -1) {
    // from the keyboard: at the caret
    Measure m(h, *d);
    auto lines = Lines(h, *d, m);
    at = PosOf(h, *d, m, lines, d->caret);
    at.y += LineHeight(*d);
    ClientToScreen(h, &at);
  }
  bool ro = ReadOnly(h), pw = (StyleOf(h) & ES_PASSWORD) != 0, sel = d->anchor != d->caret;
  bool all = SelMin(*d) == 0 && SelMax(*d) == d->text.size();
  // Paste is offered when the clipboard holds Unicode or ANSI text, though Paste itself reads only
  // the Unicode format.
  bool text = IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
  auto state = [](bool on) { return on ? MF_ENABLED : MF_GRAYED; };
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // Each item's command is the message it sends, so Send below needs no separate table; items are
  // grayed where the edit would do nothing with them.
  AppendMenu(menu, MF_STRING | state(d->canUndo && !ro), WM_UNDO, "撤消(&U)");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | state(sel && !ro && !pw), WM_CUT, "剪切(&T)");
  AppendMenu(menu, MF_STRING | state(sel && !pw), WM_COPY, "复制(&C)");
  AppendMenu(menu, MF_STRING | state(text && !ro), WM_PASTE, "粘贴(&P)");
  AppendMenu(menu, MF_STRING | state(sel && !ro), WM_CLEAR, "删除(&D)");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  // Select All is grayed when the text is empty or already fully selected.
  AppendMenu(menu, MF_STRING | state(!d->text.empty() && !all), EM_SETSEL, "全选(&A)");
  UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                              at.x, at.y, 0, h, nullptr));
  DestroyMenu(menu);
  // A cancelled menu returns 0, and a window destroyed while the menu was open is not sent
  // anything.
  if (!cmd || !IsWindow(h)) return;
  // EM_SETSEL with 0 and -1 selects the whole text, since a negative end means the text's end.
  if (cmd == EM_SETSEL) Send(h, EM_SETSEL, 0, -1);
  else Send(h, cmd, 0, 0);
}

LRESULT CALLBACK_Edit(HWND h, UINT msg, WPARAM w, LPARAM l) {
  EditData* d = Data().Get(h);
  switch (msg) {
    case WM_NCCREATE: {
      // The data is made before anything else runs, so every later message finds it.
      d = Data().Make(h);
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(l);
      if (cs && cs->lpszName) d->text = U32(cs->lpszName);
      if (WindowObj* o = Win(h)) {
        // An edit's window text is its content.
        o->text = U8(d->text);
      }
      return TRUE;
    }
    // Breaks out to DefWindowProc after dropping the data, so the default handling still runs.
    case WM_NCDESTROY: Data().Drop(h); break;
    case WM_CREATE:
      // Passwords are not typed through the input method.
      if ((StyleOf(h) & ES_PASSWORD) && !Multi(h)) SetImeEnabled(h, false);
      if (StyleOf(h) & WS_VSCROLL) ShowCaretPos(h);
      return 0;
    // Paint fills the whole update rectangle itself, so erasing is skipped to avoid flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PaintScope ps(h, msg, w);
      Paint(h, ps.dc, ps.client);
      return 0;
    }
    case WM_SIZE:
      if (d) {
        ShowCaretPos(h);
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_SETFONT:
      // wParam carries the font handle value; lParam asks for a redraw.
      if (d) d->font.font = HFONT(static_cast<uint32_t>(w));
      if (d && HasFocus(h)) {
        // A focused edit gets a new caret sized to the new font's line height.
        CreateCaret(h, HBITMAP(), 1, LineHeight(*d));
        ShowCaret(h);
      }
      ShowCaretPos(h);
      if (l) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_GETFONT: return d ? static_cast<LRESULT>(d->font.font.v) : 0;
    case WM_SETTEXT: {
      if (!d) return FALSE;
      const char* t = reinterpret_cast<const char*>(l);
      // Replacing the text resets the selection, scrolling, undo and the modified flag, but still
      // sends EN_UPDATE and EN_CHANGE through Changed; the limit is not applied here.
      d->text = U32(t ? t : "");
      if (!Multi(h)) {
        size_t nl = d->text.find_first_of(U"\r\n");
        if (nl != std::u32string::npos) d->text.resize(nl);
      }
      d->anchor = d->caret = 0;
      d->scrollX = 0;
      d->firstLine = 0;
      d->canUndo = false;
      d->typing = false;
      d->modified = false;
      Changed(h);
      return TRUE;
    }
    case WM_GETTEXT: return d ? CopyWindowText(U8(d->text), w, reinterpret_cast<std::string*>(l)) : 0;
    // The length is reported in GBK bytes, like every offset the edit exposes.
    case WM_GETTEXTLENGTH: return d ? static_cast<LRESULT>(GbkBytes(d->text, 0, d->text.size())) : 0;
    case WM_SETFOCUS:
      // The caret is one pixel wide and a line tall, and is created before ShowCaretPos places it.
      if (d) CreateCaret(h, HBITMAP(), 1, LineHeight(*d));
      ShowCaretPos(h);
      ShowCaret(h);
      InvalidateRect(h, nullptr, FALSE);
      Notify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Losing focus ends any drag selection in progress.
      if (d) d->mouseSel = false;
      DestroyCaret();
      InvalidateRect(h, nullptr, FALSE);
      Notify(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_GETDLGCODE: {
      // Always asks for characters and arrow keys; multi-line edits with ES_WANTRETURN also want
      // Enter.
      LRESULT r = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<const MSG*>(l);
      if (Multi(h) && m && m->message == WM_KEYDOWN) {
        if (m->wParam == static_cast<WPARAM>(VK_RETURN) && (StyleOf(h) & ES_WANTRETURN)) r |= DLGC_WANTALLKEYS;
      }
      // Only the low byte of wParam is passed as the virtual key to OwnKey.
      if (d && m && m->message == WM_KEYDOWN && OwnKey(h, *d, static_cast<int>(m->wParam & 0xFF)))
        r |= DLGC_WANTMESSAGE;
      return r;
    }
    case WM_KEYDOWN: KeyDown(h, static_cast<int>(w)); return 0;
    case WM_SYSKEYDOWN:
      // Shift+F10 opens the menu too.
      if (w == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) < 0) {
        Send(h, WM_CONTEXTMENU, static_cast<WPARAM>(h.v), -1);
        return 0;
      }
      break;
    case WM_CHAR: Char(h, w); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!d) return 0;
      if (!HasFocus(h)) SetFocus(h);
      d = Data().Get(h);
      if (!d) return 0;
      Measure m(h, *d);
      auto lines = Lines(h, *d, m);
      size_t at = IndexAt(h, *d, m, lines, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
      // A double click selects the run of word characters around the clicked position.
      if (msg == WM_LBUTTONDBLCLK) {
        size_t a = at, b = at;
        while (a > 0 && IsWordChar(d->text[a - 1])) --a;
        while (b < d->text.size() && IsWordChar(d->text[b])) ++b;
        SetSel(h, a, b);
        return 0;
      }
      // Shift with a click extends from the existing anchor; a plain click moves both ends there
      // and starts a drag with the mouse captured.
      SetSel(h, (w & MK_SHIFT) ? d->anchor : at, at);
      if ((d = Data().Get(h))) {
        d->mouseSel = true;
        SetCapture(h);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // While the scroll bar tracks the mouse, these messages go to the default handler instead.
      if (TrackingScroll(h)) break;
      if (d && d->mouseSel) {
        Measure m(h, *d);
        auto lines = Lines(h, *d, m);
        SetSel(h, d->anchor, IndexAt(h, *d, m, lines, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}));
      }
      return 0;
    case WM_LBUTTONUP:
      if (TrackingScroll(h)) break;
      if (d && d->mouseSel) {
        d->mouseSel = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (TrackingScroll(h)) break;
      if (d) d->mouseSel = false;
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
      ClientToScreen(h, &p);
      // The right button's client point is turned into screen coordinates and packed into 16 bits
      // each for WM_CONTEXTMENU.
      Send(h, WM_CONTEXTMENU, static_cast<WPARAM>(h.v), MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      return 0;
    }
    case WM_CONTEXTMENU: ContextMenu(h, l); return 0;
    case WM_VSCROLL: VScroll(h, LOWORD(w), static_cast<int16_t>(HIWORD(w))); return 0;
    case WM_MOUSEWHEEL:
      if (Multi(h)) {
        // Three lines per whole notch. Example: a delta of -240 gives -2 notches and six line-down
        // steps; deltas under 120 do nothing.
        int notches = static_cast<int16_t>(HIWORD(w)) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(notches) * 3; ++i) VScroll(h, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
      }
      break;
    case WM_COPY: Copy(h); return 0;
    case WM_CUT:
      // Cut copies first and then deletes, and does neither in a read-only or password edit.
      if (d && !ReadOnly(h) && !(StyleOf(h) & ES_PASSWORD) && d->anchor != d->caret) {
        Copy(h);
        Replace(h, U"", true, false);
      }
      return 0;
    case WM_CLEAR:
      if (d && !ReadOnly(h) && d->anchor != d->caret) Replace(h, U"", true, false);
      return 0;
    case WM_PASTE: Paste(h); return 0;
    case WM_UNDO:
    // Both undo messages report success whether or not anything was undone.
    case EM_UNDO: Undo(h); return TRUE;
    case EM_CANUNDO: return d && d->canUndo;
    case EM_EMPTYUNDOBUFFER: if (d) d->canUndo = false; return 0;
    case EM_GETSEL: {
      if (!d) return 0;
      DWORD a = static_cast<DWORD>(GbkBytes(d->text, 0, SelMin(*d)));
      DWORD b = static_cast<DWORD>(GbkBytes(d->text, 0, SelMax(*d)));
      if (auto* p = reinterpret_cast<DWORD*>(w)) *p = a;
      if (auto* p = reinterpret_cast<DWORD*>(l)) *p = b;
      // The packed return value saturates each offset at 0xFFFF; the full offsets come through the
      // wParam and lParam pointers.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
    }
    case EM_SETSEL: {
      if (!d) return 0;
      long long a = static_cast<int32_t>(w), b = static_cast<int32_t>(l);
      // A negative start collapses the selection to the caret. Example: wParam 0 and lParam -1
      // select everything, since a negative end means the text's end.
      if (a < 0) {
        SetSel(h, d->caret, d->caret);
        return 0;
      }
      size_t ia = IndexOfGbk(d->text, a);
      size_t ib = b < 0 ? d->text.size() : IndexOfGbk(d->text, b);
      SetSel(h, ia, ib);
      return 0;
    }
    case EM_REPLACESEL: {
      const char* t = reinterpret_cast<const char*>(l);
      // wParam decides whether the replacement can be undone.
      if (d) Replace(h, U32(t ? t : ""), w != 0, false);
      return 0;
    }
    case EM_LIMITTEXT:
      // A zero limit is stored as kNoLimit.
      if (d) d->limit = w ? static_cast<size_t>(w) : kNoLimit;
      return 0;
    case EM_GETLIMITTEXT: return d ? static_cast<LRESULT>(d->limit) : 0;
    case EM_SETREADONLY: {
      WindowObj* o = Win(h);
      if (!o) return FALSE;
      // Changes the style bit directly; ReadOnly reads it from the style on every check.
      o->style = w ? (o->style | ES_READONLY) : (o->style & ~ES_READONLY);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case EM_GETMODIFY: return d && d->modified;
    case EM_SETMODIFY: if (d) d->modified = w != 0; return 0;
    case EM_SETPASSWORDCHAR:
      if (d) d->password = static_cast<char32_t>(w);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINELENGTH:
    case EM_LINEFROMCHAR:
    case EM_GETLINE:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_GETFIRSTVISIBLELINE:
    case EM_SCROLLCARET: {
      if (!d) return 0;
      Measure m(h, *d);
      auto lines = Lines(h, *d, m);
      // Line numbers here are visual lines, so a wrapped paragraph counts as several.
      int n = static_cast<int>(lines.size());
      auto gbk = [&](size_t p) { return static_cast<LRESULT>(GbkBytes(d->text, 0, p)); };
      switch (msg) {
        case EM_GETLINECOUNT: return n;
        case EM_GETFIRSTVISIBLELINE: return Multi(h) ? d->firstLine : 0;
        case EM_SCROLLCARET: ShowCaretPos(h); InvalidateRect(h, nullptr, FALSE); return TRUE;
        case EM_LINEINDEX: {
          int line = static_cast<int>(static_cast<int32_t>(w));
          // A negative line means the caret's line.
          if (line < 0) line = LineOf(lines, d->caret);
          return line < n ? gbk(lines[static_cast<size_t>(line)].start) : -1;
        }
        case EM_LINEFROMCHAR: {
          long long off = static_cast<int32_t>(w);
          size_t p = off < 0 ? d->caret : IndexOfGbk(d->text, off);
          return LineOf(lines, p);
        }
        case EM_LINELENGTH: {
          long long off = static_cast<int32_t>(w);
          // A negative offset gives the GBK length of the unselected text on the first and last
          // lines the selection touches.
          if (off < 0) {
            // the unselected parts of the lines the selection touches
            const Line& a = lines[static_cast<size_t>(LineOf(lines, SelMin(*d)))];
            const Line& b = lines[static_cast<size_t>(LineOf(lines, SelMax(*d)))];
            return static_cast<LRESULT>(GbkBytes(d->text, a.start, SelMin(*d)) + GbkBytes(d->text, SelMax(*d), b.end));
          }
          const Line& L = lines[static_cast<size_t>(LineOf(lines, IndexOfGbk(d->text, off)))];
          // The length excludes the line's break.
          return static_cast<LRESULT>(GbkBytes(d->text, L.start, L.end));
        }
        case EM_GETLINE: {
          int line = static_cast<int>(w);
          auto* out = reinterpret_cast<TextOutBuf*>(l);
          // Out-of-range line numbers or a missing buffer copy nothing and return 0.
          if (line < 0 || line >= n || !out || !out->buf) return 0;
          const Line& L = lines[static_cast<size_t>(line)];
          return CopyToBuffer(U8(d->text.substr(L.start, L.end - L.start)), out);
        }
        case EM_POSFROMCHAR: {
          size_t p = IndexOfGbk(d->text, static_cast<long long>(w));
          // An offset whose index lies past the text gives -1.
          if (p > d->text.size()) return -1;
          POINT pt = PosOf(h, *d, m, lines, p);
          return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
        }
        case EM_CHARFROMPOS: {
          POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
          size_t p = IndexAt(h, *d, m, lines, pt);
          // The character offset and line number are each packed into 16 bits.
          return MAKELPARAM(static_cast<WORD>(gbk(p)), static_cast<WORD>(LineOf(lines, p)));
        }
      }
      return 0;
    }
  }
  return DefWindowProc(h, msg, w, l);
}

}  // namespace

// CS_DBLCLKS lets WM_LBUTTONDBLCLK reach the edit for word selection, and the class cursor is the
// I-beam.
void RegisterEdit() { RegisterControlClass("Edit", CALLBACK_Edit, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace plat::user::ctl
