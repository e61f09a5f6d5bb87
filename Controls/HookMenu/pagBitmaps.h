// The menu pictures page of ctxHookMenu ("菜单图片"): the host form's menu
// controls in an owner-drawn list, a picture with a mask colour for each,
// and the control's general settings. The page edits a copy of the
// control's picture store and hands it back on ApplyChanges. It is an
// ordinary window opened on a control (OpenPropertyPage<pagBitmaps>);
// nothing in the editor opens it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/HookMenu/ctxCoolList.h"
#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/propertypage.h"

class pagBitmaps : public plat::rt::PropertyPage {
 public:
  plat::rt::Frame Frame1;
  plat::rt::Label labMenu, labNum;
  plat::rt::CommandButton cmdAdd, cmdRemove, cmdClear;
  ctxCoolList lstMenu;
  plat::rt::Frame fraControls;
  plat::rt::Label Label4, Label2, Label3;
  plat::rt::ComboBox cobMenus, cobMaskColor;
  plat::rt::PictureBox picBmp;
  plat::rt::Image imgBmp;
  plat::rt::CommandButton cmdOpen;
  plat::rt::Frame fraCommon;
  plat::rt::CheckBox chkDisabled, chkSystemFont;
  plat::rt::Label Label5, Label6;
  plat::rt::ComboBox cobSize;
  plat::rt::Frame fraCustom;
  plat::rt::Label lblMenuStyle, Label1, Label7;
  plat::rt::ComboBox cboMenuStyle, cboDraw, cboAutoColumn;

  pagBitmaps();

  // The shown entry or a setting was edited since the last commit.
  bool Modified() const { return modified_; }
  void Modified(bool v);

  // The page's state (read by tests).
  const std::vector<ctxHookMenu::BitmapEntry>& WorkingStore() const { return store_; }
  ctxHookMenu* EditedControl() const { return editing_; }
  int32_t ShownEntry() const { return shown_; }

 protected:
  void Initialize() override;
  void SelectionChanged() override;
  void ApplyChanges() override;

 private:
  void RefreshLists();
  void ApplyToControl();
  void CentreImage();
  void lstMenu_Click();
  void lstMenu_DblClick();
  void cmdAdd_Click();
  void cmdRemove_Click();
  void cmdClear_Click();
  void cmdOpen_Click();
  void imgBmp_MouseDown(float x, float y);
  void imgBmp_MouseMove(float x, float y);
  void imgBmp_MouseUp(float x, float y);
  void Edited() {
    if (!loading_) Modified(true);
  }
  // The row's marker ("+" or ""), caption and key.
  std::vector<std::string> RowParts(int32_t row) const;
  int32_t FindEntry(const std::string& key) const;  // 1-based position, 0 when none

  ctxHookMenu* editing_ = nullptr;
  std::vector<ctxHookMenu::BitmapEntry> store_;
  int32_t shown_ = 0;
  bool loading_ = false, modified_ = false, accumulated_ = false;
  bool dragging_ = false;
  float dragX_ = 0, dragY_ = 0;
};
