/*
 * A picture button with three modes: push (0), toggle (1) and option (2). Each mode draws one of
 * eight stored state pictures with a centred caption from a hidden label. Option buttons in one
 * container form a group kept as window properties on the container: a count plus numbered entries
 * holding button handles. A process-wide map turns those handles back into live buttons, so an
 * entry for a button that is gone finds nothing. Pointer enter, leave and move come from a
 * subclass that each property load creates.
 */
#include "Controls/widgets/QMacButton.h"

#include <map>

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_text.h"
#include "platform/runtime/core/err.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Slot order for `pics_`, shared by loading, saving and `StatePicture`.
const char* const kPictureKeys[8] = {"PictureMain",     "PictureOver",      "PictureDown",      "PictureNoFocus",
                                     "PictureDisabled", "PictureCheckMain", "PictureCheckOver", "PictureCheckDown"};

// Live buttons by handle: group entries hold handles, never addresses.
std::map<LONG_PTR, QMacButton*>& Live() {
  // Buttons enter in the constructor and leave in the destructor.
  static std::map<LONG_PTR, QMacButton*> live;
  return live;
}
LONG_PTR NextHandle() {
  // Each call returns a new value 4 above the last, so no two buttons share a handle.
  static LONG_PTR next = 0x51000;
  return next += 4;
}

}  // namespace

QMacButton* QMacButton::FromHandle(LONG_PTR h) {
  auto it = Live().find(h);
  return it == Live().end() ? nullptr : it->second;
}

QMacButton::QMacButton() : handle_(NextHandle()) {
  // The button is findable by handle from construction on.
  Live()[handle_] = this;
  AutoRedraw(true);
  ScaleMode(3);
  BackColor(0x80000005);
  Layout({Row("lblText", lblText, px(0, 0), "AutoSize = True  Visible = False")});
}

QMacButton::~QMacButton() {
  // A button that ends leaves its group.
  if (mode_ == 2) Resume([&] { Unregister(false); });
  Live().erase(handle_);
}

void QMacButton::DrawState(int16_t s, bool forced) {
  // A disabled button always shows state 4, whatever was asked.
  if (!UserControl::Enabled()) s = 4;
  // An unforced draw of the state already shown does nothing.
  if (s == lastState_ && !forced) return;
  int p = s;
  // A checked toggle or option button shows slot 5 if it holds an image, otherwise slot 2,
  // whatever the state.
  if (mode_ != 0 && value_) p = (pics_[5] && pics_[5]->Type() != 0) ? 5 : 2;
  const rt::Picture& pic = pics_[p];
  if (Canvas::Font() != lblText.Font()) Canvas::Font(lblText.Font());
  if (!FontTransparent()) FontTransparent(true);
  HDC dc = hDC();
  // The surface is cleared only when there is a picture to draw, so without one the old surface
  // stays under the caption.
  if (pic && pic->Type() != 0) {
    Cls();
    pic->DrawAt(dc, 0, 0, pic->PixelWidth(), pic->PixelHeight());
  }
  lastState_ = s;
  // The caption, centred, in the surface's text colour.
  int w = static_cast<int>(InnerWidth() / 15), h = static_cast<int>(InnerHeight() / 15);
  RECT lr = lblText.PixelRect();
  int tw = lr.right - lr.left, th = lr.bottom - lr.top;
  // The caption is centred from the label's auto-sized size, e.g. width 80 and text 30 give x =
  // 25.
  CurrentX(static_cast<float>((w - tw) / 2.0));
  CurrentY(static_cast<float>((h - th) / 2.0));
  if (!lblText.Caption().empty()) Print(lblText.Caption(), false);
  UserControl::Refresh();
}

void QMacButton::Initialize() {
  // Nothing happens before properties are loaded.
  if (!loaded_) return;
  if (autoSize_) {
    const rt::Picture& m = pics_[0];
    // Auto size follows the main picture, or 32 by 32 when there is none.
    int w = 32, h = 32;
    if (m && m->Type() != 0) w = m->PixelWidth(), h = m->PixelHeight();
    if (static_cast<int>(InnerWidth() / 15) != w || static_cast<int>(InnerHeight() / 15) != h)
      Size(static_cast<float>(w * 15), static_cast<float>(h * 15));
  }
  Refresh();
}

void QMacButton::Enabled(bool v) {
  UserControl::Enabled(v);
  // Enabling shows state 0 and disabling state 4, each only if not already shown.
  int16_t s = v ? 0 : 4;
  if (s != lastState_) DrawState(s, false);
  PropertyChanged("Enabled");
}

void QMacButton::Text(const std::string& v) {
  lblText.Caption(v);
  Refresh();
  PropertyChanged("Text");
}

void QMacButton::AutoSize(bool v) {
  autoSize_ = v;
  Initialize();
  PropertyChanged("AutoSize");
}

void QMacButton::Font(const std::shared_ptr<StdFont>& f) {
  lblText.Font(f);
  PropertyChanged("Font");
}

