/*
 * Implements the runtime side of visual controls: where a Control sits and what its properties
 * hold, window creation and message routing for a Container, and the drawing surface of a Canvas.
 * A Control stores its rectangle in container pixels (rc_) and converts to and from user units
 * through ContainerScale on every get and set. Property accessors call Touch first, so reading or
 * writing a property of an unloaded form loads that form. Container windows are bound to their
 * objects in a static handle map at WM_NCCREATE, and each message runs through RunHandler into
 * Handle, which hit-tests windowless children, tracks capture, and relays commands, scrolls and
 * colour requests to built-in children. Canvas adds a memory bitmap that holds the drawing when
 * AutoRedraw is on and the background when it is off, and SyncDC keeps colours and font in step on
 * both device contexts.
 */
#include "platform/runtime/control.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/base/rect.h"
#include "platform/base/trace.h"
#include "platform/runtime/core/err.h"
#include "platform/gdi/syscolor.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/usercontrol.h"

namespace plat::rt {

// Rounds to the nearest pixel, taking twips at 15 per pixel: 1500 twips gives 100, and 22 twips
// (1.47) gives 1. Any other unit is treated as pixels already.
int ToPixels(double v, Unit u) {
  return static_cast<int>(std::nearbyint(u == Unit::Twips ? v / 15.0 : v));
}

// Resolves an OLE colour, which may name a system colour, through OleTranslateColor with no
// palette; any result other than S_OK yields 0.
COLORREF DrawColor(uint32_t ole) {
  COLORREF c = 0;
  if (OleTranslateColor(ole, HPALETTE(), &c) != S_OK) return 0;
  return c;
}

// Maps a MousePointer value to a system cursor. 5 and 15 share the four-way size cursor, and 99
// uses the custom icon only when one is set and its Type is 3. Any other value, including 0, 4 and
// 14, yields a null cursor, which WM_SETCURSOR handling reads as no override.
HCURSOR PointerCursor(int16_t p, const Picture& icon) {
  switch (p) {
    case 1: return LoadCursor(HINSTANCE(), IDC_ARROW);
    case 2: return LoadCursor(HINSTANCE(), IDC_CROSS);
    case 3: return LoadCursor(HINSTANCE(), IDC_IBEAM);
    case 5:
    case 15: return LoadCursor(HINSTANCE(), IDC_SIZEALL);
    case 6: return LoadCursor(HINSTANCE(), IDC_SIZENESW);
    case 7: return LoadCursor(HINSTANCE(), IDC_SIZENS);
    case 8: return LoadCursor(HINSTANCE(), IDC_SIZENWSE);
    case 9: return LoadCursor(HINSTANCE(), IDC_SIZEWE);
    case 10: return LoadCursor(HINSTANCE(), IDC_UPARROW);
    case 11: return LoadCursor(HINSTANCE(), IDC_WAIT);
    case 12: return LoadCursor(HINSTANCE(), IDC_NO);
    case 13: return LoadCursor(HINSTANCE(), IDC_APPSTARTING);
    case 99: return icon && icon->Type() == 3 ? HCURSOR(icon->Handle()) : HCURSOR();
  }
  return HCURSOR();
}

// A memory DC created on the first call and returned by every later call; it is never deleted.
// Text measuring selects a font into it and restores the previous one afterward.
HDC MeasureDC() {
  static HDC dc = CreateCompatibleDC(HDC());
  return dc;
}

// Each design helper accepts only the variant kind it can read and otherwise returns false with
// out untouched, so a Design method can pass on the key. Any nonzero number counts as true.
bool DesignBool(const Variant& v, bool& out) {
  if (!v.IsNumeric()) return false;
  out = v.ToDouble() != 0;
  return true;
}
// A number that ToLong cannot convert raises RuntimeError, which is turned into a rejection here
// rather than passed on.
bool DesignLong(const Variant& v, int32_t& out) {
  if (!v.IsNumeric()) return false;
  try {
    out = v.ToLong();
  } catch (const RuntimeError&) {
    return false;
  }
  return true;
}
// Only a real string variant is accepted; numbers are not converted to text.
bool DesignString(const Variant& v, std::string& out) {
  if (v.Type() != VarType::String) return false;
  out = v.ToString();
  return true;
}
bool DesignFloat(const Variant& v, float& out) {
  if (!v.IsNumeric()) return false;
  out = static_cast<float>(v.ToDouble());
  return true;
}

// ---- Control ----------------------------------------------------------------------

// A control destroyed while its form is loaded leaves its container's lists.
Control::~Control() {
  // Taking this pointer out of children_ keeps the container from painting or hit-testing it
  // later, and the invalidation repaints the area it covered.
  if (container_) {
    auto& ch = container_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
    InvalidateInContainer();
  }
  // The form's created_ list is pruned too, so the form no longer reaches this control.
  if (form_) {
    auto& cr = form_->created_;
    cr.erase(std::remove(cr.begin(), cr.end(), this), cr.end());
  }
}

// A control outside a control array has a negative index_, and asking for its Index raises error
// 343.
int16_t Control::Index() const {
  if (index_ < 0) RaiseError(343);
  return index_;
}

// Implicit load: touching any property of a control whose form is not loaded calls Form::Load
// first. The loading_ and unloading_ checks keep Load from starting again while a load or unload
// is already in progress.
void Control::Touch() const {
  Form* f = form_;
  // A form's own properties load the form itself.
  if (!f && Kind() == ControlKind::Form) f = static_cast<Form*>(const_cast<Control*>(this));
  if (f && !f->loaded_ && !f->loading_ && !f->unloading_) f->Load();
}

// Units per container pixel for this control's Left, Top, Width and Height. With no container the
// result is 15. When the container is a user control or property page on the same form as this
// control, and is not that form itself, a control missing from its constituents_ also gets 15;
// every other case uses the container's ChildScale.
float Control::ContainerScale() const {
  if (!container_) return 15.0f;
  if (container_->Kind() == ControlKind::UserControl || container_->Kind() == ControlKind::PropertyPage) {
    // Constituents use the control's ScaleMode; controls a host placed inside it, twips.
    auto* uc = static_cast<const UserControl*>(static_cast<const Control*>(container_));
    if (form_ && uc->form_ == form_ && uc != static_cast<const Control*>(form_)) {
      bool constituent = false;
      // Linear scan of constituents_ for this pointer.
      for (Control* c : uc->constituents_) constituent |= c == this;
      if (!constituent) return 15.0f;
    }
  }
  return container_->ChildScale();
}

// Getters scale the stored pixel rect, so a left edge of 20 px in a container with scale 15 reads
// as 300.
float Control::Left() const {
  Touch();
  return static_cast<float>(rc_.left) * ContainerScale();
}
float Control::Top() const {
  Touch();
  return static_cast<float>(rc_.top) * ContainerScale();
}
float Control::Width() const {
  Touch();
  return static_cast<float>(rc_.right - rc_.left) * ContainerScale();
}
float Control::Height() const {
  Touch();
  return static_cast<float>(rc_.bottom - rc_.top) * ContainerScale();
}

namespace {
// Divides by scale and rounds to the nearest pixel; 1000 at scale 15 is 66.67, which becomes 67.
// The negated comparison is also true for NaN, so NaN and anything beyond kMaxWindowPos pixels
// raise 380.
int Px(float v, float scale) {
  double p = std::nearbyint(static_cast<double>(v) / scale);
  if (!(std::fabs(p) <= kMaxWindowPos)) RaiseError(380);
  return static_cast<int>(p);
}
}  // namespace

// Left goes through Move with only the left value given, so the other arguments take their
// declared defaults.
void Control::Left(float v) { Move(v); }
// Shifts the rectangle by the difference between the new and old top, which keeps its height.
void Control::Top(float v) {
  Touch();
  RECT r = rc_;
  int y = Px(v, ContainerScale());
  OffsetRect(&r, 0, y - r.top);
  SetPixelRect(r);
}
// Negative sizes raise 380 before conversion, and the left edge stays where it is.
void Control::Width(float v) {
  Touch();
  if (v < 0) RaiseError(380);
  RECT r = rc_;
  r.right = r.left + Px(v, ContainerScale());
  SetPixelRect(r);
}
void Control::Height(float v) {
  Touch();
  if (v < 0) RaiseError(380);
  RECT r = rc_;
  r.bottom = r.top + Px(v, ContainerScale());
  SetPixelRect(r);
}

// Left is always applied. Top, width or height at or below -1e29 counts as omitted and keeps its
// current value. The size is held in w and h and added back after the new origin, so moving alone
// never resizes. Example: with rc 10,10-110,60 at scale 15, Move(300) gives a left of 20 and a
// right of 120.
void Control::Move(float left, float top, float width, float height) {
  Touch();
  float s = ContainerScale();
  RECT r = rc_;
  int w = r.right - r.left, h = r.bottom - r.top;
  r.left = Px(left, s);
  if (top > -1e29f) r.top = Px(top, s);
  if (width > -1e29f) {
    if (width < 0) RaiseError(380);
    w = Px(width, s);
  }
  if (height > -1e29f) {
    if (height < 0) RaiseError(380);
    h = Px(height, s);
  }
  r.right = r.left + w;
  r.bottom = r.top + h;
  SetPixelRect(r);
}

// Invalidates the old area, stores the rect, then invalidates the new area, so both the vacated
// pixels and the newly covered ones repaint. Container overrides this to move its window instead.
void Control::SetPixelRect(const RECT& r) {
  InvalidateInContainer();
  rc_ = r;
  InvalidateInContainer();
}

// Grows the area by one pixel on each side, so drawing that reaches the rect's outer edge is
// redrawn as well; nothing happens until the container has a live window.
void Control::InvalidateInContainer() const {
  if (container_ && container_->hwnd_ && IsWindow(container_->hwnd_)) {
    RECT r = rc_;
    InflateRect(&r, 1, 1);
    InvalidateRect(container_->hwnd_, &r, FALSE);
  }
}

// Windowed controls show or hide their window, with SW_SHOWNA so showing does not activate it.
// Windowless ones repaint their area, and PaintWindowless skips them while they are hidden.
void Control::Visible(bool v) {
  Touch();
  visible_ = v;
  if (Windowed()) {
    HWND h = hWnd();
    if (h) ShowWindow(h, v ? SW_SHOWNA : SW_HIDE);
  } else {
    InvalidateInContainer();
  }
}

// Windowless controls only repaint. WindowlessAt still returns disabled children, and the mouse
// handlers redirect their input to the container.
void Control::Enabled(bool v) {
  Touch();
  enabled_ = v;
  if (Windowed() && hWnd()) EnableWindow(hWnd(), v);
  else InvalidateInContainer();
}

Control* Control::Container() const {
  Touch();
  return container_;
}

// Accepts only a form, picture box, frame, or a user control whose ControlContainer is set;
// anything else, or the control itself, raises 380. Moving into the current container does
// nothing.
void Control::Container(Control& c) {
  Touch();
  ControlKind k = c.Kind();
  bool ok = k == ControlKind::Form || k == ControlKind::PictureBox || k == ControlKind::Frame ||
            ((k == ControlKind::UserControl) && static_cast<UserControl&>(c).ControlContainer());
  if (!ok || &c == this) RaiseError(380);
  auto* target = static_cast<class Container*>(&c);
  if (target == container_) return;
  // Keep the Left/Top numbers in the new container's units; the size stays
  // the same on the screen.
  float l = Left(), t = Top(), w = Width(), h = Height();
  // The pixel size is taken before the move, so the on-screen size stays the same even when the
  // new container uses other units.
  const int wPx = rc_.right - rc_.left, hPx = rc_.bottom - rc_.top;
  // Repaints the old spot while container_ still names the old container.
  InvalidateInContainer();
  if (container_) {
    auto& ch = container_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  }
  container_ = target;
  // Appending to children_ puts the control on top of the new container's windowless z-order.
  target->children_.push_back(this);
  if (Windowed() && hWnd()) {
    // Windowed children are reparented at the window level too.
    SetParent(hWnd(), target->hwnd_);
  }
  // Left and Top keep their numbers under the new scale: 300 read in a twips container becomes 300
  // px in a pixel-scaled one.
  float s = ContainerScale();
  RECT r{Px(l, s), Px(t, s), 0, 0};
  r.right = r.left + wPx;
  r.bottom = r.top + hPx;
  // For a line, Width and Height are treated like Left and Top: their numbers are reread under the
  // new scale instead of keeping the pixel size.
  if (Kind() == ControlKind::Line) {
    // A line keeps its end points' numbers with it.
    r.right = r.left + static_cast<int>(std::nearbyint(w / s));
    r.bottom = r.top + static_cast<int>(std::nearbyint(h / s));
    rc_ = r;
  }
  SetPixelRect(r);
}

HWND Control::hWnd() const { RaiseError(438); }

// Position 0 brings the control to the front and any other value sends it to the back. Windowed
// controls reorder their window. Windowless ones move within children_: the end is painted last
// and hit-tested first.
void Control::ZOrder(int16_t position) {
  Touch();
  if (Windowed()) {
    SetWindowPos(hWnd(), position == 0 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  if (!container_) return;
  auto& ch = container_->children_;
  ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  if (position == 0) ch.push_back(this);
  else ch.insert(ch.begin(), this);
  InvalidateInContainer();
}

// Raises error 5 unless the control has a window that can take focus and is visible and enabled.
// The Windowed test comes first, so hWnd() is never called on a windowless control.
void Control::SetFocus() {
  Touch();
  if (!Windowed() || !CanFocus() || !hWnd() || !IsWindowVisible(hWnd()) || !IsWindowEnabled(hWnd())) RaiseError(5);
  plat::SetFocus(hWnd());
}

// Repaints at once. Windowed controls update their own window; windowless ones invalidate their
// spot and have the container update.
void Control::Refresh() {
  Touch();
  if (Windowed() && hWnd()) {
    InvalidateRect(hWnd(), nullptr, FALSE);
    UpdateWindow(hWnd());
  } else {
    InvalidateInContainer();
    if (container_ && container_->hwnd_) UpdateWindow(container_->hwnd_);
  }
}

// Applies one saved property, comparing keys without regard to case. A known key with the wrong
// kind of value falls through the remaining tests and returns false. MousePointer accepts the same
// set as its setter, and TabIndex is truncated to 16 bits.
bool Control::Design(std::string_view key, const Variant& v) {
  auto is = [&](const char* k) { return KeyIs(key, k); };
  bool b;
  int32_t l;
  std::string s;
  // The comma expression stores the value and returns true.
  if (is("Visible") && DesignBool(v, b)) return visible_ = b, true;
  if (is("Enabled") && DesignBool(v, b)) return enabled_ = b, true;
  if (is("Tag") && DesignString(v, s)) return tag_ = s, true;
  if (is("ToolTipText") && DesignString(v, s)) return tip_ = s, true;
  if (is("TabIndex") && DesignLong(v, l)) return tabIndex_ = static_cast<int16_t>(l), true;
  if (is("TabStop") && DesignBool(v, b)) return tabStop_ = b, true;
  if (is("MousePointer") && DesignLong(v, l) && ((l >= 0 && l <= 15 && l != 4 && l != 14) || l == 99))
    return mousePointer_ = static_cast<int16_t>(l), true;
  // MouseIcon accepts only a variant that holds a picture.
  if (is("MouseIcon") && v.Get<Variant::Picture>()) return mouseIcon_ = v.ToPicture(), true;
  return false;
}

// The base mouse hook does nothing. Container::Handle passes kind 0 for a button down, 1 for a
// move and 2 for a button up.
void Control::OnMouse(int, int16_t, int16_t, float, float) {}

void Control::ToolTipText(const std::string& v) {
  Touch();
  tip_ = v;
  // The form's tooltip is updated only once the control has been created; before that the text is
  // just stored.
  if (form_ && created_) form_->UpdateTip(*this);
}

void Control::MousePointer(int16_t v) {
  Touch();
  // Accepts 0 to 15 except 4 and 14, plus 99; for example, 4 raises 380.
  bool ok = (v >= 0 && v <= 15 && v != 4 && v != 14) || v == 99;
  if (!ok) RaiseError(380);
  mousePointer_ = v;
}

// Design keys compare without regard to case.
bool KeyIs(std::string_view key, const char* k) {
  // Lengths must match first. Then each byte is compared with bit 32 set, which folds ASCII
  // capitals to lower case: 'V' (0x56) and 'v' (0x76) both become 0x76.
  if (key.size() != std::strlen(k)) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if ((key[i] | 32) != (k[i] | 32)) return false;
  return true;
}

// ---- Container --------------------------------------------------------------------

namespace {
// Map from raw window handle to container. It is filled at WM_NCCREATE and emptied at WM_NCDESTROY
// or when the container is destroyed. As a function-local static, it exists before the first
// window is created.
std::unordered_map<uint32_t, class Container*>& Windows() {
  static std::unordered_map<uint32_t, class Container*> m;
  return m;
}

}  // namespace

// Null for any handle that is not in the map.
Container* Container::FromHwnd(HWND h) {
  auto it = Windows().find(h.v);
  return it == Windows().end() ? nullptr : it->second;
}

// Bit 1 is Shift, 2 is Ctrl and 4 is Alt; GetKeyState is negative while a key is down, so Shift
// with Ctrl gives 3.
int16_t Container::ShiftState() {
  int16_t s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (GetKeyState(VK_CONTROL) < 0) s |= 2;
  if (GetKeyState(VK_MENU) < 0) s |= 4;
  return s;
}

// The first call registers the four window classes with Container::WindowProc and double-click
// messages. Every class except the frame gets CS_OWNDC, which Canvas::hDC relies on. The window is
// created at rc_ with this object as the create parameter, so WindowProc can bind handle and
// object at WM_NCCREATE. A failed creation raises 7.
void Container::MakeWindow(const char* cls, DWORD style, DWORD exStyle, HWND parent) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    const char* names[] = {"LumoraForm", "LumoraPicture", "LumoraFrame", "LumoraUserControl"};
    for (const char* n : names) {
      WNDCLASSEX wc;
      wc.style = CS_DBLCLKS | (std::strcmp(n, "LumoraFrame") ? CS_OWNDC : 0);
      wc.lpfnWndProc = &Container::WindowProc;
      wc.lpszClassName = n;
      wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
      RegisterClassEx(&wc);
    }
  }
  int w = rc_.right - rc_.left, h = rc_.bottom - rc_.top;
  hwnd_ = CreateWindowEx(exStyle, cls, "", style, rc_.left, rc_.top, w, h, parent, HMENU(), HINSTANCE(), this);
  if (!hwnd_) RaiseError(7);
}

// Destroys the window but keeps the object; WM_NCDESTROY takes the handle out of the map.
void Container::DestroyWindowOnly() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  hwnd_ = HWND();
}

