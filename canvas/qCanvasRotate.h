// The free-rotation preview: a reduced copy of the image, small enough that
// its rotation fits the control at any angle, rotated by the engine and
// centred, with a checkerboard behind images that have an alpha channel.
#pragma once

#include <cstdint>
#include <functional>

#include "image/cDIB.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class qCanvasRotate : public plat::rt::UserControl {
 public:
  struct EventSet {
    std::function<void()> SetDIBFinish;
  } Events;

  plat::rt::PictureBox picFrame, picPaint;

  qCanvasRotate();
  ~qCanvasRotate() override;

  int32_t GridSize() const { return GridSize_; }
  void GridSize(int32_t v) { GridSize_ = v, PropertyChanged("GridSize"); }
  int32_t GridBackColor() const { return GridBackColor_; }
  void GridBackColor(int32_t v) { GridBackColor_ = v, PropertyChanged("GridBackColor"); }
  int32_t GridForeColor() const { return GridForeColor_; }
  void GridForeColor(int32_t v) { GridForeColor_ = v, PropertyChanged("GridForeColor"); }
  int32_t BkBackColor() const { return BkBackColor_; }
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
  int32_t ShownWidth() const { return zw_; }
  int32_t ShownHeight() const { return zh_; }
  const cDIB& Rotated() const { return rotated_; }
  int32_t OffsetX() const { return x_; }
  int32_t OffsetY() const { return y_; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void Terminate() override;

 private:
  int32_t SW() const;
  int32_t SH() const;
  void FitSize();
  void PlaceView(int32_t w, int32_t h);
  void RenderRotation();
  void CreateGridBrush();
  void FillTransparencyGrid(plat::HDC dc, int32_t w, int32_t h);
  void PlaceFrame(int32_t w, int32_t h);

  const cDIB* source_ = nullptr;
  int32_t srcW_ = 0, srcH_ = 0, srcBits_ = 0;
  plat::HDC srcDC_{};
  int32_t zw_ = 0, zh_ = 0, x_ = 0, y_ = 0;
  cDIB rotated_;
  plat::HBRUSH grid_{};
  int32_t GridSize_ = 8, GridBackColor_ = 0xFFFFFF, GridForeColor_ = 0xCCCCCC, BkBackColor_ = 0xFFFFFF,
          BackColor_ = 0;
  float Angle_ = 0;
};
