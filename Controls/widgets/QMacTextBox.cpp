/*
 * Implements the flat text box: an edit box subclassed twice, once through cSubclass for mouse
 * tracking and for the messages the control filters or refuses, and once through InnerProc for
 * text reads, text sets and Enter. Edits go from the inner box's Change into ChangeHandling, which
 * raises Change and, in number mode, NumberChange with the value held to Min..Max. The commit in
 * EnterPress, on Enter or on losing focus, rewrites the text to the limits and format and raises
 * Changed and NumberChanged. setTextDepth_, typing_, pending_ and quiet_ tell the user's edits
 * from sets by code and keep the host's writes until the commit.
 */
#include "Controls/widgets/QMacTextBox.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Controls/widgets/mWidgetKit.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

// ---- number texts ---------------------------------------------------------------

namespace mNumText {

// Reads the leading number: spaces and tabs, a sign, digits with at most one point, then an
// exponent only when a digit follows the e; the rest is ignored. "  -12.5e3x" gives -12500, "1e"
// gives 1, "." or "abc" gives 0, and an overflow such as "1e999" gives 0 through the isfinite
// check.
double Value(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  while (i < n && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point))) {
    if (s[i] == '.') point = true;
    else ++digits;
    ++i;
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      end = j;
    }
  }
  double v = std::strtod(s.substr(start, end - start).c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

// Prints 15 significant digits, an exponent as "E" with its sign and no leading zeros ("1e-05"
// becomes "1E-5"), and no zero before the point ("0.5" becomes ".5", "-0.5" becomes "-.5"); both
// zeros return "0".
std::string Text(double v) {
  if (v == 0) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string t = buf;
  size_t e = t.find('e');
  if (e != std::string::npos) {
    std::string mant = t.substr(0, e), ex = t.substr(e + 1);
    char sign = ex[0];
    ex = ex.substr(1);
    while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
    return mant + "E" + sign + ex;
  }
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  return t;
}

// std::round rounds halves away from zero, so Fixed(1.25, 1) rounds 12.5 to 13 and gives "1.3". A
// negative that rounds to all zeros loses its sign: Fixed(-0.004, 2) prints "-0.00" and returns
// "0.00".
std::string Fixed(double v, int32_t d) {
  if (d < 0) d = 0;
  if (d > 15) d = 15;
  double scale = std::pow(10.0, d);
  double r = std::round(v * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(d), r);
  std::string t = buf;
  if (t == "-0" || (t.rfind("-0.", 0) == 0 && t.find_first_not_of("-0.") == std::string::npos)) t.erase(0, 1);
  return t;
}

}  // namespace mNumText

// ---- the control ----------------------------------------------------------------

QMacTextBox::QMacTextBox() {
  ScaleMode(3);
  Layout({
      Row("txtMain", txtMain, px(3, 2, 55, 16), "BorderStyle = 0  MousePointer = 3"),
      Row("shp", shp, px(0, 0, 60, 21), "BorderColor = &HC8C8C8"),
      Row("lblTmp", lblTmp, px(0, 0), R"(Caption = "文字AaBb09"  AutoSize = True  BackStyle = 0  Visible = False)"),
  });
  // A change that arrives while no WM_SETTEXT of the inner box is under way (see InnerProc) counts
  // as the user's edit.
  txtMain.Events.Change = [this] { ChangeHandling(setTextDepth_ == 0); };
}

QMacTextBox::~QMacTextBox() {
  if (guarded_ && IsWindow(guarded_)) RemoveWindowSubclass(guarded_, &QMacTextBox::InnerProc, reinterpret_cast<uintptr_t>(this));
}

void QMacTextBox::Initialize() {
  AttachInner();
  // The control's own window also recolours the frame on entering and leaving, so moving between
  // the frame and the inner box is seen.
  m_cSubUser = std::make_unique<cSubclass>();
  m_cSubUser->Events.MouseEnter = [this] { UpdateFrame(); };
  m_cSubUser->Events.MouseLeave = [this] { UpdateFrame(); };
  m_cSubUser->AddSubclass(hWnd());
}

