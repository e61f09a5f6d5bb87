// The view every canvas shares: a frame picture box holding the paint
// surface, the zoomed size of the image (a set scale or the fit), the
// picture's offset in the control, the part of the image the view shows,
// scrolling to an image point, and the checkerboard behind alpha images.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas/canvas_geometry.h"
#include "image/cDIB.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class CanvasView : public plat::rt::UserControl {
 public:
  plat::rt::PictureBox picFrame, picPaint;

  CanvasView();
  ~CanvasView() override;

  int32_t BkBackColor() const { return BkBackColor_; }
  int32_t GridSize() const { return GridSize_; }
  void GridSize(int32_t v) { GridSize_ = v, PropertyChanged("GridSize"); }
  int32_t GridForeColor() const { return GridForeColor_; }
  void GridForeColor(int32_t v) { GridForeColor_ = v, PropertyChanged("GridForeColor"); }
  int32_t GridBackColor() const { return GridBackColor_; }
  void GridBackColor(int32_t v) { GridBackColor_ = v, PropertyChanged("GridBackColor"); }

 protected:
  // The image the view shows.
  virtual int32_t ImageWidth() const = 0;
  virtual int32_t ImageHeight() const = 0;
  virtual bool HasImage() const = 0;
  // Lays the view out again and repaints after the control's size changed.
  virtual void Relayout() = 0;

  // The frame's row (its design text given) and the paint surface's inside it.
  std::vector<plat::rt::Row> ViewRows(std::string_view frameDesign);
  // The control's inner size in pixels.
  int32_t vw() const;
  int32_t vh() const;

  // The mean of the two axes' display ratios; 0 without an image.
  float RealScale() const;
  // The set scale, or while fitting the real one.
  float ZoomScale() const { return ZoomScale_ > 0 ? ZoomScale_ : RealScale(); }
  // The picture's offset in the control and its zoomed size.
  int32_t PicLeft() const { return PicLeft_; }
  int32_t picTop() const { return picTop_; }
  int32_t ZoomWidth() const { return ZoomWidth_; }
  int32_t ZoomHeight() const { return ZoomHeight_; }
  // The zoomed size from the set scale or, at scale 0, the fit to the view;
  // true when it fitted (the host raises its ZoomChange).
  bool UpdateZoomSize();
  // Sizes the paint surface and places the picture (keepScroll: keeps the
  // image point at the view's corner from prevScale to the new scale).
  void PlaceView(bool keepScroll, float prevScale);
  // The frame over the part of the control the picture covers.
  void PlaceFrame() { PlaceFrameAt(PicLeft_, picTop_, ZoomWidth_, ZoomHeight_); }
  void PlaceFrameAt(int32_t left, int32_t top, int32_t w, int32_t h);
  // Scrolls so that image point x, y comes to the view's corner where the
  // picture is larger than the paint surface.
  void ScrollTo(int32_t x, int32_t y);
  // The part of the image the view shows, one span per axis.
  canvasgeom::Span ViewSpanX() const;
  canvasgeom::Span ViewSpanY() const;
  // The picture's rectangle in paint-surface pixels (the checkerboard's).
  plat::RECT PictureRect() const;
  // Resize: the frame placed, the paint surface hidden while Relayout runs.
  void Resize() override;
  void Terminate() override;

  // The checkerboard brush of GridSize, GridForeColor and GridBackColor
  // (system colours resolved), aligned to the surface's origin.
  void MakeCheckerBrush();
  // Fills r of dc with it; when dc is the device context of rows (a 24-bit
  // image), the pattern is written straight into its rows, to the same result.
  void FillChecker(plat::HDC dc, const plat::RECT& r, cDIB* rows = nullptr);
  static plat::COLORREF Resolve(int32_t colour);

  float ZoomScale_ = 0;
  int32_t ZoomWidth_ = 0, ZoomHeight_ = 0, PicLeft_ = 0, picTop_ = 0;
  int32_t BkBackColor_ = 0xFFFFFF, GridSize_ = 8, GridForeColor_ = 0xCCCCCC, GridBackColor_ = 0xFFFFFF;
  plat::HBRUSH CheckerBrush_{};
  plat::COLORREF checkerFore_ = 0xCCCCCC, checkerBack_ = 0xFFFFFF;
  int32_t checkerSize_ = 8;
};
