// The free-rotation preview: a reduced copy of the image, small enough that
// its rotation fits the control at any angle, rotated by the engine and
// centred, with a checkerboard behind images that have an alpha channel.
#pragma once

#include <cstdint>
#include <functional>

#include "canvas/CanvasView.h"
#include "image/cDIB.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class qCanvasRotate : public CanvasView {
 public:
  struct EventSet {
    std::function<void()> SetDIBFinish;
  } Events;

  qCanvasRotate();
  ~qCanvasRotate() override;

  using CanvasView::BkBackColor;
  void BkBackColor(int32_t v) { BkBackColor_ = v, PropertyChanged("BkBackColor"); }
  int32_t BackColorFill() const { return BackColor_; }
  // The fill colour of the uncovered corners (used at the next rendering).
  void BackColorFill(int32_t v) { BackColor_ = v, PropertyChanged("BackColor"); }
  float Angle() const { return Angle_; }
  void Angle(float v);

  void SetDIB(const cDIB& DIB);
  void Cls();
  void AlphaPaintPicture(plat::HDC hdc, int32_t dl, int32_t dt, int32_t dw, int32_t dh, int32_t sl, int32_t st,
                         int32_t sw, int32_t sh, uint8_t alpha);
  void Paint(plat::HDC hdc, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h,
             int32_t ScaleFactor = 100, int32_t ScaleMode = 0);
  void Stretch(plat::HDC hdc, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t w, int32_t h, int32_t dw,
               int32_t dh, int32_t ScaleMode = 0);

  // What a test reads: the displayed (reduced) size, the rotated image and
  // its offset.
  int32_t ShownWidth() const { return ZoomWidth_; }
  int32_t ShownHeight() const { return ZoomHeight_; }
  const cDIB& Rotated() const { return rotated_; }
  int32_t OffsetX() const { return PicLeft_; }
  int32_t OffsetY() const { return picTop_; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  int32_t ImageWidth() const override { return srcW_; }
  int32_t ImageHeight() const override { return srcH_; }
  bool HasImage() const override { return srcW_ > 0; }
  void Relayout() override;

 private:
  void FitSize();
  void PlaceView(int32_t w, int32_t h);
  void RenderRotation();

  const cDIB* source_ = nullptr;
  int32_t srcW_ = 0, srcH_ = 0, srcBits_ = 0;
  plat::HDC srcDC_{};
  cDIB rotated_;
  int32_t BackColor_ = 0;
  float Angle_ = 0;
};
