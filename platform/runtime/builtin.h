// The standard controls that are windows of the built-in classes: text box
// ("Edit"), check box, option button and command button ("Button"), list box
// ("ListBox"), combo box ("ComboBox") and the scroll bars ("ScrollBar").
// Their notices reach the container as WM_COMMAND / WM_HSCROLL / WM_VSCROLL
// and come back here; keys, focus and the mouse are watched through a
// subclass of the control's window.
#pragma once

#include "platform/runtime/control.h"

namespace plat::rt {

// Base of the controls backed by a real window of a built-in class: Windowed() is always true
// here, and CanFocus() needs the control to be both visible and enabled. A leaf creates its window
// through MakeControl, and the container hands notices back through OnCommand, OnScroll and
// OnCtlColor.
class Builtin : public Control {
  friend class Form;
 public:
  ~Builtin() override;
  HWND hWnd() const override;
  // Each property getter in this header calls Touch() before returning the stored field, so reads
  // go through the same step as the setters that are defined out of line.
  std::shared_ptr<StdFont> Font() const { Touch(); return font_; }
  void Font(const std::shared_ptr<StdFont>& f);
  uint32_t BackColor() const { Touch(); return backColor_; }
  void BackColor(uint32_t v);
  uint32_t ForeColor() const { Touch(); return foreColor_; }
  void ForeColor(uint32_t v);
  static Builtin* FromHwnd(HWND h);

  // Internal: notices routed by the container.
  virtual void OnCommand(WORD code) { (void)code; }
  // Both notice hooks do nothing by default; ScrollBarBase overrides OnScroll, while TextBox,
  // CheckBox, OptionButton, CommandButton, ListBox and ComboBox override OnCommand.
  virtual void OnScroll(WORD code) { (void)code; }
  // Receives the control's device context and returns an LRESULT, the reply form of a WM_CTLCOLOR*
  // message; backColor_, foreColor_ and brush_ are the colour state kept alongside it.
  LRESULT OnCtlColor(HDC dc);

 protected:
  Builtin();
  bool Windowed() const override { return true; }
  bool CanFocus() const override { return visible_ && enabled_; }
  bool Design(std::string_view key, const Variant& v) override;
  void Destroy() override;
  void SetPixelRect(const RECT& r) override;
  // Creates the window from a class name such as "Edit" or "Button", with the given style,
  // extended style and initial text.
  void MakeControl(const char* cls, DWORD style, DWORD exStyle, const std::string& text);
  // Lets a leaf ask for a window taller than its closed height; the default returns the height
  // unchanged, and only ComboBox overrides it.
  virtual int WindowHeight(int closedHeight) const { return closedHeight; }
  // Key, focus and mouse events of the leaf (KeyCode / KeyAscii may be changed or 0).
  virtual void KeyEvent(UINT msg, int16_t& key, int16_t shift) { (void)msg, (void)key, (void)shift; }
  // Leaf hooks for focus and mouse events; each default ignores its arguments, so a leaf overrides
  // only the events it raises.
  virtual void FocusEvent(bool got) { (void)got; }
  virtual void MouseEvent(int kind, int16_t button, int16_t shift, float x, float y) {
    (void)kind, (void)button, (void)shift, (void)x, (void)y;
  }
  // Defaults to false; TextBox overrides it and also returns false.
  virtual bool WantsTab() const { return false; }
  // Has the shape of a comctl32 SUBCLASSPROC (window, message, wParam, lParam, subclass id,
  // reference data), the subclass through which keys, focus and the mouse are watched.
  static LRESULT Sub(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t id, uintptr_t ref);

