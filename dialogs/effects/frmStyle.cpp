#include "dialogs/effects/frmStyle.h"

#include <utility>

#include "canvas/qCanvas.h"
#include "filters/colour/cDIBFilter_levels.h"
#include "filters/looks/cDIBFilter_chainlooks.h"
#include "filters/looks/cDIBFilter_grainlooks.h"
#include "filters/looks/cDIBFilter_tonelooks.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"
#include "filters/neighbourhood/cDIBFilter_blurvariants.h"
#include "filters/neighbourhood/cDIBFilter_channel_repair.h"
#include "filters/neighbourhood/cDIBFilter_morphology.h"
#include "filters/neighbourhood/cDIBFilter_motion.h"
#include "filters/neighbourhood/cDIBFilter_noise.h"
#include "filters/neighbourhood/cDIBFilter_sharpen.h"
#include "filters/neighbourhood/cDIBFilter_sketch.h"
#include "filters/neighbourhood/cDIBFilter_zoomblur.h"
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

namespace {

// A value the member's parameter cannot hold runs nothing.
template <class T>
bool Fits(int32_t v) {
  return std::in_range<T>(v);
}

}  // namespace

void frmStyle::Apply(cDIB& image, cDIBFilter& e) {
  const int32_t v = qmsStyle(0).Value();
  const auto i16 = static_cast<int16_t>(v);
  const auto u8 = static_cast<uint8_t>(v);
  switch (qCanvasSimple1.Filter()) {
    case 27: FamilyOf<cDIBFilter_channel_repair>(e).RepairChannel(image, v); break;
    case 75: if (Fits<int16_t>(v)) FamilyOf<cDIBFilter_levels>(e).色调分离(image, i16); break;
    case 79:
      if (v == 1) FamilyOf<cDIBFilter_blurvariants>(e).模糊ONE2(image, 1);
      else FamilyOf<cDIBFilter_blur>(e).模糊(image, v);
      break;
    case 81: if (Fits<int16_t>(v)) FamilyOf<cDIBFilter_motion>(e).运动模糊(image, i16, 1); break;
    case 82: FamilyOf<cDIBFilter_zoomblur>(e).BlurZoom(image, v); break;
    case 83: FamilyOf<cDIBFilter_zoomblur>(e).BlurRadian(image, v); break;
    case 86: FamilyOf<cDIBFilter_sharpen>(e).锐化(image, static_cast<float>(v)); break;
    case 88: FamilyOf<cDIBFilter_noise>(e).斑点(image, v, false); break;
    case 89: FamilyOf<cDIBFilter_noise>(e).斑点(image, v, true); break;
    case 90: FamilyOf<cDIBFilter_noise>(e).点化(image, v); break;
    case 93: FamilyOf<cDIBFilter_sketch>(e).素描(image, v); break;
    case 94: FamilyOf<cDIBFilter_sketch>(e).轮廓线_水彩(image, v, 1); break;
    case 95: FamilyOf<cDIBFilter_sketch>(e).轮廓线_炭笔画(image, v, 1); break;
    case 96: FamilyOf<cDIBFilter_sketch>(e).轮廓线_水彩(image, v, 0); break;
    case 97: FamilyOf<cDIBFilter_sketch>(e).轮廓线_炭笔画(image, v, 0); break;
    case 101: FamilyOf<cDIBFilter_morphology>(e).ErodePic(image, v); break;
    case 102: FamilyOf<cDIBFilter_morphology>(e).BlowPic(image, v); break;
    case 103: FamilyOf<cDIBFilter_morphology>(e).Erode(image, v); break;
    case 104: FamilyOf<cDIBFilter_morphology>(e).Dilate(image, v); break;
    case 105: FamilyOf<cDIBFilter_noise>(e).FogPic(image, v); break;
    case 106: FamilyOf<cDIBFilter_noise>(e).RainPic(image, v); break;
    case 121: if (Fits<uint8_t>(v)) FamilyOf<cDIBFilter_grainlooks>(e).LOMO图效(image, u8); break;
    case 122: if (Fits<uint8_t>(v)) FamilyOf<cDIBFilter_tonelooks>(e).旧照片(image, u8); break;
    case 125: if (Fits<uint8_t>(v)) FamilyOf<cDIBFilter_chainlooks>(e).柔软的淡色调(image, u8); break;
    default: break;  // no member: the image stays as it is
  }
}
