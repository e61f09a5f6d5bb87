// 白平衡一指键: two previews side by side, the document unchanged on the left
// (the picker) and 手动白平衡 with the reference colour on the right (filter
// 163). Hovering the left preview shows the colour under the pointer (read
// from the document at full resolution); a click, or a 200 ms rest while
// dragging, makes it the reference colour. A colour given to the reference
// pad through its colour dialog renders too. OK applies the reference.
#pragma once

#include <cstdint>

#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmWhiteBalance : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label Label1, lblRGB;
  plat::rt::Shape Shape1;
  qCanvasSimple qCanvasSimple2;
  ColorPad clpMove, clpNow;

  int32_t PendingColor = 0;

  frmWhiteBalance();

  // The opener: both previews take the document image and the main engine,
  // then the modal show.
  void Open(plat::rt::Form& mainWindow, qCanvas& canvas);

 protected:
  plat::rt::Variant OtherValue(size_t k) override;
  bool DisablesMainWindow() const override { return false; }

 private:
  void SetDIBFinish();
  void Zoom(int32_t step);
  void Picked();
  void qCanvasSimple1_MouseMove(int32_t X, int32_t Y, int32_t Button);
  void qCanvasSimple1_MouseUp();
  void tmrFilter_Tick();

  qCanvas* document_ = nullptr;
};
