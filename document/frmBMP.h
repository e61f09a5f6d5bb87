// The BMP options of Save As: bit depth (with the 16-bit layout), run-length
// compression and row order. OK writes them to MdlMain's save options.
#pragma once

#include <array>
#include <cstdint>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class cDIB;

class frmBMP : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label Label9;
  plat::rt::ControlArray<plat::rt::OptionButton> opnBit;  // indexed by the bit depth
  plat::rt::PictureBox pic16;
  plat::rt::ControlArray<plat::rt::OptionButton> opn16;  // 0 R5G5B5, 1 R5G6B5, 2 R4G4B4
  plat::rt::CheckBox chkRLE, chkHeightX;
  QButtonXP cmdOK, cmdCancel;

  // The selected bit depth and 16-bit layout (0 when the dialog loads).
  int32_t m_Bits = 0;
  int32_t m_Layout16 = 0;

  // The image whose depth and 16-bit layout the dialog starts from (the
  // canvas image; set by the opener).
  const cDIB* Image = nullptr;

  frmBMP();

 private:
  void Form_Load();
  void opnBit_Click(int16_t Index);
  void opn16_Click(int16_t Index);
  void cmdOK_Click();
  void cmdCancel_Click();
};