// The window goes without reaching this (partly destroyed) object again.
Container::~Container() {
  // The map entry is erased first, so the messages DestroyWindow sends find no object and go to
  // DefWindowProc.
  if (hwnd_) {
    Windows().erase(hwnd_.v);
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
  // Children that outlive the container have their back pointer cleared, so their own destructors
  // skip the children_ list.
  for (Control* c : children_) c->container_ = nullptr;
}

// Handling WM_NCCREATE before the lookup means that message and every later one reaches the
// object's Handle; WM_NCDESTROY unbinds. Each message runs inside RunHandler with the owning form:
// the container's form_, or the container itself when it is a form.
LRESULT Container::WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
    auto* self = static_cast<class Container*>(cs->lpCreateParams);
    if (self) {
      Windows()[h.v] = self;
      self->hwnd_ = h;
    }
  }
  class Container* self = FromHwnd(h);
  if (!self) return DefWindowProc(h, m, w, l);
  if (m == WM_NCDESTROY) {
    Windows().erase(h.v);
    return DefWindowProc(h, m, w, l);
  }
  Form* f = self->form_ ? self->form_ : (self->Kind() == ControlKind::Form ? static_cast<Form*>(self) : nullptr);
  return RunHandler(f, [&] { return self->Handle(m, w, l); });
}