void QMacButton::StatePicture(int i, const rt::Picture& p) {
  // The index is masked to 0 to 7, e.g. 9 sets slot 1; a new main picture reruns auto size.
  pics_[i & 7] = p;
  PropertyChanged(kPictureKeys[i & 7]);
  if ((i & 7) == 0) Initialize();
}

void QMacButton::Mode(int32_t v) {
  mode_ = v;
  Resume([&] {
    // Option mode joins the container's group; any other mode leaves it.
    if (v == 2) Register();
    else Unregister();
  });
  DrawState(0, true);
  PropertyChanged("Mode");
}

void QMacButton::Value(bool v) {
  // Push buttons have no value, and an unchanged value does nothing.
  if (mode_ == 0 || v == value_) return;
  value_ = v;
  DrawState(0, true);
  // Turning an option button on turns the other members of its group off without events.
  if (v && mode_ == 2) Resume([&] { ClearOthers(); });
  PropertyChanged("Value");
}

void QMacButton::SetValueQuiet(bool v) {
  // Used by group members: no group walk and no change report, so clearing others never recurses.
  if (mode_ == 0 || v == value_) return;
  value_ = v;
  DrawState(0, true);
}

// ---- option group ---------------------------------------------------------------

void QMacButton::ClearOthers() {
  // Only a button that is on clears the rest of its group.
  if (!value_ || !container_) return;
  int32_t n = static_cast<int32_t>(GetProp(container_, "qb_OptCount"));
  for (int32_t i = 1; i <= n; ++i) {
    LONG_PTR h = GetProp(container_, ("qb_Obj" + std::to_string(i)).c_str());
    if (h == handle_) continue;
    if (QMacButton* b = FromHandle(h)) b->SetValueQuiet(false);
  }
}

void QMacButton::Register() {
  if (!container_) return;
  // The group is cleared before the new entry is added, which matters only if this button is on.
  ClearOthers();
  int32_t n = static_cast<int32_t>(GetProp(container_, "qb_OptCount"));
  SetProp(container_, "qb_OptCount", n + 1);
  // Entries are numbered from 1, so the new one takes number n + 1.
  SetProp(container_, ("qb_Obj" + std::to_string(n + 1)).c_str(), handle_);
}

void QMacButton::Unregister(bool clear) {
  if (!container_ || !IsWindow(container_)) return;
  if (clear) ClearOthers();
  int32_t n = static_cast<int32_t>(GetProp(container_, "qb_OptCount"));
  // Only the first entry holding this handle is removed.
  int32_t at = 0;
  for (int32_t i = 1; i <= n && !at; ++i)
    if (GetProp(container_, ("qb_Obj" + std::to_string(i)).c_str()) == handle_) at = i;
  if (!at) return;
  // Later entries move down one, e.g. removing B from A, B, C leaves entry 2 as C, removes entry 3
  // and sets the count to 2.
  for (int32_t i = at; i < n; ++i)
    SetProp(container_, ("qb_Obj" + std::to_string(i)).c_str(),
            GetProp(container_, ("qb_Obj" + std::to_string(i + 1)).c_str()));
  RemoveProp(container_, ("qb_Obj" + std::to_string(n)).c_str());
  // When the last entry goes, the count property goes too.
  if (n == 1) RemoveProp(container_, "qb_OptCount");
  else SetProp(container_, "qb_OptCount", n - 1);
}

// ---- mouse and keys ---------------------------------------------------------------

void QMacButton::RaiseClick() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.Click; }); }

void QMacButton::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  // The event is raised first, then the pressed look.
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseDown; }, Button, Shift, X, Y);
  if (Button == 1) {
    pressed_ = true;
    DrawState(2, false);
  }
}

void QMacButton::MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
  POINT p;
  GetCursorPos(&p);
  // The release counts only when the cursor is over this button's window at that moment.
  if (WindowFromPoint(p) == hWnd()) {
    RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseUp; }, Button, Shift, X, Y);
    if (Button == 1) {
      if (mode_ == 0) {
        RaiseClick();
      } else if (mode_ == 1) {
        RaiseClick();
        Value(!value_);
        RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ValueChange; });
      } else if (mode_ == 2 && !value_) {
        Value(true);
        RaiseClick();
        RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ValueChange; });
      }
      // After a click the button shows state 1.
      DrawState(1, true);
    }
  } else {
    DrawState(0, true);
  }
  pressed_ = false;
}

// A button that ends leaves its group (a reload registers it again).
void QMacButton::Terminate() {
  if (mode_ == 2) Resume([&] { Unregister(false); });
  // Without a container, group calls do nothing until properties are read again.
  container_ = HWND();
}

void QMacButton::DblClick() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.DblClick; }); }

void QMacButton::AccessKeyPress(int16_t& KeyAscii) {
  // Esc and Enter do not click toggle or option buttons; other access keys raise Click without
  // changing the value.
  if ((KeyAscii == 27 || KeyAscii == 13) && (mode_ == 1 || mode_ == 2)) return;
  RaiseClick();
}