// Outside reads of the text are answered with nothing (length 0) while
// EnableGETTEXT is False; the control and its host read the box directly.
// Text sets are counted, so that a change is known as the user's or not,
// and Enter commits before the form hands the key to its default button.
LRESULT QMacTextBox::InnerProc(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  auto* self = reinterpret_cast<QMacTextBox*>(ref);
  switch (m) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (self->sw_[4]) break;
      if (m == WM_GETTEXT && w > 0 && l) reinterpret_cast<std::string*>(l)->clear();
      return 0;
    case WM_SETTEXT: {
      // Any Change the inner box raises during DefSubclassProc sees the depth above zero and is
      // taken as a set by code.
      ++self->setTextDepth_;
      LRESULT r = DefSubclassProc(h, m, w, l);
      --self->setTextDepth_;
      return r;
    }
    case WM_KEYDOWN:
      // Recorded so that the character message that follows this key press does not commit a
      // second time (see CharFilter).
      self->enterCommitted_ = w == VK_RETURN;
      if (w == VK_RETURN) self->EnterPress();
      // A handler of the commit may destroy the box; the message is then not passed on.
      if (!IsWindow(h)) return 0;
      break;
    default: break;
  }
  return DefSubclassProc(h, m, w, l);
}

// Called from Initialize and again from Alignment. A new cSubclass replaces m_cSubTxt each time,
// but InnerProc is moved only when the inner box's handle differs from guarded_, so no handle gets
// it twice.
void QMacTextBox::AttachInner() {
  auto sub = std::make_unique<cSubclass>();
  sub->Events.RaiseWM = [this](int32_t& WM, LPARAM& l, WPARAM& w, bool& handled) { OnInnerMessage(WM, l, w, handled); };
  sub->Events.MouseEnter = [this] {
    UpdateFrame();
    // TME_HOVER reports a single hover per call, so each entry arms it again; the hover copies the
    // control's tooltip to the inner box.
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_HOVER, txtMain.hWnd(), HOVER_DEFAULT};
    TrackMouseEvent(&t);
  };
  sub->Events.MouseLeave = [this] { UpdateFrame(); };
  sub->Events.MouseHover = [this] { txtMain.ToolTipText(GetToolTipText()); };
  HWND h = txtMain.hWnd();
  sub->AddSubclass(h);
  for (UINT m : {WM_SETTEXT, WM_IME_CHAR, WM_CHAR, WM_CUT, WM_COPY, WM_PASTE, WM_CONTEXTMENU})
    sub->AddMsg(static_cast<int32_t>(m), cSubclass::MSG_BEFORE);
  sub->AddMsg(WM_KILLFOCUS, cSubclass::MSG_AFTER);
  m_cSubTxt = std::move(sub);
  if (guarded_ != h) {
    if (guarded_ && IsWindow(guarded_))
      RemoveWindowSubclass(guarded_, &QMacTextBox::InnerProc, reinterpret_cast<uintptr_t>(this));
    SetWindowSubclass(h, &QMacTextBox::InnerProc, reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(this));
    guarded_ = h;
  }
}

void QMacTextBox::OnInnerMessage(int32_t& WM, LPARAM& lParam, WPARAM& wParam, bool& bHandled) {
  switch (static_cast<UINT>(WM)) {
    // Flips on each set; ChangeHandling reads and clears it to hold a text set by code to the
    // limits.
    case WM_SETTEXT: m_SetTextFlag = !m_SetTextFlag; break;
    // Kept so the WM_CHAR the IME sends next is treated as IME input by CharFilter.
    case WM_IME_CHAR: m_ImeChar = static_cast<int32_t>(wParam); break;
    case WM_CHAR: CharFilter(wParam, lParam, bHandled); break;
    case WM_CUT: bHandled = !sw_[0]; break;
    case WM_COPY: bHandled = !sw_[1]; break;
    case WM_PASTE: bHandled = !sw_[2]; break;
    case WM_CONTEXTMENU: bHandled = !sw_[3]; break;
    case WM_KILLFOCUS: EnterPress(); break;
    default: break;
  }
}

