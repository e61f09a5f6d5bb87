// The menu dispatch frame (direct calls, preview dialogs, sizing dialogs,
// plain windows), the selection and character-art menus, and the binding of
// every menu handler. What follows a change (progress bar, histogram,
// navigator, undo snapshot) is the canvas's progress end (frmMain_canvas.cpp).
#include <array>
#include <string_view>

#include "Controls/shared/MdlMain.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "app/frmMain.h"
#include "batch/frmBAT.h"
#include "canvas/frmSelection.h"
#include "canvas/mOperations.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilter_clear.h"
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

bool frmMain::RunMenuRow(const char* menu, int16_t index) {
  if (auto it = menuOpeners_.find({menu, index}); it != menuOpeners_.end()) {
    (this->*it->second)();
    return true;
  }
  return OpenStyleRow(menu, index) || RunAtOnceRow(menu, index);
}

// The one-value dialog of a menu item with a row in the table of operations.
bool frmMain::OpenStyleRow(const char* menu, int16_t index) {
  const mOperations::Operation* op = mOperations::FindMenu(menu, index);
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

bool frmMain::RunAtOnceRow(const char* menu, int16_t index) {
  const mOperations::AtOnce* item = nullptr;
  const mOperations::Operation* op = mOperations::FindAtOnce(menu, index, &item);
  if (!op) return false;
  const std::array<mOperations::Value, 2> values{{{item->values[0]}, {item->values[1]}}};
  Direct([op, &values](cDIBFilter& e, cDIB& d) { op->run(e, d, values.data()); });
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

void frmMain::mnuSelection_Click(int16_t Index) {
  switch (Index) {
    case 1:
      qCanvas1.SetFocusDisable();
      break;
    case 2: {
      const auto back = static_cast<int32_t>(picColor(1).Color());
      Direct([back](cDIBFilter& e, cDIB& d) { FamilyOf<cDIBFilter_clear>(e).ClearRECT(d, back); });
      break;
    }
    default:
      break;
  }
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

void frmMain::BindMenuEvents() {
  mnuImageAdjust.Events.Click = [this](int16_t i) { mnuImageAdjust_Click(i); };
  mnuImageAdjustBalance.Events.Click = [this](int16_t i) { mnuImageAdjustBalance_Click(i); };
  mnuImageAdjustHist.Events.Click = [this](int16_t i) { mnuImageAdjustHist_Click(i); };
  mnuImageMirror.Events.Click = [this](int16_t i) { mnuImageMirror_Click(i); };
  mnuImageRotate.Events.Click = [this](int16_t i) { mnuImageRotate_Click(i); };
  mnuResizePicture.Events.Click = [this] { mnuResizePicture_Click(); };
  mnuResizeMap.Events.Click = [this] { mnuResizeMap_Click(); };
  mnuImageHist.Events.Click = [this] { mnuImageHist_Click(); };
  mnuSelection.Events.Click = [this](int16_t i) { mnuSelection_Click(i); };
  mnuSelectionExpand.Events.Click = [this](int16_t i) { mnuSelectionExpand_Click(i); };
  mnuTextImage.Events.Click = [this](int16_t i) { mnuTextImage_Click(i); };
  mnuBAT.Events.Click = [this] { mnuBAT_Click(); };

  mnuColorRemove.Events.Click = [this](int16_t i) { mnuColorRemove_Click(i); };
  mnuColorRotate.Events.Click = [this](int16_t i) { mnuColorRotate_Click(i); };
  mnuColorInvert.Events.Click = [this](int16_t i) { mnuColorInvert_Click(i); };
  mnuColorHard.Events.Click = [this](int16_t i) { mnuColorHard_Click(i); };
  mnuColorSoft.Events.Click = [this](int16_t i) { mnuColorSoft_Click(i); };
  mnuColorGrey2RGB.Events.Click = [this](int16_t i) { mnuColorGrey2RGB_Click(i); };
  mnuColorChange.Events.Click = [this](int16_t i) { mnuColorChange_Click(i); };
  mnuColorComplementary.Events.Click = [this](int16_t i) { mnuColorComplementary_Click(i); };
  mnuColorSeparate.Events.Click = [this] { mnuColorSeparate_Click(); };
  mnuColorAverage.Events.Click = [this] { mnuColorAverage_Click(); };
  mnuColorMode.Events.Click = [this](int16_t i) { mnuColorMode_Click(i); };
  mnuRGBtoGrey.Events.Click = [this](int16_t i) { mnuRGBtoGrey_Click(i); };
  mnuColorTable.Events.Click = [this] { mnuColorTable_Click(); };

  mnuFilterBlur.Events.Click = [this](int16_t i) { mnuFilterBlur_Click(i); };
  mnuFilterShape.Events.Click = [this](int16_t i) { mnuFilterShape_Click(i); };
  mnuFilterPixelPoint.Events.Click = [this](int16_t i) { mnuFilterPixelPoint_Click(i); };
  mnu_Filter_Pixel_Mozaic.Events.Click = [this] { mnu_Filter_Pixel_Mozaic_Click(); };
  mnuFilterPixelPixel.Events.Click = [this] { mnuFilterPixelPixel_Click(); };
  mnuFilterPaint.Events.Click = [this](int16_t i) { mnuFilterPaint_Click(i); };
  mnuFilterTwist.Events.Click = [this](int16_t i) { mnuFilterTwist_Click(i); };
  mnuFilterStyle.Events.Click = [this](int16_t i) { mnuFilterStyle_Click(i); };
  mnuFilterPro.Events.Click = [this](int16_t i) { mnuFilterPro_Click(i); };
  mnuFilterSpecial.Events.Click = [this](int16_t i) { mnuFilterSpecial_Click(i); };
  mnuFilterBin.Events.Click = [this](int16_t i) { mnuFilterBin_Click(i); };
  mnuFilterOther.Events.Click = [this](int16_t i) { mnuFilterOther_Click(i); };
}
