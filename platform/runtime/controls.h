// The standard controls that need no built-in window class: picture box,
// label, image, shape, line, timer and frame.
#pragma once

#include "platform/runtime/control.h"

namespace plat::rt {

// One event set is written once and instantiated twice: with Fn as the control's own Events
// member, and with IndexedFn as the IndexedEvents type used for control arrays.
template <template <class...> class E>
struct PictureBoxEvents {
  E<> Click;
  E<> DblClick;
  // The four mouse arguments have the same types, in the same order, as the button, shift, x and y
  // parameters of OnMouse.
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
  E<> Paint;
  E<> Resize;
  E<> GotFocus;
  E<> LostFocus;
  // KeyDown, KeyPress and KeyUp take the key code as a non-const reference, so a handler can write
  // a new value back to the raiser.
  E<int16_t&, int16_t> KeyDown;
  E<int16_t&> KeyPress;
  E<int16_t&, int16_t> KeyUp;
};

// A container with a drawing surface ("LumoraPicture").
class PictureBox : public Canvas {
 public:
  PictureBox();
  ControlKind Kind() const override { return ControlKind::PictureBox; }
  // Raise hands this set, arrayEvents_ and index_ together to RaiseIn, so a selected event can be
  // looked up in either the plain or the indexed set.
  PictureBoxEvents<Fn> Events;
  using IndexedEvents = PictureBoxEvents<IndexedFn>;

  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  int16_t Appearance() const { Touch(); return appearance_; }
  void Appearance(int16_t v);
  bool AutoSize() const { Touch(); return autoSize_; }
  void AutoSize(bool v);
  // Declaring a Picture setter here would hide every Canvas::Picture overload; the using line
  // below brings them back into scope.
  void Picture(const rt::Picture& p);
  using Canvas::Picture;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void Destroy() override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  void OnClick() override;
  void OnDblClick() override;
  void OnPaint() override;
  void OnResize() override;
  // Focus is allowed only while the box is both visible and enabled.
  bool CanFocus() const override { return visible_ && enabled_; }
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override;
  SIZE NaturalSize() const override { return SIZE{100, 100}; }

 private:
  // ControlArray and Form are friends so they can reach arrayEvents_, index_ and Raise.
  template <class> friend class ControlArray;
  friend class Form;
  // sel is a generic lambda that returns a reference to one event member, such as e.Click. Because
  // it takes auto&, the same lambda works on PictureBoxEvents<Fn> and on
  // PictureBoxEvents<IndexedFn>. The arguments are forwarded as lvalue references, which lets a
  // KeyDown handler change the key code.
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  void Fit();
  DWORD FrameStyle(DWORD* ex) const;
  // Starts null; a control that is not reached through this pointer raises only through Events.
  IndexedEvents* arrayEvents_ = nullptr;
  // Both border style and appearance default to 1, and AutoSize starts off.
  int16_t borderStyle_ = 1, appearance_ = 1;
  bool autoSize_ = false;
};

template <template <class...> class E>
struct LabelEvents {
  E<> Click;
  E<> DblClick;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// A windowless text.
class Label : public Control {
 public:
  Label();
  ~Label() override;
  ControlKind Kind() const override { return ControlKind::Label; }
  LabelEvents<Fn> Events;
  using IndexedEvents = LabelEvents<IndexedFn>;

