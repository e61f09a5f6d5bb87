// Forms: a class deriving from rt::Form declares its controls as members and
// lists them in Layout rows (README.md). Loading creates the window and the
// controls from the rows; Show, Hide and Unload follow the run time's order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/control.h"

namespace plat::rt {

template <template <class...> class E>
struct FormEvents {
  E<> Load;
  E<> Activate;
  E<> Deactivate;
  E<> Resize;
  E<> Paint;
  E<int16_t&, int16_t> QueryUnload;  // Cancel, UnloadMode (0 close, 1 code, 5 owner)
  E<int16_t&> Unload;                // Cancel
  E<> Click;
  E<> DblClick;
  E<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
  E<int16_t, int16_t, float, float> MouseMove;
  E<int16_t, int16_t, float, float> MouseUp;
  E<int16_t&, int16_t> KeyDown;  // KeyCode, Shift
  E<int16_t&> KeyPress;          // KeyAscii
  E<int16_t&, int16_t> KeyUp;
  E<> GotFocus;
  E<> LostFocus;
};

class Form : public Canvas {
 public:
  // name: the form's name; design: its own design properties (bag text).
  Form(std::string name, std::string_view design);
  ~Form() override;
  ControlKind Kind() const override { return ControlKind::Form; }

  FormEvents<Fn> Events;

  // Loading and showing.
  bool IsLoaded() const { return loaded_; }
  void Load();
  // modal 0 modeless, 1 modal (returns when hidden or unloaded); owner keeps
  // the form above it and unloads it with itself.
  void Show(int16_t modal = 0, Form* owner = nullptr);
  void Hide();
  // Unload(form): QueryUnload and Unload may cancel; true when unloaded.
  bool Unload(int16_t mode = 1);

  // Properties.
  const std::string& Caption() const { Touch(); return caption_; }
  void Caption(const std::string& v);
  int16_t BorderStyle() const { Touch(); return borderStyle_; }
  void BorderStyle(int16_t v);
  int16_t StartUpPosition() const { Touch(); return startUp_; }
  void StartUpPosition(int16_t v) { Touch(); startUp_ = v; }
  bool ShowInTaskbar() const { Touch(); return showInTaskbar_; }
  bool ControlBox() const { Touch(); return controlBox_; }
  bool MinButton() const { Touch(); return minButton_; }
  bool MaxButton() const { Touch(); return maxButton_; }
  int16_t WindowState() const;
  void WindowState(int16_t v);
  bool KeyPreview() const { Touch(); return keyPreview_; }
  void KeyPreview(bool v) { Touch(); keyPreview_ = v; }
  void Visible(bool v) override;
  using Control::Visible;
  void Enabled(bool v) override;
  using Control::Enabled;
  // The outer rectangle in twips.
  float Width() const override;
  void Width(float v) override;
  float Height() const override;
  void Height(float v) override;
  float Left() const override;
  void Left(float v) override;
  float Top() const override;
  void Top(float v) override;
  HWND hWnd() const override;
  // Every control in row order.
  std::vector<Control*> Controls() const;
  Control* ActiveControl() const;
  HWND ToolTipWindow() const { return tip_; }
  // Internal (the built-in controls' keys): the form's preview, Enter and
  // Esc; false when the key goes no further. Tab moves the focus on.
  bool PreviewKey(UINT m, int16_t& key, int16_t shift, Control* target);
  void Tab(bool back);
  // The controls Tab visits, in order (constituents in their user control's place).
  std::vector<Control*> TabStops() const;
  std::vector<Control*> StopsOf(UserControl& uc) const;
  bool IsModal() const { return modal_; }
  // The menu bar the form's top-level menus make (0 without menus).
  HMENU MenuBar() const { return menuBar_; }
  // Shows a menu's items at x, y in ScaleMode units (omitted: the pointer).
  void PopupMenu(class Menu& menu, int16_t flags = 0, std::optional<float> x = {}, std::optional<float> y = {});

 protected:
  // Declares the client size (twips or pixels) and the rows.
  void Layout(Place clientSize, std::vector<Row> rows);
  bool Design(std::string_view key, const Variant& v) override;
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  void OnClick() override;
  void OnDblClick() override;
  void OnPaint() override;
  void OnResize() override;
  bool CanFocus() const override { return true; }

 private:
  friend class Control;
  friend class Container;
  friend class UserControl;
  friend class DesignHost;
  friend class PropertyPage;
  friend class Menu;
  friend void LoadArrayElement(Control&, Control&, int16_t);
  friend void UnloadArrayElement(Control&);
  friend LRESULT RunHandler(Form*, const std::function<LRESULT()>&);
  void CreateFromRows();
  void Adopt(const std::vector<Row>& rows);
  void CreateControl(Control& c, const Row& row, class Container* parent = nullptr,
                     std::vector<Control*>* list = nullptr);
  void DestroyControls();
  void ShowWindowNow();
  void FocusFirst();
  void RestoreFocus();
  int StopOfFocus(const std::vector<Control*>& stops) const;
  void EndModal();
  void RaiseShowOfUserControls(bool show);
  bool KeyMessage(UINT m, WPARAM w, LPARAM l, Control* target);
  // The run time's key filter (DispatchMessage's, for every loop): a menu
  // shortcut of the form that holds the key's window, whichever of its
  // controls that is, unless the window asks for the key itself.
  static bool ShortcutKey(const MSG& m);
  bool DefaultKey(int16_t code, Control* focused);
  // The form's tooltip window: one tool per control with a ToolTipText.
  void UpdateTip(Control& c);
  HWND tip_;
  friend class Builtin;
  bool AccessKey(char key);
  DWORD Style() const;
  DWORD ExStyle() const;

  PropertyBag design_;
  HMENU menuBar_;
  Place client_;
  std::vector<Row> rows_;
  std::vector<Control*> created_;  // controls of the current load, in row order
  std::string caption_;
  int16_t borderStyle_ = 2, startUp_ = 0, windowState_ = 0, designState_ = 0;
  bool showInTaskbar_ = true, controlBox_ = true, minButton_ = true, maxButton_ = true, keyPreview_ = false;
  bool swallowChar_ = false;
  bool loaded_ = false, loading_ = false, unloading_ = false, shown_ = false, placed_ = false;
  bool modal_ = false, inLoadEvent_ = false, activatePending_ = false;
  Form* owner_ = nullptr;
  HWND lastFocus_;  // the window that had the keyboard when the form was deactivated
  RECT outer_{0, 0, 0, 0};  // the outer rectangle kept while unloaded (pixels)
  RECT restore_{0, 0, 0, 0};  // the rectangle of a hidden form before WindowState 1 or 2
  int handlerDepth_ = 0;

 public:
  // Internal: every loaded form; the active one.
  static std::vector<Form*>& Loaded();
  static Form* Active();
};

// The user control a window lies in (itself or one of its constituents'), if any.
UserControl* EnclosingUserControlOf(HWND h);

// Load / Unload as statements.
inline void Load(Form& f) { f.Load(); }
inline bool Unload(Form& f) { return f.Unload(1); }

// The process-wide default instance of a form class, made on first use.
template <class F>
F& Default() {
  static std::unique_ptr<F> f = std::make_unique<F>();
  return *f;
}

}  // namespace plat::rt
