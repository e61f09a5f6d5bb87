#include "canvas/qCanvasRotate.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas_geometry.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"

using canvasgeom::Nearest;

namespace {

plat::COLORREF Resolve(int32_t c) {
  plat::COLORREF out = static_cast<plat::COLORREF>(c) & 0xFFFFFF;
  plat::OleTranslateColor(static_cast<plat::OLE_COLOR>(c), plat::HPALETTE{}, &out);
  return out;
}

// W x H fitted into A x B, never enlarged.
canvasgeom::Size Fit(int32_t W, int32_t H, int32_t A, int32_t B) {
  if (W <= A && H <= B) return {W, H};
  if (W <= A) return {Nearest(static_cast<double>(W) / H * B), B};
  if (H <= B) return {A, Nearest(static_cast<double>(H) / W * A)};
  if (static_cast<int64_t>(H) * A < static_cast<int64_t>(W) * B) return {A, Nearest(static_cast<double>(H) / W * A)};
  return {Nearest(static_cast<double>(W) / H * B), B};
}

}  // namespace

qCanvasRotate::qCanvasRotate() {
  ScaleMode(3);
  Layout({
      plat::rt::Row("picFrame", picFrame, plat::rt::px(0, 0, 100, 100),
                    "BackColor = &H00E0E0E0  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3"),
      plat::rt::Row("picPaint", picPaint, plat::rt::px(0, 0, 100, 100),
                    "BackColor = &H00FFFFFF  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  Visible = False")
          .In(picFrame),
  });
}

qCanvasRotate::~qCanvasRotate() {
  if (grid_) plat::DeleteObject(grid_);
}

void qCanvasRotate::Terminate() {
  if (grid_) plat::DeleteObject(grid_);
  grid_ = {};
}

void qCanvasRotate::InitProperties() {
  GridSize_ = 8, GridBackColor_ = 0xFFFFFF, GridForeColor_ = 0xCCCCCC, BkBackColor_ = 0xFFFFFF;
  BackColor_ = 0, Angle_ = 0;
  CreateGridBrush();
}

