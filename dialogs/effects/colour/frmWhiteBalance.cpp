/*
 * Builds the white balance dialog on the parameter frame: a left preview that shows the image
 * unfiltered and a right preview that runs filter 163 with the reference colour. Hovering the left
 * preview reads the document pixel into clpMove and lblRGB. During a left-button drag, each move
 * restarts the 200 ms timer. A tick that still finds the same colour, or the mouse-up, copies the
 * colour to clpNow through Picked, which renders the right preview. Zoom keeps both previews on
 * one scale step, starting once the left preview has its image.
 */
#include "dialogs/effects/colour/frmWhiteBalance.h"

#include <string>

#include "canvas/qCanvas.h"
#include "image/cDIB.h"
#include "platform/gdi/gdi.h"

using namespace plat::rt;

namespace {
const char* const kHeading = "AutoSize = True  BackStyle = 0  ForeColor = &HF01010  ";
}  // namespace

// The frame's window, caption bar, zoom controls, OK and Cancel in this
// dialog's places; no Reset, one timer.
frmWhiteBalance::frmWhiteBalance() : ParamSliders("frmWhiteBalance") {
  const std::string heading(kHeading);
  Rows rows;
  for (Row& r : FrameRows(534, 163, 250)) {
    if (r.name == "Label3") r.text = heading + R"(Caption = "原图")";
    // The left preview keeps the frame's filter number but has filtering switched off, so it shows
    // the image as it is.
    if (r.name == "qCanvasSimple1") r = Row("qCanvasSimple1", qCanvasSimple1, px(8, 24, 250, 250),
                                            "EnableFilter = False  Filter = 163  TabStop = False");
    if (r.name == "shpStyle") r.place = px(7, 23, 252, 252);
    if (r.name == "cmdOK") r.place = px(400, 312, 56, 24);
    if (r.name == "cmdCancel") r.place = px(464, 312, 56, 24);
    // Reset stays in the rows but is hidden.
    if (r.name == "cmdReset") r.text += "  Visible = False";
    if (r.name == "cmdZoomOut") r.place = px(64, 280, 16, 16);
    if (r.name == "lblZoom") r.place = px(80, 282, 104, 12);
    if (r.name == "cmdZoomIn") r.place = px(184, 280, 16, 16);
    rows.push_back(r);
  }
  rows.insert(rows.end(),
              {Row("Label1", Label1, px(273, 8), heading + R"(Caption = "校正效果")"),
               Row("Shape1", Shape1, px(272, 23, 252, 252), "BorderColor = &H707070"),
               Row("qCanvasSimple2", qCanvasSimple2, px(273, 24, 250, 250),
                   "EnableFilter = True  Filter = 163  TabStop = False"),
               Row("lblRGB", lblRGB, px(272, 288),
                   R"(Caption = "R:255 G:255 B:255"  AutoSize = True  BackStyle = 0  ForeColor = &H404040)"),
               Row("clpMove", clpMove, px(400, 280, 57, 25), "Color = &HFFFFFF"),
               Row("clpNow", clpNow, px(464, 280, 57, 25), "Color = &HFFFFFF"),
               Row("tmrFilter", tmrFilter, 0, px(0, 0), "Interval = 200  Enabled = True")});
  Layout(px(534, 369), rows);
  qCanvasSimple1.Events.SetDIBFinish = [this] { SetDIBFinish(); };
  qCanvasSimple1.Events.MouseMove = [this](int32_t X, int32_t Y, int32_t b) { qCanvasSimple1_MouseMove(X, Y, b); };
  qCanvasSimple1.Events.MouseUp = [this](int32_t, int32_t) { qCanvasSimple1_MouseUp(); };
  // Zoom in moves ZoomIndex down toward -7, and zoom out moves it up toward ZoomUBound.
  cmdZoomIn.Events.Click = [this] { Zoom(-1); };
  cmdZoomOut.Events.Click = [this] { Zoom(1); };
  tmrFilter.Events.Timer = [this](int16_t) { tmrFilter_Tick(); };
  // A reference colour chosen in the pad's colour dialog renders as well.
  clpNow.Events.ColorChange = [this] { qCanvasSimple2.SetFilter(PreviewValues()); };
}

