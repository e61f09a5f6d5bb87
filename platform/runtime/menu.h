// Menu controls: items of Win32 menus declared by rows. A form's top-level
// menus make its menu bar; a user control's menus are popups only. Rows name
// the parent menu with .In(parent); the parent's row comes first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/control.h"

namespace plat::rt {

template <template <class...> class E>
struct MenuEvents {
  E<> Click;
};

class Menu : public Control {
 public:
  Menu() = default;
  ~Menu() override;
  ControlKind Kind() const override { return ControlKind::Menu; }
  MenuEvents<Fn> Events;
  using IndexedEvents = MenuEvents<IndexedFn>;

  // "&" marks the mnemonic; "-" makes a separator.
  const std::string& Caption() const { Touch(); return caption_; }
  void Caption(const std::string& v);
  bool Checked() const { Touch(); return checked_; }
  void Checked(bool v);
  // False takes the item out of its Win32 menu; True puts it back at its place.
  void Visible(bool v) override;
  using Control::Visible;
  void Enabled(bool v) override;
  using Control::Enabled;
  // "Ctrl+A" … "Ctrl+Z", "Del", "F1" …, with "Shift+" and "Alt+" too; shown
  // after a tab. An unknown text raises 380.
  const std::string& Shortcut() const { Touch(); return shortcut_; }
  void Shortcut(const std::string& v);

  // The popup of a menu that has items (0 for a plain item), for
  // TrackPopupMenu with the form or user control as owner.
  HMENU hMenu() const { return popup_; }
  // The command id of the item.
  UINT CommandId() const { return id_; }
  Menu* ParentMenu() const { return parent_; }
  const std::vector<Menu*>& Items() const { return kids_; }

  // Internal: routing from the owner's window procedure.
  static Menu* FromCommand(HWND owner, UINT id);
  static Menu* FromPopup(HWND owner, HMENU popup);
  void RaiseClick();
  // The visible, enabled item among the controls whose shortcut is the key
  // (nullptr when none).
  static Menu* ForShortcut(const std::vector<Control*>& controls, UINT vk, int16_t shift);

 protected:
  bool Design(std::string_view key, const Variant& v) override;
  void Create() override;
  void Destroy() override;
  SIZE NaturalSize() const override { return SIZE{0, 0}; }

 private:
  template <class> friend class ControlArray;
  friend class Form;
  friend void LoadArrayElement(Control&, Control&, int16_t);
  template <class Sel, class... A> void Raise(Sel sel, A&... a) { RaiseIn(Events, arrayEvents_, index_, sel, a...); }
  // The Win32 menu the item lies in (the owner's bar, its parent's popup, or
  // none for a user control's top-level menu).
  HMENU HolderMenu();
  HMENU EnsurePopup();
  void Insert();
  void Remove();
  UINT Position() const;  // among the visible items before it
  void UpdateItem() const;  // MIIM_STRING | MIIM_STATE only
  std::string ItemText() const;
  bool Reachable() const;  // visible and enabled, and so are its parents
  void RedrawBar() const;

  IndexedEvents* arrayEvents_ = nullptr;
  std::string caption_, shortcut_;
  bool checked_ = false;
  UINT vk_ = 0;
  int16_t keyShift_ = 0;  // 1 Shift, 2 Ctrl, 4 Alt
  UINT id_ = 0;
  Menu* parent_ = nullptr;
  class Container* owner_ = nullptr;  // the form or user control whose window owns the menus
  std::vector<Menu*> kids_;
  HMENU in_;     // where the item is inserted (0 while out)
  HMENU popup_;  // its own items
};

// Shows a menu's items as a popup at x, y (ScaleMode units of the owner;
// omitted: the pointer), flags 0 left-aligned, 4 centred, 8 right-aligned,
// 2 tracking the right button. Returns when the chosen item's Click has run;
// a popup asked for while one is open is ignored.
void PopupMenu(Canvas& owner, Menu& menu, int16_t flags = 0, std::optional<float> x = {},
               std::optional<float> y = {});

}  // namespace plat::rt
