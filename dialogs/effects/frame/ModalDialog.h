// The base of the program's own dialogs: a borderless modal window with a
// caption bar QHead1, OK (the default button, Enter) and Cancel (the cancel
// button, Esc) drawn with the frame's pictures, an optional Reset (and
// Cancel), the opener's sequence (load, hand over the document, show
// modally) and the main window enabled again when the dialog unloads. The
// run time presses the default and cancel buttons for Enter and Esc from any
// control.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "platform/runtime/form.h"

class qCanvas;

class ModalDialog : public plat::rt::Form {
 public:
  QHead QHead1;
  QButtonXP cmdOK, cmdCancel, cmdReset;  // Cancel and Reset only where the dialog lays them out

  // The opener's sequence: remember the main window and its canvas, load the
  // dialog, hand it the document (HandOver), show it modally. Returns when
  // the dialog has closed.
  void Open(plat::rt::Form& mainWindow, qCanvas& canvas);

 protected:
  // design: the form's own design properties beyond the dialog look; a key
  // the look sets already (BackColor, ShowInTaskbar …) takes the new value.
  explicit ModalDialog(const char* name, std::string_view design = "");

  // ---- rows ----
  plat::rt::Row CaptionRow(int32_t width, const std::string& title);
  plat::rt::Row OkRow(int32_t x, int32_t y);
  plat::rt::Row CancelRow(int32_t x, int32_t y);
  plat::rt::Row ResetRow(int32_t x, int32_t y);

  // ---- what a dialog adds ----
  // Between the load and the modal show: give the previews the document.
  virtual void HandOver(qCanvas& /*canvas*/) {}
  // The dialog's own load and unload steps, after the frame's.
  virtual void DialogLoad() {}
  virtual void DialogUnload() {}
  virtual void cmdOK_Click() = 0;
  virtual void cmdCancel_Click();
  virtual void cmdReset_Click() {}
  // Whether the dialog reports acceptance: it clears MdlMain::DialogAccepted
  // at its load (its OK sets it).
  virtual bool ReportsAcceptance() const { return false; }
  // Whether the modal show makes the main window the dialog's owner.
  virtual bool OwnedByMainWindow() const { return false; }

  // What the opener handed over (null before Open).
  plat::rt::Form* MainWindow() const { return mainWindow_; }
  qCanvas* DocumentCanvas() const { return canvas_; }
  void DisableMainWindow();
  // The opener for a dialog that needs the main window only: handOver (if
  // any) runs between the load and the modal show.
  void OpenOver(plat::rt::Form& mainWindow, const std::function<void()>& handOver = {});

 private:
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  void ShowModal();

  plat::rt::Form* mainWindow_ = nullptr;
  qCanvas* canvas_ = nullptr;
};
