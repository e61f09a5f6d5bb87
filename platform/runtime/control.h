// The base of every run-time control: names, placement in the container's
// units, visibility, containers holding windowless children, the drawing
// surface of forms, picture boxes and user controls, control arrays, and the
// rows by which forms declare their controls (see README.md).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/propertybag.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"
#include "platform/user/user.h"

namespace plat::rt {

// Event members: Fn<Args...> for a single control, IndexedFn<Args...> for the
// handler of a control array (the index first).
template <class... A> using Fn = std::function<void(A...)>;
template <class... A> using IndexedFn = std::function<void(int16_t, A...)>;

// Raises an event on a control or, for an array element, on its array.
template <class Ev, class IEv, class Sel, class... A>
void RaiseIn(Ev& ev, IEv* iev, int16_t index, Sel sel, A&... a) {
  if (iev) {
    auto& f = sel(*iev);
    if (f) f(index, a...);
  } else {
    auto& f = sel(ev);
    if (f) f(a...);
  }
}

class Control;
class Container;
class Canvas;
class Form;
class UserControl;
class PropertyPage;
template <class T> class ControlArray;
class Timer;
void LoadArrayElement(Control& first, Control& element, int16_t index);
void UnloadArrayElement(Control& element);
// The timer whose window timer has this id (nullptr when none).
Timer* TimerById(uintptr_t id);
// Runs a handler of form f (nullptr: of none): a run-time error no handler
// took is recorded and ends there; a form unloaded inside its handlers is
// done unloading when the last of them returns.
LRESULT RunHandler(Form* f, const std::function<LRESULT()>& handler);

// Kinds of control, for walks over Controls().
enum class ControlKind {
  Form, PictureBox, Label, Image, Shape, Line, Timer, Frame, UserControl, PropertyPage,
  TextBox, ComboBox, ListBox, CheckBox, OptionButton, CommandButton, HScrollBar, VScrollBar, Menu,
};

// ---- placement in the units the description gives -------------------------------
enum class Unit { Twips, Pixels };
struct Place {
  Unit unit = Unit::Twips;
  double x = 0, y = 0, w = 0, h = 0;
  bool sized = false;
  bool line = false;  // x, y, w, h are x1, y1, x2, y2
};
// tw(left, top [, width, height]) in twips; px(...) in pixels.
inline Place tw(double l, double t) { return Place{Unit::Twips, l, t, 0, 0, false, false}; }
inline Place tw(double l, double t, double w, double h) { return Place{Unit::Twips, l, t, w, h, true, false}; }
inline Place px(double l, double t) { return Place{Unit::Pixels, l, t, 0, 0, false, false}; }
inline Place px(double l, double t, double w, double h) { return Place{Unit::Pixels, l, t, w, h, true, false}; }
// A line control's end points: line(tw(x1, y1, x2, y2)) or line(px(...)).
inline Place line(Place p) {
  p.line = true;
  p.sized = true;
  return p;
}
// Pixels of a length given in twips or pixels (twips / 15, half to even).
int ToPixels(double v, Unit u);

// One row of a description: name, the member it binds, its place, its design
// properties as property-bag text, and optionally its container.
struct Row {
  template <class T>
  Row(std::string name, T& control, Place place, std::string_view text)
      : name(std::move(name)), place(place), text(text), bind([&control]() -> Control* { return &control; }) {}
  // Rows without a place (menus; other controls take their natural size at 0, 0).
  template <class T>
  Row(std::string name, T& control, std::string_view text) : Row(std::move(name), control, px(0, 0), text) {}
  template <class T>
  Row(std::string name, ControlArray<T>& array, int16_t index, std::string_view text)
      : Row(std::move(name), array, index, px(0, 0), text) {}
  template <class T>
  Row(std::string name, ControlArray<T>& array, int16_t index, Place place, std::string_view text)
      : name(std::move(name)), place(place), text(text), index(index),
        bind([&array, index]() -> Control* { return &array.DesignElement(index); }),
        unbind([&array]() { array.Clear(); }) {}
  // The container (a form, picture box, frame or container user control);
  // its row comes first.
  Row In(Control& c) const {
    Row r = *this;
    r.container = &c;
    return r;
  }

