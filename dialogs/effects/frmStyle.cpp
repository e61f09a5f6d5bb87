#include "dialogs/effects/frmStyle.h"

#include "canvas/qCanvas.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
const char* const kGrey = R"(AutoSize = True  BackStyle = 0  ForeColor = &H707070
                             Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0)  )";
}  // namespace

frmStyle::frmStyle() : ParamSliders("frmStyle") {
  const std::string grey(kGrey);
  Layout(px(370, 357),
         Join({
             FrameRows(370, "", 0),
             {Row("lblName", lblName, px(8, 266), R"(Caption = "设置参数"  AutoSize = True  BackStyle = 0)")},
             ParameterRow(0, 262, R"(Min = 1  Max = 255  Text = "1")", "Min = 0  Max = 100  Value = 0"),
             {Row("lblPercent", lblPercent, px(144, 266), grey + R"(Caption = "%")")},
             {Row("lblInfo", lblInfo, px(8, 304), grey + R"(Caption = "范围:-255～255")")},
             {Row("lblBest", lblBest, px(150, 304), grey + R"(Caption = "最佳:1～5")")},
         }));
  qCanvasSimple1.Events.SetDIBFinish = [this] { qCanvasSimple1_SetDIBFinish(); };
  cmdReset.Events.Click = [this] { cmdReset_Click(); };
}

std::vector<Variant> frmStyle::PreviewValues() { return {qmsStyle(0).Value()}; }

// ---------------------------------------------------------------- opening

void OpenStyle(frmStyle& d, Form& mainWindow, qCanvas& canvas, const StyleSettings& s) {
  Load(d);
  d.main_ = &mainWindow;
  d.lblInfo.Caption(s.info);
  d.lblBest.Caption(s.best);
  d.txtStyle(0).Min(s.textMin);
  d.txtStyle(0).Max(s.textMax);
  d.txtStyle(0).Text(s.text);
  // Each of these previews through the slider's events: the list waits in
  // the preview canvas until SetDIB brings the image.
  d.qmsStyle(0).Min(s.min);
  d.qmsStyle(0).Max(s.max);
  d.qmsStyle(0).Value(s.value);
  d.lblName.Caption(s.name);
  d.lblPercent.Caption(s.unit);
  d.QHead1.Caption(s.title);
  d.qCanvasSimple1.Filter(s.filter);
  d.Open(mainWindow, canvas);
}

void frmStyle::ShowZoom(bool writeScale) {
  cmdZoomIn.Enabled(ZoomIndex > -7);
  cmdZoomOut.Enabled(ZoomIndex < ZoomUBound());
  lblZoom.Caption(ZoomText(ZoomStep()));
  if (writeScale) qCanvasSimple1.ZoomScale(ZoomStep());
}

// The zoom steps only: the opener's sets have already previewed.
void frmStyle::qCanvasSimple1_SetDIBFinish() {
  FitScale = qCanvasSimple1.ZoomScale();
  ZoomSteps = ZoomStepsFor(FitScale);
  ZoomIndex = ZoomUBound();
  ShowZoom(false);
  OpeningValue = qmsStyle(0).Value();
  if (main_) main_->Enabled(false);
}

// Back to the fit step and the opening value; a changed value previews
// through the slider's events, an unchanged one not at all.
void frmStyle::cmdReset_Click() {
  ZoomIndex = ZoomUBound();
  ShowZoom(true);
  qmsStyle(0).Value(OpeningValue);
}

// ---------------------------------------------------------------- OK

// The member of the preview filter, with the slider's value; a filter without
// one leaves the image as it is.
void frmStyle::Apply(cDIB& image, cDIBFilter& e) {
  mOperations::RunDialogRow(qCanvasSimple1.Filter(), e, image, qmsStyle(0).Value());
}
