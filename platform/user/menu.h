// Menus: menu objects and their items, the menu bar in a window's non-client
// area, popup menus (windows of class "#32768") and the menu loop. Included
// by user.h.
#pragma once

#include "platform/base/types.h"
#include "platform/user/owner_draw.h"

namespace plat {

inline constexpr UINT MN_SIZEWINDOW = 0x01E2, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
                      WM_MENUSELECT = 0x011F, WM_MENUCHAR = 0x0120, WM_ENTERIDLE = 0x0121,
                      WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212;

// Flags of AppendMenu, GetMenuState, EnableMenuItem, CheckMenuItem, DeleteMenu
// and WM_MENUSELECT.
inline constexpr UINT MF_BYCOMMAND = 0x0, MF_STRING = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0,
                      MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10,
                      MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_HILITE = 0x80,
                      MF_OWNERDRAW = 0x100, MF_BYPOSITION = 0x400, MF_SEPARATOR = 0x800,
                      MF_SYSMENU = 0x2000, MF_RIGHTJUSTIFY = 0x4000, MF_MOUSESELECT = 0x8000;
// MENUITEMINFO masks, types and states.
inline constexpr UINT MIIM_STATE = 0x1, MIIM_ID = 0x2, MIIM_SUBMENU = 0x4, MIIM_CHECKMARKS = 0x8,
                      MIIM_TYPE = 0x10, MIIM_DATA = 0x20, MIIM_STRING = 0x40, MIIM_BITMAP = 0x80,
                      MIIM_FTYPE = 0x100;
inline constexpr UINT MFT_STRING = 0x0, MFT_BITMAP = 0x4, MFT_MENUBARBREAK = 0x20,
                      MFT_MENUBREAK = 0x40, MFT_OWNERDRAW = 0x100, MFT_RADIOCHECK = 0x200,
                      MFT_SEPARATOR = 0x800, MFT_RIGHTORDER = 0x2000, MFT_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MFS_ENABLED = 0x0, MFS_UNCHECKED = 0x0, MFS_GRAYED = 0x3,
                      MFS_DISABLED = 0x3, MFS_CHECKED = 0x8, MFS_HILITE = 0x80,
                      MFS_DEFAULT = 0x1000;
// TrackPopupMenu(Ex).
inline constexpr UINT TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_LEFTALIGN = 0x0,
                      TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8, TPM_TOPALIGN = 0x0,
                      TPM_VCENTERALIGN = 0x10, TPM_BOTTOMALIGN = 0x20, TPM_NONOTIFY = 0x80,
                      TPM_RETURNCMD = 0x100;
// WM_MENUCHAR answers (high word).
inline constexpr UINT MNC_IGNORE = 0, MNC_CLOSE = 1, MNC_EXECUTE = 2, MNC_SELECT = 3;

// Error numbers of menus.
inline constexpr uint32_t ERROR_INVALID_MENU_HANDLE = 1401, ERROR_MENU_ITEM_NOT_FOUND = 1456,
                          ERROR_POPUP_ALREADY_ACTIVE = 1446, ERROR_CHILD_WINDOW_MENU = 1436;

// cbSize 44 or 48 (hbmpItem is read and written only with 48). The item's
// text is UTF-8: dwTypeData is a buffer of cch bytes when reading (the
// longest prefix of whole characters that fits with its NUL is copied and cch
// receives its length in bytes; with dwTypeData null cch receives the whole
// text's length) and a NUL-terminated text when writing.
struct MENUITEMINFO {
  UINT cbSize = 48;
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData = 0;
  char* dwTypeData = nullptr;
  UINT cch = 0;
  HBITMAP hbmpItem;
};
using MENUITEMINFOA = MENUITEMINFO;

struct TPMPARAMS {
  UINT cbSize = 20;
  RECT rcExclude{};
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// With MF_POPUP idOrSub is the submenu; with MF_OWNERDRAW text is the item
// data (as a pointer-sized value); with MF_SEPARATOR text is ignored.
BOOL AppendMenu(HMENU menu, UINT flags, ULONG_PTR idOrSub, const char* text);
inline BOOL AppendMenuA(HMENU m, UINT f, ULONG_PTR i, const char* t) { return AppendMenu(m, f, i, t); }
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
inline BOOL InsertMenuItemA(HMENU m, UINT i, BOOL p, const MENUITEMINFO* info) {
  return InsertMenuItem(m, i, p, info);
}
// DeleteMenu destroys a removed item's submenu; RemoveMenu keeps it.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int pos);
// The previous MF_GRAYED | MF_DISABLED bits, or -1 for a missing item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The previous MF_CHECKED bit, or -1 for a missing item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info);
inline BOOL GetMenuItemInfoA(HMENU m, UINT i, BOOL p, MENUITEMINFO* info) {
  return GetMenuItemInfo(m, i, p, info);
}
inline BOOL SetMenuItemInfoA(HMENU m, UINT i, BOOL p, const MENUITEMINFO* info) {
  return SetMenuItemInfo(m, i, p, info);
}
// MF_ state and type bits; a popup item's item count in the high byte;
// (UINT)-1 for a missing item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Screen coordinates: items of hwnd's menu bar, or of an open popup menu.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, RECT* r);
// Synchronous: returns once the menu has closed, after the chosen item's
// WM_COMMAND has been handled (TPM_RETURNCMD: the chosen command, 0 for
// none, and no WM_COMMAND). Fails while another menu is open.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// Closes the open menu, if any (its loop ends as cancelled).
BOOL EndMenu();

}  // namespace plat
