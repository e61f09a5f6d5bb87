/*
 * Shows the TGA save options and copies the two check boxes to and from MdlMain::SaveRLE and
 * MdlMain::SaveFlipRows. Form_Load clears DialogAccepted and loads the boxes from those flags.
 * Only OK writes the flags back and sets DialogAccepted, so Cancel leaves both settings as they
 * were.
 */
#include "document/frmTGA.h"

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "document/mOptionDlg.h"

using namespace plat::rt;

frmTGA::frmTGA()
    : Form("frmTGA", R"(BorderStyle = 0  ScaleMode = 3  StartUpPosition = 2  ShowInTaskbar = False
                        BackColor = &HFFFFFF  Caption = "TGA选项")") {
  Layout(tw(2295, 1710), {
      Row("QHead1", QHead1, px(0, 0, 153, 24), R"(Caption = "TGA选项")"),
      Row("chkRLE", chkRLE, px(16, 10, 120, 17), R"x(Caption = "压缩(RLE)"  BackColor = &HFAFAFA)x"),
      Row("chkHeightX", chkHeightX, px(16, 32, 120, 17), R"(Caption = "翻转行序"  BackColor = &HFAFAFA)"),
      Row("cmdOK", cmdOK, px(22, 58, 56, 24), std::string(framedesign::kPictureButton) + "Default = True"),
      Row("cmdCancel", cmdCancel, px(84, 58, 56, 24), std::string(framedesign::kPictureButton) + "Cancel = True"),
  });
  Events.Load = [this] { Form_Load(); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmTGA::Form_Load() {
  MdlMain::DialogAccepted = false;
  mOptionDlg::SetButtonPictures(cmdOK, cmdCancel);
  // Ticked when the option is on (both start unticked at every load).
  chkRLE.Value(MdlMain::SaveRLE ? 1 : 0);
  chkHeightX.Value(MdlMain::SaveFlipRows ? 1 : 0);
}

void frmTGA::cmdOK_Click() {
  // A box counts as on only when it is ticked (value 1); a grey box (2) counts as off.
  MdlMain::SaveFlipRows = chkHeightX.Value() == 1;
  MdlMain::SaveRLE = chkRLE.Value() == 1;
  MdlMain::DialogAccepted = true;
  Hide();
  plat::rt::Unload(*this);
}

void frmTGA::cmdCancel_Click() { plat::rt::Unload(*this); }
