// The preset size menu: a small control whose popup menu offers photo print,
// desktop wallpaper and icon sizes; picking one raises PhotoSize with the
// two sides in pixels, the long side first. The menus are owner-drawn.
#pragma once

#include <cstdint>
#include <functional>

#include "Controls/HookMenu/qMenuOwner.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/usercontrol.h"

class qSizeMenu : public qMenuOwner {
 public:
  struct EventsT {
    std::function<void(int32_t width, int32_t height)> PhotoSize;
  } Events;

  // The item groups of the three sub-menus.
  enum class Group { Photo, Wallpaper, Icon };

  plat::rt::Menu mnuSize;
  plat::rt::Menu mnu_PhotoSize, mnu_WallPaperSize, mnu_IconSize;
  plat::rt::ControlArray<plat::rt::Menu> mnuPhotoSize, mnuWallpaperSize, mnuIconSize;

  qSizeMenu();
  ~qSizeMenu() override;

  // Shows mnuSize at x, y (screen pixels); returns when the menu has closed.
  void PopMenu(int32_t x, int32_t y);
  // The sides an element of a group stands for; false for the separator
  // and for indexes outside the group.
  static bool SizeOfItem(Group g, int32_t index, int32_t& longSide, int32_t& shortSide);

 private:
  void ItemClick(Group g, int16_t Index);
};