  std::string name;
  Place place;
  std::string text;
  int16_t index = -1;
  Control* container = nullptr;
  std::function<Control*()> bind;
  std::function<void()> unbind;
};

// ---- the control ---------------------------------------------------------------
class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }
  // The index of an array element; other controls raise 343.
  int16_t Index() const;
  bool IsArrayElement() const { return index_ >= 0; }

  // Position and size in the container's units.
  virtual float Left() const;
  virtual void Left(float v);
  virtual float Top() const;
  virtual void Top(float v);
  virtual float Width() const;
  virtual void Width(float v);
  virtual float Height() const;
  virtual void Height(float v);
  void Move(float left, float top = -1e30f, float width = -1e30f, float height = -1e30f);

  bool Visible() const { Touch(); return visible_; }
  virtual void Visible(bool v);
  bool Enabled() const { Touch(); return enabled_; }
  virtual void Enabled(bool v);
  const std::string& Tag() const { Touch(); return tag_; }
  void Tag(const std::string& v) { Touch(); tag_ = v; }
  const std::string& ToolTipText() const { Touch(); return tip_; }
  // Takes effect at once (the form's tooltip window).
  void ToolTipText(const std::string& v);
  // 0 default, 1 arrow, 2 cross, 3 I-beam, 5 / 15 size all, 6 NE-SW, 7 N-S,
  // 8 NW-SE, 9 W-E, 10 up arrow, 11 hourglass, 12 no, 13 arrow and
  // hourglass, 99 MouseIcon; others raise 380.
  int16_t MousePointer() const { Touch(); return mousePointer_; }
  void MousePointer(int16_t v);
  rt::Picture MouseIcon() const { Touch(); return mouseIcon_; }
  void MouseIcon(const rt::Picture& p) { mouseIcon_ = p; }
  int16_t TabIndex() const { Touch(); return tabIndex_; }
  void TabIndex(int16_t v) { Touch(); tabIndex_ = v; }
  bool TabStop() const { Touch(); return tabStop_; }
  void TabStop(bool v) { Touch(); tabStop_ = v; }

  Control* Container() const;
  // Moves the control into another container (a form, picture box, frame or
  // container user control), keeping its Left/Top numbers; else 380.
  void Container(Control& c);
  // The window (windowless controls raise 438).
  virtual HWND hWnd() const;
  void ZOrder(int16_t position = 0);
  // Moves the focus here (error 5 when the control cannot take it).
  virtual void SetFocus();
  virtual void Refresh();
  // The form (or user control, for constituents) that owns the row.
  Form* Parent() const { return form_; }

  // Pixel rectangle in the container's client coordinates.
  RECT PixelRect() const { return rc_; }
  bool Loaded() const { return created_; }

 protected:
  friend class Container;
  friend class Canvas;
  friend class Form;
  friend class UserControl;
  friend class PropertyPage;
  template <class T> friend class ControlArray;
  friend void LoadArrayElement(Control&, Control&, int16_t);
  friend void UnloadArrayElement(Control&);

  // Applies one design property; false for a key the control does not know.
  virtual bool Design(std::string_view key, const Variant& v);
  // Window creation inside the container's window (windowed controls) and
  // its destruction; windowless controls only repaint their container.
  virtual void Create() {}
  virtual void Destroy() {}
  virtual bool Windowed() const { return false; }
  // The natural size in pixels when a row gives none.
  virtual SIZE NaturalSize() const { return SIZE{100, 30}; }
  // Repaints the part of the container under a windowless control.
  void InvalidateInContainer() const;
  // Units of the container per pixel (15 twips or 1 pixel).
  float ContainerScale() const;
  // Loads the owning form if it is not (a control used before its form).
  void Touch() const;
  // Applies a new pixel rectangle (windows moved, containers repainted).
  virtual void SetPixelRect(const RECT& r);
  // Raised by the base for mouse and focus input; leaves raise their Events.
  virtual void OnMouse(int kind, int16_t button, int16_t shift, float x, float y);  // 0 down 1 move 2 up
  virtual void OnClick() {}
  virtual void OnDblClick() {}
  virtual bool CanFocus() const { return false; }

  std::string name_;
  int16_t index_ = -1;
  Form* form_ = nullptr;                // the form whose description made it
  class Container* container_ = nullptr;  // where it lies
  RECT rc_{0, 0, 0, 0};
  bool visible_ = true, enabled_ = true, created_ = false, fromRow_ = false;
  std::string tag_, tip_;
  int16_t tabIndex_ = -1;
  bool tabStop_ = true;
  int16_t mousePointer_ = 0;
  rt::Picture mouseIcon_;
  int order_ = 0;  // creation order (z-order among windowless siblings)
};

