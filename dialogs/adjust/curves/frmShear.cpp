#include "dialogs/adjust/curves/frmShear.h"

#include <cstring>

#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/frame/cDIBFilter_modes.h"
#include "image/cDIB.h"

using namespace plat;
using namespace plat::rt;

namespace {


// The frame's row of that name, moved right by dx.
Row Moved(const std::vector<Row>& rows, const char* name, double dx) {
  for (Row r : rows)
    if (r.name == name) {
      r.place.x += dx;
      return r;
    }
  return rows.front();
}

}  // namespace

frmShear::frmShear() : ParamSliders("frmShear") {
  // The curve editor at the top left, the frame's preview and buttons beside it.
  const Rows frame = FrameRows(370, "切变", 107, 262);
  const double dx = 272;
  Layout(px(642, 372),
         {
             Row("QHead1", QHead1, px(0, 0, 642, 24), R"(Caption = "切变"  ScanLine = True  TabStop = False)"),
             Row("qShearPanel1", qShearPanel1, px(8, 24, 262, 262), ""),
             Row("optMode", optMode, 0, px(8, 318, 80, 18), std::string(framedesign::kWhiteOption) + R"(Caption = "折回"  Value = True)"),
             Row("optMode", optMode, 1, px(96, 318, 120, 18), std::string(framedesign::kWhiteOption) + R"(Caption = "重复边缘像素")"),
             Row("Label1", Label1, px(8, 298), std::string(framedesign::kBlueLabel) + R"(Caption = "未定义区域")"),
             Moved(frame, "qCanvasSimple1", dx),
             Moved(frame, "shpStyle", dx),
             Moved(frame, "Label3", dx),
             Moved(frame, "lblZoom", dx),
             Moved(frame, "cmdZoomOut", dx),
             Moved(frame, "cmdZoomIn", dx),
             Moved(frame, "cmdReset", dx),
             Moved(frame, "cmdOK", dx),
             Moved(frame, "cmdCancel", dx),
             Row("tmrFilter", tmrFilter, 0, px(0, 0), "Interval = 200  Enabled = False"),
         });
  qCanvasSimple1.Events.SetDIBFinish = [this] { SetDIBFinish(); };
  cmdReset.Events.Click = [this] { Reset(); };
  tmrFilter.Events.Timer = [this](int16_t) { tmrFilter_Tick(); };
  optMode.Events.Click = [this](int16_t i) { optMode_Click(i); };
  qShearPanel1.Events.PolyChange = [this] { PolyChange(); };
  qShearPanel1.Events.PolyChangeDone = [this] { PolyChangeDone(); };
}

uint8_t frmShear::FillMode() const {
  return optMode.Count() > 1 && optMode(1).Value() ? ShearFills::RepeatEdge : ShearFills::Wrap;
}

void frmShear::Fetch() {
  qShearPanel1.GetPolyArr(offsets_);
  ++generation_;
}

// Zoom steps as the frame makes them, the editor's output size and the
// offsets for it (an untouched curve: no shift); no preview until a change.
void frmShear::SetDIBFinish() {
  FitScale = qCanvasSimple1.ZoomScale();
  ZoomSteps = ZoomStepsFor(FitScale);
  ZoomIndex = ZoomUBound();
  ShowStep(false);
  generation_ = 0;
  pending_ = 0;
  qShearPanel1.SetOutSize(qCanvasSimple1.OriginFilterWidth(), qCanvasSimple1.OriginFilterHeight());
  Fetch();
  if (MainWindow()) MainWindow()->Enabled(false);
}

// A copy of exactly OriginFilterHeight offsets, their count, the fill mode.
std::vector<Variant> frmShear::PreviewValues() {
  const int32_t n = std::max(qCanvasSimple1.OriginFilterHeight(), 0);
  Variant::Bytes b(static_cast<size_t>(n) * 4, 0);
  std::memcpy(b.data(), offsets_.data(), std::min(offsets_.size(), static_cast<size_t>(n)) * 4);
  return {Variant(std::move(b)), Variant(n), Variant(static_cast<int16_t>(FillMode()))};
}

void frmShear::PolyChange() {
  tmrFilter(0).Enabled(false);
  Fetch();
  pending_ = static_cast<int64_t>(generation_);
  tmrFilter(0).Enabled(true);
}

void frmShear::PolyChangeDone() {
  if (static_cast<int64_t>(generation_) != pending_) {
    Fetch();
    Preview();
  } else if (tmrFilter(0).Enabled()) {
    Fetch();
    Preview();
    tmrFilter(0).Enabled(false);
  }
  pending_ = -1;
}

void frmShear::tmrFilter_Tick() {
  if (static_cast<int64_t>(generation_) == pending_) {
    Preview();
    pending_ = -1;
  }
  tmrFilter(0).Enabled(false);
}

// While a preview is pending the click only changes the mode it will use.
void frmShear::optMode_Click(int16_t) {
  if (pending_ != -1) return;
  Fetch();
  Preview();
}

void frmShear::Reset() {
  ZoomIndex = ZoomUBound();
  ShowStep(true);
  qShearPanel1.IniAdjustArr();
}
