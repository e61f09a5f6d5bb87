/*
 * Implements the intrinsic controls over native child windows. Builtin creates each window in
 * MakeControl and records it in a map from window handle to object. It also subclasses the window
 * with Sub, which turns keyboard, focus and mouse messages into the control's events and the
 * form's key handling. Each derived control builds its window style from properties stored by
 * Design, then passes later property changes to the live window as messages. TextBox converts
 * between character positions and the edit control's GBK byte offsets. Scroll bars map a reversed
 * Min/Max range onto an ascending native range.
 */
#include "platform/runtime/builtin.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/base/trace.h"
#include "platform/gdi/syscolor.h"
#include "platform/runtime/core/err.h"
#include "platform/runtime/form.h"
#include "platform/runtime/usercontrol.h"
#include "platform/user/input.h"

namespace plat::rt {
namespace {

// Maps window handle values to their controls. Entries are added in MakeControl and removed in
// Destroy and the destructor, so FromHwnd gives nullptr for a window no longer owned.
std::unordered_map<uint32_t, Builtin*>& Controls() {
  static std::unordered_map<uint32_t, Builtin*> m;
  return m;
}

// GBK bytes of the first n characters of a UTF-8 text, and back.
int32_t BytesOfChars(const std::string& t, int32_t n) {
  // Walks n UTF-8 characters by their lead-byte lengths, then measures that prefix in GBK bytes.
  // For "a中b" and n = 2, the prefix "a中" is measured.
  size_t i = 0;
  for (int32_t c = 0; c < n && i < t.size(); ++c) {
    unsigned char b = static_cast<unsigned char>(t[i]);
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  }
  // min keeps a truncated last character from reaching past the end of the text.
  return static_cast<int32_t>(gdi::GbkLength(std::string_view(t).substr(0, std::min(i, t.size()))));
}
int32_t CharsOfBytes(const std::string& t, int32_t bytes) {
  int32_t chars = 0;
  size_t i = 0;
  while (i < t.size()) {
    unsigned char b = static_cast<unsigned char>(t[i]);
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Counts whole characters while their GBK prefix still fits in bytes. An offset inside a
    // character rounds down to the character before it.
    if (static_cast<int32_t>(gdi::GbkLength(std::string_view(t).substr(0, std::min(i + n, t.size())))) > bytes) break;
    i += n;
    ++chars;
  }
  return chars;
}
// A 2^30-byte limit never stops the walk, so every character is counted.
int32_t CharCount(const std::string& t) { return CharsOfBytes(t, 1 << 30); }

}  // namespace

// ---- Builtin ----------------------------------------------------------------------

Builtin::Builtin() {
  // A font change sends WM_SETFONT to a live window. The returned token is kept so the destructor
  // can unsubscribe.
  fontToken_ = font_->Subscribe([this](const std::string&) {
    if (hwnd_ && IsWindow(hwnd_)) SendMessage(hwnd_, WM_SETFONT, static_cast<WPARAM>(font_->Handle().v), TRUE);
  });
}

Builtin::~Builtin() {
  // Unsubscribing first stops the font callback from reaching this object while it is torn down.
  font_->Unsubscribe(fontToken_);
  if (hwnd_) {
    Controls().erase(hwnd_.v);
    if (IsWindow(hwnd_)) {
      // The subclass comes off before DestroyWindow, so destruction messages do not reach Sub with
      // this object half destroyed.
      RemoveWindowSubclass(hwnd_, &Builtin::Sub, 1);
      DestroyWindow(hwnd_);
    }
  }
  // The brush from the last OnCtlColor lives until the control goes.
  if (brush_) DeleteObject(brush_);
}

Builtin* Builtin::FromHwnd(HWND h) {
  auto it = Controls().find(h.v);
  return it == Controls().end() ? nullptr : it->second;
}

HWND Builtin::hWnd() const {
  Touch();
  return hwnd_;
}

void Builtin::MakeControl(const char* cls, DWORD style, DWORD ex, const std::string& text) {
  // The window styles follow the stored Visible and Enabled values, so the window is right from
  // creation.
  style |= WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
  int w = rc_.right - rc_.left, h = rc_.bottom - rc_.top;
  // The height goes through WindowHeight, which ComboBox overrides to include its dropped list.
  // The child id is order_ + 1, so the first control gets 1.
  hwnd_ = CreateWindowEx(ex, cls, text.c_str(), style, rc_.left, rc_.top, w, WindowHeight(h), container_->hWnd(),
                         HMENU(static_cast<uint32_t>(order_ + 1)), HINSTANCE(), nullptr);
  // A failed creation raises run-time error 7 before the map or the subclass is touched.
  if (!hwnd_) RaiseError(7);
  Controls()[hwnd_.v] = this;
  // The object pointer is the subclass reference data, and Sub casts it back.
  SetWindowSubclass(hwnd_, &Builtin::Sub, 1, reinterpret_cast<uintptr_t>(this));
  SendMessage(hwnd_, WM_SETFONT, static_cast<WPARAM>(font_->Handle().v), FALSE);
}

void Builtin::Destroy() {
  if (!hwnd_) return;
  Controls().erase(hwnd_.v);
  if (IsWindow(hwnd_)) {
    RemoveWindowSubclass(hwnd_, &Builtin::Sub, 1);
    DestroyWindow(hwnd_);
  }
  // The handle is cleared so later calls see no window, and calling Destroy again does nothing.
  hwnd_ = HWND();
}

void Builtin::SetPixelRect(const RECT& r) {
  rc_ = r;
  // Moves use WindowHeight too, keeping a combo box's list height.
  if (hwnd_ && IsWindow(hwnd_))
    MoveWindow(hwnd_, r.left, r.top, r.right - r.left, WindowHeight(r.bottom - r.top), TRUE);
}

void Builtin::Font(const std::shared_ptr<StdFont>& f) {
  Touch();
  // A null font raises 380. Otherwise the shared font object is updated in place, and its
  // subscription passes the change on to the window.
  if (!f) RaiseError(380);
  font_->Assign(*f);
}

void Builtin::BackColor(uint32_t v) {
  Touch();
  backColor_ = v;
  // Repainting makes the next color message pick up the new value.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Builtin::ForeColor(uint32_t v) {
  Touch();
  foreColor_ = v;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT Builtin::OnCtlColor(HDC dc) {
  // Only one brush is held at a time: the old one is deleted before the new one is made.
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(DrawColor(backColor_));
  SetTextColor(dc, DrawColor(foreColor_));
  SetBkColor(dc, DrawColor(backColor_));
  // The brush handle is the message result the parent paints the background with.
  return static_cast<LRESULT>(brush_.v);
}

bool Builtin::Design(std::string_view key, const Variant& v) {
  int32_t n;
  // A key is taken only when its value converts. Anything else falls through to Control::Design.
  if (KeyIs(key, "BackColor") && DesignLong(v, n)) return backColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "ForeColor") && DesignLong(v, n)) return foreColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "Font") && v.Get<Variant::Font>()) return font_->Assign(*v.ToFont()), true;
  return Control::Design(key, v);
}

