// The parameter dialog frame: a borderless modal window with a caption bar,
// a live preview on a preview canvas with its own zoom steps, sliders each
// paired with a numeric text box and two step buttons, a 200 ms debounce
// timer per slider, and OK, Cancel and Reset. A dialog derives from
// ParamSliders<its slider type> and lists its rows (the frame's rows first);
// its values (names, units, limits, starts), preview list and OK come from
// its operation's row in the table of operations unless it overrides
// them. See dialogs/effects/README.md.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "canvas/mOperations_param.h"
#include "canvas/qCanvasSimple.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/core/variant.h"
#include "platform/runtime/form.h"

class qCanvas;
class cDIB;
class cDIBFilter;
namespace mOperations {
struct Operation;
}

class ParamDialog : public plat::rt::Form {
 public:
  using Rows = std::vector<plat::rt::Row>;

  // ---- the frame's controls ----
  QHead QHead1;
  plat::rt::Label Label3;
  qCanvasSimple qCanvasSimple1;
  plat::rt::Shape shpStyle;
  QButtonXP cmdOK, cmdCancel, cmdReset, cmdZoomOut, cmdZoomIn;
  plat::rt::Label lblZoom;
  plat::rt::ControlArray<QMacTextBox> txtStyle;
  plat::rt::ControlArray<QButtonXP> btnNumber;  // 2i steps slider i down, 2i + 1 up
  plat::rt::ControlArray<plat::rt::Timer> tmrFilter;

  // ---- the frame's state ----
  float FitScale = 0;
  // The zoom steps, largest first; ZoomSteps[k] is the step of index k - 7.
  std::vector<float> ZoomSteps;
  int32_t ZoomIndex = 0;
  bool Loading = false;  // defaults being written: no immediate preview
  std::vector<bool> TextFocus;
  std::vector<int32_t> LastValue;  // the value whose preview is pending

  // The opener's sequence: reach the dialog (which loads it), hand its
  // preview the document image and the main engine of the main window's
  // canvas, show it modally. Returns when the dialog has closed; OK has then
  // applied the dialog's member to the document image through the main engine.
  void Open(plat::rt::Form& mainWindow, qCanvas& canvas);

  // The zoom steps for a fit scale: 8 down to 1, then 0.2 less each (in
  // single precision) while the fit is below the step, the last replaced by
  // the fit.
  static std::vector<float> ZoomStepsFor(float fit);
  // The zoom label of a step: its percentage truncated toward zero.
  static std::string ZoomText(float step);
  float ZoomStep() const { return ZoomSteps.at(static_cast<size_t>(ZoomIndex + 7)); }
  int32_t ZoomUBound() const { return static_cast<int32_t>(ZoomSteps.size()) - 8; }

  // The values of one preview, in the order of the preview filter's list:
  // by default the operation's values, each from the slider that shows it
  // (offset + value / scale) or from OtherValue.
  virtual std::vector<plat::rt::Variant> PreviewValues();
  // One SetFilter call with the current values.
  void Preview();

  // The slider of parameter i as the frame sees it (ParamSliders); a frame
  // without parameter rows (levels) has none and never asks.
  virtual int32_t SliderValue(int16_t) { return 0; }
  virtual void SliderValue(int16_t, int32_t) {}
  virtual int32_t SliderMin(int16_t) { return 0; }
  virtual int32_t SliderMax(int16_t) { return 0; }
  virtual int32_t SliderOutside(int16_t) { return 0; }

 protected:
  // design: the form's own design properties beyond the frame's.
  explicit ParamDialog(const char* name, std::string_view design = "");

  // ---- rows ----
  // The frame's controls with the caption, the preview filter and the
  // preview's height (the zoom controls stand 6 pixels below it), in the
  // frame's order: caption bar, 预览, preview, its outline, OK, Cancel,
  // Reset, zoom out, zoom label, zoom in. width: the window's client width.
  Rows FrameRows(int32_t width, const std::string& title, int32_t filter, int32_t previewHeight = 210);
  // The same with the operation's title.
  Rows FrameRows(int32_t width, int32_t filter, int32_t previewHeight = 210);
  // Parameter row i at top y: the text box (70, y) with the frame's text
  // settings and the dialog's (Min, Max, Text), the step buttons (115, y)
  // and (127, y), the slider (8, y + 26, 280 x 10) with the dialog's slider
  // text, the debounce timer.
  Rows ParameterRow(int16_t i, int32_t y, std::string_view textBox, std::string_view slider);
  // The same with the limits and start of the operation's value that slider
  // i shows.
  Rows ParameterRow(int16_t i, int32_t y);
  // Design texts of the captions of slider i's value: look + its name or unit.
  std::string NameCaption(int16_t i, std::string_view look) const;
  std::string UnitCaption(int16_t i, std::string_view look) const;
  // Sliders 0, 1 and 2 as the red, green and blue channels' rows at 262,
  // 312 and 362: each name caption in its channel's colour, each unit
  // caption (units given) grey at 144.
  Rows ChannelRows(plat::rt::ControlArray<plat::rt::Label>& names,
                   plat::rt::ControlArray<plat::rt::Label>* units = nullptr);
  // The name caption (8, y + 4, in look), parameter row i at y and the unit
  // caption (144, y + 4, in unitLook) of slider i's value: the row a slider
  // dialog writes for each of its values.
  Rows SliderRows(int16_t i, int32_t y, const char* nameLabel, plat::rt::Label& name, const char* unitLabel,
                  plat::rt::Label& unit, std::string_view look = framedesign::kLabel,
                  std::string_view unitLook = framedesign::kGreyUnit);
  // The value slider i shows (the dialog's operation must have it).
  const mOperations::Param& Shown(int16_t i) const;
  // How many values the sliders show, and value k of the member (in its
  // order), of the operation of the frame's preview id.
  int32_t ShownCount() const;
  const mOperations::Param& OperationValue(size_t k) const;
  // The slider of parameter row i (ParamSliders); a frame without
  // parameter rows lays out none.
  virtual plat::rt::Row SliderRow(int16_t i, plat::rt::Place place, std::string_view text);
  // A slider's design text for limits and a start (Min, Max and Value).
  virtual std::string SliderDesign(int32_t min, int32_t max, int32_t start) const;
  static Rows Join(std::initializer_list<Rows> parts);

