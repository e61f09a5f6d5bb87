// 字符画 from the document image: one cell per pixel, from a ten-step
// brightness ramp of characters or two chosen symbols split at the mean
// grey, in full-width or doubled half-width characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacTextBoxMultiLine.h"
#include "Controls/widgets/QTabSimple.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class cDIB;

class frmStringPic : public plat::rt::Form {
 public:
  QHead QHead1;
  QTabSimple picTool;
  plat::rt::Label lblOptions, lblTitle, lblInfo, lblSize, lblGray, lblMode;
  plat::rt::PictureBox picGray, picMode;
  plat::rt::ControlArray<plat::rt::OptionButton> optGray, optMode;
  plat::rt::ControlArray<plat::rt::Label> lblBW;
  plat::rt::ControlArray<plat::rt::ComboBox> cmbBW;
  plat::rt::CheckBox chkOptimize;
  QMacTextBoxMultiLine txtMain;
  QButtonXP cmdCopy, cmdSave, cmdCancel;

  frmStringPic();

  // Opens modally over owner for the image (the opener has checked its size).
  void Open(plat::rt::Form& owner, const cDIB& image);

  // The grey of a pixel: 0.587 G + 0.299 R + 0.114 B to the nearest byte,
  // halves to even.
  static uint8_t Grey(uint8_t r, uint8_t g, uint8_t b);
  // The ramp band 0..9 of a grey value.
  static int32_t RampBand(uint8_t g);
  struct PicText {
    std::string text;
    int32_t bytes = 0;
    int32_t saving = 0;  // bytes saved by removing trailing spaces
  };
  // The text of a grey map (width x height, rows from the top): ramp or two
  // symbols split at mean, half or full width, trailing spaces removed from
  // each row when optimize is set.
  static PicText MakePicText(const std::vector<uint8_t>& gray, int32_t width, int32_t height, double mean, bool bw,
                             bool half, const std::string& black, const std::string& white, bool optimize);

  std::vector<uint8_t> GrayMap;
  double GrayMean = 0;
  int32_t PixelCount = 0;
  std::array<int32_t, 4> SymbolChoice{};

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void optMode_Click(int16_t Index);
  void optGray_Click(int16_t Index);
  void cmbBW_Click(int16_t Index);
  void MakePicText();
  void FillLists(int16_t mode);

  const cDIB* image_ = nullptr;
  int32_t width_ = 0, height_ = 0;
  std::string black_ = "M", white_ = " ";
  bool filling_ = false;
  clsOwnerDrawCombo m_OwnerDrawCombo;
};