// Design keys: the same letters, case aside.
bool KeyIs(std::string_view key, const char* k);
// Design values: conversions that report failure instead of raising.
bool DesignBool(const Variant& v, bool& out);
bool DesignLong(const Variant& v, int32_t& out);
bool DesignString(const Variant& v, std::string& out);
bool DesignFloat(const Variant& v, float& out);
// Screen.MousePointer (0: each control's own).
int16_t ScreenPointer();
// The cursor of a MousePointer value (0 gives none: the class cursor).
HCURSOR PointerCursor(int16_t pointer, const Picture& icon);
// One memory DC for measuring text.
HDC MeasureDC();
// A colour (system colours kept as set) translated for drawing.
COLORREF DrawColor(uint32_t oleColor);

// ---- containers ------------------------------------------------------------------
// A windowed control that holds others; it draws its windowless children over
// its own surface and routes the mouse to them (topmost first).
class Container : public Control {
  friend class Form;
  friend class UserControl;
  friend class PropertyPage;
  friend void UnloadArrayElement(Control&);
 public:
  ~Container() override;
  // Child controls in creation order.
  const std::vector<Control*>& Children() const { return children_; }
  HWND hWnd() const override { return hwnd_; }
  // Units of this container per pixel for its children.
  virtual float ChildScale() const { return 15.0f; }

 protected:
  friend class Control;
  friend class Form;
  bool Windowed() const override { return true; }
  void SetPixelRect(const RECT& r) override;
  // The window procedure shared by the run time's windows.
  static LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l);
  virtual LRESULT Handle(UINT m, WPARAM w, LPARAM l);
  // Paints the client area: the surface, then windowless children.
  virtual void PaintClient(HDC dc, const RECT& update);
  void PaintWindowless(HDC dc);
  Control* WindowlessAt(int x, int y) const;
  void MakeWindow(const char* cls, DWORD style, DWORD exStyle, HWND parent);
  void DestroyWindowOnly();
  // Focus arriving (gained) or leaving; other is the window on the other side.
  virtual void FocusChange(bool gained, HWND other);
 public:
  static Container* FromHwnd(HWND h);
 protected:
  static int16_t ShiftState();

  HWND hwnd_;
  std::vector<Control*> children_;
  Control* captured_ = nullptr;  // windowless control pressed until release
  bool pressed_ = false, dblPending_ = false;
};

// The drawing surface of forms, picture boxes and user controls.
class Canvas : public Container {
  friend class Form;
 public:
  Canvas();
  ~Canvas() override;
  bool AutoRedraw() const { Touch(); return autoRedraw_; }
  void AutoRedraw(bool v);
  uint32_t BackColor() const { Touch(); return backColor_; }
  void BackColor(uint32_t v);
  uint32_t ForeColor() const { Touch(); return foreColor_; }
  void ForeColor(uint32_t v);
  uint32_t FillColor() const { Touch(); return fillColor_; }
  void FillColor(uint32_t v) { Touch(); fillColor_ = v; }
  int16_t FillStyle() const { Touch(); return fillStyle_; }
  void FillStyle(int16_t v);
  int16_t DrawWidth() const { Touch(); return drawWidth_; }
  void DrawWidth(int16_t v);
  int16_t DrawStyle() const { Touch(); return drawStyle_; }
  void DrawStyle(int16_t v);
  int16_t DrawMode() const { Touch(); return drawMode_; }
  void DrawMode(int16_t v);
  bool FontTransparent() const { Touch(); return fontTransparent_; }
  void FontTransparent(bool v);
  int16_t ScaleMode() const { Touch(); return scaleMode_; }
  void ScaleMode(int16_t v);  // 1 twips, 3 pixels; others raise 380
  float ScaleWidth() const;
  float ScaleHeight() const;
  float ScaleX(float v, int16_t from, int16_t to) const;
  float ScaleY(float v, int16_t from, int16_t to) const;
  float CurrentX() const { Touch(); return curX_; }
  void CurrentX(float v) { Touch(); curX_ = v; }
  float CurrentY() const { Touch(); return curY_; }
  void CurrentY(float v) { Touch(); curY_ = v; }
  // The live font: changes made in place apply at once.
  std::shared_ptr<StdFont> Font() const { Touch(); return font_; }
  void Font(const std::shared_ptr<StdFont>& f);
  void Picture(const rt::Picture& p);
  rt::Picture Picture() const { Touch(); return picture_; }
  // A copy of the persistent image as it is now.
  rt::Picture Image() const;
  HDC hDC() const;

