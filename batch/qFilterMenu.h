// The batch operation chooser: a popup tree of every batch operation
// (ids 0..75, 5 unused), the operation names, and the one-line step texts
// the batch dialog keeps for its steps. Owner-drawn through ctxHookMenu.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Controls/HookMenu/qMenuOwner.h"
#include "platform/runtime/core/variant.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/usercontrol.h"

class qFilterMenu : public qMenuOwner {
 public:
  struct EventsT {
    std::function<void(int32_t id)> FilterClick;
  } Events;

  // The popup root and its three submenus with their items. Index 4 of
  // mnuColorAdjust is the submenu mnu_Color_Adjust_Balance ("色彩均衡(&B)").
  plat::rt::Menu mnu_Filter_Add;
  plat::rt::Menu mnu_Image, mnuResizePicture, mnuResizeMap, mnuImageBar1, mnu_Image_Mirror, mnuImageRotate;
  plat::rt::ControlArray<plat::rt::Menu> mnuImageMirror;
  plat::rt::Menu mnu_Color, mnu_Color_Grey, mnuColorRemove, mnuColorInvert, mnu_Color_Rotate, mnuColorBar1,
      mnu_Color_Adjust, mnu_Color_Adjust_Balance, mnu_Color_Hard, mnu_Color_Soft, mnuColorBar2, mnuColorBar3,
      mnuColorComplementary, mnuColorSeparate, mnuColorAverage;
  plat::rt::ControlArray<plat::rt::Menu> mnuRGBtoGrey, mnuColorRotate, mnuColorAdjust, mnuColorAdjustBalance,
      mnuColorHard, mnuColorSoft, mnuColorChange;
  plat::rt::Menu mnu_Filter, mnuFilterBlur, mnu_Filter_Shape, mnuFilterBar1, mnu_Filter_Pixel,
      mnu_Filter_Pixel_Point, mnuFilterPixelMozaic, mnu_Filter_Paint, mnu_Filter_Twist, mnu_Filter_Style,
      mnu_Filter_Pro;
  plat::rt::ControlArray<plat::rt::Menu> mnuFilterShape, mnuFilterPixelPoint, mnuFilterPaint, mnuFilterTwist,
      mnuFilterStyle, mnuFilterPro;

  qFilterMenu();
  ~qFilterMenu() override;

  // Shows the submenus of "添加滤镜" at x, y (screen pixels); returns when
  // the menu has closed, after the chosen item's FilterClick.
  void PopMenu(int32_t x, int32_t y);

  // The operation's name; "" for 5 and for ids outside 0..75.
  static std::string EnumToString(int32_t id);
  // The step text of the id with the values that follow it.
  static std::string EnumToString_Variant(int32_t id, const std::vector<plat::rt::Variant>& values = {});
  // The id a group item raises, -1 for none (separators, submenu items,
  // indexes outside the group). Group by its array name.
  static int32_t IdOfGroupItem(const std::string& group, int16_t index);

 private:
  void Raise(int32_t id);
  void GroupClick(const char* group, int16_t Index);
};
