// Menu objects and items: CreateMenu … SetMenuItemInfo, GetMenuState,
// GetMenu, SetMenu and DrawMenuBar.
#include <algorithm>
#include <cstring>

#include "platform/base/text.h"
#include "platform/user/menu/menu_internal.h"

namespace plat {
namespace user {
namespace menu {

// Looks up a handle in the object registry and returns it only if it is a menu, so a stale or
// foreign handle yields null and every public entry point below can reject it with
// ERROR_INVALID_MENU_HANDLE.
MenuObj* Get(HMENU h) { return registry::Get<MenuObj>(h.v, ObjKind::Menu); }

namespace {

// The depth parameter stops the recursion at 64 nested submenus, so a cycle of submenus ends in
// "not found" instead of overflowing the stack.
Item* FindIn(HMENU h, UINT item, bool byPos, HMENU* menu, int* pos, int depth) {
  MenuObj* m = Get(h);
  if (!m || depth > 64) return nullptr;
  if (byPos) {
    // An index past the end fails. An unsigned index cannot be negative, so this single test
    // covers every out-of-range value.
    if (item >= m->items.size()) return nullptr;
    if (menu) *menu = h;
    if (pos) *pos = static_cast<int>(item);
    return &m->items[item];
  }
  // A search by command runs in three passes. First come the command items of this menu, then the
  // submenus depth first, then popup items whose own id matches. For example, id 7 held both by a
  // command two levels down and by a popup item here resolves to the command.
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (!it.sub && it.id == item) {
      if (menu) *menu = h;
      if (pos) *pos = static_cast<int>(i);
      return &it;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    HMENU sub = m->items[i].sub;
    if (sub)
      if (Item* r = FindIn(sub, item, false, menu, pos, depth + 1)) return r;
  }
  // A popup item may be named by its own identifier too.
  for (size_t i = 0; i < m->items.size(); ++i) {
    Item& it = m->items[i];
    if (it.sub && it.id == item) {
      if (menu) *menu = h;
      if (pos) *pos = static_cast<int>(i);
      return &it;
    }
  }
  return nullptr;
}

// Removes a menu and every submenu it reaches, up to the same depth of 64.
void Destroy(HMENU h, int depth) {
  MenuObj* m = Get(h);
  if (!m || depth > 64) return;
  // The submenu handles are gathered before the menu leaves the registry, because m is not used
  // after registry::Remove.
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.sub) subs.push_back(it.sub);
  // A window whose bar is this menu is left with no menu rather than a dangling handle.
  if (WindowObj* w = Win(m->bar); w && w->menu == h) w->menu = HMENU();
  registry::Remove(h.v);
  for (HMENU s : subs) Destroy(s, depth + 1);
}

HMENU Make(bool popup) {
  auto obj = std::make_unique<MenuObj>();
  obj->popup = popup;
  return HMENU(registry::Add(ObjKind::Menu, std::move(obj)));
}

// Item changes reach the screen: the bar is laid out again.
void Changed(HMENU h) {
  MenuObj* m = Get(h);
  // Only a menu attached as the bar of a live window has anything to redraw. Changes to popup
  // menus stop here.
  if (m && m->bar && Win(m->bar)) DrawMenuBar(m->bar);
}

// Returns whether the text really changed, so callers only force a new layout on a change. A null
// text is stored as the empty string.
bool SetTextOf(Item& it, const char* text) {
  std::string t = text ? text : "";
  if (t == it.text) return false;
  it.text = std::move(t);
  return true;
}

}  // namespace

Item* Find(HMENU h, UINT item, bool byPos, HMENU* menu, int* pos) {
  return FindIn(h, item, byPos, menu, pos, 0);
}

bool Disabled(const Item& it) { return (it.state & (MF_GRAYED | MF_DISABLED)) != 0; }
bool IsSeparator(const Item& it) { return (it.type & MFT_SEPARATOR) != 0; }

// Works on code points so that a non-ASCII mnemonic comes back whole. The loop stops one short of
// the end, so a trailing "&" names nothing.
char32_t Mnemonic(const std::string& text) {
  std::u32string s = ToUTF32(text);
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != U'&') continue;
    // "&&" stands for a literal ampersand: both characters are skipped. "R&&D" yields 0 and "Save
    // &As" yields 'a'.
    if (s[i + 1] == U'&') {
      ++i;
      continue;
    }
    char32_t c = s[i + 1];
    // "&" followed by a tab gives no mnemonic.
    if (c == U'\t') return 0;
    // Only ASCII capitals are lowered. Char in menu_loop.cpp lowers the typed key the same way
    // before it compares.
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    return c;
  }
  return 0;
}

}  // namespace menu
}  // namespace user