void frmWhiteBalance::Open(Form& mainWindow, qCanvas& canvas) {
  document_ = &canvas;
  PendingColor = 0;
  ParamDialog::Open(mainWindow, canvas);
}

// The zoom list of the left preview; no request: until a colour is chosen
// the right preview shows the image uncorrected.
void frmWhiteBalance::SetDIBFinish() {
  // The right preview takes the image only once the left one has it, together with the document's
  // own filter engine.
  if (document_ && document_->uc_DIB) qCanvasSimple2.SetDIB(*document_->uc_DIB, document_->uc_DIBFilter.get());
  FitScale = qCanvasSimple1.ZoomScale();
  ZoomSteps = ZoomStepsFor(FitScale);
  // The dialog starts at the upper end, where zoom out is disabled. Zoom(0) then sets only the
  // buttons and the label, because the previews have not been rescaled.
  ZoomIndex = ZoomUBound();
  Zoom(0);
}

void frmWhiteBalance::Zoom(int32_t step) {
  ZoomIndex += step;
  cmdZoomIn.Enabled(ZoomIndex > -7);
  cmdZoomOut.Enabled(ZoomIndex < ZoomUBound());
  lblZoom.Caption(ZoomText(ZoomStep()));
  // Step 0 refreshes only the buttons and the label. Zoom does no clamping itself: the buttons are
  // disabled at -7 and at ZoomUBound, which keeps ZoomIndex in range.
  if (step != 0) {
    qCanvasSimple1.ZoomScale(ZoomStep());
    qCanvasSimple2.ZoomScale(ZoomStep());
  }
}

// The reference colour.
Variant frmWhiteBalance::OtherValue(size_t) { return static_cast<int32_t>(clpNow.Color()); }

// The right preview only.
void frmWhiteBalance::Picked() {
  clpNow.Color(clpMove.Color());
  qCanvasSimple2.SetFilter(PreviewValues());
  // Setting -1 clears the pending colour, so a tick arriving after this pick does not match and
  // does not pick again.
  PendingColor = -1;
}

void frmWhiteBalance::qCanvasSimple1_MouseMove(int32_t X, int32_t Y, int32_t Button) {
  if (!document_ || !document_->uc_DIB) return;
  // X and Y go straight to the document's DIB, so the colour comes from the document pixel and not
  // from the scaled preview.
  const plat::COLORREF c = plat::GetPixel(document_->uc_DIB->hdc(), X, Y);
  if (c == plat::CLR_INVALID) return;
  clpMove.Color(c);
  // COLORREF keeps red in the low byte: 0x0080FF20 shows R:32 G:255 B:128.
  lblRGB.Caption("R:" + std::to_string(c & 255) + " G:" + std::to_string((c >> 8) & 255) + " B:" +
                 std::to_string((c >> 16) & 255));
  // While the left button drags, disabling and re-enabling the timer restarts it. It therefore
  // ticks 200 ms after the last move, and only if the pointer has rested.
  if (Button == 1) {
    tmrFilter(0).Enabled(false);
    PendingColor = static_cast<int32_t>(c);
    tmrFilter(0).Enabled(true);
  }
}

void frmWhiteBalance::qCanvasSimple1_MouseUp() {
  // The timer stops first so that no tick follows the pick made on release.
  tmrFilter(0).Enabled(false);
  Picked();
}

void frmWhiteBalance::tmrFilter_Tick() {
  // Each tick is one-shot: it picks only if clpMove still holds the colour that the last drag move
  // stored.
  if (static_cast<int32_t>(clpMove.Color()) == PendingColor) Picked();
  tmrFilter(0).Enabled(false);
}