  HWND hwnd_;
  HBRUSH brush_;
  // Every control starts with its own new StdFont rather than sharing one.
  std::shared_ptr<StdFont> font_ = StdFont::New();
  int fontToken_ = 0;
  // Default colours, stored as given; the setters are defined out of line.
  uint32_t backColor_ = 0x80000005, foreColor_ = 0x80000008;
};

// One event list, instantiated twice: with Fn for a single control's Events and with IndexedFn for
// a control array. Key events take int16_t&, so a handler can change the key or set it to 0.
template <template <class...> class E>
struct TextBoxEvents {
  E<> Change;
  E<> Click;
  E<> DblClick;
  E<int16_t&, int16_t> KeyDown;
  E<int16_t&> KeyPress;
  E<int16_t&, int16_t> KeyUp;
  E<> GotFocus;
  E<> LostFocus;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// Single-line or multi-line text box over the "Edit" class. MultiLine, ScrollBars and BorderStyle
// have only getters and are set through Design.
class TextBox : public Builtin {
 public:
  ControlKind Kind() const override { return ControlKind::TextBox; }
  TextBoxEvents<Fn> Events;
  using IndexedEvents = TextBoxEvents<IndexedFn>;

  // Text is kept in text_, and CurrentText is a separate private helper for reading it.
  std::string Text() const;
  void Text(const std::string& v);
  int32_t SelStart() const;
  void SelStart(int32_t v);
  int32_t SelLength() const;
  void SelLength(int32_t v);
  std::string SelText() const;
  void SelText(const std::string& v);
  int32_t MaxLength() const { Touch(); return maxLength_; }
  void MaxLength(int32_t v);
  bool Locked() const { Touch(); return locked_; }
  void Locked(bool v);
  int16_t Alignment() const { Touch(); return alignment_; }
  void Alignment(int16_t v);
  bool MultiLine() const { Touch(); return multiLine_; }
  int16_t ScrollBars() const { Touch(); return scrollBars_; }
  int16_t IMEMode() const { Touch(); return imeMode_; }
  void IMEMode(int16_t v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }

  void OnCommand(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  void MouseEvent(int kind, int16_t button, int16_t shift, float x, float y) override;
  bool WantsTab() const override { return false; }
  // Natural size of 100 by 21, used when no size is given.
  SIZE NaturalSize() const override { return SIZE{100, 21}; }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  // Forwards to RaiseIn with both event sets and index_, so one call serves a lone control and an
  // array member alike. Arguments are passed by lvalue reference, so a changed KeyAscii reaches
  // the caller.
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  std::string CurrentText() const;
  // Starts null; ControlArray is a friend and so can set it.
  IndexedEvents* arrayEvents_ = nullptr;
  std::string text_;
  int32_t maxLength_ = 0;
  bool locked_ = false, multiLine_ = false;
  // Every field here starts at 0, except borderStyle_, which starts at 1.
  int16_t alignment_ = 0, scrollBars_ = 0, imeMode_ = 0, borderStyle_ = 1;
};

template <template <class...> class E>
struct ButtonEvents {
  E<> Click;
  E<int16_t&, int16_t> KeyDown;
  E<int16_t&> KeyPress;
  E<int16_t&, int16_t> KeyUp;
  E<> GotFocus;
  E<> LostFocus;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// The common part of the three "Button" controls.
class ButtonBase : public Builtin {
 public:
  // Returns a reference to caption_, which stays valid only until the caption is next set.
  const std::string& Caption() const { Touch(); return caption_; }
  void Caption(const std::string& v);
  int16_t Alignment() const { Touch(); return alignment_; }

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  std::string caption_;
  int16_t alignment_ = 0;
};

// Check box over "Button", with a three-state Value.
class CheckBox : public ButtonBase {
 public:
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  ButtonEvents<Fn> Events;
  using IndexedEvents = ButtonEvents<IndexedFn>;
  int16_t Value() const { Touch(); return value_; }
  void Value(int16_t v);  // 0, 1, 2; Click when it changes
  void OnCommand(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  SIZE NaturalSize() const override { return SIZE{100, 17}; }

 private:
  template <class> friend class ControlArray;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  IndexedEvents* arrayEvents_ = nullptr;
  // Holds 0, 1 or 2, as the setter's comment states.
  int16_t value_ = 0;
};

// Option button. Setting Value to true clears the others in its group.
class OptionButton : public ButtonBase {
 public:
  ControlKind Kind() const override { return ControlKind::OptionButton; }
  ButtonEvents<Fn> Events;
  using IndexedEvents = ButtonEvents<IndexedFn>;
  bool Value() const { Touch(); return value_; }
  void Value(bool v);  // True clears the group's others; Click when it was False
  void OnCommand(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  SIZE NaturalSize() const override { return SIZE{100, 17}; }

 private:
  template <class> friend class ControlArray;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  // A private helper that OptionButton adds, called from its own members.
  void SyncTabStops();
  IndexedEvents* arrayEvents_ = nullptr;
  bool value_ = false;
};

// Push button over "Button"; Default and Cancel mark the button that the Enter and Escape keys
// press.
class CommandButton : public ButtonBase {
 public:
  ControlKind Kind() const override { return ControlKind::CommandButton; }
  ButtonEvents<Fn> Events;
  using IndexedEvents = ButtonEvents<IndexedFn>;
  bool Default() const { Touch(); return default_; }
  void Default(bool v);
  bool Cancel() const { Touch(); return cancel_; }
  // Unlike Default, the Cancel setter only stores the flag and touches no window.
  void Cancel(bool v) { Touch(); cancel_ = v; }
  // Always reads false; writing true runs a click instead of storing anything.
  bool Value() const { return false; }
  void Value(bool v);  // True: Click
  void OnCommand(WORD code) override;
  // Public entry that raises the button's Click from outside a notice.
  void DoClick();

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  SIZE NaturalSize() const override { return SIZE{75, 25}; }

