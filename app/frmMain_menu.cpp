// The menu dispatch frame (the one binding of every menu of the tree, the
// rows of the menu tree and of the table of operations, direct calls,
// preview dialogs), the selection and character-art menus. What follows a
// change (progress bar, histogram, navigator, undo snapshot) is the canvas's
// progress end (frmMain_canvas.cpp).
#include <array>
#include <string_view>
#include <utility>

#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmMain.h"
#include "batch/frmBAT.h"
#include "canvas/frmSelection.h"
#include "canvas/mOperations.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilterBase.h"
#include "platform/runtime/system.h"
#include "text/art/frmStringCool.h"
#include "text/art/frmStringPic.h"
#include "text/art/frmStringStr.h"

using namespace plat;
using namespace plat::rt;

// ---- the frame -------------------------------------------------------------------

void frmMain::Direct(const std::function<void(cDIBFilter& engine, cDIB& image)>& call) {
  call(*qCanvas1.uc_DIBFilter, *qCanvas1.uc_DIB);
}

// The hook is in place before the dialog's first control is touched, so its
// combo boxes are created under it; the dialog loads, takes the document
// image and the canvas's engine, and shows modally.
void frmMain::OpenPreviewDialog(ParamDialog& d, bool comboHook) {
  if (comboHook) {
    mdlOwnerDrawCombo::ComboHookScope hook;
    d.Open(*this, qCanvas1);
  } else {
    d.Open(*this, qCanvas1);
  }
}

void frmMain::MenuClick(const std::string& menu, int16_t index) {
  if (RunMenuRow(menu, index)) return;
  if (auto own = menuOwn_.find(menu); own != menuOwn_.end()) own->second(index);
}

bool frmMain::RunMenuRow(const std::string& menu, int16_t index) {
  const auto it = menuItems_.find({menu, index});
  if (it == menuItems_.end()) return false;
  const MenuItem& item = it->second;
  if (item.open) {
    (this->*item.open)();
    return true;
  }
  return OpenStyleRow(menu, item.caption) || RunAtOnceRow(menu, item.caption);
}

// The one-value dialog of a menu item with a row in the table of operations.
bool frmMain::OpenStyleRow(std::string_view menu, std::string_view item) {
  const mOperations::Operation* op = mOperations::FindMenu(menu, item);
  if (!op) return false;
  const mOperations::Dialog& row = op->dialog;
  const mOperations::Param& value = op->values[0];
  // A text the row leaves out keeps the dialog's own.
  StyleSettings s;
  s.info = row.info ? row.info : "范围:-255～255";
  s.best = row.best ? row.best : "最佳:1～5";
  s.textMin = value.min;
  s.textMax = value.max;
  s.text = std::to_string(value.start);
  s.min = value.min;
  s.max = value.max;
  s.value = value.start;
  s.name = value.name ? value.name : "设置参数";
  s.unit = value.unit ? value.unit : "%";
  s.title = op->title;
  s.filter = row.filter;
  OpenStyle(Default<frmStyle>(), *this, qCanvas1, s);
  return true;
}

// A colour goes as its 32-bit pattern, which a member's colour parameter
// takes back unchanged.
bool frmMain::RunAtOnceRow(std::string_view menu, std::string_view item) {
  const mOperations::AtOnce* at = nullptr;
  const mOperations::Operation* op = mOperations::FindAtOnce(menu, item, &at);
  if (!op) return false;
  std::array<mOperations::Value, mOperations::kMaxValues> values{};
  for (size_t k = 0; k < at->values.size(); ++k) values[k].v = at->values[k];
  mOperations::Value& input = values.at(static_cast<size_t>(at->at));
  switch (at->input) {
    case mOperations::Input::PickedColour: {
      uint32_t colour = 0;
      if (!AskTintColor(colour)) return true;
      input.v = static_cast<int32_t>(colour);
      break;
    }
    case mOperations::Input::BackColour:
      input.v = static_cast<int32_t>(picColor(1).Color());
      break;
    case mOperations::Input::None:
      break;
  }
  Direct([op, &values](cDIBFilter& e, cDIB& d) { op->Call(e, d, values.data()); });
  if (at->wholeImage) qCanvas1.SetFocusDisable();
  return true;
}

// An accepted size change: the process rectangle is the whole new image and
// the zoom controls follow its size.
void frmMain::AfterResize() {
  cDIBFilterBase::Of(*qCanvas1.uc_DIBFilter).SetProcessArea(0, -1, 0, -1);
  qmsZoom.Enabled(true);
  cmbZoom.Enabled(true);
  BuildZoomList();
}

// ---- selection ---------------------------------------------------------------------