  const std::string& Caption() const { Touch(); return caption_; }
  void Caption(const std::string& v);
  int16_t Alignment() const { Touch(); return alignment_; }
  void Alignment(int16_t v);
  bool AutoSize() const { Touch(); return autoSize_; }
  void AutoSize(bool v);
  bool WordWrap() const { Touch(); return wordWrap_; }
  void WordWrap(bool v);
  int16_t BackStyle() const { Touch(); return backStyle_; }
  void BackStyle(int16_t v);
  uint32_t BackColor() const { Touch(); return backColor_; }
  void BackColor(uint32_t v);
  uint32_t ForeColor() const { Touch(); return foreColor_; }
  void ForeColor(uint32_t v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  bool UseMnemonic() const { Touch(); return useMnemonic_; }
  void UseMnemonic(bool v);
  std::shared_ptr<StdFont> Font() const { Touch(); return font_; }
  void Font(const std::shared_ptr<StdFont>& f);
  // The setter is overridden, and the using line keeps the Control::Enabled getter visible despite
  // that override.
  void Enabled(bool v) override;
  using Control::Enabled;

  // The label has no window of its own, so the caller supplies the device context to draw into.
  void Paint(HDC dc) const;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  // The trailing -> auto& makes the lambda return the event member by reference; without it the
  // lambda would return a copy, and raising on that copy would miss the registered handlers.
  void OnClick() override { Raise([](auto& e) -> auto& { return e.Click; }); }
  void OnDblClick() override { Raise([](auto& e) -> auto& { return e.DblClick; }); }
  SIZE NaturalSize() const override { return SIZE{65, 17}; }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  void Fit();
  UINT Format() const;
  IndexedEvents* arrayEvents_ = nullptr;
  std::string caption_;
  // The defaults are left alignment 0, back style 1 and no border; useMnemonic_ starts true while
  // AutoSize and WordWrap start false.
  int16_t alignment_ = 0, backStyle_ = 1, borderStyle_ = 0;
  bool autoSize_ = false, wordWrap_ = false, useMnemonic_ = true;
  uint32_t backColor_ = 0x8000000F, foreColor_ = 0x80000012;
  // Each Label's font_ is initialised from StdFont::New() when the Label is constructed.
  std::shared_ptr<StdFont> font_ = StdFont::New();
  int fontToken_ = 0;
};

template <template <class...> class E>
struct ImageEvents {
  E<> Click;
  E<> DblClick;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// A windowless picture.
class Image : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::Image; }
  ImageEvents<Fn> Events;
  using IndexedEvents = ImageEvents<IndexedFn>;

  // Returns picture_ by value, while the setter takes its argument by const reference.
  rt::Picture Picture() const { Touch(); return picture_; }
  void Picture(const rt::Picture& p);
  bool Stretch() const { Touch(); return stretch_; }
  void Stretch(bool v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  void Paint(HDC dc) const;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  void OnClick() override { Raise([](auto& e) -> auto& { return e.Click; }); }
  void OnDblClick() override { Raise([](auto& e) -> auto& { return e.DblClick; }); }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  void Fit();
  // Starts null, like the other controls' arrayEvents_.
  IndexedEvents* arrayEvents_ = nullptr;
  rt::Picture picture_;
  bool stretch_ = false;
  int16_t borderStyle_ = 0;
};

// An empty event set gives the event-less Shape and Line an IndexedEvents type shaped like the
// other controls', so code templated on a control type can still name it.
template <template <class...> class E>
struct NoEvents {};

// A windowless rectangle or square (no events).
class Shape : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::Shape; }
  using IndexedEvents = NoEvents<IndexedFn>;

  int16_t ShapeKind() const { Touch(); return shape_; }
  void ShapeKind(int16_t v);  // 0 rectangle, 1 square
  uint32_t BorderColor() const { Touch(); return borderColor_; }
  void BorderColor(uint32_t v);
  int16_t BorderWidth() const { Touch(); return borderWidth_; }
  void BorderWidth(int16_t v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  int16_t FillStyle() const { Touch(); return fillStyle_; }
  void FillStyle(int16_t v);
  uint32_t FillColor() const { Touch(); return fillColor_; }
  void FillColor(uint32_t v);
  int16_t BackStyle() const { Touch(); return backStyle_; }
  void BackStyle(int16_t v);
  uint32_t BackColor() const { Touch(); return backColor_; }
  void BackColor(uint32_t v);
  void Paint(HDC dc) const;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  bool HitTestable() const { return false; }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  // This points at an empty NoEvents, so a Shape in an array has nothing to raise.
  IndexedEvents* arrayEvents_ = nullptr;
  // shape_ 0 selects a rectangle, and the border is one unit wide with style 1.
  int16_t shape_ = 0, borderWidth_ = 1, borderStyle_ = 1, fillStyle_ = 1, backStyle_ = 0;
  uint32_t borderColor_ = 0x80000008, fillColor_ = 0, backColor_ = 0x80000005;
};

// A windowless line (no events): end points in the container's units.
class Line : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::Line; }
  using IndexedEvents = NoEvents<IndexedFn>;