 private:
  template <class> friend class ControlArray;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  IndexedEvents* arrayEvents_ = nullptr;
  bool default_ = false, cancel_ = false;
};

// Shared by list box and combo box, so each instantiation carries Change and DropDown even though
// a list box has no use for them.
template <template <class...> class E>
struct ListEvents {
  E<> Click;
  E<> DblClick;
  E<> Change;    // combo box
  E<> DropDown;  // combo box
  E<int16_t&, int16_t> KeyDown;
  E<int16_t&> KeyPress;
  E<int16_t&, int16_t> KeyUp;
  E<> GotFocus;
  E<> LostFocus;
  E<int16_t, int16_t, float, float> MouseDown;
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
};

// The items of a list box or combo box.
class ListBase : public Builtin {
 public:
  // Events and Raise sit in the base, so item code here can raise events for either leaf.
  ListEvents<Fn> Events;
  using IndexedEvents = ListEvents<IndexedFn>;
  // index above ListCount: error 5.
  void AddItem(const std::string& text, int32_t index = -1);
  void RemoveItem(int32_t index);  // outside the list: error 5
  void Clear();
  std::string List(int32_t index) const;  // "" outside the list
  // Replaces an item's text, keeping its data and the selection (outside: 381).
  void List(int32_t index, const std::string& v);
  int32_t ListCount() const;
  int32_t ItemData(int32_t index) const;  // outside: 381
  void ItemData(int32_t index, int32_t v);
  // Unlike the other getters, this one skips Touch(); newIndex_ starts at -1 until an item is
  // added.
  int32_t NewIndex() const { return newIndex_; }
  bool Sorted() const { Touch(); return sorted_; }

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  void MouseEvent(int kind, int16_t button, int16_t shift, float x, float y) override;
  // Chooses the message by Kind(): for example, Msg(LB_GETCOUNT, CB_GETCOUNT) gives CB_GETCOUNT in
  // a ComboBox and LB_GETCOUNT in a ListBox, so one code path drives both window classes.
  bool IsCombo() const { return Kind() == ControlKind::ComboBox; }
  UINT Msg(UINT listMsg, UINT comboMsg) const { return IsCombo() ? comboMsg : listMsg; }
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  template <class> friend class ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  bool sorted_ = false;
  int32_t newIndex_ = -1;
};

// List box over "ListBox", adding selection state on top of ListBase.
class ListBox : public ListBase {
 public:
  ControlKind Kind() const override { return ControlKind::ListBox; }
  int32_t ListIndex() const;
  void ListIndex(int32_t v);  // current and selected; Click
  bool Selected(int32_t index) const;  // outside: 381
  void Selected(int32_t index, bool v);
  int32_t SelCount() const;
  int16_t MultiSelect() const { Touch(); return multiSelect_; }
  void OnCommand(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  SIZE NaturalSize() const override { return SIZE{120, 97}; }

 private:
  int16_t multiSelect_ = 0;
  // Starts true and has no public getter; it is set through Design.
  bool integralHeight_ = true;
};

// Combo box whose Style is fixed through Design; style 2 only accepts the text of an existing
// item.
class ComboBox : public ListBase {
 public:
  ControlKind Kind() const override { return ControlKind::ComboBox; }
  int16_t Style() const { Touch(); return style_; }
  int32_t ListIndex() const;
  void ListIndex(int32_t v);  // -1 .. ListCount - 1 (else 380); Click for an item
  std::string Text() const;
  void Text(const std::string& v);  // style 2: selects that item or raises 383
  void OnCommand(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  // Overrides the base, which returns the closed height unchanged, so the combo's window can be
  // given its own height.
  int WindowHeight(int closedHeight) const override;
  SIZE NaturalSize() const override { return SIZE{120, 21}; }

 private:
  int16_t style_ = 0;
  // The combo's text is kept apart from its items.
  std::string text_;
};

// Scroll bars raise no click or mouse events, only value, focus and key events.
template <template <class...> class E>
struct ScrollEvents {
  E<> Change;
  E<> Scroll;
  E<> GotFocus;
  E<> LostFocus;
  E<int16_t&, int16_t> KeyDown;
  E<int16_t&> KeyPress;
  E<int16_t&, int16_t> KeyUp;
};

// Common code of both scroll bars. Vertical() is pure virtual, so only HScrollBar and VScrollBar
// can be created, and each fixes the orientation.
class ScrollBarBase : public Builtin {
 public:
  ScrollEvents<Fn> Events;
  using IndexedEvents = ScrollEvents<IndexedFn>;
  int16_t Min() const { Touch(); return min_; }
  void Min(int16_t v);
  int16_t Max() const { Touch(); return max_; }
  void Max(int16_t v);
  int16_t Value() const { Touch(); return value_; }
  void Value(int16_t v);  // outside Min..Max: 380
  int16_t SmallChange() const { Touch(); return small_; }
  void SmallChange(int16_t v);  // 1..32767, else 380
  int16_t LargeChange() const { Touch(); return large_; }
  void LargeChange(int16_t v);
  void OnScroll(WORD code) override;

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void KeyEvent(UINT msg, int16_t& key, int16_t shift) override;
  void FocusEvent(bool got) override;
  virtual bool Vertical() const = 0;

 private:
  template <class> friend class ControlArray;
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  void Sync();
  // Takes int32_t, wider than the int16_t fields, so a sum such as 32767 + 1 = 32768 can be passed
  // without wrapping.
  void SetValue(int32_t v, bool change);
  IndexedEvents* arrayEvents_ = nullptr;
  // Defaults give a range of 0..32767, starting at 0, that moves by 1 per small or large step.
  int16_t min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
  // Starts false.
  bool tracking_ = false;
};

class HScrollBar : public ScrollBarBase {
 public:
  ControlKind Kind() const override { return ControlKind::HScrollBar; }

 protected:
  bool Vertical() const override { return false; }
  // Horizontal bar: 120 wide and 17 high.
  SIZE NaturalSize() const override { return SIZE{120, 17}; }
};

class VScrollBar : public ScrollBarBase {
 public:
  ControlKind Kind() const override { return ControlKind::VScrollBar; }

 protected:
  bool Vertical() const override { return true; }
  // Vertical bar: the horizontal size turned on its side, 17 wide and 120 high.
  SIZE NaturalSize() const override { return SIZE{17, 120}; }
};

}  // namespace plat::rt