// Keys pass the form's preview, Tab and the default and cancel buttons
// before the control's own events; focus and mouse are reported after the
// control's own handling. A drop-down combo box's edit field comes here too,
// for its keys only: they are the combo box's keys.
LRESULT Builtin::Sub(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  // ref is the object pointer registered with SetWindowSubclass.
  auto* self = reinterpret_cast<Builtin*>(ref);
  if (!self) return DefSubclassProc(h, m, w, l);
  // A window not mapped to self is a combo box's edit field. Only its key messages are handled,
  // and only when its parent is this combo box; the rest pass straight on.
  const bool field = FromHwnd(h) != self;
  if (field && (FromHwnd(GetParent(h)) != self ||
                (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_CHAR && m != WM_SYSKEYDOWN)))
    return DefSubclassProc(h, m, w, l);
  Form* f = self->form_;
  int16_t shift = Form::ShiftState();  // Form's friend may name it through Form
  try {
    switch (m) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR: {
        int16_t key = static_cast<int16_t>(w);
        if (self->Kind() == ControlKind::ComboBox) {
          // A key the edit field hands its combo box was seen there.
          if (!field && IsChild(h, GetFocus())) break;
          // Enter and Esc close a dropped list before anything else.
          if (SendMessage(self->hwnd_, CB_GETDROPPEDSTATE, 0, 0) &&
              (key == VK_RETURN || key == VK_ESCAPE)) {
            // The form's swallowChar_ is set on the key-down only, and the key then goes to the
            // native list unchanged.
            if (m == WM_KEYDOWN && f) f->swallowChar_ = true;
            break;
          }
        }
        // PreviewKey returning false means the form used the key, so the control never sees it.
        if (f && !f->PreviewKey(m, key, shift, self)) return 0;
        // Tab moves focus through the form unless the control wants Tab. The low bit of the shift
        // state is passed to Tab.
        if (m == WM_KEYDOWN && key == VK_TAB && !self->WantsTab()) {
          if (f) f->Tab(shift & 1);
          return 0;
        }
        // The WM_CHAR for the same Tab (code 9) is dropped too.
        if (m == WM_CHAR && key == 9 && !self->WantsTab()) return 0;
        // key is passed by reference, so an event handler can change it or clear it to 0.
        self->KeyEvent(m, key, shift);
        // A cleared key, or a window destroyed by a handler, ends the message here.
        if (key == 0 || !IsWindow(h)) return 0;
        // The possibly changed key is written back into wParam before default handling.
        w = static_cast<WPARAM>(static_cast<uint16_t>(key));
        break;
      }
      case WM_SYSKEYDOWN:
        // Alt with a letter or digit is offered to the form's access keys, and a match consumes
        // the message.
        if (f && ((w >= 'A' && w <= 'Z') || (w >= '0' && w <= '9')) && f->AccessKey(static_cast<char>(w))) return 0;
        break;
      case WM_SETFOCUS: {
        // w is the window losing focus. EnterFocus fires only when that window lies outside the
        // enclosing user control.
        if (UserControl* uc = EnclosingUserControlOf(GetParent(h)))
          if (!IsChild(uc->hWnd(), HWND(static_cast<uint32_t>(w))) && uc->hWnd() != HWND(static_cast<uint32_t>(w)))
            uc->EnterFocus();
        // Default handling runs first, so the native control has focus before the events fire.
        LRESULT r = DefSubclassProc(h, m, w, l);
        // IMEMode 3 turns the input method off while this text box has focus.
        if (self->Kind() == ControlKind::TextBox && static_cast<TextBox*>(self)->IMEMode() == 3) user::SetImeEnabled(h, false);
        self->FocusEvent(true);
        return r;
      }
      case WM_KILLFOCUS: {
        LRESULT r = DefSubclassProc(h, m, w, l);
        self->FocusEvent(false);
        if (UserControl* uc = EnclosingUserControlOf(GetParent(h))) {
          HWND other(static_cast<uint32_t>(w));
          // ExitFocus fires only when focus goes to a window outside the user control.
          if (!IsChild(uc->hWnd(), other) && uc->hWnd() != other) uc->ExitFocus();
        }
        return r;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_MOUSEMOVE:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        // Mouse events come after default handling, and only if the window survived it.
        LRESULT r = DefSubclassProc(h, m, w, l);
        if (!IsWindow(h)) return r;
        // kind is 0 for a button down, 1 for a move and 2 for a button up.
        int kind = (m == WM_MOUSEMOVE) ? 1 : (m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP) ? 2 : 0;
        // For moves, button holds the held buttons as bits (left 1, right 2, middle 4); for clicks
        // it is the one button involved.
        int16_t button = m == WM_MOUSEMOVE ? static_cast<int16_t>(((w & MK_LBUTTON) ? 1 : 0) | ((w & MK_RBUTTON) ? 2 : 0) |
                                                                ((w & MK_MBUTTON) ? 4 : 0))
                         : (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) ? 1
                         : (m == WM_RBUTTONDOWN || m == WM_RBUTTONUP) ? 2
                                                                        : 4;
        float s = 15.0f;
        // Coordinates are sign-extended from 16 bits, so points left of or above the control stay
        // negative; they are then multiplied by 15.
        self->MouseEvent(kind, button, shift, static_cast<float>(static_cast<int16_t>(l & 0xFFFF)) * s,
                         static_cast<float>(static_cast<int16_t>((l >> 16) & 0xFFFF)) * s);
        return r;
      }
    }
  } catch (const RuntimeError& e) {
    // A run-time error escaping an event is recorded in Err and traced, and the message counts as
    // handled.
    Err().Number = e.Number;
    Err().Source = e.Source;
    Err().Description = e.Description;
    Trace("unhandled run-time error " + std::to_string(e.Number) + ": " + e.Description);
    return 0;
  }
  // Messages not handled above, and key messages let through, reach the native control.
  return DefSubclassProc(h, m, w, l);
}