  void Cls();
  void Print(const std::string& text, bool newline = true);
  float TextWidth(const std::string& s) const;
  float TextHeight(const std::string& s) const;
  // Line [(x1, y1)] - (x2, y2) [, colour] [, B | BF]; box: 0 none, 1 B, 2 BF.
  void Line(float x1, float y1, float x2, float y2, int64_t color = -1, int box = 0);
  void LineTo(float x2, float y2, int64_t color = -1, int box = 0);
  void PaintPicture(const rt::Picture& p, float x1, float y1, float w1 = NAN, float h1 = NAN, float x2 = NAN,
                    float y2 = NAN, float w2 = NAN, float h2 = NAN, DWORD rop = SRCCOPY);
  void PSet(float x, float y, int64_t color = -1);
  float ChildScale() const override { return scaleMode_ == 3 ? 1.0f : 15.0f; }
  void Refresh() override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void PaintClient(HDC dc, const RECT& update) override;
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override;
  // Surface life: made with the window, kept in the client size.
  void MakeSurface();
  void DropSurface();
  void GrowSurface(int w, int h);
  void SyncDC() const;
  int ToPx(float v) const;  // ScaleMode units to pixels, half to even
  int ToPy(float v) const { return ToPx(v); }
  float FromPx(int p) const { return static_cast<float>(p) * ChildScale(); }
  void ResetSurface();  // BackColor plus the base picture
  void Changed();       // the surface changed: show it
  virtual void OnPaint() {}
  virtual void OnResize() {}

  bool autoRedraw_ = false;
  uint32_t backColor_ = 0x8000000F, foreColor_ = 0x80000012, fillColor_ = 0;
  int16_t fillStyle_ = 1, drawWidth_ = 1, drawStyle_ = 0, drawMode_ = 13, scaleMode_ = 1;
  bool fontTransparent_ = true;
  float curX_ = 0, curY_ = 0;
  std::shared_ptr<StdFont> font_;
  int fontToken_ = 0;
  rt::Picture picture_;
  // The persistent image and its memory DC; the background kept while
  // AutoRedraw is False.
  HDC memDC_;
  HBITMAP image_;
  HGDIOBJ oldBmp_;
  int imgW_ = 0, imgH_ = 0;
};

// ---- control arrays ---------------------------------------------------------------
template <class T>
class ControlArray {
 public:
  typename T::IndexedEvents Events;

  T& operator()(int16_t i) const {
    auto it = items_.find(i);
    if (it == items_.end()) RaiseError(340);
    return *it->second;
  }
  int16_t LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int16_t UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  int16_t Count() const { return static_cast<int16_t>(items_.size()); }
  // A new element from the design properties of the lowest-index element, at
  // its place and in its container, hidden; 360 when it exists.
  void Load(int16_t i);
  // Destroys an element made at run time; 362 for one the description made.
  void Unload(int16_t i);

  struct It {
    typename std::map<int16_t, std::unique_ptr<T>>::const_iterator it;
    T& operator*() const { return *it->second; }
    It& operator++() { ++it; return *this; }
    bool operator!=(const It& o) const { return it != o.it; }
  };
  It begin() const { return It{items_.begin()}; }
  It end() const { return It{items_.end()}; }

  // Used by the description's rows.
  T& DesignElement(int16_t i) {
    if (i < 0) RaiseError(340);
    auto& p = items_[i];
    if (!p) p = std::make_unique<T>();
    p->arrayEvents_ = &Events;
    return *p;
  }
  void Clear() { items_.clear(); }

 private:
  std::map<int16_t, std::unique_ptr<T>> items_;
};

// Loads the element i as a copy of the lowest-index element (defined with Form).
void LoadArrayElement(Control& first, Control& element, int16_t index);
void UnloadArrayElement(Control& element);

template <class T>
void ControlArray<T>::Load(int16_t i) {
  if (i < 0) RaiseError(340);
  if (items_.count(i)) RaiseError(360);
  if (items_.empty()) RaiseError(340);
  auto p = std::make_unique<T>();
  p->arrayEvents_ = &Events;
  T& first = *items_.begin()->second;
  T& el = *p;
  items_[i] = std::move(p);
  LoadArrayElement(first, el, i);
}

template <class T>
void ControlArray<T>::Unload(int16_t i) {
  auto it = items_.find(i);
  if (it == items_.end()) RaiseError(340);
  if (it->second->fromRow_) RaiseError(362);
  UnloadArrayElement(*it->second);
  items_.erase(it);
}

}  // namespace plat::rt
