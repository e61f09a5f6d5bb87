// The one-parameter effect dialog: one slider with its text box and step
// buttons, a live preview whose filter the opener chooses, and on OK the
// engine member that belongs to that filter. The opener fills the labels,
// limits, starting value, title and filter id before the preview gets the
// image; Reset returns to the value the dialog opened with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

// What the main window sets for one command, in the order it sets it.
struct StyleSettings {
  std::string info;              // lblInfo: the allowed range
  std::string best;              // lblBest: the recommended values
  double textMin = 1, textMax = 255;
  std::string text;              // the text box's starting text
  int32_t min = 0, max = 100, value = 0;
  std::string name;              // lblName: the parameter's name
  std::string unit;              // lblPercent: the unit, or ""
  std::string title;             // QHead1
  int32_t filter = 0;            // preview filter id, which also chooses OK's member
};

class frmStyle : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblName, lblPercent, lblInfo, lblBest;
  int32_t OpeningValue = 0;  // the slider's value at SetDIBFinish; Reset restores it

  frmStyle();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override {}
  void Apply(cDIB& image, cDIBFilter& engine) override;

 private:
  friend void OpenStyle(frmStyle& d, plat::rt::Form& mainWindow, qCanvas& canvas, const StyleSettings& s);
  void qCanvasSimple1_SetDIBFinish();
  void cmdReset_Click();
  void ShowZoom(bool writeScale);

  plat::rt::Form* main_ = nullptr;
};

// Loads d, sets what s holds on it in the order of its fields, then hands the
// preview the canvas's document image and engine and shows d modally; returns
// after d closed (OK has then applied the filter's member to the document).
void OpenStyle(frmStyle& d, plat::rt::Form& mainWindow, qCanvas& canvas, const StyleSettings& s);