// 清除选区 is its row.
void frmMain::mnuSelection_Click(int16_t Index) {
  if (Index == 1) qCanvas1.SetFocusDisable();
}

void frmMain::mnuSelectionExpand_Click(int16_t Index) {
  if (Index != 0 && Index != 1) return;
  frmSelection& d = Default<frmSelection>();
  // The dialog clears DialogAccepted as it loads (the caption loads it).
  d.lblSelection.Caption(Index == 0 ? "扩展" : "收缩");
  d.Show(1, this);
  if (MdlMain::DialogAccepted && MdlMain::SelectionAmount > 0)
    qCanvas1.ModifySelection(MdlMain::SelectionAmount, Index == 0);
  MdlMain::DialogAccepted = false;
}

// ---- character art -------------------------------------------------------------------

int32_t frmMain::TextImageSizeClass(int32_t width, int32_t height) {
  const int64_t n = (static_cast<int64_t>(width) + 1) * static_cast<int64_t>(height) * 2;
  if (n >= 32768) return 2;
  if (n >= 16384) return 1;
  return 0;
}

// The character-art windows, modal, their combo boxes owner-drawn; the
// picture window only for an image whose text stays within 32767 characters.
void frmMain::mnuTextImage_Click(int16_t Index) {
  switch (Index) {
    case 0: {
      const cDIB& image = *qCanvas1.uc_DIB;
      switch (TextImageSizeClass(image.Width(), image.Height())) {
        case 2:
          MsgBox("图像太大，不能转成字符画。", 16, MdlMain::AppTitle);
          return;
        case 1:
          if (MsgBox("图像偏大，转成字符画效果不是最佳，是否继续？", 4 + 32, MdlMain::AppTitle) != 6) return;
          break;
        default:
          break;
      }
      mdlOwnerDrawCombo::ComboHookScope hook;
      Default<frmStringPic>().Open(*this, image);
      break;
    }
    case 1: {
      mdlOwnerDrawCombo::ComboHookScope hook;
      Default<frmStringStr>().Show(1, this);
      break;
    }
    case 2: {
      mdlOwnerDrawCombo::ComboHookScope hook;
      Default<frmStringCool>().Show(1, this);
      break;
    }
    default:
      break;
  }
}

// The batch dialog, modal (its item stays hidden).
void frmMain::mnuBAT_Click() { Default<frmBAT>().Show(1, this); }

// ---- binding -------------------------------------------------------------------------

// Every menu array and single item of the tree through one binding: its
// row, else its menu's own handler (an item neither names does nothing).
void frmMain::BindMenuEvents() {
  using Own = void (frmMain::*)(int16_t);
  const std::pair<const char*, Own> arrays[] = {
      {"mnuImageAdjust", &frmMain::mnuImageAdjust_Click},   {"mnuImageMirror", &frmMain::mnuImageMirror_Click},
      {"mnuImageRotate", &frmMain::mnuImageRotate_Click},   {"mnuSelection", &frmMain::mnuSelection_Click},
      {"mnuSelectionExpand", &frmMain::mnuSelectionExpand_Click}, {"mnuTextImage", &frmMain::mnuTextImage_Click},
      {"mnuColorMode", &frmMain::mnuColorMode_Click},       {"mnuFilterTwist", &frmMain::mnuFilterTwist_Click},
      {"mnuFilterBin", &frmMain::mnuFilterBin_Click},       {"mnuFilterOther", &frmMain::mnuFilterOther_Click},
      {"mnuClrPad", &frmMain::mnuClrPad_Click},
  };
  using OwnSingle = void (frmMain::*)();
  const std::pair<const char*, OwnSingle> singles[] = {
      {"mnuResizePicture", &frmMain::mnuResizePicture_Click},
      {"mnuResizeMap", &frmMain::mnuResizeMap_Click},
      {"mnuImageHist", &frmMain::mnuImageHist_Click},
      {"mnuImageProp", &frmMain::mnuImageProp_Click},
      {"mnuColorTable", &frmMain::mnuColorTable_Click},
      {"mnuFilterPixelPixel", &frmMain::mnuFilterPixelPixel_Click},
  };
  for (const auto& [name, own] : arrays) menuOwn_[name] = [this, h = own](int16_t i) { (this->*h)(i); };
  for (const auto& [name, own] : singles) menuOwn_[name] = [this, h = own](int16_t) { (this->*h)(); };
  for (const auto& entry : menuArrays_)
    entry.second->Events.Click = [this, name = entry.first](int16_t i) { MenuClick(name, i); };
  for (const auto& entry : menuSingles_)
    entry.second->Events.Click = [this, name = entry.first] { MenuClick(name, -1); };
  mnuBAT.Events.Click = [this] { mnuBAT_Click(); };
}
