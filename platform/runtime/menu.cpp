/*
 * Keeps every menu item in a process-wide list in creation order, each with its own command id in
 * 0x8000..0xEFFF. Create hooks an item into its parent's child list and, when it is visible,
 * inserts it into a Win32 menu. That menu is either the owning form's menu bar, made on first
 * need, or the parent's popup, made when its first child goes in. An item's position is counted
 * from the siblings inserted before it, so hiding and showing keep the declared order. The owner's
 * window procedure finds items with FromCommand, FromPopup and ForShortcut, and PopupMenu shows an
 * item's popup at a point.
 */
#include "platform/runtime/menu.h"

#include <algorithm>
#include <cctype>

#include "platform/base/trace.h"
#include "platform/runtime/form.h"

namespace plat::rt {

namespace {

// Every menu control made, in creation order.
std::vector<Menu*>& All() {
  // A function-local static, so the list exists before any menu is created, whatever the order of
  // static initialisation.
  static std::vector<Menu*> all;
  return all;
}

// Command ids of menu items: 0x8000 .. 0xEFFF, clear of the ids dialogs and
// controls use.
UINT NewId() {
  static UINT next = 0x8000;
  // 0x7000 tries is the size of the range, so each id is checked once before giving up with 0. The
  // cursor wraps from 0xEFFF back to 0x8000 and resumes where the last call stopped.
  for (int tries = 0; tries < 0x7000; ++tries) {
    UINT id = next++;
    if (next > 0xEFFF) next = 0x8000;
    bool used = std::any_of(All().begin(), All().end(), [id](const Menu* m) { return m->CommandId() == id; });
    if (!used) return id;
  }
  return 0;
}

// Set while TrackPopupMenu runs, so PopupMenu ignores a request made meanwhile.
bool popupOpen = false;

std::string Upper(std::string s) {
  // The cast keeps bytes above 127 from reaching toupper as negative values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "Ctrl+Shift+F5" as a virtual key and its modifiers; false when unknown.
bool ParseShortcut(const std::string& text, UINT& vk, int16_t& shift) {
  vk = 0;
  shift = 0;
  // Empty text is accepted with vk 0 and no modifiers, which ForShortcut treats as no shortcut.
  if (text.empty()) return true;
  std::string rest = text;
  for (;;) {
    const size_t plus = rest.find('+');
    // A '+' that ends the text is part of the key, not a separator: "Ctrl++" leaves rest "+",
    // which is then rejected as a key.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    const std::string mod = Upper(rest.substr(0, plus));
    if (mod == "CTRL") shift |= 2;
    else if (mod == "SHIFT") shift |= 1;
    else if (mod == "ALT") shift |= 4;
    else return false;
    rest = rest.substr(plus + 1);
  }
  const std::string key = Upper(rest);
  // Letters and digits use their upper-case ASCII code as the virtual key.
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) {
    vk = static_cast<UINT>(key[0]);
  } else if (key.size() >= 2 && key[0] == 'F' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
    const int n = std::stoi(key.substr(1));
    if (n < 1 || n > 12) return false;
    vk = VK_F1 + static_cast<UINT>(n - 1);
  } else if (key == "DEL" || key == "DELETE") {
    vk = VK_DELETE;
  } else if (key == "INS" || key == "INSERT") {
    vk = VK_INSERT;
  } else if (key == "BKSP" || key == "BACKSPACE") {
    vk = VK_BACK;
  } else {
    return false;
  }
  return true;
}

}  // namespace

Menu::~Menu() {
  if (created_) Destroy();
}

bool Menu::Design(std::string_view key, const Variant& v) {
  bool b;
  std::string s;
  if (KeyIs(key, "Caption") && DesignString(v, s)) return caption_ = s, true;
  if (KeyIs(key, "Checked") && DesignBool(v, b)) return checked_ = b, true;
  if (KeyIs(key, "Enabled") && DesignBool(v, b)) return enabled_ = b, true;
  if (KeyIs(key, "Visible") && DesignBool(v, b)) return visible_ = b, true;
  if (KeyIs(key, "Shortcut") && DesignString(v, s)) {
    // Parses straight into vk_ and keyShift_; an unknown text makes the row's key fail.
    if (!ParseShortcut(s, vk_, keyShift_)) return false;
    shortcut_ = s;
    return true;
  }
  if (KeyIs(key, "Tag") && DesignString(v, s)) return tag_ = s, true;
  return false;
}

void Menu::Create() {
  id_ = NewId();
  All().push_back(this);
  if (parent_) {
    // A run-time element of an array goes after the last element made;
    // the rows of a loading form keep their own order.
    auto& sib = parent_->kids_;
    auto at = sib.end();
    // Only an element loaded at run time (index_ >= 0 on a loaded form) goes after the last
    // sibling with the same name; rows of a loading form are appended in order.
    if (index_ >= 0 && form_ && form_->IsLoaded())
      for (auto it = sib.begin(); it != sib.end(); ++it)
        if ((*it)->name_ == name_) at = it + 1;
    sib.insert(at, this);
  }
  // An item created hidden stays out of the Win32 menu until Visible(true) inserts it.
  if (visible_) Insert();
}

void Menu::Destroy() {
  // Taken out of its holder first, while parent_ and the sibling list still give its position.
  Remove();
  // Children are only detached, not destroyed.
  for (Menu* k : std::vector<Menu*>(kids_)) k->parent_ = nullptr;
  kids_.clear();
  if (popup_) {
    DestroyMenu(popup_);
    popup_ = HMENU();
  }
  if (parent_) {
    auto& sib = parent_->kids_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
  }
  All().erase(std::remove(All().begin(), All().end(), this), All().end());
  id_ = 0;
}

HMENU Menu::HolderMenu() {
  if (parent_) return parent_->EnsurePopup();
  if (owner_ && owner_->Kind() == ControlKind::Form) {
    auto* f = static_cast<Form*>(owner_);
    // The bar is made on first need, only once the form has a window, and attached with SetMenu.
    if (!f->menuBar_ && f->hWnd()) {
      f->menuBar_ = CreateMenu();
      SetMenu(f->hWnd(), f->menuBar_);
    }
    return f->menuBar_;
  }
  return HMENU();  // a user control's top-level menu: a popup only
}

HMENU Menu::EnsurePopup() {
  if (!popup_) {
    popup_ = CreatePopupMenu();
    // An item already in its holder becomes a submenu item in place when it gets its first child.
    if (in_) {
      MENUITEMINFO mii;
      mii.fMask = MIIM_SUBMENU;
      mii.hSubMenu = popup_;
      SetMenuItemInfo(in_, Position(), TRUE, &mii);
    }
  }
  return popup_;
}

// Example: siblings A (inserted), B (hidden) and C give C position 1. Top-level items count, in
// creation order, the inserted items of the same owner that have no parent.
UINT Menu::Position() const {
  UINT n = 0;
  if (parent_) {
    for (const Menu* m : parent_->kids_) {
      if (m == this) break;
      if (m->in_) ++n;
    }
    return n;
  }
  for (const Menu* m : All()) {
    if (m == this) break;
    if (m->owner_ == owner_ && !m->parent_ && m->in_) ++n;
  }
  return n;
}

std::string Menu::ItemText() const { return shortcut_.empty() ? caption_ : caption_ + "\t" + shortcut_; }

void Menu::Insert() {
  if (in_) return;
  HMENU holder = HolderMenu();
  // A user control's top-level menu has no holder and is never inserted; only its popup is shown.
  if (!holder) return;
  const std::string text = ItemText();
  MENUITEMINFO mii;
  // A caption of "-" makes a separator, which gets no text.
  const bool separator = caption_ == "-";
  mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | (separator ? 0 : MIIM_STRING) | (popup_ ? MIIM_SUBMENU : 0);
  mii.fType = separator ? MFT_SEPARATOR : MFT_STRING;
  mii.fState = (checked_ ? MFS_CHECKED : 0) | (enabled_ ? 0 : MFS_GRAYED);
  mii.wID = id_;
  mii.hSubMenu = popup_;
  mii.dwTypeData = const_cast<char*>(text.c_str());
  // in_ is set only when insertion succeeds, so a failed insert leaves the item out and a later
  // Insert tries again.
  if (InsertMenuItem(holder, Position(), TRUE, &mii)) in_ = holder;
  RedrawBar();
}

void Menu::Remove() {
  if (!in_) return;
  // RemoveMenu detaches a submenu without destroying it, so popup_ survives for a later Insert.
  RemoveMenu(in_, Position(), MF_BYPOSITION);
  in_ = HMENU();
  RedrawBar();
}

void Menu::UpdateItem() const {
  if (!in_) return;
  const std::string text = ItemText();
  MENUITEMINFO mii;
  // Only the text and the check and grey state are sent; for a separator only the state.
  mii.fMask = (caption_ == "-" ? 0 : MIIM_STRING) | MIIM_STATE;
  mii.fState = (checked_ ? MFS_CHECKED : 0) | (enabled_ ? 0 : MFS_GRAYED);
  mii.dwTypeData = const_cast<char*>(text.c_str());
  SetMenuItemInfo(in_, Position(), TRUE, &mii);
  RedrawBar();
}

void Menu::RedrawBar() const {
  // DrawMenuBar is needed only for a form's top-level items, which sit on its bar.
  if (!parent_ && owner_ && owner_->Kind() == ControlKind::Form && owner_->hWnd()) DrawMenuBar(owner_->hWnd());
}

void Menu::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  UpdateItem();
}