// Sets bHandled to refuse a character. An IME character is refused in number mode; control
// characters 1 to 26 always pass; outside number mode everything passes.
void QMacTextBox::CharFilter(WPARAM c, LPARAM lParam, bool& bHandled) {
  if (m_ImeChar != 0) {
    bHandled = isNum_;
    m_ImeChar = 0;
    return;
  }
  if (c == 13) {
    // The key's press has committed already.
    if (!std::exchange(enterCommitted_, false) && (static_cast<uint32_t>(lParam) & 0x1C0001u) == 0x1C0001u)
      EnterPress();
    return;
  }
  if (c >= 1 && c <= 26) return;
  if (!isNum_) return;
  std::string text = txtMain.Text();
  int32_t selLen = txtMain.SelLength();
  // A point is refused with FixNumber, and when the text already has one unless the selection it
  // replaces contains it.
  if (c == '.') {
    if (fix_) bHandled = true;
    else if (selLen == 0) bHandled = text.find('.') != std::string::npos;
    else bHandled = text.find('.') != std::string::npos && txtMain.SelText().find('.') == std::string::npos;
  } else if (c == '-') {
    // A minus is taken only at the start, and not when the text already starts with one and
    // nothing is selected.
    if (txtMain.SelStart() != 0) bHandled = true;
    else bHandled = !text.empty() && text[0] == '-' && selLen == 0;
  } else if (c >= '0' && c <= '9') {
    // With DigitAfter0 2, "3.14" already has two characters after the point, so another digit is
    // refused wherever the caret is.
    if (fix_ || digits_ < 0 || selLen > 0) return;
    size_t p = text.find('.');
    if (p != std::string::npos && static_cast<int64_t>(text.size()) - static_cast<int64_t>(p + 1) >= digits_)
      bHandled = true;
  } else {
    bHandled = true;
  }
}

void QMacTextBox::RaiseChange() { Raise([](auto& e) -> auto& { return e.Change; }); }
void QMacTextBox::RaiseChanged() { Raise([](auto& e) -> auto& { return e.Changed; }); }

// With Min 0, Max 100 and FixNumber, 7.9 gives 7 and 150 gives 100.
double QMacTextBox::Held(double v) const {
  if (v < min_) return fix_ ? std::trunc(min_) : min_;
  if (v > max_) return fix_ ? std::trunc(max_) : max_;
  return fix_ ? std::trunc(v) : v;
}

// A number being typed is left as the user types it: "1" on the way to 12
// in a box from 2 up, or an empty box, is not rewritten. The host hears the
// value held to the limits (NumberChange); the text itself is held to them
// by the commit, when the user presses Enter or leaves the box.
void QMacTextBox::ChangeHandling(bool user) {
  // typing_ is true only while an edit of the user's is handled; Restore puts back the earlier
  // value on every way out, the early returns included.
  const bool wasTyping = typing_;
  typing_ = user;
  struct Restore {
    bool& f;
    bool v;
    ~Restore() { f = v; }
  } restore{typing_, wasTyping};
  RaiseChange();
  if (!isNum_) return;
  // The flag is cleared after the write because the write's own WM_SETTEXT flips it again.
  if (user) {
    m_SetTextFlag = false;
  } else if (m_SetTextFlag) {
    Write(LimitText(txtMain.Text(), true));
    m_SetTextFlag = false;
    return;
  }
  const std::string cur = txtMain.Text();
  // With Min 2, typing "1" gives v = 2: the text stays "1" while NumberChange hears "2".
  const double v = Held(mNumText::Value(cur));
  // A limit or FixNumber set by code holds the text at once.
  if (!user && (cur.find_first_not_of(' ') == std::string::npos || mNumText::Value(cur) != v))
    Write(mNumText::Text(v));
  // Compared as numbers, so only a real change of the held value is heard; the handler gets a
  // copy.
  if (mNumText::Value(m_LastNumber) != v) {
    std::string arg = mNumText::Text(v);
    Raise([](auto& e) -> auto& { return e.NumberChange; }, arg);
  }
  m_LastNumber = mNumText::Text(v);
}