  // ---- what a dialog adds ----
  // Writes each parameter's default (inside Loading): by default each
  // slider's value's start.
  virtual void Defaults();
  // Runs the dialog's engine member on the document image with the main
  // engine: by default the preview's member with the preview's values.
  virtual void Apply(cDIB& image, cDIBFilter& engine);
  // Value k of the preview list that no slider shows (check boxes, options,
  // colours).
  virtual plat::rt::Variant OtherValue(size_t k);
  // Whether the initialisation disables the main window (most do).
  virtual bool DisablesMainWindow() const { return true; }
  // What the opener handed over (null before Open).
  plat::rt::Form* MainWindow() const { return mainWindow_; }
  qCanvas* DocumentCanvas() const { return canvas_; }
  // Reads what the dialog needs from outside before the defaults.
  virtual void ReadInputs() {}
  // The dialog's own load code (lists filled, combo boxes hooked …), after the frame's.
  virtual void DialogLoad() {}
  // Whether the dialog reports acceptance: it clears MdlMain::DialogAccepted
  // at its load and sets it on OK after the member.
  virtual bool ReportsAcceptance() const { return false; }

  // ---- handlers ----
  void qmsStyle_ValueChange(int16_t i);
  void qmsStyle_ValueChangeDone(int16_t i);
  void qCanvasSimple1_SetDIBFinish();
  void cmdZoomIn_Click();
  void cmdZoomOut_Click();
  void cmdReset_Click();
  void cmdOK_Click();
  void cmdCancel_Click();
  void tmrFilter_Timer(int16_t i);
  void txtStyle_Change(int16_t i);
  void btnNumber_Click(int16_t j);
  void Form_Load();
  void Form_Unload(int16_t& Cancel);
  // The zoom buttons and label for ZoomIndex; writeScale: set the preview's zoom too.
  void ShowStep(bool writeScale);

 private:
  bool Typing(int16_t i) const;
  void WriteDefaults();

  plat::rt::Form* mainWindow_ = nullptr;
  qCanvas* canvas_ = nullptr;
  const mOperations::Operation* op_ = nullptr;
};

// The sliders of a dialog: QMacSliderNormal or the bipolar QMacSlider (its
// header gives SliderMin, SliderMax and SliderOutside for it).
inline int32_t SliderMin(const QMacSliderNormal& s) { return s.Min(); }
inline int32_t SliderMax(const QMacSliderNormal& s) { return s.Max(); }
inline int32_t SliderOutside(const QMacSliderNormal& s) { return s.Min() - 1; }
inline std::string SliderDesign(const QMacSliderNormal*, int32_t min, int32_t max, int32_t start) {
  return "Min = " + std::to_string(min) + "  Max = " + std::to_string(max) + "  Value = " + std::to_string(start);
}
// Unqualified, so that the overloads of a slider's own header are found
// wherever it is included.
template <class S> int32_t SliderMinOf(const S& s) { return SliderMin(s); }
template <class S> int32_t SliderMaxOf(const S& s) { return SliderMax(s); }
template <class S> int32_t SliderOutsideOf(const S& s) { return SliderOutside(s); }
template <class S> std::string SliderDesignOf(int32_t min, int32_t max, int32_t start) {
  return SliderDesign(static_cast<const S*>(nullptr), min, max, start);
}

template <class Slider>
class ParamSliders : public ParamDialog {
 public:
  plat::rt::ControlArray<Slider> qmsStyle;

  int32_t SliderValue(int16_t i) override { return qmsStyle(i).Value(); }
  void SliderValue(int16_t i, int32_t v) override { qmsStyle(i).Value(v); }
  int32_t SliderMin(int16_t i) override { return SliderMinOf(qmsStyle(i)); }
  int32_t SliderMax(int16_t i) override { return SliderMaxOf(qmsStyle(i)); }
  int32_t SliderOutside(int16_t i) override { return SliderOutsideOf(qmsStyle(i)); }

 protected:
  explicit ParamSliders(const char* name, std::string_view design = "") : ParamDialog(name, design) {
    qmsStyle.Events.ValueChange = [this](int16_t i) { qmsStyle_ValueChange(i); };
    qmsStyle.Events.ValueChangeDone = [this](int16_t i) { qmsStyle_ValueChangeDone(i); };
  }
  plat::rt::Row SliderRow(int16_t i, plat::rt::Place place, std::string_view text) override {
    return plat::rt::Row("qmsStyle", qmsStyle, i, place, text);
  }
  std::string SliderDesign(int32_t min, int32_t max, int32_t start) const override {
    return SliderDesignOf<Slider>(min, max, start);
  }
};
