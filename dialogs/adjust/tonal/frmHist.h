// The histogram window: a large map of one channel chosen from a list with
// its statistics, on request the three maps of red, green and blue, and a
// readout of the level or dragged range under the mouse. It copies the
// histogram panel's counts, or counts the document image inside the
// selection itself when the panel has not counted. It changes nothing; its
// one button closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/adjust/QHistMap.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "dialogs/adjust/tonal/ListHook.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "platform/runtime/builtin.h"
#include "platform/runtime/controls.h"

class frmHist : public ModalDialog {
 public:
  plat::rt::Label lblHist;
  plat::rt::ComboBox cmbHist;
  plat::rt::CheckBox chkShowAllChanel, chkShowColor;
  QHistMap qhMain;
  plat::rt::Label Label1, Label2, Label3, Label4;
  plat::rt::Label lblAverage, lblStandardDeviation, lblMiddle, lblCount;
  plat::rt::Label Label5, Label6, Label7, Label8;
  plat::rt::Label lblLevel, lblLevelCount, lblLevelPercent, lblCurrentChanel;
  plat::rt::ControlArray<plat::rt::Label> lblChanel;
  plat::rt::ControlArray<QHistMap> qhRGB;

  frmHist();
  ~frmHist() override;

  // The opener: the panel's engine (nullptr or without counts: the window
  // counts itself), the panel list's index (-1: nothing selected) and the
  // main canvas with the document image and the selection. Shows modally
  // and returns when the window has closed.
  void Open(plat::rt::Form& mainWindow, const cDibSectionHistgram* panel, int32_t panelIndex, qCanvas& canvas);

  // The engine the maps are drawn with (null while unloaded).
  const cDibSectionHistgram* Engine() const { return hist_.get(); }

  // A channel's name: its list text without a leading colour code.
  static std::string ChannelName(int32_t c);
  // n / d in "#0.00%"; a divisor of 0 or less gives "0.00%".
  static std::string Share(int64_t n, int64_t d);
  // A number in "#0.00".
  static std::string TwoDecimals(double v);

 private:
  void DialogLoad() override;
  void DialogUnload() override;
  // Shown over the main window, which it leaves enabled.
  bool OwnedByMainWindow() const override { return true; }
  void cmdOK_Click() override { plat::rt::Unload(*this); }
  void cmbHist_Click();
  void chkShowAllChanel_Click();
  void chkShowColor_Click();
  void DrawChannelMaps();
  // The OK button's top in the window's design pixels.
  void PlaceOK(int32_t top);
  void Readout(int32_t c, int32_t from, int32_t to, int64_t divisor, bool hover);
  int64_t Divisor(int32_t c) const;

  std::unique_ptr<cDibSectionHistgram> hist_;
  ListHook lists_;
  const cDibSectionHistgram* panel_ = nullptr;
  int32_t panelIndex_ = -1;
};