// With Max 100 and DigitAfter0 2, "123.456" gives "100" and " 3.14159x" gives "3.14"; with
// FixNumber the truncated value wins over the formatting.
std::string QMacTextBox::LimitText(const std::string& inString, bool nMaxMin) {
  if (!isNum_) return inString;
  std::string n = mNumText::Text(mNumText::Value(inString));
  double value = mNumText::Value(n);
  std::string text;
  if (nMaxMin && value < min_) value = min_, text = MyFormatNumber(mNumText::Text(min_));
  else if (nMaxMin && value > max_) value = max_, text = MyFormatNumber(mNumText::Text(max_));
  else text = MyFormatNumber(n);
  return fix_ ? mNumText::Text(std::trunc(value)) : text;
}

// Rounds with Fixed, then reprints the fraction through Text, dropping trailing zeros: with 2,
// "3.10" gives "3.1" and "100" stays "100". With -1, only a leading point gets a zero (".5"
// becomes "0.5").
std::string QMacTextBox::MyFormatNumber(const std::string& inNumber) const {
  if (fix_) return mNumText::Text(std::trunc(mNumText::Value(inNumber)));
  if (digits_ < 0) return (!inNumber.empty() && inNumber[0] == '.') ? "0" + inNumber : inNumber;
  std::string s = mNumText::Fixed(mNumText::Value(inNumber), digits_);
  size_t p = s.find('.');
  if (p == std::string::npos) return s;
  std::string head = s.substr(0, p), tail = s.substr(p);
  std::string t = mNumText::Text(mNumText::Value(tail));
  if (t == "0") t.clear();
  return head + t;
}

// What the host wrote while the user typed (a slider's echo of the typed
// value) comes in now, without the events the host had already heard
// when it wrote.
void QMacTextBox::TakePending() {
  if (!pending_) return;
  const std::string v = *std::exchange(pending_, std::nullopt);
  if (v == txtMain.Text()) return;
  // quiet_ makes Raise return at once, so the events this write sets off stay unheard.
  quiet_ = true;
  Write(v);
  quiet_ = false;
}

// Changed is raised on every commit, in any mode. In number mode the text is rewritten only when
// limits or format change it, and NumberChanged comes only when the committed text differs from
// the last one.
void QMacTextBox::EnterPress() {
  TakePending();
  RaiseChanged();
  if (!isNum_) return;
  std::string inner = txtMain.Text();
  std::string result = LimitText(inner, true);
  if (result != inner) Write(result);
  txtMain.SelStart(static_cast<int32_t>(txtMain.Text().size()));
  if (result != m_LastCommitted) Raise([](auto& e) -> auto& { return e.NumberChanged; }, result);
  m_LastCommitted = result;
}

// A write from a handler during the user's edit waits in pending_ for the commit; otherwise a
// different text is written and Changed and NumberChange follow with the text as given.
void QMacTextBox::Text(const std::string& v) {
  Touch();
  if (typing_) {
    pending_ = v;
    PropertyChanged("Text");
    return;
  }
  pending_.reset();
  if (v != txtMain.Text()) {
    Write(v);
    RaiseChanged();
    std::string arg = v;
    Raise([](auto& e) -> auto& { return e.NumberChange; }, arg);
  }
  PropertyChanged("Text");
}

