// 转换到二值图: the whole image binarised by each of six threshold methods,
// one small preview each (filters 69, 68, 70..73), the manual threshold on a
// slider that renders its preview at every step; OK changes the document to
// black and white with the chosen method (ChangeColorMode 1).
#pragma once

#include <array>
#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "canvas/qCanvasSimple.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "platform/runtime/controls.h"

class cDIBFilter;

class cDIB;

class frmBin : public ModalDialog {
 public:
  plat::rt::ControlArray<plat::rt::OptionButton> Opt;
  QMacSliderNormal qsBin;
  QMacTextBox txtBin;
  std::array<qCanvasSimple, 6> cvBins;  // rows "cvBin0" .. "cvBin5"
  plat::rt::ControlArray<plat::rt::Shape> shpBin;

  frmBin();

  qCanvasSimple& cvBin(int16_t k) { return cvBins.at(static_cast<size_t>(k)); }

  // The six previews take the image and the engine (whose process
  // rectangle is empty: whole-image previews), the manual one renders, the
  // main window is disabled.
  void SetDIB(cDIB& dib, cDIBFilter& filter);
  // The opener: a fresh engine, SetDIB with the document image, modal show.
  void Open(plat::rt::Form& mainWindow, cDIB& document);

  // The selected method (0 when none is).
  int32_t Method();

 private:
  void DialogLoad() override;
  void qsBin_ValueChange();
  void txtBin_Change();
  void cmdOK_Click() override;

  cDIB* document_ = nullptr;
};