  // These accessors are not inline because they read and write in the container's units, while p1_
  // and p2_ hold pixels.
  float X1() const;
  void X1(float v);
  float Y1() const;
  void Y1(float v);
  float X2() const;
  void X2(float v);
  float Y2() const;
  void Y2(float v);
  uint32_t BorderColor() const { Touch(); return borderColor_; }
  void BorderColor(uint32_t v);
  int16_t BorderWidth() const { Touch(); return borderWidth_; }
  void BorderWidth(int16_t v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  void Paint(HDC dc) const;
  // End points in pixels of the container.
  POINT P1() const { return p1_; }
  POINT P2() const { return p2_; }
  // Sets both pixel end points in one call, the same values P1 and P2 return.
  void SetPoints(POINT a, POINT b);

 protected:
  bool Design(std::string_view key, const Variant& v) override;

 private:
  template <class> friend class ControlArray;
  friend class Form;
  IndexedEvents* arrayEvents_ = nullptr;
  // Both end points start at zero.
  POINT p1_{}, p2_{};
  uint32_t borderColor_ = 0x80000008;
  int16_t borderWidth_ = 1, borderStyle_ = 1;
};

template <template <class...> class E>
struct TimerEvents {
  E<> Timer;
};

// A timer on its form's window (D23): Interval 0-65535 ms, 0 stops.
class Timer : public Control {
 public:
  ~Timer() override;
  ControlKind Kind() const override { return ControlKind::Timer; }
  TimerEvents<Fn> Events;
  using IndexedEvents = TimerEvents<IndexedFn>;

  // The stored interval is a 32-bit value even though the class comment limits it to 0-65535.
  int32_t Interval() const { Touch(); return interval_; }
  void Interval(int32_t v);
  void Enabled(bool v) override;
  using Control::Enabled;
  HWND hWnd() const override;

  // Internal: a tick from the host window.
  void Tick();
  // id_ starts at 0.
  uintptr_t TimerId() const { return id_; }

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void Destroy() override;

 private:
  template <class> friend class ControlArray;
  friend class Form;
  void Restart();
  HWND Host() const;
  IndexedEvents* arrayEvents_ = nullptr;
  int32_t interval_ = 0;
  uintptr_t id_ = 0;
  // Both flags start false.
  bool running_ = false, inTick_ = false;
};

template <template <class...> class E>
struct FrameEvents {
  E<> Click;
  E<> DblClick;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// A container with a caption over an etched border ("LumoraFrame"); its
// children are placed in twips.
class Frame : public Container {
 public:
  ControlKind Kind() const override { return ControlKind::Frame; }
  // Like PictureBox, the Frame raises through RaiseIn over Events and arrayEvents_.
  FrameEvents<Fn> Events;
  using IndexedEvents = FrameEvents<IndexedFn>;

  const std::string& Caption() const { Touch(); return caption_; }
  void Caption(const std::string& v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  uint32_t BackColor() const { Touch(); return backColor_; }
  void BackColor(uint32_t v);
  uint32_t ForeColor() const { Touch(); return foreColor_; }
  void ForeColor(uint32_t v);
  std::shared_ptr<StdFont> Font() const { Touch(); return font_; }
  void Font(const std::shared_ptr<StdFont>& f);

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void Destroy() override;
  // The frame draws its caption and etched border itself in this override, with update giving the
  // area to repaint.
  void PaintClient(HDC dc, const RECT& update) override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  void OnClick() override { Raise([](auto& e) -> auto& { return e.Click; }); }
  void OnDblClick() override { Raise([](auto& e) -> auto& { return e.DblClick; }); }
  // Frames default to 120 by 80, larger than a Label's 65 by 17.
  SIZE NaturalSize() const override { return SIZE{120, 80}; }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  IndexedEvents* arrayEvents_ = nullptr;
  std::string caption_;
  int16_t borderStyle_ = 1;
  uint32_t backColor_ = 0x8000000F, foreColor_ = 0x80000012;
  std::shared_ptr<StdFont> font_ = StdFont::New();
};

}  // namespace plat::rt