void Menu::Checked(bool v) {
  Touch();
  checked_ = v;
  UpdateItem();
}

void Menu::Enabled(bool v) {
  Touch();
  enabled_ = v;
  UpdateItem();
}

void Menu::Visible(bool v) {
  Touch();
  if (v == visible_) return;
  visible_ = v;
  // Before Create only the flag is stored; Create inserts according to it.
  if (!created_) return;
  if (v) Insert();
  else Remove();
}

void Menu::Shortcut(const std::string& v) {
  UINT vk;
  int16_t s;
  // Parsed into locals, so vk_ and keyShift_ are written together with shortcut_ after the check.
  if (!ParseShortcut(v, vk, s)) RaiseError(380);
  Touch();
  shortcut_ = v;
  vk_ = vk;
  keyShift_ = s;
  UpdateItem();
}

bool Menu::Reachable() const {
  // Walks from the item up through every ancestor; one hidden or disabled level makes it
  // unreachable.
  for (const Menu* m = this; m; m = m->parent_)
    if (!m->visible_ || !m->enabled_) return false;
  return true;
}

void Menu::RaiseClick() {
  Raise([](auto& e) -> auto& { return e.Click; });
}

Menu* Menu::FromCommand(HWND owner, UINT id) {
  for (Menu* m : All())
    if (m->id_ == id && m->owner_ && m->owner_->hWnd() == owner) return m;
  return nullptr;
}

