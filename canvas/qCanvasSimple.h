// The preview canvas of the parameter dialogs: shows a caller's image through
// a bitmap laid over its pixel memory (no copy), zoomed and pannable, and
// renders the preview of one effect into a working image by one of three
// strategies (whole image, visible rectangle, screen scale). The working
// image is the canvas's own unless it shares one with sibling previews.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "canvas/CanvasView.h"
#include "canvas/canvas_geometry.h"
#include "canvas/mEngine.h"
#include "image/cDIB.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/core/variant.h"
#include "platform/runtime/usercontrol.h"

class cDIBFilter;

class qCanvasSimple : public CanvasView {
 public:
  struct EventSet {
    std::function<void(int32_t X, int32_t Y, int32_t Button)> MouseMove;
    std::function<void(int32_t X, int32_t Y)> MouseUp;
    std::function<void(int32_t, int32_t, int32_t, int32_t)> ClipChange;
    std::function<void(int32_t, int32_t, int32_t, int32_t)> FocusChange;
    std::function<void()> ZoomChange;
    std::function<void()> SetDIBFinish;
  } Events;

  // The preview dispatch: runs the effect of Filter() on the working image
  // with the stored parameter list and the canvas's own engine; false when
  // the values do not fit. By default the preview filter table.
  std::function<bool(qCanvasSimple& canvas, cDIB& work)> Dispatch;

  qCanvasSimple();
  ~qCanvasSimple() override;

  int32_t OriginFilterWidth() const { return pr_ - pl_ + 1; }
  int32_t OriginFilterHeight() const { return pb_ - pt_ + 1; }
  int32_t OriginWidth() const { return OriginWidth_; }
  int32_t OriginHeight() const { return OriginHeight_; }
  bool EnableFilter() const { return EnableFilter_; }
  void EnableFilter(bool v) { EnableFilter_ = v, PropertyChanged("EnableFilter"); }
  int32_t Filter() const { return Filter_; }
  // Setting the id also sets how the preview runs, as the id's row in the
  // table of operations says (an id without a row keeps it).
  void Filter(int32_t v);
  // 0 screen scale, 1 visible part at full size, 2 whole image.
  int32_t PreviewClass() const { return PreviewClass_; }
  using CanvasView::ZoomScale;
  void ZoomScale(float v);
  using CanvasView::BkBackColor;
  void BkBackColor(int32_t v) { BkBackColor_ = v, PropertyChanged("BkBackColor"); }

  // Keeps a copy of the values, then renders with a rerun.
  void SetFilter(std::vector<plat::rt::Variant> pStyle);
  const std::vector<plat::rt::Variant>& Params() const { return params_; }
  int32_t PicLeftSrc() const;
  int32_t PictopSrc() const;
  void Cls();
  void SetDIB(const cDIB& DIB, const cDIBFilter* pFilter = nullptr);
  void AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                         int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                         int32_t lSrcHeight, int32_t lConstantAlpha = 255);
  void Paint(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth, int32_t nHeight,
             int32_t ScaleFactor = 100, int32_t ScaleMode = 0);
  void Stretch(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth, int32_t nHeight,
               int32_t dWidth, int32_t dHeight, int32_t ScaleMode = 0);
  using CanvasView::RealScale;
  void SetRealPosition(int32_t x, int32_t y);

  // Previews built one after another (a dialog's row of them on one
  // source) can share one working image instead of a whole-image copy each:
  // this canvas renders into with's. Each keeps what it last showed, so a
  // repaint of the same view needs no run; another view runs the effect
  // again once a sibling has rendered into the shared image.
  void ShareWorkImage(qCanvasSimple& with);

  // What a host or test reads.
  cDIBFilter& Engine() { return *engine_; }
  // The working image with this canvas's last result (run again when a
  // sibling has rendered since); null when there is none.
  cDIB* WorkImage();
  using CanvasView::PicLeft;
  using CanvasView::picTop;
  using CanvasView::ZoomWidth;
  using CanvasView::ZoomHeight;
  // Renders the view: with rerun a whole-image preview runs its effect
  // again; plain shows the source unfiltered.
  void RenderPreview(bool rerun, bool plain);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Terminate() override;
  int32_t ImageWidth() const override { return OriginWidth_; }
  int32_t ImageHeight() const override { return OriginHeight_; }
  bool HasImage() const override { return marker_ && OriginWidth_ > 0 && OriginHeight_ > 0; }
  void Relayout() override;

 private:
  void UpdateViewSize();
  void DropSource();
  void RunDispatch(cDIB& work);
  // The whole source unscaled in the working image; false when it cannot be made.
  bool CopyWholeSource(cDIB& w);
  // The whole-image preview: the source copied, the effect run on it.
  void RunWholeImage();
  // Marks the working image as last written by this canvas.
  void Wrote() { wrote_ = ++work_->serial; }
  bool Holds() const { return work_->serial == wrote_; }
  void PointerToSource(float x, float y, int32_t& X, int32_t& Y) const;

  // The working image and the count of renderings into it (of every canvas
  // sharing it).
  struct WorkImageSlot {
    cDIB image;
    uint64_t serial = 0;
  };
  std::shared_ptr<WorkImageSlot> work_;
  uint64_t wrote_ = 0;         // the serial of this canvas's last rendering into it
  bool wholeResult_ = false;   // that rendering was a whole-image result
  // With a shared working image: the paint surface after the last
  // whole-image rendering, and the view it showed.
  struct ShownView {
    canvasgeom::Span x, y;
    int32_t w = 0, h = 0;
    bool operator==(const ShownView&) const = default;
  };
  cDIB shown_;
  ShownView shownView_;
  mEngine::Ptr engine_;
  plat::GpBitmap source_{};
  const uint8_t* sourceBits_ = nullptr;  // the caller's pixels and row size, for plain copies
  int64_t sourceStride_ = 0;
  std::vector<uint32_t> sourcePalette_;
  int32_t OriginWidth_ = 0, OriginHeight_ = 0, depth_ = 0;
  bool marker_ = false;
  int32_t pl_ = 0, pt_ = 0, pr_ = 0, pb_ = 0;
  bool pressed_ = false;
  int32_t lastX_ = 0, lastY_ = 0;
  int32_t Filter_ = 0, PreviewClass_ = 0;
  bool EnableFilter_ = false;
  std::vector<plat::rt::Variant> params_;
  plat::ULONG_PTR gdipToken_ = 0;
};