// Counts nested handlers per form and catches any RuntimeError that escapes a handler, copying it
// into Err and tracing it; in that case the message returns 0. When the outermost handler returns
// on a form that unloaded during it, unloading_ is cleared.
LRESULT RunHandler(Form* f, const std::function<LRESULT()>& handler) {
  if (f) ++f->handlerDepth_;
  LRESULT r = 0;
  try {
    r = handler();
  } catch (const RuntimeError& e) {
    // An error no handler took: recorded, and the message ends here.
    Err().Number = e.Number;
    Err().Source = e.Source;
    Err().Description = e.Description;
    Trace("unhandled run-time error " + std::to_string(e.Number) + ": " + e.Description);
  }
  // Only at depth 0: a nested handler must not clear unloading_ while an outer handler is still
  // running on the unloaded form.
  if (f && --f->handlerDepth_ == 0 && f->unloading_ && !f->loaded_) f->unloading_ = false;
  return r;
}

// Hit-tests from the end of children_, which is the topmost. It skips windowed, hidden and
// uncreated children as well as shapes, lines and timers; right and bottom edges are exclusive.
// Disabled children are returned, and callers decide what to do with them.
Control* Container::WindowlessAt(int x, int y) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* c = *it;
    if (c->Windowed() || !c->visible_ || !c->created_) continue;
    ControlKind k = c->Kind();
    if (k == ControlKind::Shape || k == ControlKind::Line || k == ControlKind::Timer) continue;
    if (x >= c->rc_.left && x < c->rc_.right && y >= c->rc_.top && y < c->rc_.bottom) return c;
  }
  return nullptr;
}