// ---- properties --------------------------------------------------------------------

void QMacButton::InitProperties() {
  // A new instance gets defaults and the mouse subclass, and is marked loaded so `Initialize` can
  // size it.
  container_ = ContainerHwnd();
  autoSize_ = true;
  lblText.Caption("");
  mode_ = 0;
  value_ = false;
  loaded_ = true;
  m_cSubclass = std::make_unique<cSubclass>();
  m_cSubclass->Events.MouseEnter = [this] { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseIn; }); };
  m_cSubclass->Events.MouseLeave = [this] { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseExit; }); };
  m_cSubclass->Events.MouseMove = [this](int32_t, int32_t) {
    // While held down, moving shows state 1, only at run time and only when enabled.
    if (pressed_ && UserControl::Enabled() && Ambient().UserMode) DrawState(1, true);
  };
  m_cSubclass->AddSubclass(hWnd());
  Initialize();
}

void QMacButton::ReadProperties(PropertyBag& b) {
  container_ = ContainerHwnd();
  m_cSubclass = std::make_unique<cSubclass>();
  m_cSubclass->Events.MouseEnter = [this] { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseIn; }); };
  m_cSubclass->Events.MouseLeave = [this] { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.MouseExit; }); };
  m_cSubclass->Events.MouseMove = [this](int32_t, int32_t) {
    if (pressed_ && UserControl::Enabled() && Ambient().UserMode) DrawState(1, true);
  };
  m_cSubclass->AddSubclass(hWnd());
  if (!b.ReadProperty("Enabled", Variant(true)).ToBool()) {
    UserControl::Enabled(false);
    // State 4 is marked as shown, so an unforced disabled draw does nothing.
    lastState_ = 4;
  }
  lblText.Caption(b.ReadProperty("Text", Variant(Ambient().DisplayName)).ToString());
  autoSize_ = b.ReadProperty("AutoSize", Variant(true)).ToBool();
  // The mode is read as text and truncated, so "2" and "2.0" both give 2.
  mode_ = static_cast<int32_t>(std::atof(b.ReadProperty("Mode", Variant(int32_t{0})).ToString().c_str()));
  // A stored value counts only for toggle and option modes.
  value_ = b.ReadProperty("Value", Variant(false)).ToBool() && mode_ != 0;
  auto f = StdFont::New();
  auto sf = Canvas::Font();
  // Each font field falls back to the surface's current font.
  f->Bold(b.ReadProperty("FontBold", Variant(sf->Bold())).ToBool());
  f->Charset(b.ReadProperty("FontCharset", Variant(sf->Charset())).ToInteger());
  f->Italic(b.ReadProperty("FontItalic", Variant(sf->Italic())).ToBool());
  f->Name(b.ReadProperty("FontName", Variant(sf->Name())).ToString());
  f->Size(b.ReadProperty("FontSize", Variant(sf->Size())).ToCurrency());
  f->Strikethrough(b.ReadProperty("FontStrikethrough", Variant(sf->Strikethrough())).ToBool());
  f->Underline(b.ReadProperty("FontUnderline", Variant(sf->Underline())).ToBool());
  f->Weight(b.ReadProperty("FontWeight", Variant(sf->Weight())).ToInteger());
  lblText.Font(f);
  for (int i = 0; i < 8; ++i) pics_[i] = b.ReadProperty(kPictureKeys[i], Variant(rt::Picture())).ToPicture();
  // Joining the group comes after mode and value are read, so a button saved as checked clears the
  // others as it joins.
  if (mode_ == 2) Resume([&] { Register(); });
  loaded_ = true;
  pressed_ = false;
  Initialize();
}

void QMacButton::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Enabled", Variant(UserControl::Enabled()), Variant(true));
  b.WriteProperty("Text", Variant(lblText.Caption()), Variant(Ambient().DisplayName));
  b.WriteProperty("AutoSize", Variant(autoSize_), Variant(true));
  b.WriteProperty("Mode", Variant(mode_), Variant(int32_t{0}));
  b.WriteProperty("Value", Variant(value_), Variant(false));
  auto f = lblText.Font();
  b.WriteProperty("FontBold", Variant(f->Bold()));
  b.WriteProperty("FontCharset", Variant(f->Charset()));
  b.WriteProperty("FontItalic", Variant(f->Italic()));
  b.WriteProperty("FontName", Variant(f->Name()));
  b.WriteProperty("FontSize", Variant(f->Size()));
  b.WriteProperty("FontStrikethrough", Variant(f->Strikethrough()));
  b.WriteProperty("FontUnderline", Variant(f->Underline()));
  b.WriteProperty("FontWeight", Variant(f->Weight()));
  // Only slots holding an image are written.
  for (int i = 0; i < 8; ++i)
    if (pics_[i] && pics_[i]->Type() != 0) b.WriteProperty(kPictureKeys[i], Variant(pics_[i]));
}
