/*
 * Runs the shared frame of the program's modal dialogs. The constructor puts the dialog look
 * before the design and routes load, unload and the three buttons to virtual handlers. Open and
 * OpenOver record the main window, load the dialog, hand over and then show modally. Form_Load
 * sets the button pictures before the dialog's own load, and Form_Unload enables the main window
 * after the dialog's own unload.
 */
#include "dialogs/effects/frame/ModalDialog.h"

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

using framedesign::kDialogLook;
using framedesign::kPictureButton;

ModalDialog::ModalDialog(const char* name, std::string_view design)
    : Form(name, std::string(kDialogLook) + std::string(design)) {
  Events.Load = [this] { Form_Load(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
  cmdReset.Events.Click = [this] { cmdReset_Click(); };
}

Row ModalDialog::CaptionRow(int32_t width, const std::string& title) {
  return Row("QHead1", QHead1, px(0, 0, width, 24), R"(Caption = ")" + title + R"("  ScanLine = True  TabStop = False)");
}

Row ModalDialog::OkRow(int32_t x, int32_t y) {
  return Row("cmdOK", cmdOK, px(x, y, 56, 24), std::string(kPictureButton) + "Default = True");
}

Row ModalDialog::CancelRow(int32_t x, int32_t y) {
  return Row("cmdCancel", cmdCancel, px(x, y, 56, 24), std::string(kPictureButton) + "Cancel = True");
}

Row ModalDialog::ResetRow(int32_t x, int32_t y) { return Row("cmdReset", cmdReset, px(x, y, 56, 24), kPictureButton); }

void ModalDialog::Open(Form& mainWindow, qCanvas& canvas) {
  mainWindow_ = &mainWindow;
  canvas_ = &canvas;
  // Loading first runs Form_Load (pictures, DialogLoad), so HandOver meets a loaded dialog.
  rt::Load(*this);
  HandOver(canvas);
  ShowModal();
}

void ModalDialog::OpenOver(Form& mainWindow, const std::function<void()>& handOver) {
  mainWindow_ = &mainWindow;
  // Cleared so that DocumentCanvas is null for this opener even after an earlier Open.
  canvas_ = nullptr;
  rt::Load(*this);
  if (handOver) handOver();
  ShowModal();
}

// The owner is null unless the dialog asks for the main window as its owner.
void ModalDialog::ShowModal() { Show(1, OwnedByMainWindow() ? mainWindow_ : nullptr); }

void ModalDialog::DisableMainWindow() {
  if (mainWindow_) mainWindow_->Enabled(false);
}

void ModalDialog::Form_Load() {
  if (ReportsAcceptance()) MdlMain::DialogAccepted = false;
  cmdOK.Picture(mFramePictures::OkPicture());
  // Cancel and Reset get pictures only when the dialog laid them out.
  if (cmdCancel.Loaded()) cmdCancel.Picture(mFramePictures::CancelPicture());
  if (cmdReset.Loaded()) cmdReset.Picture(mFramePictures::ResetPicture());
  DialogLoad();
}

void ModalDialog::cmdCancel_Click() { rt::Unload(*this); }

void ModalDialog::Form_Unload(int16_t&) {
  DialogUnload();
  // Enabled whether or not DisableMainWindow ran; skipped before any opener set the window.
  if (mainWindow_) mainWindow_->Enabled(true);
}