// Cuts at the first NUL and trims spaces at both ends: "  ab " gives "ab", all spaces give "".
std::string QMacTextBox::StripNulls(const std::string& Item) const {
  std::string s = Item.substr(0, Item.find('\0'));
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

uint32_t QMacTextBox::ForeColor() const { return txtMain.ForeColor(); }
void QMacTextBox::ForeColor(uint32_t v) {
  Touch();
  txtMain.ForeColor(mWidgetKit::TranslateColor(v));
  PropertyChanged("ForeColor");
}

// m_BackColor keeps the value as given, which is what is saved; the control takes the inner box's
// translated colour so both match.
void QMacTextBox::BackColor(uint32_t v) {
  Touch();
  m_BackColor = v;
  txtMain.BackColor(mWidgetKit::TranslateColor(v));
  Canvas::BackColor(txtMain.BackColor());
  PropertyChanged("BackColor");
}

void QMacTextBox::Alignment(int16_t v) {
  Touch();
  txtMain.Alignment(v);
  AttachInner();
  PropertyChanged("Alignment");
}

void QMacTextBox::Enabled(bool v) {
  Touch();
  UserControl::Enabled(v);
  PropertyChanged("Enabled");
}

// Limits are truncated toward zero (1.5 becomes 1) and the text is held to them at once, as a set
// by code.
void QMacTextBox::FixNumber(bool v) {
  Touch();
  fix_ = v;
  if (v) {
    min_ = std::trunc(min_);
    max_ = std::trunc(max_);
  }
  ChangeHandling(false);
  PropertyChanged("FixNumber");
}

void QMacTextBox::Font(const std::shared_ptr<StdFont>& f) {
  Touch();
  Canvas::Font(f);
  DoLayout();
  PropertyChanged("Font");
}

// The commit runs under the new mode, so turning it on holds the text to the limits.
void QMacTextBox::IsNumText(bool v) {
  Touch();
  isNum_ = v;
  EnterPress();
  txtMain.IMEMode(v ? 3 : 0);
  PropertyChanged("IsNumText");
}

// The limit is formatted like the text but not held: with DigitAfter0 1, Max(99.96) is rounded by
// Fixed to "100.0" and stored as 100.
void QMacTextBox::Max(double v) {
  Touch();
  max_ = mNumText::Value(LimitText(mNumText::Text(v), false));
  ChangeHandling(false);
  PropertyChanged("Max");
}

void QMacTextBox::Min(double v) {
  Touch();
  min_ = mNumText::Value(LimitText(mNumText::Text(v), false));
  ChangeHandling(false);
  PropertyChanged("Min");
}

void QMacTextBox::MaxLength(int32_t v) {
  Touch();
  txtMain.MaxLength(v);
  PropertyChanged("MaxLength");
}

void QMacTextBox::UpdateFrame() {
  POINT p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  // Both subclasses call this on entering and leaving, so the pointer's window is checked each
  // time.
  bool over = under && (under == hWnd() || under == txtMain.hWnd());
  shp.BorderColor(m_FrameColor[over ? 1 : 0]);
}

// The hidden AutoSize label, given the control's font, measures the text height; the inner box is
// centred vertically, 3 in from the left and 5 narrower than the frame.
void QMacTextBox::DoLayout() {
  if (!m_Ready) return;
  int w = static_cast<int>(InnerWidth() / 15), h = static_cast<int>(InnerHeight() / 15);
  lblTmp.Font(Canvas::Font());
  txtMain.Font(Canvas::Font());
  m_TextHeight = static_cast<int32_t>(lblTmp.Height());
  if (m_TextHeight + 2 > h) {
    // A text height of 16 in a control 15 high resizes it to 18 * 15 = 270.
    Size(InnerWidth(), static_cast<float>((m_TextHeight + 2) * 15));
    h = static_cast<int>(InnerHeight() / 15);
  }
  txtMain.Move(3, static_cast<float>(h - m_TextHeight) / 2, static_cast<float>(w - 5), static_cast<float>(m_TextHeight));
  UpdateFrame();
  shp.Move(0, 0, static_cast<float>(w), static_cast<float>(h));
}

// The first resize runs with m_Ready false, so only the width changes; the second lays out at 900
// by 315, which is 60 by 21 after the division by 15, the frame's size in the constructor.
void QMacTextBox::InitProperties() {
  m_Ready = false;
  Size(900, InnerHeight());
  m_Ready = true;
  Size(900, 315);
  txtMain.Text("");
  m_BackColor = 0xFFFFFF;
  min_ = 0;
  max_ = 100;
  isNum_ = false;
  digits_ = -1;
}

// Fix, Min and Max are stored directly, so no text is held yet; the switches come before
// IsNumText, and the text comes last, held to the limits through ChangeHandling as a set by code.
void QMacTextBox::ReadProperties(PropertyBag& b) {
  fix_ = b.ReadProperty("FixNumber", Variant(false)).ToBool();
  min_ = b.ReadProperty("Min", Variant(0.0)).ToDouble();
  max_ = b.ReadProperty("Max", Variant(100.0)).ToDouble();
  Alignment(b.ReadProperty("Alignment", Variant(int16_t{0})).ToInteger());
  if (!b.ReadProperty("Enabled", Variant(true)).ToBool()) UserControl::Enabled(false);
  txtMain.ForeColor(static_cast<uint32_t>(b.ReadProperty("ForeColor", Variant(int32_t{0})).ToLong()));
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong()));
  digits_ = b.ReadProperty("DigitAfter0", Variant(int32_t{-1})).ToLong();
  Variant f = b.ReadProperty("Font", Variant(Canvas::Font()));
  if (f.ToFont()) Canvas::Font(f.ToFont());
  txtMain.MaxLength(b.ReadProperty("MaxLength", Variant(int32_t{0})).ToLong());
  const char* keys[5] = {"EnableCUT", "EnableCOPY", "EnablePASTE", "EnableCONTEXTMENU", "EnableGETTEXT"};
  for (int i = 0; i < 5; ++i) sw_[i] = b.ReadProperty(keys[i], Variant(false)).ToBool();
  IsNumText(b.ReadProperty("IsNumText", Variant(false)).ToBool());
  txtMain.Text(b.ReadProperty("Text", Variant("")).ToString());
  // Cleared whatever the text set left it at.
  m_SetTextFlag = false;
  m_Ready = true;
  DoLayout();
}