// ---- TextBox ------------------------------------------------------------------------

bool TextBox::Design(std::string_view key, const Variant& v) {
  int32_t n;
  bool b;
  std::string s;
  // Design values are only stored here, and Create builds the window from them. Out-of-range
  // numbers fall through to Builtin::Design.
  if (KeyIs(key, "Text") && DesignString(v, s)) return text_ = s, true;
  if (KeyIs(key, "MaxLength") && DesignLong(v, n) && n >= 0) return maxLength_ = n, true;
  if (KeyIs(key, "Locked") && DesignBool(v, b)) return locked_ = b, true;
  if (KeyIs(key, "MultiLine") && DesignBool(v, b)) return multiLine_ = b, true;
  if (KeyIs(key, "ScrollBars") && DesignLong(v, n) && n >= 0 && n <= 3) return scrollBars_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Alignment") && DesignLong(v, n) && n >= 0 && n <= 2) return alignment_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "IMEMode") && DesignLong(v, n) && n >= 0 && n <= 3) return imeMode_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return borderStyle_ = static_cast<int16_t>(n), true;
  return Builtin::Design(key, v);
}

void TextBox::Create() {
  // Alignment 1 is right, 2 is centered, and anything else is left.
  DWORD style = WS_TABSTOP | (alignment_ == 1 ? ES_RIGHT : alignment_ == 2 ? ES_CENTER : ES_LEFT);
  if (multiLine_) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    // ScrollBars bit 1 is horizontal and bit 2 vertical, so 3 gives both. Single-line boxes always
    // scroll horizontally.
    if (scrollBars_ & 1) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    if (scrollBars_ & 2) style |= WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (locked_) style |= ES_READONLY;
  MakeControl("Edit", style, borderStyle_ ? WS_EX_CLIENTEDGE : 0, text_);
  // A MaxLength of 0 sends no limit.
  if (maxLength_) SendMessage(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

std::string TextBox::CurrentText() const {
  // Before the window exists, the stored text is the value.
  if (!hwnd_) return text_;
  // Straight from the control: a subclass refusing outside reads does not matter.
  std::string t;
  // WM_GETTEXT here fills the std::string passed by address, with a limit of 2^30.
  CallWindowProc(static_cast<LONG_PTR>(GetClassLong(hwnd_, GCL_WNDPROC)), hwnd_, WM_GETTEXT, 1 << 30,
                 reinterpret_cast<LPARAM>(&t));
  return t;
}

std::string TextBox::Text() const {
  Touch();
  return CurrentText();
}

void TextBox::Text(const std::string& v) {
  Touch();
  text_ = v;
  if (hwnd_) SetWindowText(hwnd_, v.c_str());  // EN_CHANGE raises Change inside
}

int32_t TextBox::SelStart() const {
  Touch();
  DWORD a = 0, b = 0;
  // EM_GETSEL gives byte offsets, which are turned into character positions in the current text.
  SendMessage(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return CharsOfBytes(CurrentText(), static_cast<int32_t>(a));
}

int32_t TextBox::SelLength() const {
  Touch();
  DWORD a = 0, b = 0;
  SendMessage(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  std::string t = CurrentText();
  // The length is the character count between the two converted offsets.
  return CharsOfBytes(t, static_cast<int32_t>(b)) - CharsOfBytes(t, static_cast<int32_t>(a));
}

void TextBox::SelStart(int32_t v) {
  Touch();
  if (v < 0) RaiseError(380);
  std::string t = CurrentText();
  // A position past the end is clamped to the character count. Start and end are set equal, so
  // setting SelStart clears any selection.
  int32_t at = BytesOfChars(t, std::min(v, CharCount(t)));
  SendMessage(hwnd_, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
}

void TextBox::SelLength(int32_t v) {
  Touch();
  if (v < 0) RaiseError(380);
  std::string t = CurrentText();
  int32_t start = SelStart();
  // The end is clamped to the text, so a length past the end selects to the end.
  int32_t end = std::min(start + v, CharCount(t));
  SendMessage(hwnd_, EM_SETSEL, static_cast<WPARAM>(BytesOfChars(t, start)), static_cast<LPARAM>(BytesOfChars(t, end)));
}

std::string TextBox::SelText() const {
  std::string t = CurrentText();
  int32_t s = SelStart(), n = SelLength();
  int32_t a = BytesOfChars(t, s), b = BytesOfChars(t, s + n);
  (void)a, (void)b;
  // Characters s .. s + n of the UTF-8 text.
  size_t i = 0, from = 0;
  // Walks the UTF-8 text one character at a time, recording the start byte at character s and
  // returning at s + n. If the text ends first, everything from the start onward is returned.
  for (int32_t c = 0; c <= s + n && i <= t.size(); ++c) {
    if (c == s) from = i;
    if (c == s + n) return t.substr(from, i - from);
    if (i == t.size()) break;
    unsigned char ch = static_cast<unsigned char>(t[i]);
    i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
  }
  return t.substr(from);
}

void TextBox::SelText(const std::string& v) {
  Touch();
  SendMessage(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(v.c_str()));
}

void TextBox::MaxLength(int32_t v) {
  // A negative limit raises 380 before anything changes.
  if (v < 0) RaiseError(380);
  Touch();
  maxLength_ = v;
  if (hwnd_) SendMessage(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(v), 0);
}

void TextBox::Locked(bool v) {
  Touch();
  locked_ = v;
  if (hwnd_) SendMessage(hwnd_, EM_SETREADONLY, v, 0);
}

void TextBox::Alignment(int16_t v) {
  if (v < 0 || v > 2) RaiseError(380);
  Touch();
  alignment_ = v;
  if (!hwnd_) return;
  // Both alignment bits are cleared before the new one is set, then the box is repainted.
  LONG_PTR style = GetWindowLong(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(ES_CENTER | ES_RIGHT);
  style |= v == 1 ? ES_RIGHT : v == 2 ? ES_CENTER : ES_LEFT;
  SetWindowLong(hwnd_, GWL_STYLE, style);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TextBox::IMEMode(int16_t v) {
  if (v < 0 || v > 3) RaiseError(380);
  Touch();
  imeMode_ = v;
  // The IME changes now only when the box has focus; otherwise the next WM_SETFOCUS applies it.
  if (hwnd_ && GetFocus() == hwnd_) user::SetImeEnabled(hwnd_, v != 3);
}

void TextBox::OnCommand(WORD code) {
  // Change comes from EN_CHANGE, so typing and Text assignments both raise it.
  if (code == EN_CHANGE) Raise([](auto& e) -> auto& { return e.Change; });
}

void TextBox::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  // m selects KeyDown, KeyUp or, for WM_CHAR, KeyPress. key is a reference, so handlers can change
  // or cancel it.
  if (m == WM_KEYDOWN) Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
  else if (m == WM_KEYUP) Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  else Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
}

void TextBox::FocusEvent(bool got) {
  // Leaving a box with IMEMode 3 turns the input method back on.
  if (!got && hwnd_ && imeMode_ == 3) user::SetImeEnabled(hwnd_, true);
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

// kind comes from Sub: 0 for down, 1 for move, anything else for up.
void TextBox::MouseEvent(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}

// ---- buttons ------------------------------------------------------------------------

bool ButtonBase::Design(std::string_view key, const Variant& v) {
  std::string s;
  int32_t n;
  if (KeyIs(key, "Caption") && DesignString(v, s)) return caption_ = s, true;
  if (KeyIs(key, "Alignment") && DesignLong(v, n) && n >= 0 && n <= 2) return alignment_ = static_cast<int16_t>(n), true;
  return Builtin::Design(key, v);
}

void ButtonBase::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  // The caption is stored for Create and sent to a live window.
  if (hwnd_) SetWindowText(hwnd_, v.c_str());
}


bool CheckBox::Design(std::string_view key, const Variant& v) {
  int32_t n;
  if (KeyIs(key, "Value") && DesignLong(v, n) && n >= 0 && n <= 2) return value_ = static_cast<int16_t>(n), true;
  return ButtonBase::Design(key, v);
}

void CheckBox::Create() {
  // BS_3STATE lets Value 2 show as well; the state is set right after creation.
  MakeControl("Button", BS_3STATE | WS_TABSTOP, 0, caption_);
  SendMessage(hwnd_, BM_SETCHECK, static_cast<WPARAM>(value_), 0);
}

void CheckBox::Value(int16_t v) {
  if (v < 0 || v > 2) RaiseError(380);
  Touch();
  // Setting the same value raises no Click.
  if (v == value_) return;
  value_ = v;
  if (hwnd_) SendMessage(hwnd_, BM_SETCHECK, static_cast<WPARAM>(v), 0);
  Raise([](auto& e) -> auto& { return e.Click; });
}

void CheckBox::OnCommand(WORD code) {
  if (code != BN_CLICKED) return;
  // A user click goes through Value: unchecked becomes checked, and checked or grayed becomes
  // unchecked. Click is raised there.
  Value(static_cast<int16_t>(value_ == 0 ? 1 : 0));
}

void CheckBox::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  if (m == WM_KEYDOWN) Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
  else if (m == WM_KEYUP) Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  else Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
}

void CheckBox::FocusEvent(bool got) {
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

bool OptionButton::Design(std::string_view key, const Variant& v) {
  bool b;
  if (KeyIs(key, "Value") && DesignBool(v, b)) return value_ = b, true;
  return ButtonBase::Design(key, v);
}

void OptionButton::Create() {
  // Only a selected option button is a tab stop at creation.
  MakeControl("Button", BS_RADIOBUTTON | (value_ ? WS_TABSTOP : 0), 0, caption_);
  SendMessage(hwnd_, BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void OptionButton::SyncTabStops() {
  if (!container_) return;
  for (Control* c : container_->Children()) {
    if (c->Kind() != ControlKind::OptionButton) continue;
    auto* o = static_cast<OptionButton*>(c);
    // tabStop_ follows value_ for every option button in the container, so the selected one is the
    // one Tab reaches.
    o->tabStop_ = o->value_;
  }
}

void OptionButton::Value(bool v) {
  Touch();
  if (v == value_) return;
  value_ = v;
  if (hwnd_) SendMessage(hwnd_, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  // Clearing an option raises no Click and leaves the others alone.
  if (!v) return;
  // Selecting one clears every other selected option button in the same container, without raising
  // their events.
  if (container_)
    for (Control* c : container_->Children()) {
      if (c == this || c->Kind() != ControlKind::OptionButton) continue;
      auto* o = static_cast<OptionButton*>(c);
      if (!o->value_) continue;
      o->value_ = false;
      if (o->hwnd_) SendMessage(o->hwnd_, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  SyncTabStops();
  Raise([](auto& e) -> auto& { return e.Click; });
}

void OptionButton::OnCommand(WORD code) {
  // A click on an already selected option does nothing.
  if (code == BN_CLICKED && !value_) Value(true);
}

void OptionButton::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  if (m == WM_KEYDOWN) {
    Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
    // Arrow keys move through the group and select.
    if ((key == VK_DOWN || key == VK_RIGHT || key == VK_UP || key == VK_LEFT) && container_) {
      // The group is the container's visible, enabled option buttons in child order. Down and
      // Right go to the next, Up and Left to the previous, wrapping around.
      std::vector<OptionButton*> group;
      for (Control* c : container_->Children())
        if (c->Kind() == ControlKind::OptionButton && c->Visible() && c->Enabled())
          group.push_back(static_cast<OptionButton*>(c));
      auto it = std::find(group.begin(), group.end(), this);
      if (it != group.end() && group.size() > 1) {
        size_t i = static_cast<size_t>(it - group.begin());
        bool fwd = key == VK_DOWN || key == VK_RIGHT;
        // With 3 buttons, Up on the first gives (0 + 2) % 3 = 2, the third button.
        OptionButton* next = group[(i + (fwd ? 1 : group.size() - 1)) % group.size()];
        plat::SetFocus(next->hwnd_);
        next->Value(true);
      }
      // The arrow key is cleared even when no move happened, so Sub stops the message.
      key = 0;
    }
  } else if (m == WM_KEYUP) {
    Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  } else {
    Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
  }
}

void OptionButton::FocusEvent(bool got) {
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

bool CommandButton::Design(std::string_view key, const Variant& v) {
  bool b;
  if (KeyIs(key, "Default") && DesignBool(v, b)) return default_ = b, true;
  if (KeyIs(key, "Cancel") && DesignBool(v, b)) return cancel_ = b, true;
  return ButtonBase::Design(key, v);
}

void CommandButton::Create() {
  // A Default button gets the default push style at creation.
  MakeControl("Button", (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, caption_);
}

void CommandButton::Default(bool v) {
  Touch();
  default_ = v;
  if (hwnd_) SendMessage(hwnd_, BM_SETSTYLE, v ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void CommandButton::Value(bool v) {
  Touch();
  // Setting Value to True clicks the button; False does nothing.
  if (v) DoClick();
}

void CommandButton::DoClick() { Raise([](auto& e) -> auto& { return e.Click; }); }

void CommandButton::OnCommand(WORD code) {
  if (code == BN_CLICKED) DoClick();
}

void CommandButton::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  if (m == WM_KEYDOWN) Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
  else if (m == WM_KEYUP) Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  else Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
}

void CommandButton::FocusEvent(bool got) {
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

// ---- lists ----------------------------------------------------------------------------

bool ListBase::Design(std::string_view key, const Variant& v) {
  bool b;
  if (KeyIs(key, "Sorted") && DesignBool(v, b)) return sorted_ = b, true;
  return Builtin::Design(key, v);
}

int32_t ListBase::ListCount() const {
  Touch();
  // Msg picks the list-box or combo-box form of each message. With no window the count is 0.
  return hwnd_ ? static_cast<int32_t>(SendMessage(hwnd_, Msg(LB_GETCOUNT, CB_GETCOUNT), 0, 0)) : 0;
}

void ListBase::AddItem(const std::string& text, int32_t index) {
  Touch();
  int32_t n = ListCount();
  // An index of -1 adds the item, and an index equal to the count inserts at the end. Anything
  // else raises 5.
  if (index > n || index < -1) RaiseError(5);
  LRESULT r = index < 0 ? SendMessage(hwnd_, Msg(LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(text.c_str()))
                        : SendMessage(hwnd_, Msg(LB_INSERTSTRING, CB_INSERTSTRING), static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(text.c_str()));
  if (r < 0) RaiseError(7);
  // newIndex_ gets the position reported by the control; a negative result has already raised 7.
  newIndex_ = static_cast<int32_t>(r);
}

void ListBase::RemoveItem(int32_t index) {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(5);
  SendMessage(hwnd_, Msg(LB_DELETESTRING, CB_DELETESTRING), static_cast<WPARAM>(index), 0);
}

void ListBase::Clear() {
  Touch();
  SendMessage(hwnd_, Msg(LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
  // newIndex_ is reset to -1 once the list is empty.
  newIndex_ = -1;
}

std::string ListBase::List(int32_t index) const {
  Touch();
  if (index < 0 || index >= ListCount()) return "";
  LRESULT len = SendMessage(hwnd_, Msg(LB_GETTEXTLEN, CB_GETLBTEXTLEN), static_cast<WPARAM>(index), 0);
  if (len < 0) return "";
  // The buffer is zero-filled at twice the reported length plus 8, so the copied text ends in a
  // NUL.
  std::vector<char> buf(static_cast<size_t>(len) * 2 + 8, 0);
  TextOutBuf out{buf.data(), buf.size()};
  SendMessage(hwnd_, Msg(LB_GETTEXT, CB_GETLBTEXT), static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&out));
  return std::string(buf.data());
}

void ListBase::List(int32_t index, const std::string& v) {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(381);
  // Replacing an item deletes and reinserts it, so its item data and the current selection are
  // saved first and put back after.
  const LRESULT data = SendMessage(hwnd_, Msg(LB_GETITEMDATA, CB_GETITEMDATA), static_cast<WPARAM>(index), 0);
  const LRESULT cur = SendMessage(hwnd_, Msg(LB_GETCURSEL, CB_GETCURSEL), 0, 0);
  SendMessage(hwnd_, Msg(LB_DELETESTRING, CB_DELETESTRING), static_cast<WPARAM>(index), 0);
  SendMessage(hwnd_, Msg(LB_INSERTSTRING, CB_INSERTSTRING), static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(v.c_str()));
  SendMessage(hwnd_, Msg(LB_SETITEMDATA, CB_SETITEMDATA), static_cast<WPARAM>(index), data);
  if (cur >= 0) SendMessage(hwnd_, Msg(LB_SETCURSEL, CB_SETCURSEL), static_cast<WPARAM>(cur), 0);
}

int32_t ListBase::ItemData(int32_t index) const {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(381);
  return static_cast<int32_t>(SendMessage(hwnd_, Msg(LB_GETITEMDATA, CB_GETITEMDATA), static_cast<WPARAM>(index), 0));
}

void ListBase::ItemData(int32_t index, int32_t v) {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(381);
  SendMessage(hwnd_, Msg(LB_SETITEMDATA, CB_SETITEMDATA), static_cast<WPARAM>(index), static_cast<LPARAM>(v));
}

void ListBase::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  if (m == WM_KEYDOWN) Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
  else if (m == WM_KEYUP) Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  else Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
}

void ListBase::FocusEvent(bool got) {
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

void ListBase::MouseEvent(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}

bool ListBox::Design(std::string_view key, const Variant& v) {
  int32_t n;
  bool b;
  if (KeyIs(key, "MultiSelect") && DesignLong(v, n) && n >= 0 && n <= 2) return multiSelect_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "IntegralHeight") && DesignBool(v, b)) return integralHeight_ = b, true;
  return ListBase::Design(key, v);
}

void ListBox::Create() {
  DWORD style = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | (sorted_ ? LBS_SORT : 0) |
                (multiSelect_ == 1 ? LBS_MULTIPLESEL : multiSelect_ == 2 ? LBS_EXTENDEDSEL : 0) |
                (integralHeight_ ? 0 : LBS_NOINTEGRALHEIGHT);
  MakeControl("ListBox", style, WS_EX_CLIENTEDGE, "");
}

int32_t ListBox::ListIndex() const {
  Touch();
  // With multiple selection, the caret item serves as ListIndex.
  if (multiSelect_) return static_cast<int32_t>(SendMessage(hwnd_, LB_GETCARETINDEX, 0, 0));
  return static_cast<int32_t>(SendMessage(hwnd_, LB_GETCURSEL, 0, 0));
}

void ListBox::ListIndex(int32_t v) {
  Touch();
  if (v < -1 || v >= ListCount()) RaiseError(380);
  if (multiSelect_) {
    if (v >= 0) {
      SendMessage(hwnd_, LB_SETCARETINDEX, static_cast<WPARAM>(v), 0);
      // In multi-select mode the item is selected without clearing the others, and -1 changes
      // nothing.
      SendMessage(hwnd_, LB_SETSEL, TRUE, static_cast<LPARAM>(v));
    }
  } else {
    SendMessage(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(v)), 0);
  }
  // Click is raised on every assignment, even when the index stays the same.
  Raise([](auto& e) -> auto& { return e.Click; });
}

bool ListBox::Selected(int32_t index) const {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(381);
  return SendMessage(hwnd_, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void ListBox::Selected(int32_t index, bool v) {
  Touch();
  if (index < 0 || index >= ListCount()) RaiseError(381);
  // When nothing changes, no Click is raised.
  if (v == Selected(index)) return;
  // In single-select mode, selecting makes the item current, and deselecting clears the selection
  // entirely.
  if (multiSelect_) SendMessage(hwnd_, LB_SETSEL, v, static_cast<LPARAM>(index));
  else SendMessage(hwnd_, LB_SETCURSEL, v ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
  Raise([](auto& e) -> auto& { return e.Click; });
}

int32_t ListBox::SelCount() const {
  Touch();
  if (multiSelect_) return static_cast<int32_t>(SendMessage(hwnd_, LB_GETSELCOUNT, 0, 0));
  // In single-select mode the count is 1 when any item is current, else 0.
  return SendMessage(hwnd_, LB_GETCURSEL, 0, 0) >= 0 ? 1 : 0;
}

void ListBox::OnCommand(WORD code) {
  if (code == LBN_SELCHANGE) Raise([](auto& e) -> auto& { return e.Click; });
  else if (code == LBN_DBLCLK) Raise([](auto& e) -> auto& { return e.DblClick; });
}

bool ComboBox::Design(std::string_view key, const Variant& v) {
  int32_t n;
  std::string s;
  // Only styles 0 and 2 are accepted.
  if (KeyIs(key, "Style") && DesignLong(v, n) && (n == 0 || n == 2)) return style_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Text") && DesignString(v, s)) return text_ = s, true;
  return ListBase::Design(key, v);
}

int ComboBox::WindowHeight(int closed) const {
  // The window's height includes the dropped list: eight items (D29).
  TEXTMETRIC tm{};
  HDC dc = MeasureDC();
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  // The height is eight rows of text height plus 2, plus 2 more. With tmHeight 13 and closed 21
  // the window is 21 + 120 + 2 = 143 pixels.
  return closed + 8 * (tm.tmHeight + 2) + 2;
}

void ComboBox::Create() {
  DWORD style = WS_TABSTOP | (style_ == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL) |
                (sorted_ ? CBS_SORT : 0);
  MakeControl("ComboBox", style, 0, "");
  // For style 0 the edit field is subclassed too, with this combo box as reference, so its keys
  // raise the combo box's events.
  if (HWND field = GetWindow(hwnd_, GW_CHILD); field && style_ == 0)
    SetWindowSubclass(field, &Builtin::Sub, 1, reinterpret_cast<uintptr_t>(this));
  // Design-time Text goes into the edit field only for style 0.
  if (style_ == 0 && !text_.empty()) SetWindowText(hwnd_, text_.c_str());
}

int32_t ComboBox::ListIndex() const {
  Touch();
  return static_cast<int32_t>(SendMessage(hwnd_, CB_GETCURSEL, 0, 0));
}

void ComboBox::ListIndex(int32_t v) {
  Touch();
  if (v < -1 || v >= ListCount()) RaiseError(380);
  SendMessage(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(static_cast<intptr_t>(v)), 0);
  if (v >= 0) Raise([](auto& e) -> auto& { return e.Click; });  // also for the current item
}

std::string ComboBox::Text() const {
  Touch();
  // Style 2 has no edit field, so Text is the selected item's text.
  if (style_ == 2) {
    int32_t i = ListIndex();
    return i >= 0 ? List(i) : "";
  }
  std::string t;
  GetWindowText(hwnd_, &t, 1 << 30);
  return t;
}

void ComboBox::Text(const std::string& v) {
  Touch();
  if (style_ == 2) {
    LRESULT i = SendMessage(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(v.c_str()));
    // The found item must equal v exactly, or 383 is raised.
    if (i < 0 || List(static_cast<int32_t>(i)) != v) RaiseError(383);
    // Selecting the item raises Click through ListIndex.
    ListIndex(static_cast<int32_t>(i));
    return;
  }
  SetWindowText(hwnd_, v.c_str());
  // Change is raised right after the text is set.
  Raise([](auto& e) -> auto& { return e.Change; });
}

void ComboBox::OnCommand(WORD code) {
  if (code == CBN_SELCHANGE) Raise([](auto& e) -> auto& { return e.Click; });
  else if (code == CBN_EDITCHANGE) Raise([](auto& e) -> auto& { return e.Change; });
  else if (code == CBN_DROPDOWN) Raise([](auto& e) -> auto& { return e.DropDown; });
  else if (code == CBN_DBLCLK) Raise([](auto& e) -> auto& { return e.DblClick; });
}

// ---- scroll bars ------------------------------------------------------------------------

bool ScrollBarBase::Design(std::string_view key, const Variant& v) {
  int32_t n;
  // Min, Max and Value take any 16-bit value; SmallChange and LargeChange must be 1 to 32767.
  auto fits = [&](int32_t lo) { return n >= lo && n <= 32767; };
  if (KeyIs(key, "Min") && DesignLong(v, n) && fits(-32768)) return min_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Max") && DesignLong(v, n) && fits(-32768)) return max_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Value") && DesignLong(v, n) && fits(-32768)) return value_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "SmallChange") && DesignLong(v, n) && fits(1)) return small_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "LargeChange") && DesignLong(v, n) && fits(1)) return large_ = static_cast<int16_t>(n), true;
  return Builtin::Design(key, v);
}

void ScrollBarBase::Create() {
  MakeControl("ScrollBar", (Vertical() ? SBS_VERT : SBS_HORZ) | WS_TABSTOP, 0, "");
  Sync();
}

// The top or left end always stands for Min.
void ScrollBarBase::Sync() {
  if (!hwnd_) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_POS;
  si.nMin = std::min(min_, max_);
  si.nMax = std::max(min_, max_);
  // With Min above Max the native position is mirrored: Min 10, Max 0, Value 3 gives 10 + 0 - 3 =
  // 7.
  si.nPos = min_ <= max_ ? value_ : min_ + max_ - value_;
  SetScrollInfo(hwnd_, SB_CTL, &si, TRUE);
}

void ScrollBarBase::SetValue(int32_t v, bool change) {
  int32_t lo = std::min(min_, max_), hi = std::max(min_, max_);
  // An out-of-range value is clamped first, and an unchanged value raises nothing.
  v = std::clamp(v, lo, hi);
  if (v == value_) return;
  value_ = static_cast<int16_t>(v);
  Sync();
  if (change) Raise([](auto& e) -> auto& { return e.Change; });
}

void ScrollBarBase::Min(int16_t v) {
  Touch();
  min_ = v;
  // Changing Min or Max clamps the current value into the new range, and Change is raised only if
  // clamping moved it. Sync runs again so the new range reaches the window even when the value
  // stayed.
  int32_t old = value_;
  SetValue(value_, false);
  Sync();
  if (value_ != old) Raise([](auto& e) -> auto& { return e.Change; });
}

void ScrollBarBase::Max(int16_t v) {
  Touch();
  max_ = v;
  int32_t old = value_;
  SetValue(value_, false);
  Sync();
  if (value_ != old) Raise([](auto& e) -> auto& { return e.Change; });
}

void ScrollBarBase::Value(int16_t v) {
  Touch();
  // Assigning a value outside the range raises 380 instead of clamping.
  if (v < std::min(min_, max_) || v > std::max(min_, max_)) RaiseError(380);
  SetValue(v, true);
}

void ScrollBarBase::SmallChange(int16_t v) {
  Touch();
  if (v < 1) RaiseError(380);
  small_ = v;
}

void ScrollBarBase::LargeChange(int16_t v) {
  Touch();
  if (v < 1) RaiseError(380);
  large_ = v;
}

void ScrollBarBase::OnScroll(WORD code) {
  // With a reversed range dir is -1. Line Down then subtracts, which still moves the thumb down on
  // screen toward Max.
  int dir = min_ <= max_ ? 1 : -1;  // toward Max
  switch (code) {
    case SB_LINEUP: SetValue(value_ - dir * small_, true); break;
    case SB_LINEDOWN: SetValue(value_ + dir * small_, true); break;
    case SB_PAGEUP: SetValue(value_ - dir * large_, true); break;
    case SB_PAGEDOWN: SetValue(value_ + dir * large_, true); break;
    // SB_TOP and SB_BOTTOM go to Min and Max, and Sync mirrors them to the matching ends.
    case SB_TOP: SetValue(min_, true); break;
    case SB_BOTTOM: SetValue(max_, true); break;
    case SB_THUMBTRACK: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, SB_CTL, &si);
      // The track position is mirrored back for a reversed range. Dragging raises Scroll but not
      // Change.
      int32_t v = min_ <= max_ ? si.nTrackPos : min_ + max_ - si.nTrackPos;
      tracking_ = true;
      if (v != value_) {
        SetValue(v, false);
        Raise([](auto& e) -> auto& { return e.Scroll; });
      }
      break;
    }
    case SB_THUMBPOSITION:
    case SB_ENDSCROLL:
      // Change is raised once when a drag ends. Arrow and page clicks raise Change in SetValue
      // instead.
      if (tracking_) {
        tracking_ = false;
        Raise([](auto& e) -> auto& { return e.Change; });  // once, also when equal to the last Scroll
      }
      break;
  }
}

void ScrollBarBase::KeyEvent(UINT m, int16_t& key, int16_t shift) {
  if (m == WM_KEYDOWN) Raise([](auto& e) -> auto& { return e.KeyDown; }, key, shift);
  else if (m == WM_KEYUP) Raise([](auto& e) -> auto& { return e.KeyUp; }, key, shift);
  else Raise([](auto& e) -> auto& { return e.KeyPress; }, key);
}

void ScrollBarBase::FocusEvent(bool got) {
  if (got) Raise([](auto& e) -> auto& { return e.GotFocus; });
  else Raise([](auto& e) -> auto& { return e.LostFocus; });
}

}  // namespace plat::rt