void qCanvasRotate::ReadProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  GridSize_ = b.ReadProperty("GridSize", Variant(int32_t{8})).ToLong();
  GridBackColor_ = b.ReadProperty("GridBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  GridForeColor_ = b.ReadProperty("GridForeColor", Variant(int32_t{0xCCCCCC})).ToLong();
  BkBackColor_ = b.ReadProperty("BkBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  BackColor_ = b.ReadProperty("BackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  Angle_ = b.ReadProperty("Angle", Variant(0.0f)).ToSingle();
  CreateGridBrush();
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

void qCanvasRotate::Angle(float v) {
  Angle_ = v;
  PropertyChanged("Angle");
  RenderRotation();
}

int32_t qCanvasRotate::SW() const { return Nearest(ScaleWidth()); }
int32_t qCanvasRotate::SH() const { return Nearest(ScaleHeight()); }

void qCanvasRotate::SetDIB(const cDIB& DIB) {
  source_ = &DIB;
  srcW_ = DIB.Width();
  srcH_ = DIB.Height();
  srcBits_ = DIB.ColorBit();
  srcDC_ = DIB.hdc();
  x_ = y_ = zw_ = zh_ = 0;
  FitSize();
  PlaceView(zw_, zh_);
  RenderRotation();
  PlaceFrame(zw_, zh_);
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
  const int32_t D = static_cast<int32_t>(std::sqrt(static_cast<double>(srcW_) * srcW_ + static_cast<double>(srcH_) * srcH_));
  const canvasgeom::Size f1 = Fit(srcW_, srcH_, SW(), SH());
  const int32_t k = std::max(D - std::max(srcW_, srcH_), 0);
  const int32_t SW2 = SW() - k, SH2 = SH() - k;
  if (SW2 < 1 || SH2 < 1) {
    zw_ = Nearest(f1.width / std::sqrt(2.0));
    zh_ = Nearest(f1.height / std::sqrt(2.0));
    return;
  }
  const canvasgeom::Size f2 = Fit(srcW_, srcH_, SW2, SH2);
  zw_ = f2.width;
  zh_ = f2.height;
}

void qCanvasRotate::PlaceView(int32_t w, int32_t h) {
  x_ = Nearest((SW() - w) / 2.0);
  y_ = Nearest((SH() - h) / 2.0);
  if (picPaint.Loaded())
    picPaint.Move(0, 0, static_cast<float>(std::min(w, SW())), static_cast<float>(std::min(h, SH())));
}

void qCanvasRotate::PlaceFrame(int32_t w, int32_t h) {
  if (!picFrame.Loaded()) return;
  picFrame.Move(static_cast<float>(std::max(x_, 0)), static_cast<float>(std::max(y_, 0)),
                static_cast<float>(SW() > w ? w : SW()), static_cast<float>(SH() > h ? h : SH()));
}

void qCanvasRotate::Resize() {
  PlaceFrame(zw_, zh_);
  if (!picPaint.Loaded()) return;
  picPaint.Visible(false);
  if (srcW_ > 0) {
    PlaceView(zw_, zh_);
    RenderRotation();
  }
  picPaint.Visible(true);
}

void qCanvasRotate::RenderRotation() {
  if (srcW_ <= 0 || !source_) return;
  const int32_t w = zw_, h = zh_;
  if (rotated_.Create(std::max(w, 1), std::max(h, 1), srcBits_)) {
    rotated_.events = {};
    Stretch(rotated_.hdc(), 0, 0, 0, 0, srcW_, srcH_, w, h);
  }
  cDIBFilter engine;
  engine.DIBRotate(rotated_, true, Angle_, static_cast<uint32_t>(BackColor_));
  const int32_t rw = rotated_.Width(), rh = rotated_.Height();
  PlaceView(rw, rh);
  if (picPaint.Loaded()) {
    FillTransparencyGrid(picPaint.hDC(), rw, rh);
    PlaceFrame(rw, rh);
    rotated_.Paint(picPaint.hDC(), 0, 0);
    picPaint.Refresh();
  }
}

void qCanvasRotate::CreateGridBrush() {
  if (grid_) plat::DeleteObject(grid_);
  grid_ = {};
  const int32_t g = std::clamp(GridSize_, 1, 256);
  cDIB cell;
  if (!cell.Create(2 * g, 2 * g, 24)) return;
  const plat::RECT a{0, 0, g, g}, b{g, g, 2 * g, 2 * g}, c{g, 0, 2 * g, g}, d{0, g, g, 2 * g};
  plat::HBRUSH bf = plat::CreateSolidBrush(Resolve(GridForeColor_)), bb = plat::CreateSolidBrush(Resolve(GridBackColor_));
  plat::FillRect(cell.hdc(), &a, bf);
  plat::FillRect(cell.hdc(), &b, bf);
  plat::FillRect(cell.hdc(), &c, bb);
  plat::FillRect(cell.hdc(), &d, bb);
  plat::DeleteObject(bf);
  plat::DeleteObject(bb);
  plat::HBITMAP bmp = plat::CreateCompatibleBitmap(cell.hdc(), 2 * g, 2 * g);
  plat::HDC mem = plat::CreateCompatibleDC(cell.hdc());
  plat::HGDIOBJ old = plat::SelectObject(mem, bmp);
  plat::BitBlt(mem, 0, 0, 2 * g, 2 * g, cell.hdc(), 0, 0, plat::SRCCOPY);
  plat::SelectObject(mem, old);
  plat::DeleteDC(mem);
  grid_ = plat::CreatePatternBrush(bmp);
  plat::DeleteObject(bmp);
}

void qCanvasRotate::FillTransparencyGrid(plat::HDC dc, int32_t w, int32_t h) {
  if (srcBits_ != 32 || !grid_) return;
  // From picPaint's own corner, where the picture is drawn.
  const plat::RECT r{0, 0, w, h};
  plat::FillRect(dc, &r, grid_);
}

void qCanvasRotate::AlphaPaintPicture(plat::HDC hdc, int32_t dl, int32_t dt, int32_t dw, int32_t dh, int32_t sl,
                                      int32_t st, int32_t sw, int32_t sh, uint8_t alpha) {
  if (!srcDC_) return;
  if (dw < 0) dw = zw_;
  if (dh < 0) dh = zh_;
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
  if (ScaleFactor == 100) {
    if (srcBits_ == 32) AlphaPaintPicture(hdc, x, y, w, h, xSrc, ySrc, w, h, 255);
    else plat::BitBlt(hdc, x, y, w, h, srcDC_, xSrc, ySrc, plat::SRCCOPY);
    return;
  }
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
