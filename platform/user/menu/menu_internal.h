// Menus inside platform/user: the menu objects (menu_items.cpp), their layout
// and painting (menu_draw.cpp), the popup window class "#32768"
// (menu_window.cpp) and the menu loop (menu_loop.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/user/user_internal.h"

namespace plat::user::menu {

struct Item {
  UINT type = 0;   // MFT_
  UINT state = 0;  // MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MFS_DEFAULT
  UINT id = 0;
  HMENU sub;
  HBITMAP checked, unchecked, bitmap;
  ULONG_PTR data = 0;
  std::string text;
  // layout: bar items in window coordinates, popup items in the popup's
  // client coordinates
  RECT rect{};
  bool measured = false;  // owner-drawn: WM_MEASUREITEM answered
  SIZE size{};            // owner-drawn: what it answered
};

struct MenuObj : Object {
  std::vector<Item> items;
  bool popup = false;  // CreatePopupMenu
  HWND bar;            // the window whose menu bar it is
};

MenuObj* Get(HMENU h);
// The item named by (item, by position or by command); by command the
// search goes into submenus. menu receives the menu that holds it.
Item* Find(HMENU h, UINT item, bool byPos, HMENU* menu = nullptr, int* pos = nullptr);
bool Disabled(const Item& it);
bool IsSeparator(const Item& it);
// The character after the item's mnemonic "&" (lower-cased ASCII, or the
// code point), 0 for none.
char32_t Mnemonic(const std::string& text);

// ---- layout and painting (menu_draw.cpp) ----
HFONT MenuFont();
// Sizes an owner-drawn item through WM_MEASUREITEM to owner (once).
void Measure(HWND owner, HMENU menu, int pos);
// Lays the bar of hwnd out at (left, top) for width; returns its height.
int LayoutBar(HWND hwnd, HMENU menu, int left, int top, int width);
// Lays a popup menu out from (0, 0); returns the size of its items.
SIZE LayoutPopup(HWND owner, HMENU menu);
// Draws item pos of a menu: bar items on the window DC of the bar's window,
// popup items on the popup's client DC. selected: highlighted; open: its
// popup shows (bar items).
void DrawItem(HWND owner, HMENU menu, int pos, HDC dc, bool bar, UINT action, bool selected,
              bool open);
void DrawPopupFrame(HWND popup, HDC windowDC);

// ---- popup windows (menu_window.cpp) ----
inline constexpr const char* kPopupClass = "#32768";
inline constexpr int kPopupFrame = 3;
bool EnsurePopupClass();
// The drop shadow of a popup whose class has CS_DROPSHADOW: its rectangle
// moved kShadow pixels right and down, as two layered click-through bands
// (right, bottom) shown before the popup (about to show at `at`), then kept
// just below it.
inline constexpr const char* kShadowClass = "SysShadow";
inline constexpr int kShadow = 4;
std::vector<HWND> MakeShadow(HWND popup, POINT at);

// ---- the loop (menu_loop.cpp) ----
// The open popup window showing menu, if any.
HWND PopupOf(HMENU menu);
// The menu a popup window shows, and its owner.
HMENU MenuOfPopup(HWND popup, HWND* owner);
// Item pos is highlighted in the open loop (and whether its popup shows).
bool IsSelected(HMENU menu, int pos, bool* open);
// The owner of the open loop (0 when none).
HWND LoopOwner();

}  // namespace plat::user::menu