void QMacTextBox::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Alignment", Variant(txtMain.Alignment()), Variant(int16_t{0}));
  b.WriteProperty("Enabled", Variant(UserControl::Enabled()), Variant(true));
  // Committing first saves the text with limits and format applied.
  EnterPress();
  b.WriteProperty("Text", Variant(txtMain.Text()), Variant(""));
  b.WriteProperty("Min", Variant(min_), Variant(0.0));
  b.WriteProperty("Max", Variant(max_), Variant(100.0));
  b.WriteProperty("IsNumText", Variant(isNum_), Variant(false));
  b.WriteProperty("Font", Variant(Canvas::Font()));
  b.WriteProperty("ForeColor", Variant(static_cast<int32_t>(txtMain.ForeColor())), Variant(int32_t{0}));
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(m_BackColor)), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("DigitAfter0", Variant(digits_), Variant(int32_t{-1}));
  b.WriteProperty("MaxLength", Variant(txtMain.MaxLength()));
  b.WriteProperty("FixNumber", Variant(fix_), Variant(false));
  const char* keys[5] = {"EnableCUT", "EnableCOPY", "EnablePASTE", "EnableCONTEXTMENU", "EnableGETTEXT"};
  for (int i = 0; i < 5; ++i) b.WriteProperty(keys[i], Variant(sw_[i]), Variant(false));
}