Menu* Menu::FromPopup(HWND owner, HMENU popup) {
  for (Menu* m : All())
    if (m->popup_ && m->popup_ == popup && m->owner_ && m->owner_->hWnd() == owner) return m;
  return nullptr;
}

Menu* Menu::ForShortcut(const std::vector<Control*>& controls, UINT vk, int16_t shift) {
  if (vk == 0) return nullptr;
  for (Control* c : controls) {
    if (c->Kind() != ControlKind::Menu) continue;
    auto* m = static_cast<Menu*>(c);
    // Only leaf items count, and the first match in the controls' order wins.
    if (m->vk_ == vk && m->keyShift_ == shift && m->kids_.empty() && m->Reachable()) return m;
  }
  return nullptr;
}

void PopupMenu(Canvas& owner, Menu& menu, int16_t flags, std::optional<float> x, std::optional<float> y) {
  if (popupOpen || !owner.hWnd()) return;
  HMENU popup = menu.hMenu();
  if (!popup) return;
  POINT p;
  // Either coordinate alone is enough, and the missing one is taken as 0. The point is converted
  // from the owner's ScaleMode, then to screen coordinates.
  if (x || y) {
    const int16_t mode = owner.ScaleMode();
    p.x = static_cast<LONG>(std::nearbyint(owner.ScaleX(x.value_or(0), mode, 3)));
    p.y = static_cast<LONG>(std::nearbyint(owner.ScaleY(y.value_or(0), mode, 3)));
    ClientToScreen(owner.hWnd(), &p);
  } else {
    GetCursorPos(&p);
  }
  popupOpen = true;
  // Only the right-button and alignment bits of flags are passed on. TrackPopupMenu blocks until
  // the menu closes.
  TrackPopupMenu(popup, static_cast<UINT>(flags) & (TPM_RIGHTBUTTON | TPM_CENTERALIGN | TPM_RIGHTALIGN), p.x, p.y, 0,
                 owner.hWnd(), nullptr);
  popupOpen = false;
}

}  // namespace plat::rt
