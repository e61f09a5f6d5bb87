/*
 * Shows a reduced copy of an image rotated by Angle_, sized so that its rotation fits the view.
 * SetDIB keeps the caller's DIB by pointer along with its size, depth and DC. FitSize then chooses
 * the reduced size, and RenderRotation stretches the source into rotated_, rotates it in place
 * through the engine and centres the result; Angle and Relayout repeat this rendering. The
 * caller's DIB must stay alive and keep its DC while the control draws, since Stretch and Paint
 * read srcDC_ directly. 32-bit sources are blended with per-pixel alpha over a checkerboard.
 */
#include "canvas/qCanvasRotate.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas_geometry.h"
#include "canvas/mEngine.h"
#include "filters/frame/cDIBFilter_rotate.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"

using canvasgeom::Nearest;

namespace {

// W x H fitted into A x B, never enlarged.
canvasgeom::Size Fit(int32_t W, int32_t H, int32_t A, int32_t B) {
  // Keeps the aspect ratio: 400 x 300 into 200 x 200 fits neither side, and since 300·200 is less
  // than 400·200 the width decides, giving 200 x 150.
  if (W <= A && H <= B) return {W, H};
  if (W <= A) return {Nearest(static_cast<double>(W) / H * B), B};
  if (H <= B) return {A, Nearest(static_cast<double>(H) / W * A)};
  if (static_cast<int64_t>(H) * A < static_cast<int64_t>(W) * B) return {A, Nearest(static_cast<double>(H) / W * A)};
  return {Nearest(static_cast<double>(W) / H * B), B};
}

}  // namespace

qCanvasRotate::qCanvasRotate() {
  Layout(ViewRows("BackColor = &H00E0E0E0  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3"));
}

qCanvasRotate::~qCanvasRotate() = default;

void qCanvasRotate::InitProperties() {
  GridSize_ = 8, GridBackColor_ = 0xFFFFFF, GridForeColor_ = 0xCCCCCC, BkBackColor_ = 0xFFFFFF;
  BackColor_ = 0, Angle_ = 0;
  MakeCheckerBrush();
}

