/*
 * Runs the BMP options dialog. Form_Load clears MdlMain::DialogAccepted, enables only the depths
 * at or above the image's own, and preselects the image's depth and 16-bit layout. Option clicks
 * keep m_Bits and m_Layout16 current. OK copies them and the two check boxes into MdlMain's save
 * options and sets DialogAccepted; Cancel only unloads, so DialogAccepted stays false.
 */
#include "document/frmBMP.h"

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "document/mOptionDlg.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
// The depths that exist as opnBit indexes, lowest first.
constexpr int16_t kBits[] = {1, 4, 8, 16, 24, 32};
}

frmBMP::frmBMP()
    : Form("frmBMP", R"(BorderStyle = 0  ScaleMode = 3  StartUpPosition = 2  ShowInTaskbar = False
                        BackColor = &HFFFFFF  Caption = "BMP选项")") {
  Layout(tw(3180, 4080), {
      Row("QHead1", QHead1, px(0, 0, 212, 24), R"(Caption = "BMP选项")"),
      Row("Label9", Label9, px(12, 8), R"(Caption = "色深"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
      Row("opnBit", opnBit, 1, px(24, 28, 80, 17), R"(Caption = "1位"  BackColor = &HFAFAFA)"),
      Row("opnBit", opnBit, 4, px(24, 48, 80, 17), R"(Caption = "4位"  BackColor = &HFAFAFA)"),
      Row("opnBit", opnBit, 8, px(24, 68, 80, 17), R"(Caption = "8位"  BackColor = &HFAFAFA)"),
      Row("opnBit", opnBit, 16, px(24, 88, 80, 17), R"(Caption = "16位"  BackColor = &HFAFAFA)"),
      Row("pic16", pic16, px(40, 107, 100, 60), "BorderStyle = 0  BackColor = &HFAFAFA  ScaleMode = 3"),
      Row("opn16", opn16, 0, px(4, 2, 90, 17), R"(Caption = "R5 G5 B5"  BackColor = &HFAFAFA)").In(pic16),
      Row("opn16", opn16, 1, px(4, 21, 90, 17), R"(Caption = "R5 G6 B5"  BackColor = &HFAFAFA)").In(pic16),
      Row("opn16", opn16, 2, px(4, 40, 90, 17), R"(Caption = "R4 G4 B4"  BackColor = &HFAFAFA)").In(pic16),
      Row("opnBit", opnBit, 24, px(24, 170, 80, 17), R"(Caption = "24位"  BackColor = &HFAFAFA)"),
      Row("opnBit", opnBit, 32, px(24, 190, 80, 17), R"(Caption = "32位"  BackColor = &HFAFAFA)"),
      Row("chkRLE", chkRLE, px(112, 28, 90, 17), R"x(Caption = "压缩(RLE)"  BackColor = &HFAFAFA)x"),
      Row("chkHeightX", chkHeightX, px(112, 48, 90, 17), R"(Caption = "翻转行序"  BackColor = &HFAFAFA)"),
      Row("cmdOK", cmdOK, px(84, 214, 56, 24), std::string(framedesign::kPictureButton) + "Default = True"),
      Row("cmdCancel", cmdCancel, px(146, 214, 56, 24), std::string(framedesign::kPictureButton) + "Cancel = True"),
  });
  Events.Load = [this] { Form_Load(); };
  opnBit.Events.Click = [this](int16_t Index) { opnBit_Click(Index); };
  opn16.Events.Click = [this](int16_t Index) { opn16_Click(Index); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmBMP::Form_Load() {
  MdlMain::DialogAccepted = false;
  m_Bits = 0;
  m_Layout16 = 0;
  mOptionDlg::SetButtonPictures(cmdOK, cmdCancel);
  // The controls start unselected and unticked at every load.
  for (int16_t b : kBits) opnBit(b).Value(false);
  for (int16_t i = 0; i <= 2; ++i) opn16(i).Value(false);
  // Without an image the depth is 0: nothing is preselected and no option's enabled state changes.
  const int32_t pixelBit = Image ? Image->PixelBit() : 0;
  // The depths an image can be written at without losing colours.
  int16_t lowest = 0;
  bool rle = true;
  switch (pixelBit) {
    case 1: lowest = 1; break;
    case 4: lowest = 4; break;
    case 8: lowest = 8; break;
    case 16:
    case 24:
    // A 16, 24 or 32-bit image may still be written at 16 bits, and run-length compression is
    // offered only for the palette depths.
    case 32: lowest = 16, rle = false; break;
    default: break;
  }
  if (lowest) {
    // An 8-bit image, for instance, leaves 8, 16, 24 and 32 enabled and disables 1 and 4.
    for (int16_t b : kBits) opnBit(b).Enabled(b >= lowest);
    chkRLE.Enabled(rle);
  }
  // The saved tick is restored even when the box is disabled.
  chkRLE.Value(MdlMain::SaveRLE ? 1 : 0);
  for (int16_t b : kBits)
    if (b == pixelBit) opnBit(b).Value(true);
  const int32_t layout = Image ? Image->BMP16Mode : 0;
  // A layout outside 0 to 2 selects no layout option.
  if (layout >= 0 && layout <= 2) opn16(static_cast<int16_t>(layout)).Value(true);
  chkHeightX.Value(0);
}

void frmBMP::opnBit_Click(int16_t Index) {
  // Reads opnBit(16) rather than Index, so the layout choices follow whichever depth ends up
  // selected.
  const bool is16 = opnBit(16).Value();
  pic16.Enabled(is16);
  for (int16_t i = 0; i <= 2; ++i) opn16(i).Enabled(is16);
  if (opnBit(Index).Value()) m_Bits = Index;
  // RLE is enabled again for 1, 4 and 8 bits, whatever the image's depth allowed at load.
  chkRLE.Enabled(opnBit(1).Value() || opnBit(4).Value() || opnBit(8).Value());
}

void frmBMP::opn16_Click(int16_t Index) {
  if (opn16(Index).Value()) m_Layout16 = Index;
}

void frmBMP::cmdOK_Click() {
  MdlMain::SaveBits = static_cast<uint8_t>(m_Bits);
  MdlMain::Save16Layout = static_cast<uint8_t>(m_Layout16);
  MdlMain::SaveFlipRows = chkHeightX.Value() == 1;
  MdlMain::SaveRLE = chkRLE.Value() == 1;
  MdlMain::DialogAccepted = true;
  // Hidden before unloading, with the results already stored for the caller.
  Hide();
  plat::rt::Unload(*this);
}

void frmBMP::cmdCancel_Click() { plat::rt::Unload(*this); }