// Paints from the start of children_, so later entries land on top. Only labels, images, shapes
// and lines are drawn here.
void Container::PaintWindowless(HDC dc) {
  for (Control* c : children_) {
    if (c->Windowed() || !c->visible_ || !c->created_) continue;
    switch (c->Kind()) {
      case ControlKind::Label: static_cast<Label*>(c)->Paint(dc); break;
      case ControlKind::Image: static_cast<Image*>(c)->Paint(dc); break;
      case ControlKind::Shape: static_cast<Shape*>(c)->Paint(dc); break;
      case ControlKind::Line: static_cast<class Line*>(c)->Paint(dc); break;
      default: break;
    }
  }
}

void Container::PaintClient(HDC dc, const RECT&) { PaintWindowless(dc); }

// Unlike the base version, this moves the container's own window and lets WM_PAINT redraw it;
// nothing is invalidated in the parent here.
void Container::SetPixelRect(const RECT& r) {
  rc_ = r;
  if (hwnd_ && IsWindow(hwnd_)) MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// Default handling for a container window: painting, mouse routing with capture, Click and
// DblClick, timers, keys passed to the form, focus, menus, and relaying command, scroll and colour
// messages to built-in children. Anything unhandled goes to DefWindowProc.
LRESULT Container::Handle(UINT m, WPARAM w, LPARAM l) {
  // Client coordinates are the signed 16-bit halves of l, so a captured pointer left of the window
  // gives a negative x.
  auto xOf = [&] { return static_cast<int>(static_cast<int16_t>(l & 0xFFFF)); };
  auto yOf = [&] { return static_cast<int>(static_cast<int16_t>((l >> 16) & 0xFFFF)); };
  // Button bits are 1 for left, 2 for right and 4 for middle, taken from the MK_ flags in w.
  auto buttons = [&]() -> int16_t {
    return static_cast<int16_t>(((w & MK_LBUTTON) ? 1 : 0) | ((w & MK_RBUTTON) ? 2 : 0) | ((w & MK_MBUTTON) ? 4 : 0));
  };
  // Mouse coordinates in the target's units: windowless children from their
  // own top left in this container's units.
  auto deliver = [&](Control* target, int kind, int16_t button) {
    // For the container itself, x and y are scaled to its own units, with frames always at 15. For
    // a windowless child, the child's rc_ origin is subtracted first, then the result is scaled by
    // this container's ChildScale. Example: a click at 50,30 on a label at 20,10 at scale 15 gives
    // 450,300.
    int x = xOf(), y = yOf();
    float s = ChildScale();
    if (target == this) {
      s = Kind() == ControlKind::Frame ? 15.0f : static_cast<Canvas*>(this)->ChildScale();
      target->OnMouse(kind, button, ShiftState(), static_cast<float>(x) * s, static_cast<float>(y) * s);
    } else {
      target->OnMouse(kind, button, ShiftState(), static_cast<float>(x - target->rc_.left) * s,
                      static_cast<float>(y - target->rc_.top) * s);
    }
  };
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      PaintClient(dc, ps.rcPaint);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    // Backgrounds are drawn in WM_PAINT, so returning 1 skips the separate erase.
    case WM_ERASEBKGND:
      return 1;
    case WM_WINDOWPOSCHANGED:
      // A child window moved or sized directly (MoveWindow on its handle)
      // keeps its Left, Top, Width and Height in step.
      if (Kind() != ControlKind::Form && (GetWindowLong(hwnd_, GWL_STYLE) & WS_CHILD) && l) {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(l);
        // A move shifts right and bottom by the same amount so the size is kept, then stores the
        // new origin; a left edge going from 10 to 40 moves the right edge from 110 to 140.
        if (!(wp->flags & SWP_NOMOVE)) {
          rc_.right += wp->x - rc_.left, rc_.bottom += wp->y - rc_.top;
          rc_.left = wp->x, rc_.top = wp->y;
        }
        if (!(wp->flags & SWP_NOSIZE)) rc_.right = rc_.left + wp->cx, rc_.bottom = rc_.top + wp->cy;
      }
      // break, so the message still reaches DefWindowProc.
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      int16_t b = m == WM_LBUTTONDOWN ? 1 : m == WM_RBUTTONDOWN ? 2 : 4;
      // Only the first button down chooses the target and takes capture; later buttons pressed
      // while one is held go to the same target. A disabled windowless child falls back to the
      // container.
      if (!pressed_) {
        Control* c = WindowlessAt(xOf(), yOf());
        captured_ = (c && c->enabled_) ? c : this;
        SetCapture(hwnd_);
      }
      pressed_ = true;
      if (CanFocus() && GetFocus() != hwnd_) plat::SetFocus(hwnd_);
      // Setting focus can run other code that destroys the window, so nothing more is done if it
      // is gone.
      if (!IsWindow(hwnd_)) return 0;
      deliver(captured_, 0, b);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // While a button is held, moves go to the captured target even outside its bounds.
      Control* c = pressed_ ? captured_ : WindowlessAt(xOf(), yOf());
      if (!c || !c->enabled_) c = this;
      deliver(c, 1, buttons());
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      int16_t b = m == WM_LBUTTONUP ? 1 : m == WM_RBUTTONUP ? 2 : 4;
      // The target is read before captured_ is cleared. Capture ends only when no MK_ button flag
      // remains in w.
      Control* c = captured_ ? captured_ : this;
      bool all = (w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0;
      if (all) {
        pressed_ = false;
        captured_ = nullptr;
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      // The handle is copied before MouseUp runs because that handler may destroy the window; the
      // copy is what gets checked.
      HWND self = hwnd_;
      deliver(c, 2, b);
      if (!IsWindow(self)) return 0;
      // Click fires on a left-button up only when the pointer is still over the target and the up
      // does not end a double click; dblPending_ is cleared either way. Over means inside the
      // client area for the container and inside rc_ for a child.
      if (m == WM_LBUTTONUP) {
        bool dbl = dblPending_;
        dblPending_ = false;
        int x = xOf(), y = yOf();
        RECT cr;
        GetClientRect(hwnd_, &cr);
        bool over = c == this ? (x >= 0 && y >= 0 && x < cr.right && y < cr.bottom)
                              : (x >= c->rc_.left && x < c->rc_.right && y >= c->rc_.top && y < c->rc_.bottom);
        if (!dbl && over) c->OnClick();
      }
      return 0;
    }
    // A double click captures like a press and raises DblClick at once; the button up that follows
    // gives MouseUp but no Click.
    case WM_LBUTTONDBLCLK: {
      Control* c = WindowlessAt(xOf(), yOf());
      if (!c || !c->enabled_) c = this;
      captured_ = c;
      pressed_ = true;
      dblPending_ = true;
      SetCapture(hwnd_);
      c->OnDblClick();
      return 0;
    }
    case WM_TIMER: {
      // w carries the timer id; ids that TimerById does not match are ignored.
      Timer* t = TimerById(w);
      if (t) t->Tick();
      return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
      // Key messages go to the owning form first, and a true result from KeyMessage consumes the
      // message.
      if (Form* f = form_ ? form_ : (Kind() == ControlKind::Form ? static_cast<Form*>(this) : nullptr))
        if (f->KeyMessage(m, w, l, this)) return 0;
      return DefWindowProc(hwnd_, m, w, l);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // w holds the other window involved in the focus change.
      FocusChange(m == WM_SETFOCUS, HWND(static_cast<uint32_t>(w)));
      return 0;
    case WM_SYSCOLORCHANGE:
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_INITMENUPOPUP:
      // Opening a popup raises the menu's Click before the menu is shown.
      if (Menu* mn = Menu::FromPopup(hwnd_, HMENU(static_cast<uint32_t>(w)))) mn->RaiseClick();
      return DefWindowProc(hwnd_, m, w, l);
    case WM_COMMAND:
      // A zero l with a notification code of 0 or 1 marks a menu or accelerator command, and the
      // low word is the item id.
      if (l == 0 && ((w >> 16) & 0xFFFF) <= 1)
        if (Menu* mn = Menu::FromCommand(hwnd_, static_cast<UINT>(w & 0xFFFF))) {
          mn->RaiseClick();
          return 0;
        }
      // Otherwise l is the child control's window, and a built-in control receives the
      // notification code from the high word.
      if (Builtin* b = Builtin::FromHwnd(HWND(static_cast<uint32_t>(l)))) {
        b->OnCommand(static_cast<WORD>((w >> 16) & 0xFFFF));
        return 0;
      }
      return DefWindowProc(hwnd_, m, w, l);
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Builtin* b = Builtin::FromHwnd(HWND(static_cast<uint32_t>(l)))) {
        // Scroll messages from scroll-bar children carry the control in l and the request code in
        // the low word of w.
        b->OnScroll(static_cast<WORD>(w & 0xFFFF));
        return 0;
      }
      return DefWindowProc(hwnd_, m, w, l);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
      // w is the child's DC, and OnCtlColor's result becomes the message result, which Windows
      // uses as the background brush.
      if (Builtin* b = Builtin::FromHwnd(HWND(static_cast<uint32_t>(l)))) return b->OnCtlColor(HDC(static_cast<uint32_t>(w)));
      return DefWindowProc(hwnd_, m, w, l);
    case WM_SETCURSOR: {
      // Screen.MousePointer first, then the control under the pointer (a
      // windowless child of this container, or this one).
      if ((l & 0xFFFF) == HTCLIENT && HWND(static_cast<uint32_t>(w)) == hwnd_) {
        // A null cursor at any level, as for pointer value 0, means falling back to the next
        // level.
        HCURSOR c = PointerCursor(ScreenPointer(), nullptr);
        if (!c) {
          POINT pt;
          GetCursorPos(&pt);
          ScreenToClient(hwnd_, &pt);
          // During a press the captured target decides, even after the pointer has left it.
          Control* k = pressed_ && captured_ ? captured_ : WindowlessAt(pt.x, pt.y);
          if (k && k->mousePointer_) c = PointerCursor(k->mousePointer_, k->mouseIcon_);
          if (!c && mousePointer_) c = PointerCursor(mousePointer_, mouseIcon_);
        }
        // Returning TRUE keeps DefWindowProc from resetting the cursor to the class cursor.
        if (c) {
          SetCursor(c);
          return TRUE;
        }
      }
      return DefWindowProc(hwnd_, m, w, l);
    }
  }
  return DefWindowProc(hwnd_, m, w, l);
}

// ---- Canvas -------------------------------------------------------------------------

Canvas::Canvas() : font_(StdFont::New()) {
  // Every font change reselects the font and colours into the DCs. The token is kept so the
  // destructor can unsubscribe, because the lambda holds this.
  fontToken_ = font_->Subscribe([this](const std::string&) { SyncDC(); });
}

Canvas::~Canvas() {
  // Unsubscribing first means a later change to the font object cannot call SyncDC on this canvas.
  if (font_) font_->Unsubscribe(fontToken_);
  DropSurface();
}

// Creates the off-screen image at the client size, at least 1x1, in a memory DC. The previous
// bitmap is kept so DropSurface can select it back before deleting. The image is then filled with
// BackColor and the Picture and given the current colours and font.
void Canvas::MakeSurface() {
  RECT cr;
  GetClientRect(hwnd_, &cr);
  imgW_ = std::max<int>(1, cr.right);
  imgH_ = std::max<int>(1, cr.bottom);
  memDC_ = CreateCompatibleDC(HDC());
  image_ = CreateBitmap(imgW_, imgH_, 1, 32, nullptr);
  oldBmp_ = SelectObject(memDC_, image_);
  SetBkMode(memDC_, TRANSPARENT);
  ResetSurface();
  SyncDC();
}

// The stock font is selected into both the memory DC and the window's own DC, so the control's
// font is no longer selected in either when it is freed.
void Canvas::DropSurface() {
  if (memDC_) {
    SelectObject(memDC_, oldBmp_);
    SelectObject(memDC_, GetStockObject(SYSTEM_FONT));
    DeleteDC(memDC_);
    memDC_ = HDC();
  }
  if (hwnd_ && IsWindow(hwnd_)) {
    HDC wdc = GetDC(hwnd_);
    SelectObject(wdc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(hwnd_, wdc);
  }
  if (image_) DeleteObject(image_), image_ = HBITMAP();
}

// Only grows, never shrinks: a window made smaller keeps the larger image, so drawing survives a
// shrink followed by a regrow. The new area is filled with BackColor and the old image is copied
// to the top left. Example: 200x100 resized to 150x300 becomes 200x300. If the larger bitmap
// cannot be created, the old one stays.
void Canvas::GrowSurface(int w, int h) {
  if (!memDC_ || (w <= imgW_ && h <= imgH_)) return;
  int nw = std::max(w, imgW_), nh = std::max(h, imgH_);
  HBITMAP bigger = CreateBitmap(nw, nh, 1, 32, nullptr);
  if (!bigger) return;
  HDC tmp = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(tmp, bigger);
  HBRUSH b = CreateSolidBrush(DrawColor(backColor_));
  RECT all{0, 0, nw, nh};
  FillRect(tmp, &all, b);
  DeleteObject(b);
  BitBlt(tmp, 0, 0, imgW_, imgH_, memDC_, 0, 0, SRCCOPY);
  SelectObject(tmp, old);
  DeleteDC(tmp);
  SelectObject(memDC_, bigger);
  DeleteObject(image_);
  image_ = bigger;
  imgW_ = nw;
  imgH_ = nh;
}

// With AutoRedraw, drawing goes to the memory image; otherwise it goes to the window's own DC.
// Before the window exists the result is null.
HDC Canvas::hDC() const {
  Touch();
  if (!hwnd_) return HDC();
  if (autoRedraw_) return memDC_;
  HDC dc = GetDC(hwnd_);  // the window's own DC (CS_OWNDC): one handle for life
  return dc;
}

// Applies ForeColor, BackColor, FontTransparent and the font to the memory DC and, when AutoRedraw
// is off, to the window DC as well. Null DCs are skipped, so this may run before MakeSurface.
void Canvas::SyncDC() const {
  if (!hwnd_) return;
  HFONT f = font_->Handle();
  HDC dcs[2] = {memDC_, autoRedraw_ ? HDC() : GetDC(hwnd_)};
  for (HDC dc : dcs) {
    if (!dc) continue;
    SetTextColor(dc, DrawColor(foreColor_));
    SetBkColor(dc, DrawColor(backColor_));
    SetBkMode(dc, fontTransparent_ ? TRANSPARENT : OPAQUE);
    SelectObject(dc, f);
  }
}

// Refills the whole image with BackColor, then draws the Picture at the origin at its own pixel
// size; a picture whose Type is 0 is skipped.
void Canvas::ResetSurface() {
  if (!memDC_) return;
  HBRUSH b = CreateSolidBrush(DrawColor(backColor_));
  RECT all{0, 0, imgW_, imgH_};
  FillRect(memDC_, &all, b);
  DeleteObject(b);
  if (picture_ && picture_->Type() != 0)
    picture_->DrawAt(memDC_, 0, 0, picture_->PixelWidth(), picture_->PixelHeight());
}

// The image changed: the window shows it at the next paint. Without
// AutoRedraw the drawing went to the window itself, and invalidating would
// only raise Paint again (a handler that draws would never end).
void Canvas::Changed() {
  if (autoRedraw_ && hwnd_ && IsWindow(hwnd_)) InvalidateRect(hwnd_, nullptr, FALSE);
}

void Canvas::AutoRedraw(bool v) {
  Touch();
  if (v == autoRedraw_) return;
  // Turning AutoRedraw off leaves the image as it is, and it becomes the background painted under
  // later direct drawing.
  if (v && hwnd_) {
    // Nothing drawn directly is lost: the window's pixels become the image.
    RECT cr;
    GetClientRect(hwnd_, &cr);
    HDC wdc = GetDC(hwnd_);
    BitBlt(memDC_, 0, 0, cr.right, cr.bottom, wdc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd_, wdc);
  }
  autoRedraw_ = v;
  // SyncDC runs after the flag changes, so the window DC gains or keeps the colours and font to
  // match the new mode.
  SyncDC();
  Changed();
}

void Canvas::BackColor(uint32_t v) {
  Touch();
  backColor_ = v;
  SyncDC();
  // Without AutoRedraw the surface is the background the window goes back to.
  if (!autoRedraw_) ResetSurface();
  // Cls then clears the visible drawing to the new colour in either mode.
  Cls();
}
void Canvas::ForeColor(uint32_t v) {
  Touch();
  foreColor_ = v;
  SyncDC();
}
// Fill styles run from 0 to 7. In Line's filled box, 0 is solid, 1 has no fill and 2 to 7 are
// hatches.
void Canvas::FillStyle(int16_t v) {
  Touch();
  if (v < 0 || v > 7) RaiseError(380);
  fillStyle_ = v;
}
void Canvas::DrawWidth(int16_t v) {
  Touch();
  if (v < 1) RaiseError(380);
  drawWidth_ = v;
}
void Canvas::DrawStyle(int16_t v) {
  Touch();
  if (v < 0 || v > 6) RaiseError(380);
  drawStyle_ = v;
}
// DrawMode values 1 to 16 go straight to SetROP2 while drawing.
void Canvas::DrawMode(int16_t v) {
  Touch();
  if (v < 1 || v > 16) RaiseError(380);
  drawMode_ = v;
}
void Canvas::FontTransparent(bool v) {
  Touch();
  fontTransparent_ = v;
  SyncDC();
}

void Canvas::ScaleMode(int16_t v) {
  Touch();
  if (v != 1 && v != 3) RaiseError(380);
  scaleMode_ = v;
}

// Client width in this canvas's own units. Before the window exists, the stored rect's width is
// used; at a ChildScale of 15, 400 px reads as 6000.
float Canvas::ScaleWidth() const {
  Touch();
  RECT cr{};
  if (hwnd_) GetClientRect(hwnd_, &cr);
  else cr = RECT{0, 0, rc_.right - rc_.left, rc_.bottom - rc_.top};
  return static_cast<float>(cr.right) * ChildScale();
}
float Canvas::ScaleHeight() const {
  Touch();
  RECT cr{};
  if (hwnd_) GetClientRect(hwnd_, &cr);
  else cr = RECT{0, 0, rc_.right - rc_.left, rc_.bottom - rc_.top};
  return static_cast<float>(cr.bottom) * ChildScale();
}

namespace {
// Pixels per unit of ScaleX/ScaleY's modes: 1 twips, 3 pixels, 8 HIMETRIC,
// 9 / 10 the container's position and size units.
double PixelsPer(int16_t mode, const Canvas& c) {
  // Mode 0 uses this canvas's own scale, modes 9 and 10 use the container's ChildScale (15 without
  // a container), and an unknown mode raises 5.
  switch (mode) {
    case 1: return 1.0 / 15.0;
    case 3: return 1.0;
    case 8: return 96.0 / 2540.0;
    case 9:
    case 10: {
      Control* k = c.Control::Container();
      if (!k) return 1.0 / 15.0;
      return 1.0 / static_cast<class Container*>(k)->ChildScale();
    }
    case 0: return 1.0 / c.ChildScale();
  }
  RaiseError(5);
}
}  // namespace

// Converts through pixels: 1500 from mode 1 to mode 3 is 1500 * (1/15) / 1 = 100.
float Canvas::ScaleX(float v, int16_t from, int16_t to) const {
  return static_cast<float>(v * PixelsPer(from, *this) / PixelsPer(to, *this));
}
// ScaleY uses the same factors as ScaleX.
float Canvas::ScaleY(float v, int16_t from, int16_t to) const { return ScaleX(v, from, to); }

void Canvas::Font(const std::shared_ptr<StdFont>& f) {
  Touch();
  // A null font raises 380; otherwise its values are copied into font_, so the subscription made
  // in the constructor stays attached.
  if (!f) RaiseError(380);
  font_->Assign(*f);  // the control keeps its own font object
}

// Rebuilds the image from BackColor and the picture, which wipes earlier drawing. Without
// AutoRedraw the image is also copied straight to the window, because Changed only invalidates
// when AutoRedraw is on.
void Canvas::Picture(const rt::Picture& p) {
  Touch();
  picture_ = p;
  ResetSurface();
  if (!autoRedraw_ && hwnd_) {
    HDC wdc = GetDC(hwnd_);
    BitBlt(wdc, 0, 0, imgW_, imgH_, memDC_, 0, 0, SRCCOPY);
    ReleaseDC(hwnd_, wdc);
  }
  Changed();
}

// Returns a new bitmap of the client area, copied from the memory image with AutoRedraw or read
// back from the window's pixels without it. With no surface, the result is an empty picture.
rt::Picture Canvas::Image() const {
  Touch();
  if (!memDC_) return std::make_shared<StdPicture>();
  RECT cr;
  GetClientRect(hwnd_, &cr);
  int w = std::max<int>(1, cr.right), h = std::max<int>(1, cr.bottom);
  HBITMAP copy = CreateBitmap(w, h, 1, 32, nullptr);
  HDC tmp = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(tmp, copy);
  if (autoRedraw_) {
    BitBlt(tmp, 0, 0, w, h, memDC_, 0, 0, SRCCOPY);
  } else {
    HDC wdc = GetDC(hwnd_);
    BitBlt(tmp, 0, 0, w, h, wdc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd_, wdc);
  }
  SelectObject(tmp, old);
  DeleteDC(tmp);
  return StdPicture::FromBitmap(copy, true);
}

// Converts user units to pixels at the canvas's own scale: 100 at scale 15 is 6.67, which rounds
// to 7.
int Canvas::ToPx(float v) const { return static_cast<int>(std::nearbyint(static_cast<double>(v) / ChildScale())); }

// Clears drawing in either mode and resets the current position to 0,0. Without AutoRedraw, the
// memory image holds only BackColor and Picture, so copying it over the window clears it.
void Canvas::Cls() {
  Touch();
  if (!hwnd_) return;
  if (autoRedraw_) {
    ResetSurface();
  } else {
    // The window goes back to its background.
    HDC wdc = GetDC(hwnd_);
    BitBlt(wdc, 0, 0, imgW_, imgH_, memDC_, 0, 0, SRCCOPY);
    ReleaseDC(hwnd_, wdc);
  }
  curX_ = curY_ = 0;
  Changed();
}

// Paints now instead of only scheduling a paint; PaintClient copies the image and raises Paint.
void Canvas::Refresh() {
  Touch();
  if (!hwnd_) return;
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
}

// Draws each newline-separated piece at the current position, dropping a trailing carriage return,
// and moves down one text height at each break. After the last piece, newline moves the position
// to the start of the next line; otherwise it stays just after the text. Example: with 16 px
// lines, printing a, newline, b from 0,0 with newline set leaves CurrentY at 32 px in units.
void Canvas::Print(const std::string& text, bool newline) {
  Touch();
  HDC dc = hDC();
  if (!dc) return;
  // SyncDC makes sure the DC holds the current font before the text metrics are read.
  SyncDC();
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string ln = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!ln.empty() && ln.back() == '\r') ln.pop_back();
    int x = ToPx(curX_), y = ToPx(curY_);
    TextOut(dc, x, y, ln.c_str(), -1);
    SIZE sz{};
    GetTextExtentPoint32(dc, ln.c_str(), -1, &sz);
    if (end == std::string::npos) {
      if (newline) {
        curX_ = 0;
        curY_ = FromPx(y + tm.tmHeight);
      } else {
        curX_ = FromPx(x + sz.cx);
      }
      break;
    }
    curX_ = 0;
    curY_ = FromPx(y + tm.tmHeight);
    start = end + 1;
  }
  Changed();
}

