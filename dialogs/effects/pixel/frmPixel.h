// 像素化: the whole document image as a pattern mosaic. Each S x S block of
// the image becomes a P x P cell holding a fill pattern (one of 17 pictures,
// or the image itself) printed larger the darker the block, in the block's
// colour or near-black, on a background colour; the halftone renderer
// cQuantiser draws it. Renders at load and on 预览 only; OK replaces the
// document with the last rendering (CV_SetFinish follows through the
// opener's Finished callback).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/ColorPad.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "Controls/widgets/QTabSimple.h"
#include "canvas/qCanvasSimple.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "image/cDIB.h"
#include "platform/runtime/controls.h"

class cQuantiser;

class frmPixel : public ModalDialog {
 public:
  plat::rt::Label Label1, Label2, Label5, Label4, Label6, Label3;
  plat::rt::PictureBox picStyleFrame, picStyle;
  QButtonXP btnStyle;
  plat::rt::CheckBox chkFill, chkColor, chkTransparentColor, chkBackColor;
  QMacSliderNormal qmsSize, qmsGetSize;
  QMacTextBox txtSize, txtGetSize;
  ColorPad picTransparentColorFrame, picBackColorFrame;
  qCanvasSimple qCanvasSimple1;
  plat::rt::Shape shpStyle;
  QButtonXP btnPreview;
  QTabSimple picStyleList;
  plat::rt::ControlArray<plat::rt::PictureBox> picSList;
  plat::rt::Shape shpSList;
  QButtonXP btnStyleOK, btnStyleCancel;

  uint32_t CornerColor = 0;
  int16_t PatternIndex = 0, ChosenPattern = 0;
  std::unique_ptr<cQuantiser> Quantiser;
  std::unique_ptr<cDIB> ResultDIB;

  // Run after OK has put the rendering into the main canvas (the main
  // window's CV_SetFinish).
  std::function<void()> Finished;
  // Shows a message (the main window's message box by default).
  std::function<void(const std::string&)> Say;

  frmPixel();
  ~frmPixel() override;

  // Open(mainWindow, canvas): the dialog reads the document from the
  // canvas, renders, and shows modally. MdlMain::DialogAccepted tells
  // whether OK replaced it.

  // The result's size for the document's size: (W \ S) x P by (H \ S) x P.
  // False when no 24-bit image can have it (a side beyond 32 bits, or more
  // pixel bytes than an image may hold).
  static bool ResultSize(int32_t W, int32_t H, int32_t S, int32_t P, int32_t& w, int32_t& h);

 private:
  void DialogLoad() override;
  bool ReportsAcceptance() const override { return true; }
  void DrawSample();
  void LoadPattern(int16_t i);
  void Render();
  void AutoColour(plat::rt::CheckBox& box, ColorPad& pad);
  void PlaceFrame(int16_t i);
  void OpenList();
  void CloseList(bool take);
  void cmdOK_Click() override;
  void cmdCancel_Click() override;

  plat::rt::Picture pattern_;
  cDIB patternDIB_;
  bool listOpen_ = false;
};
