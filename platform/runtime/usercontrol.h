// Custom controls: a class deriving from rt::UserControl declares its
// constituents by rows like a form, overrides the virtual events it handles
// and raises its own Events to the host with RaiseEvent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/form.h"

namespace plat::rt {

class UserControl;

// The ambient properties a host gives its controls.
struct AmbientProperties {
  bool UserMode = true;
  std::string DisplayName;
};

class UserControl : public Canvas {
 public:
  UserControl();
  ~UserControl() override;
  ControlKind Kind() const override { return ControlKind::UserControl; }

  // ---- the control's own events (override what it handles) ----
  virtual void Initialize() {}
  virtual void InitProperties() {}
  virtual void ReadProperties(PropertyBag& PropBag) { (void)PropBag; }
  virtual void WriteProperties(PropertyBag& PropBag) { (void)PropBag; }
  virtual void Resize() {}
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Paint() {}
  virtual void Terminate() {}
  virtual void EnterFocus() {}
  virtual void ExitFocus() {}
  virtual void GotFocus() {}
  virtual void LostFocus() {}
  virtual void AccessKeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
  virtual void KeyDown(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
  virtual void KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
  virtual void KeyUp(int16_t& KeyCode, int16_t Shift) { (void)KeyCode, (void)Shift; }
  virtual void Click() {}
  virtual void DblClick() {}
  virtual void MouseDown(int16_t Button, int16_t Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }
  virtual void MouseMove(int16_t Button, int16_t Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }
  virtual void MouseUp(int16_t Button, int16_t Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }

  // Extender Visible: Show / Hide follow it once the form is shown; a control
  // invisible at run time keeps its window hidden.
  void Visible(bool v) override;
  using Control::Visible;

  // ---- what the control reads of its site ----
  // Ambient and Extender raise 398 before the control is sited (Initialize).
  const AmbientProperties& Ambient() const;
  Control& Extender();
  bool Default() const { Touch(); return default_; }
  void Default(bool v) { Touch(); default_ = v; }
  bool Cancel() const { Touch(); return cancel_; }
  void Cancel(bool v) { Touch(); cancel_ = v; }
  Form* ParentForm() const { return form_; }
  // The host form first, then its controls in row order.
  std::vector<Control*> ParentControls() const;
  HWND ContainerHwnd() const;
  // Width and Height seen from inside are twips.
  float InnerWidth() const { return static_cast<float>(rc_.right - rc_.left) * 15.0f; }
  float InnerHeight() const { return static_cast<float>(rc_.bottom - rc_.top) * 15.0f; }
  void Size(float widthTwips, float heightTwips);

  // Shows one of the control's menus as a popup at x, y in ScaleMode units
  // (omitted: the pointer).
  void PopupMenu(class Menu& menu, int16_t flags = 0, std::optional<float> x = {}, std::optional<float> y = {});
  bool ControlContainer() const { return controlContainer_; }
  void ControlContainer(bool v) { controlContainer_ = v; }
  // The constituents made from the control's rows, in row order.
  const std::vector<Control*>& Constituents() const { return constituents_; }
  // True: the control acts as a push button; with the focus it takes Enter
  // (as an access-key press) before the form's default button.
  virtual bool DefaultCancel() const { return false; }
  // The host's controls placed inside this one, in the host's row order.
  std::vector<Control*> ContainedControls() const;
  bool CanGetFocus() const { return canGetFocus_; }
  void CanGetFocus(bool v) { canGetFocus_ = v; }
  const std::string& AccessKeys() const { return accessKeys_; }
  void AccessKeys(const std::string& v) { accessKeys_ = v; }
  bool InvisibleAtRuntime() const { return invisibleAtRuntime_; }
  void InvisibleAtRuntime(bool v) { invisibleAtRuntime_ = v; }

  // BackStyle 0 with a mask picture: the window region is the mask's pixels
  // that differ from MaskColor.
  int16_t BackStyle() const { return backStyle_; }
  void BackStyle(int16_t v);
  rt::Picture MaskPicture() const { return mask_; }
  void MaskPicture(const rt::Picture& p);
  uint32_t MaskColor() const { return maskColor_; }
  void MaskColor(uint32_t v);

  // Records that a property changed (read by tests and the design host).
  void PropertyChanged(const std::string& name = "") { changed_.push_back(name); }
  const std::vector<std::string>& ChangedProperties() const { return changed_; }

 protected:
  // The constituents, declared like a form's rows (positions in this
  // control's ScaleMode units as the rows give them).
  void Layout(std::vector<Row> rows) { rows_ = std::move(rows); }
  // Raises one of the control's events to the host; nothing reaches the host
  // until the first Resize has returned.
  template <class Ev, class Sel, class... A>
  void RaiseEvent(Ev& events, Sel sel, A&... a) {
    if (!eventsLive_) return;
    auto& f = sel(events);
    if (f) f(a...);
  }
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void Destroy() override;
  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override;
  void OnMouse(int kind, int16_t button, int16_t shift, float x, float y) override;
  void OnClick() override { Click(); }
  void OnDblClick() override { DblClick(); }
  void OnPaint() override { Paint(); }
  void OnResize() override;
  // Only a control with nothing inside that can take the focus takes it itself.
  bool CanFocus() const override;
 public:
  // The focus goes to the first control inside that can take it, else here.
  void SetFocus() override;
 protected:
  SIZE NaturalSize() const override { return SIZE{120, 80}; }

 protected:
  void Site(PropertyBag* bag);  // Initialize, InitProperties / ReadProperties, Resize

 private:
  friend class Form;
  friend class Control;
  friend class DesignHost;
  friend void LoadArrayElement(Control&, Control&, int16_t);
  friend void UnloadArrayElement(Control&);
  void RebuildRegion();
  std::vector<Row> rows_;
  std::vector<Control*> constituents_;
  AmbientProperties ambient_;
  bool sited_ = false, eventsLive_ = false, default_ = false, cancel_ = false;
  bool controlContainer_ = false, canGetFocus_ = true, invisibleAtRuntime_ = false;
  bool shownToHost_ = false, inResize_ = false;
  std::string accessKeys_;
  int16_t backStyle_ = 1;
  rt::Picture mask_;
  uint32_t maskColor_ = 0x8000000F;
  std::vector<std::string> changed_;
};

// ---- the design host (tests) ----
// A form in design mode (Ambient.UserMode False) that places a control new
// (InitProperties) or from bag text (ReadProperties), saves it
// (WriteProperties into a fresh bag, returned as text) and reloads it.
class DesignHost : public Form {
 public:
  DesignHost();
  void Place(UserControl& c, const std::string& name, RECT pixels);
  void PlaceFrom(UserControl& c, const std::string& name, RECT pixels, const std::string& bagText);
  std::string Save(UserControl& c);
  void Reload(UserControl& c, const std::string& bagText);
};

}  // namespace plat::rt