void qCanvasRotate::ReadProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  GridSize_ = b.ReadProperty("GridSize", Variant(int32_t{8})).ToLong();
  GridBackColor_ = b.ReadProperty("GridBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  GridForeColor_ = b.ReadProperty("GridForeColor", Variant(int32_t{0xCCCCCC})).ToLong();
  BkBackColor_ = b.ReadProperty("BkBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  BackColor_ = b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  Angle_ = b.ReadProperty("Angle", Variant(0.0f)).ToSingle();
  MakeCheckerBrush();
  BackColor(static_cast<uint32_t>(BkBackColor_));
}

void qCanvasRotate::WriteProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  b.WriteProperty("GridSize", Variant(GridSize_), Variant(int32_t{8}));
  b.WriteProperty("GridBackColor", Variant(GridBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("GridForeColor", Variant(GridForeColor_), Variant(int32_t{0xCCCCCC}));
  b.WriteProperty("BkBackColor", Variant(BkBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("BackColor", Variant(BackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("Angle", Variant(Angle_), Variant(0.0f));
}

// Setting the angle renders again at once, whereas BackColorFill only stores its colour.
void qCanvasRotate::Angle(float v) {
  Angle_ = v;
  PropertyChanged("Angle");
  RenderRotation();
}

void qCanvasRotate::SetDIB(const cDIB& DIB) {
  source_ = &DIB;
  srcW_ = DIB.Width();
  srcH_ = DIB.Height();
  srcBits_ = DIB.ColorBit();
  srcDC_ = DIB.hdc();
  // The offsets and zoomed size are reset before FitSize, which leaves them at zero when there is
  // no DC or no width.
  PicLeft_ = picTop_ = ZoomWidth_ = ZoomHeight_ = 0;
  FitSize();
  PlaceView(ZoomWidth_, ZoomHeight_);
  RenderRotation();
  PlaceFrame();
  if (picFrame.Loaded()) {
    picFrame.Visible(true);
    picPaint.Visible(true);
  }
  if (Events.SetDIBFinish) Events.SetDIBFinish();
}

void qCanvasRotate::Cls() {
  rotated_.Destroy();
  if (picPaint.Loaded()) {
    picPaint.Cls();
    picFrame.Visible(false);
  }
}

void qCanvasRotate::FitSize() {
  if (!srcDC_ || srcW_ < 1) return;
  // D is the diagonal and k is how far it exceeds the longer side; the view is shrunk by k before
  // fitting. A 300 x 400 source has D 500 and k 100, so in a 400 x 400 view it is fitted into 300
  // x 300, giving 225 x 300.
  const int32_t D = static_cast<int32_t>(std::sqrt(static_cast<double>(srcW_) * srcW_ + static_cast<double>(srcH_) * srcH_));
  const canvasgeom::Size f1 = Fit(srcW_, srcH_, vw(), vh());
  const int32_t k = std::max(D - std::max(srcW_, srcH_), 0);
  const int32_t SW2 = vw() - k, SH2 = vh() - k;
  if (SW2 < 1 || SH2 < 1) {
    // When the view is no larger than k, the plain fit is reduced by the square root of two
    // instead.
    ZoomWidth_ = Nearest(f1.width / std::sqrt(2.0));
    ZoomHeight_ = Nearest(f1.height / std::sqrt(2.0));
    return;
  }
  const canvasgeom::Size f2 = Fit(srcW_, srcH_, SW2, SH2);
  ZoomWidth_ = f2.width;
  ZoomHeight_ = f2.height;
}

void qCanvasRotate::PlaceView(int32_t w, int32_t h) {
  // Centres by halving the spare room, which is negative when the picture is larger than the view;
  // picPaint is sized to the picture but no larger than the view.
  PicLeft_ = Nearest((vw() - w) / 2.0);
  picTop_ = Nearest((vh() - h) / 2.0);
  if (picPaint.Loaded())
    picPaint.Move(0, 0, static_cast<float>(std::min(w, vw())), static_cast<float>(std::min(h, vh())));
}

void qCanvasRotate::Relayout() {
  PlaceView(ZoomWidth_, ZoomHeight_);
  RenderRotation();
}

void qCanvasRotate::RenderRotation() {
  if (srcW_ <= 0 || !source_) return;
  const int32_t w = ZoomWidth_, h = ZoomHeight_;
  // The reduced copy is at least 1 x 1 and keeps the source's depth; its event handlers are
  // cleared before the source is stretched into it.
  if (rotated_.Create(std::max(w, 1), std::max(h, 1), srcBits_)) {
    rotated_.events = {};
    Stretch(rotated_.hdc(), 0, 0, 0, 0, srcW_, srcH_, w, h);
  }
  const mEngine::Ptr engine = mEngine::New();
  // The engine rotates rotated_ in place and fills the uncovered corners with BackColor_; the view
  // is then placed for whatever size rotated_ has afterwards.
  FamilyOf<cDIBFilter_rotate>(*engine).DIBRotate(rotated_, true, Angle_, static_cast<uint32_t>(BackColor_));
  const int32_t rw = rotated_.Width(), rh = rotated_.Height();
  PlaceView(rw, rh);
  if (picPaint.Loaded()) {
    // From picPaint's own corner, where the picture is drawn.
    if (srcBits_ == 32) FillChecker(picPaint.hDC(), plat::RECT{0, 0, rw, rh});
    PlaceFrameAt(PicLeft_, picTop_, rw, rh);
    rotated_.Paint(picPaint.hDC(), 0, 0);
    picPaint.Refresh();
  }
}

void qCanvasRotate::AlphaPaintPicture(plat::HDC hdc, int32_t dl, int32_t dt, int32_t dw, int32_t dh, int32_t sl,
                                      int32_t st, int32_t sw, int32_t sh, uint8_t alpha) {
  if (!srcDC_) return;
  // Negative sizes stand for defaults: the destination takes the reduced size and the source the
  // full image size. The blend multiplies per-pixel alpha by the constant alpha.
  if (dw < 0) dw = ZoomWidth_;
  if (dh < 0) dh = ZoomHeight_;
  if (sw < 0) sw = srcW_;
  if (sh < 0) sh = srcH_;
  plat::BLENDFUNCTION bf{plat::AC_SRC_OVER, 0, alpha, plat::AC_SRC_ALPHA};
  plat::AlphaBlend(hdc, dl, dt, dw, dh, srcDC_, sl, st, sw, sh, bf);
}

void qCanvasRotate::Paint(plat::HDC hdc, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h,
                          int32_t ScaleFactor, int32_t) {
  if (!srcDC_ || srcW_ <= 0) return;
  if (w <= 0) w = srcW_;
  if (h <= 0) h = srcH_;
  // ScaleFactor is a percentage, so w 200 at 50 gives a 100-pixel destination; at 100 the pixels
  // are copied unscaled.
  if (ScaleFactor == 100) {
    if (srcBits_ == 32) AlphaPaintPicture(hdc, x, y, w, h, xSrc, ySrc, w, h, 255);
    else plat::BitBlt(hdc, x, y, w, h, srcDC_, xSrc, ySrc, plat::SRCCOPY);
    return;
  }
  // Scaled painting uses HALFTONE here, while Stretch uses COLORONCOLOR.
  plat::SetStretchBltMode(hdc, plat::HALFTONE);
  const int32_t dw = Nearest(w * ScaleFactor / 100.0), dh = Nearest(h * ScaleFactor / 100.0);
  if (srcBits_ == 32) AlphaPaintPicture(hdc, x, y, dw, dh, xSrc, ySrc, w, h, 255);
  else plat::StretchBlt(hdc, x, y, dw, dh, srcDC_, xSrc, ySrc, w, h, plat::SRCCOPY);
}

void qCanvasRotate::Stretch(plat::HDC hdc, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h,
                            int32_t dw, int32_t dh, int32_t) {
  if (!srcDC_ || srcW_ <= 0) return;
  if (w <= 0) w = srcW_;
  if (h <= 0) h = srcH_;
  // Zero or negative sizes take the source's full size, so a call with all four defaulted copies
  // the source 1:1.
  if (dw <= 0) dw = srcW_;
  if (dh <= 0) dh = srcH_;
  if (w == dw && h == dh) {
    if (srcBits_ == 32) AlphaPaintPicture(hdc, x, y, w, h, xSrc, ySrc, w, h, 255);
    else plat::BitBlt(hdc, x, y, w, h, srcDC_, xSrc, ySrc, plat::SRCCOPY);
    return;
  }
  plat::SetStretchBltMode(hdc, plat::COLORONCOLOR);
  if (srcBits_ == 32) AlphaPaintPicture(hdc, x, y, dw, dh, xSrc, ySrc, w, h, 255);
  else plat::StretchBlt(hdc, x, y, dw, dh, srcDC_, xSrc, ySrc, w, h, plat::SRCCOPY);
}