// Width of the widest line, in the canvas's units, measured on the shared measuring DC with the
// canvas font; lines are split as in Print.
float Canvas::TextWidth(const std::string& s) const {
  Touch();
  HDC dc = MeasureDC();
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  int widest = 0;
  size_t start = 0;
  for (;;) {
    size_t end = s.find('\n', start);
    std::string ln = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!ln.empty() && ln.back() == '\r') ln.pop_back();
    SIZE sz{};
    GetTextExtentPoint32(dc, ln.c_str(), -1, &sz);
    widest = std::max<int>(widest, sz.cx);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  SelectObject(dc, old);
  return FromPx(widest);
}

// One text height per line, where lines are the newlines plus one, so an empty string still
// measures one line.
float Canvas::TextHeight(const std::string& s) const {
  Touch();
  HDC dc = MeasureDC();
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  return FromPx(lines * tm.tmHeight);
}

// The line starts at the current position.
void Canvas::LineTo(float x2, float y2, int64_t color, int box) { Line(curX_, curY_, x2, y2, color, box); }

// Box 2 fills the rectangle solid in the colour, box 1 outlines it with the pen and fills it by
// FillStyle, and any other value draws a line. Rectangles add 1 to right and bottom, so both
// corner points are covered. A negative colour means ForeColor. The end point becomes the current
// position.
void Canvas::Line(float x1, float y1, float x2, float y2, int64_t color, int box) {
  Touch();
  HDC dc = hDC();
  if (!dc) return;
  COLORREF c = DrawColor(color < 0 ? foreColor_ : static_cast<uint32_t>(color));
  int ax = ToPx(x1), ay = ToPx(y1), bx = ToPx(x2), by = ToPx(y2);
  // DrawMode serves as the ROP2 code for this drawing, and the old code is restored afterward.
  int oldRop = SetROP2(dc, drawMode_);
  if (box == 2) {
    RECT r{std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  } else {
    HPEN pen = CreatePen(drawStyle_, drawWidth_, c);
    HGDIOBJ op = SelectObject(dc, pen);
    if (box == 1) {
      HBRUSH brush;
      // Style 1 uses the stock null brush, which is why the brush is not deleted for that style
      // below.
      if (fillStyle_ == 1) brush = HBRUSH(GetStockObject(NULL_BRUSH).v);
      else if (fillStyle_ == 0) brush = CreateSolidBrush(DrawColor(fillColor_));
      else {
        // Styles 2 to 7 map to hatch kinds; entries 0 and 1 are never read because those styles
        // are handled above.
        static const int hatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS};
        brush = CreateHatchBrush(hatch[fillStyle_], DrawColor(fillColor_));
      }
      HGDIOBJ ob = SelectObject(dc, brush);
      Rectangle(dc, std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
      SelectObject(dc, ob);
      if (fillStyle_ != 1) DeleteObject(brush);
    } else {
      MoveToEx(dc, ax, ay, nullptr);
      plat::LineTo(dc, bx, by);
    }
    SelectObject(dc, op);
    DeleteObject(pen);
  }
  SetROP2(dc, oldRop);
  curX_ = x2;
  curY_ = y2;
  Changed();
}

void Canvas::PSet(float x, float y, int64_t color) {
  Touch();
  HDC dc = hDC();
  if (!dc) return;
  // A negative colour means ForeColor; the point becomes the current position.
  SetPixelV(dc, ToPx(x), ToPx(y), DrawColor(color < 0 ? foreColor_ : static_cast<uint32_t>(color)));
  curX_ = x;
  curY_ = y;
  Changed();
}

// NaN marks an omitted argument. The destination size defaults to the picture's pixel size, the
// source origin to 0,0 and the source size to the whole picture. A Type 1 picture goes through
// StretchBlt with rop; any other type is drawn with DrawIconEx at the destination size, without
// the source rect or rop.
void Canvas::PaintPicture(const rt::Picture& p, float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                          float h2, DWORD rop) {
  Touch();
  if (!p || p->Type() == 0) RaiseError(380);
  HDC dc = hDC();
  if (!dc) return;
  int pw = p->PixelWidth(), ph = p->PixelHeight();
  int dx = ToPx(x1), dy = ToPx(y1);
  int dw = std::isnan(w1) ? pw : ToPx(w1), dh = std::isnan(h1) ? ph : ToPx(h1);
  int sx = std::isnan(x2) ? 0 : ToPx(x2), sy = std::isnan(y2) ? 0 : ToPx(y2);
  int sw = std::isnan(w2) ? pw : ToPx(w2), sh = std::isnan(h2) ? ph : ToPx(h2);
  if (p->Type() == 1) {
    HDC mem = CreateCompatibleDC(HDC());
    HGDIOBJ old = SelectObject(mem, HBITMAP(p->Handle()));
    StretchBlt(dc, dx, dy, dw, dh, mem, sx, sy, sw, sh, rop);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else {
    DrawIconEx(dc, dx, dy, HICON(p->Handle()), dw, dh, 0, HBRUSH(), DI_NORMAL);
  }
  Changed();
}

void Canvas::PaintClient(HDC dc, const RECT& update) {
  (void)update;
  // Paint order: first the memory image (the drawing with AutoRedraw, the background without it),
  // then the Paint event when AutoRedraw is off, then the windowless children on top.
  if (memDC_) BitBlt(dc, 0, 0, imgW_, imgH_, memDC_, 0, 0, SRCCOPY);
  if (!autoRedraw_) OnPaint();
  // The Paint event may destroy the window, so children are painted only if it still exists.
  if (hwnd_ && IsWindow(hwnd_)) PaintWindowless(dc);
}

LRESULT Canvas::Handle(UINT m, WPARAM w, LPARAM l) {
  // On resize the image grows to the new client size and Resize runs; WM_SIZE then does not reach
  // the base handler.
  if (m == WM_SIZE && memDC_) {
    GrowSurface(static_cast<int>(l & 0xFFFF), static_cast<int>((l >> 16) & 0xFFFF));
    OnResize();
    return 0;
  }
  return Container::Handle(m, w, l);
}

// Sets fields directly, without the setters' Touch, SyncDC or Cls. Out-of-range values such as a
// DrawWidth of 0 are rejected and passed on to the base. Font is copied into the existing font
// object.
bool Canvas::Design(std::string_view key, const Variant& v) {
  bool b;
  int32_t n;
  if (KeyIs(key, "AutoRedraw") && DesignBool(v, b)) return autoRedraw_ = b, true;
  if (KeyIs(key, "BackColor") && DesignLong(v, n)) return backColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "ForeColor") && DesignLong(v, n)) return foreColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "FillColor") && DesignLong(v, n)) return fillColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "FillStyle") && DesignLong(v, n) && n >= 0 && n <= 7) return fillStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "DrawWidth") && DesignLong(v, n) && n >= 1) return drawWidth_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "DrawStyle") && DesignLong(v, n) && n >= 0 && n <= 6) return drawStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "DrawMode") && DesignLong(v, n) && n >= 1 && n <= 16) return drawMode_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "FontTransparent") && DesignBool(v, b)) return fontTransparent_ = b, true;
  if (KeyIs(key, "ScaleMode") && DesignLong(v, n) && (n == 1 || n == 3)) return scaleMode_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Font") && v.Get<Variant::Font>()) return font_->Assign(*v.ToFont()), true;
  if (KeyIs(key, "Picture") && v.Get<Variant::Picture>()) return picture_ = v.ToPicture(), true;
  return Container::Design(key, v);
}

}  // namespace plat::rt