using namespace user;
using namespace user::menu;

HMENU CreateMenu() { return Make(false); }
HMENU CreatePopupMenu() { return Make(true); }

BOOL IsMenu(HMENU h) { return Get(h) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU h) {
  // Destroying an unknown handle sets the error. Destroy then also takes every submenu with it.
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Destroy(h, 0);
  return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, ULONG_PTR idOrSub, const char* text) {
  MenuObj* m = Get(h);
  if (!m) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Item it;
  // Only the type and state bits kept by Item are copied out of the combined flags. Other flag
  // bits are dropped.
  it.type = flags & (MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR |
                     MFT_RIGHTJUSTIFY);
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  if (flags & MF_POPUP) {
    // With MF_POPUP the argument is the submenu handle, and it is also stored as the item's id.
    // This is why FindIn's last pass can match a popup item by that value.
    HMENU sub(static_cast<uint32_t>(idOrSub));
    // Only a menu holding itself directly is refused. Deeper cycles are caught by the depth
    // limits.
    if (!Get(sub) || sub == h) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    it.sub = sub;
    it.id = static_cast<UINT>(idOrSub);
  } else {
    it.id = static_cast<UINT>(idOrSub);
  }
  // For an owner-drawn item the text pointer is not read as a string. Its value is kept as the
  // item data, which is handed back to the owner later. Separators get no text.
  if (flags & MF_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(text);
  else if (!(flags & MF_SEPARATOR)) it.text = text ? text : "";
  m = Get(h);
  m->items.push_back(std::move(it));
  Changed(h);
  return TRUE;
}

namespace {

// Applies the fields of info that its mask names.
bool Apply(HMENU h, Item& it, const MENUITEMINFO& mi) {
  // relayout records whether the item's size may have changed. A true value clears measured, so an
  // owner-drawn item is asked WM_MEASUREITEM again.
  UINT mask = mi.fMask;
  bool relayout = false;
  if (mask & MIIM_TYPE) {
    // The old mask: type and text (or bitmap) together.
    UINT t = mi.fType;
    if (t != it.type) relayout = true;
    it.type = t;
    // An owner-drawn item keeps its text.
    if (!(t & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) relayout |= SetTextOf(it, mi.dwTypeData);
  }
  if (mask & MIIM_FTYPE) {
    if (mi.fType != it.type) relayout = true;
    it.type = mi.fType;
  }
  if (mask & MIIM_STRING) relayout |= SetTextOf(it, mi.dwTypeData);
  if (mask & MIIM_STATE)
    it.state = mi.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  if (mask & MIIM_ID) it.id = mi.wID;
  if (mask & MIIM_SUBMENU) {
    // A null submenu turns the item back into a command. A handle that is not a menu, or this same
    // menu, makes the whole call fail. Fields applied before this point stay set.
    if (mi.hSubMenu && (!Get(mi.hSubMenu) || mi.hSubMenu == h)) return false;
    it.sub = mi.hSubMenu;
  }
  if (mask & MIIM_CHECKMARKS) {
    it.checked = mi.hbmpChecked;
    it.unchecked = mi.hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it.data = mi.dwItemData;
  // hbmpItem only exists in the 48-byte form of the structure, so the 44-byte form never touches
  // it.
  if ((mask & MIIM_BITMAP) && mi.cbSize >= 48) it.bitmap = mi.hbmpItem;
  if (relayout) it.measured = false;
  return true;
}

// Exactly the two accepted structure sizes pass. Any other cbSize is ERROR_INVALID_PARAMETER.
bool ValidInfo(const MENUITEMINFO* mi) { return mi && (mi->cbSize == 44 || mi->cbSize == 48); }

}  // namespace

BOOL InsertMenuItem(HMENU h, UINT item, BOOL byPos, const MENUITEMINFO* mi) {
  MenuObj* m = Get(h);
  if (!m) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (!ValidInfo(mi)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  HMENU where = h;
  int pos = static_cast<int>(m->items.size());
  if (byPos) {
    // A position past the end appends. The inner clamp keeps a huge UINT from turning negative
    // when it is cast to int.
    pos = std::min<int>(pos, static_cast<int>(std::min<UINT>(item, 0x7FFFFFFF)));
  } else if (!Find(h, item, false, &where, &pos)) {
    where = h;
    pos = static_cast<int>(m->items.size());  // not found: at the end
  }
  Item it;
  // The item is built fully before insertion, so a failed Apply leaves both menus unchanged.
  if (!Apply(h, it, *mi)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  MenuObj* target = Get(where);
  target->items.insert(target->items.begin() + pos, std::move(it));
  Changed(where);
  return TRUE;
}

namespace {
BOOL Remove(HMENU h, UINT item, UINT flags, bool destroySub) {
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  HMENU where;
  int pos = 0;
  Item* it = Find(h, item, (flags & MF_BYPOSITION) != 0, &where, &pos);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  // The submenu handle is saved before erase, because the erase invalidates the pointer it.
  HMENU sub = it->sub;
  MenuObj* m = Get(where);
  m->items.erase(m->items.begin() + pos);
  // DeleteMenu destroys the submenu tree. RemoveMenu only detaches it, and the caller keeps the
  // handle.
  if (destroySub && sub) DestroyMenu(sub);
  Changed(where);
  return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU h, UINT item, UINT flags) { return Remove(h, item, flags, true); }
BOOL RemoveMenu(HMENU h, UINT item, UINT flags) { return Remove(h, item, flags, false); }

HMENU GetMenu(HWND hwnd) {
  WindowObj* w = WinArg(hwnd);
  // Child windows never have a menu bar.
  if (!w || (w->style & WS_CHILD)) return HMENU();
  // A bar menu destroyed elsewhere is forgotten here, so callers never receive a dead handle.
  if (w->menu && !Get(w->menu)) w->menu = HMENU();
  return w->menu;
}

BOOL SetMenu(HWND hwnd, HMENU h) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  if (w->style & WS_CHILD) return Fail(ERROR_CHILD_WINDOW_MENU, FALSE);
  if (h && !Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  // The old menu forgets this window only if it still names it as its bar, so a menu already moved
  // to another window keeps that link.
  if (MenuObj* old = Get(w->menu); old && old->bar == hwnd) old->bar = HWND();
  w->menu = h;
  if (MenuObj* m = Get(h)) m->bar = hwnd;
  // A frame change makes the non-client area be laid out again, which gives room to the bar or
  // takes it away.
  SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return FALSE;
  if (!GetMenu(hwnd)) return FALSE;
  // The bar is laid out again; a change of its height moves the client area.
  int width = w->rect.right - w->rect.left;
  RECT ins = FrameInsets(w->style, w->exStyle, false);
  // The current bar height is the distance from the top frame inset to the client top. For
  // example, client.top 50 with a 31-pixel top inset means the bar is 19 pixels tall.
  int before = w->client.top - ins.top;
  int now = MenuBarHeight(hwnd, width - ins.left - ins.right);
  // A new height needs a frame change so the client area moves. The same height only repaints the
  // frame.
  if (now != before) {
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  } else {
    RedrawWindow(hwnd, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
  }
  return TRUE;
}

HMENU GetSubMenu(HMENU h, int pos) {
  MenuObj* m = Get(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return HMENU();
  HMENU s = m->items[static_cast<size_t>(pos)].sub;
  // A submenu handle that no longer names a menu reads as no submenu.
  return Get(s) ? s : HMENU();
}

int GetMenuItemCount(HMENU h) {
  MenuObj* m = Get(h);
  if (!m) return Fail(ERROR_INVALID_MENU_HANDLE, -1);
  return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU h, int pos) {
  MenuObj* m = Get(h);
  // 0xFFFFFFFF means both "no such position" and "this item opens a submenu".
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return 0xFFFFFFFFu;
  const Item& it = m->items[static_cast<size_t>(pos)];
  return it.sub ? 0xFFFFFFFFu : it.id;
}

int EnableMenuItem(HMENU h, UINT item, UINT flags) {
  HMENU where;
  Item* it = Find(h, item, (flags & MF_BYPOSITION) != 0, &where);
  if (!it) return -1;
  // The result is the item's previous grayed/disabled bits, or -1 when the item is not found.
  int old = static_cast<int>(it->state & (MF_GRAYED | MF_DISABLED));
  it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  // Only an actual change, in a menu that is some window's bar, repaints that window's frame.
  if (static_cast<UINT>(old) != (flags & (MF_GRAYED | MF_DISABLED))) {
    MenuObj* m = Get(where);
    if (m && m->bar && Win(m->bar)) RedrawWindow(m->bar, nullptr, HRGN(), RDW_FRAME | RDW_INVALIDATE);
  }
  return old;
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
  Item* it = Find(h, item, (flags & MF_BYPOSITION) != 0);
  if (!it) return 0xFFFFFFFFu;
  // The previous checked bit is returned. No redraw follows, so the new mark shows the next time
  // the item is drawn.
  DWORD old = it->state & MF_CHECKED;
  it->state = (it->state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

BOOL GetMenuItemInfo(HMENU h, UINT item, BOOL byPos, MENUITEMINFO* mi) {
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (!ValidInfo(mi)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Item* it = Find(h, item, byPos != FALSE);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  UINT mask = mi->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) mi->fType = it->type;
  if (mask & MIIM_STATE) {
    UINT st = it->state & (MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    // Either disabled bit reports as MFS_GRAYED.
    if (it->state & (MF_GRAYED | MF_DISABLED)) st |= MFS_GRAYED;
    mi->fState = st;
  }
  if (mask & MIIM_ID) mi->wID = it->id;
  if (mask & MIIM_SUBMENU) mi->hSubMenu = Get(it->sub) ? it->sub : HMENU();
  if (mask & MIIM_CHECKMARKS) {
    mi->hbmpChecked = it->checked;
    mi->hbmpUnchecked = it->unchecked;
  }
  if (mask & MIIM_DATA) mi->dwItemData = it->data;
  if ((mask & MIIM_BITMAP) && mi->cbSize >= 48) mi->hbmpItem = it->bitmap;
  // Under the old MIIM_TYPE mask, text is returned unless the item is a separator or a bitmap.
  bool wantText = (mask & MIIM_STRING) || ((mask & MIIM_TYPE) && !(it->type & (MFT_SEPARATOR | MFT_BITMAP)));
  if (wantText) {
    // With no buffer, cch receives the text length in bytes, without the NUL.
    if (!mi->dwTypeData) {
      mi->cch = static_cast<UINT>(it->text.size());
    } else if (mi->cch > 0) {
      // Whole characters that fit with the NUL.
      size_t n = std::min<size_t>(it->text.size(), mi->cch - 1);
      while (n > 0 && n < it->text.size() && (static_cast<unsigned char>(it->text[n]) & 0xC0) == 0x80) --n;
      std::memcpy(mi->dwTypeData, it->text.data(), n);
      mi->dwTypeData[n] = 0;
      // On return, cch holds the number of bytes copied, not counting the NUL.
      mi->cch = static_cast<UINT>(n);
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU h, UINT item, BOOL byPos, const MENUITEMINFO* mi) {
  if (!Get(h)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (!ValidInfo(mi)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  HMENU where;
  Item* it = Find(h, item, byPos != FALSE, &where);
  if (!it) return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
  // The self-reference check in Apply compares against the menu that actually holds the item,
  // which may be a submenu of h.
  if (!Apply(where, *it, *mi)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  Changed(where);
  return TRUE;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
  Item* it = Find(h, item, (flags & MF_BYPOSITION) != 0);
  if (!it) return 0xFFFFFFFFu;
  UINT st = it->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  // For a popup item, the submenu's item count, capped at 255, goes in bits 8–15 together with
  // MF_POPUP. Three items give 0x0300 | state | MF_POPUP. The item's type bits are not included in
  // that case.
  if (MenuObj* sub = Get(it->sub))
    return (static_cast<UINT>(std::min<size_t>(sub->items.size(), 255)) << 8) | st | MF_POPUP;
  return st | (it->type & (MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_SEPARATOR |
                           MF_RIGHTJUSTIFY));
}

}  // namespace plat
