// The preview panel of the open dialog: a preview switch, the preview
// canvas in a thin frame, a zoom list, the picture's size and colour depth,
// and frame stepping for GIF and ICO files. The open dialog's hook embeds it
// (mDialogEx).
#pragma once

#include <cstdint>
#include <string>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QTabSimple.h"
#include "canvas/qCanvasSimple.h"
#include "image/cDIB.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class fDialogEx : public plat::rt::Form {
 public:
  plat::rt::CheckBox chkPreview;
  plat::rt::Label lblWait;
  QTabSimple QTabSimple1;
  qCanvasSimple picPreview;
  plat::rt::Label Label1;
  plat::rt::ComboBox cmbZoom;
  plat::rt::Label lblSize, lblPal;
  plat::rt::ControlArray<QButtonXP> cmdIndex;  // items 0 "< " and 1 "> "
  plat::rt::Label lblIndex;

  // The multi-frame file shown ("" when none), the frame shown and the count.
  std::string FileName;
  int32_t CurIndex = 0;
  int32_t FrameCount = 0;

  fDialogEx();
  ~fDialogEx() override;

  // Labels the frame Index of Count and enables the step buttons.
  void SetPicIndex(int32_t Index, int32_t Count);
  // "大小：" w × h and "色深：" the depth's name.
  void ShowSizeAndDepth(const cDIB& dib);
  // The preview canvas's zoom for a position of the zoom list (0 outside it).
  static float ZoomOfPosition(int32_t position);

 private:
  void Form_Load();
  void chkPreview_Click();
  void cmbZoom_Click();
  void cmdIndex_Click(int16_t Index);
};
