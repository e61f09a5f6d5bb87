// Between "ComboBox" and its "ComboLBox" list.
#pragma once

#include "platform/user/controls/controls_internal.h"

namespace plat::user::ctl {

// The list tells its combo box about the user's choices (combobox.cpp).
void ComboListNotice(HWND combo, WORD lbnCode);
// The combo's list is open; it takes the mouse back after the list's scroll bar.
bool ComboDropped(HWND combo);
// The item under a point of the list (client coordinates); *outside when
// the point lies outside the items.
int ListTrackItem(HWND list, POINT client, bool* outside);
// Selects item i as the pointer passes over it (no notice).
void ListHotSelect(HWND list, int i);
// Draws item i (-1: none) into r for the combo's selection field: owner
// drawn through the combo's parent, or the text.
void ListDrawFor(HWND list, HDC dc, int i, const RECT& r, UINT odsState);
void ListSetFont(HWND list, HFONT f);
// The text of item i (empty for none).
std::string ListItemText(HWND list, int i);
// The list's item height (asks WM_MEASUREITEM the first time).
int ListMeasuredHeight(HWND list);

}  // namespace plat::user::ctl
