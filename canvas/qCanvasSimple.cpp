/*
 * Previews an image, optionally with an effect applied, in a view that can be panned and zoomed.
 * SetDIB wraps the caller's DIB pixels in a GDI+ bitmap, takes the effect's process area and lays
 * out the view. RenderPreview draws either the plain source or the result of Dispatch on the
 * working image, in one of three ways chosen by PreviewClass_. The working image lives in a slot
 * that ShareWorkImage can share between canvases; Holds and Wrote track the last writer, and
 * shown_ keeps a screen copy for redrawing a whole-image result. The pointer handlers pan and
 * report source pixels.
 */
#include "canvas/qCanvasSimple.h"

#include "canvas/mOperations.h"
#include "canvas/preview_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "filters/frame/cDIBFilterBase.h"
#include "platform/gdi/syscolor.h"

using namespace plat;
using canvasgeom::Nearest;

qCanvasSimple::qCanvasSimple() {
  Layout(ViewRows("BorderStyle = 0  ScaleMode = 3"));
  // Any button redraws the plain source, but only the left button arms panning; the effect is
  // shown again on release.
  picPaint.Events.MouseDown = [this](int16_t b, int16_t, float x, float y) {
    pressed_ = b == 1;
    lastX_ = Nearest(x);
    lastY_ = Nearest(y);
    RenderPreview(false, true);
  };
  picPaint.Events.MouseMove = [this](int16_t b, int16_t, float x, float y) {
    int32_t X, Y;
    // Every move reports the source pixel under the pointer, whether or not a button is down.
    PointerToSource(x, y, X, Y);
    if (Events.MouseMove) Events.MouseMove(X, Y, b);
    if (b != 1 || !pressed_) return;
    const int32_t px = Nearest(x), py = Nearest(y);
    // Panning applies only along an axis where the zoomed picture is at least as large as the
    // view, keeping the offset between vw() - ZoomWidth_ and 0: a 500-pixel picture in a 300-pixel
    // view pans over -200..0.
    if (ZoomWidth_ >= vw()) PicLeft_ = std::clamp(PicLeft_ + (px - lastX_), std::min(vw() - ZoomWidth_, 0), 0);
    if (ZoomHeight_ >= vh()) picTop_ = std::clamp(picTop_ + (py - lastY_), std::min(vh() - ZoomHeight_, 0), 0);
    RenderPreview(false, true);
    lastX_ = px;
    lastY_ = py;
  };
  picPaint.Events.MouseUp = [this](int16_t b, int16_t, float x, float y) {
    if (b != 1 || !pressed_) return;
    int32_t X, Y;
    PointerToSource(x, y, X, Y);
    if (Events.MouseUp) Events.MouseUp(X, Y);
    pressed_ = false;
    RenderPreview(false, false);
  };
  work_ = std::make_shared<WorkImageSlot>();
  engine_ = mEngine::New();
  // The default effect runner passes the canvas's filter id and parameters to ApplyPreviewFilter.
  Dispatch = [](qCanvasSimple& c, cDIB& work) { return ApplyPreviewFilter(c.Filter(), c.Params(), c.Engine(), work); };
  plat::GdiplusStartupInput in;
  // A zero token marks a failed start, so the destructor calls GdiplusShutdown only after a
  // successful startup.
  if (plat::GdiplusStartup(&gdipToken_, &in, nullptr) != plat::Ok) gdipToken_ = 0;
}

qCanvasSimple::~qCanvasSimple() {
  DropSource();
  if (gdipToken_) plat::GdiplusShutdown(gdipToken_);
}

void qCanvasSimple::Terminate() {
  DropSource();
  CanvasView::Terminate();
}

void qCanvasSimple::DropSource() {
  // Only the GDI+ bitmap is released; the pixel memory it wraps belongs to the source DIB.
  if (source_) plat::GdipDisposeImage(source_);
  source_ = {};
  sourceBits_ = nullptr;
}

// ---------------------------------------------------------------- properties

void qCanvasSimple::Filter(int32_t v) {
  Filter_ = v;
  // How the id's row in the table of operations previews.
  switch (mOperations::PreviewOf(v)) {
    case mOperations::Preview::Screen: PreviewClass_ = 0; break;
    case mOperations::Preview::Visible: PreviewClass_ = 1; break;
    case mOperations::Preview::Whole: PreviewClass_ = 2; break;
    // An id marked Keep leaves the previous preview class in place.
    case mOperations::Preview::Keep: break;
  }
  PropertyChanged("Filter");
}

void qCanvasSimple::InitProperties() {
  GridSize_ = 8;
  GridBackColor_ = 0xFFFFFF;
  GridForeColor_ = 0xCCCCCC;
  MakeCheckerBrush();
}

void qCanvasSimple::ReadProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  engine_ = mEngine::New();
  EnableFilter_ = b.ReadProperty("EnableFilter", Variant(false)).ToBool();
  // Properties go through the setters, so Filter also sets PreviewClass_, and ZoomScale only
  // stores its value while marker_ is false.
  GridSize(b.ReadProperty("GridSize", Variant(int32_t{8})).ToLong());
  GridBackColor(b.ReadProperty("GridBackColor", Variant(int32_t{0xFFFFFF})).ToLong());
  GridForeColor(b.ReadProperty("GridForeColor", Variant(int32_t{0xCCCCCC})).ToLong());
  ZoomScale(b.ReadProperty("ZoomScale", Variant(0.0f)).ToSingle());
  BkBackColor(b.ReadProperty("BkBackColor", Variant(int32_t{0xFFFFFF})).ToLong());
  Filter(b.ReadProperty("Filter", Variant(int32_t{0})).ToLong());
  MakeCheckerBrush();
  BackColor(static_cast<uint32_t>(BkBackColor_));
}

void qCanvasSimple::WriteProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  b.WriteProperty("EnableFilter", Variant(EnableFilter_), Variant(false));
  b.WriteProperty("GridSize", Variant(GridSize_), Variant(int32_t{8}));
  b.WriteProperty("GridBackColor", Variant(GridBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("GridForeColor", Variant(GridForeColor_), Variant(int32_t{0xCCCCCC}));
  b.WriteProperty("ZoomScale", Variant(ZoomScale()), Variant(0.0f));
  b.WriteProperty("BkBackColor", Variant(BkBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("Filter", Variant(Filter_), Variant(int32_t{0}));
}

void qCanvasSimple::ZoomScale(float v) {
  // p is the scale before the change: the fixed zoom if there is one, otherwise the fitted scale.
  // If that was 0 and the size or scale moved, the new scale takes its place before it goes to
  // PlaceView.
  float p = ZoomScale_ > 0 ? ZoomScale_ : RealScale();
  ZoomScale_ = v;
  if (!marker_ || OriginWidth_ <= 0 || OriginHeight_ <= 0) return;
  const int32_t zw = ZoomWidth_, zh = ZoomHeight_;
  const float before = RealScale();
  UpdateViewSize();
  if ((zw != ZoomWidth_ || zh != ZoomHeight_ || before != RealScale()) && p == 0) p = RealScale();
  PlaceView(false, p);
  RenderPreview(false, false);
  PlaceFrame();
}

void qCanvasSimple::SetFilter(std::vector<plat::rt::Variant> pStyle) {
  params_ = std::move(pStyle);
  RenderPreview(true, false);
}

int32_t qCanvasSimple::PicLeftSrc() const {
  if (PicLeft_ >= 0) return 0;
  // Gives the source column at the view's left edge: PicLeft_ -200 at ZoomScale 2 gives 100. In
  // fit mode the ratio of original to zoomed width is used, and a zero width gives 0.
  if (ZoomScale_ > 0) return Nearest(-PicLeft_ / double{ZoomScale_});
  return ZoomWidth_ ? Nearest(-static_cast<double>(PicLeft_) * OriginWidth_ / ZoomWidth_) : 0;
}

int32_t qCanvasSimple::PictopSrc() const {
  if (picTop_ >= 0) return 0;
  if (ZoomScale_ > 0) return Nearest(-picTop_ / double{ZoomScale_});
  return ZoomHeight_ ? Nearest(-static_cast<double>(picTop_) * OriginHeight_ / ZoomHeight_) : 0;
}

void qCanvasSimple::Cls() {
  // A sibling's result in a shared working image stays.
  if (Holds()) {
    work_->image.Destroy();
    Wrote();
  }
  // The screen copy and the whole-result flag belong to this canvas and are cleared in every case.
  wholeResult_ = false;
  shown_.Destroy();
  if (picPaint.Loaded()) {
    picPaint.Cls();
    picFrame.Visible(false);
  }
}

void qCanvasSimple::ShareWorkImage(qCanvasSimple& with) {
  // Adopts the other canvas's slot; with wrote_ reset, this canvas no longer counts as its writer,
  // and it drops its screen copy.
  if (work_ == with.work_) return;
  work_ = with.work_;
  wrote_ = 0;
  wholeResult_ = false;
  shown_.Destroy();
}

cDIB* qCanvasSimple::WorkImage() {
  // Returns null when another canvas wrote the shared image and this one has no whole-image
  // result; when it does have one, the effect is run again over the whole source to refill the
  // slot.
  if (!Holds()) {
    if (!wholeResult_) return nullptr;
    RunWholeImage();
  }
  return &work_->image;
}

// ---------------------------------------------------------------- source

void qCanvasSimple::SetDIB(const cDIB& DIB, const cDIBFilter* pFilter) {
  OriginWidth_ = DIB.Width();
  OriginHeight_ = DIB.Height();
  depth_ = DIB.ColorBit();
  // marker_ records whether the source has a DC; ZoomScale relayouts only once it is set.
  marker_ = static_cast<bool>(DIB.hdc());
  DropSource();
  sourceBits_ = DIB.lpBits();
  sourceStride_ = DIB.widthBytes();
  plat::PixelFormat format{};
  bool known = true;
  switch (depth_) {
    case 32: format = plat::PixelFormat32bppARGB; break;
    case 24: format = plat::PixelFormat24bppRGB; break;
    case 8: format = plat::PixelFormat8bppIndexed; break;
    case 1: format = plat::PixelFormat1bppIndexed; break;
    default: known = false;
  }
  sourceBits_ = DIB.lpBits();
  sourceStride_ = DIB.widthBytes();
  // The GDI+ bitmap is built over the DIB's own rows, so the DIB must keep its pixel memory while
  // the canvas draws. Depths other than 32, 24, 8 and 1 get no bitmap, and the drawing calls then
  // return at once.
  if (known && DIB.lpBits() &&
      plat::GdipCreateBitmapFromScan0(OriginWidth_, OriginHeight_, static_cast<plat::INT>(DIB.widthBytes()), format,
                                      DIB.lpBits(), &source_) == plat::Ok &&
      depth_ <= 8) {
    // Indexed sources are shown with their own colour table.
    plat::RGBQUAD table[256];
    // Reads up to 1 << depth_ entries, which is 256 for 8 bits and 2 for 1 bit, and turns each
    // into an opaque ARGB entry.
    const plat::UINT n = plat::GetDIBColorTable(DIB.hdc(), 0, 1u << depth_, table);
    plat::ColorPalette pal;
    pal.Count = n;
    for (plat::UINT i = 0; i < n; ++i)
      pal.Entries[i] = 0xFF000000u | (uint32_t{table[i].rgbRed} << 16) | (uint32_t{table[i].rgbGreen} << 8) |
                       table[i].rgbBlue;
    if (n) plat::GdipSetImagePalette(source_, &pal);
  }
  if (pFilter) {
    const cDIBFilterBase& f = cDIBFilterBase::Of(*pFilter);
    pl_ = f.rLeft;
    pt_ = f.rTop;
    pr_ = f.rRight;
    pb_ = f.rBottom;
    // A right or bottom edge that is not past its left or top edge means the full extent: rLeft 0
    // and rRight 0 on a 640-wide image make pr_ 639.
    if (pr_ <= pl_) pr_ = OriginWidth_ - 1;
    if (pb_ <= pt_) pb_ = OriginHeight_ - 1;
  }
  // The zoomed size is zeroed before UpdateViewSize, and PlaceView receives 0 as the previous
  // scale.
  ZoomWidth_ = ZoomHeight_ = 0;
  UpdateViewSize();
  PlaceView(false, 0);
  RenderPreview(true, false);
  PlaceFrame();
  if (picFrame.Loaded()) {
    picFrame.Visible(true);
    picPaint.Visible(true);
  }
  if (Events.SetDIBFinish) Events.SetDIBFinish();
}

void qCanvasSimple::AlphaPaintPicture(plat::HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                                      int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                      int32_t lSrcHeight, int32_t) {
  if (!source_) return;
  if (lDestWidth < 0) lDestWidth = ZoomWidth_;
  if (lDestHeight < 0) lDestHeight = ZoomHeight_;
  if (lSrcWidth < 0) lSrcWidth = OriginWidth_;
  if (lSrcHeight < 0) lSrcHeight = OriginHeight_;
  plat::GpGraphics g;
  if (plat::GdipCreateFromHDC(lHDC, &g) != plat::Ok) return;
  // Nearest-neighbour sampling with a half-pixel offset keeps zoomed pixels as sharp blocks.
  plat::GdipSetInterpolationMode(g, plat::InterpolationModeNearestNeighbor);
  plat::GdipSetPixelOffsetMode(g, plat::PixelOffsetModeHalf);
  // The source rectangle starts at OriginHeight_ - lSrcTop and has a negative height, so rows are
  // read in reverse: with OriginHeight_ 100, lSrcTop 10 and height 30, rows 90 down to 60 are
  // used.
  plat::GdipDrawImageRectRectI(g, source_, lDestLeft, lDestTop, lDestWidth, lDestHeight, lSrcLeft,
                               OriginHeight_ - lSrcTop, lSrcWidth, -lSrcHeight, plat::UnitPixel);
  plat::GdipDeleteGraphics(g);
}

void qCanvasSimple::Paint(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth,
                          int32_t nHeight, int32_t ScaleFactor, int32_t) {
  if (!source_) return;
  if (nWidth <= 0) nWidth = OriginWidth_;
  if (nHeight <= 0) nHeight = OriginHeight_;
  // ScaleFactor is a percentage of the source size: 200 pixels at 150 give 300.
  const int32_t dw = Nearest(nWidth * ScaleFactor / 100.0), dh = Nearest(nHeight * ScaleFactor / 100.0);
  AlphaPaintPicture(hDstDC, x, y, dw, dh, xSrc, ySrc, nWidth, nHeight);
}

void qCanvasSimple::Stretch(plat::HDC hDstDC, int32_t x, int32_t y, int32_t xSrc, int32_t ySrc, int32_t nWidth,
                            int32_t nHeight, int32_t dWidth, int32_t dHeight, int32_t) {
  if (!source_) return;
  if (nWidth <= 0) nWidth = OriginWidth_;
  if (nHeight <= 0) nHeight = OriginHeight_;
  // Zero or negative sizes default to the full source, so a call with all four defaulted draws the
  // image 1:1.
  if (dWidth <= 0) dWidth = OriginWidth_;
  if (dHeight <= 0) dHeight = OriginHeight_;
  AlphaPaintPicture(hDstDC, x, y, dWidth, dHeight, xSrc, ySrc, nWidth, nHeight);
}

// ---------------------------------------------------------------- view

void qCanvasSimple::UpdateViewSize() {
  if (UpdateZoomSize() && Events.ZoomChange) Events.ZoomChange();
}

void qCanvasSimple::Relayout() {
  PlaceView(true, 0);
  RenderPreview(true, false);
}

// Adds the part of the picture hidden left of and above the view, divides by the scale and
// truncates: at scale 2 with PicLeft_ -200, pointer x 51 gives 125. The result is clamped to the
// image, and is 0 without a scale.
void qCanvasSimple::PointerToSource(float x, float y, int32_t& X, int32_t& Y) const {
  const double s = RealScale();
  X = s > 0 ? static_cast<int32_t>(std::trunc((Nearest(x) + std::max(0, -PicLeft_)) / s)) : 0;
  Y = s > 0 ? static_cast<int32_t>(std::trunc((Nearest(y) + std::max(0, -picTop_)) / s)) : 0;
  X = std::clamp(X, 0, std::max(OriginWidth_ - 1, 0));
  Y = std::clamp(Y, 0, std::max(OriginHeight_ - 1, 0));
}

void qCanvasSimple::SetRealPosition(int32_t x, int32_t y) {
  // After scrolling, the effect runs again for the new view.
  ScrollTo(x, y);
  RenderPreview(true, false);
}

// ---------------------------------------------------------------- rendering

void qCanvasSimple::RunDispatch(cDIB& work) {
  // A failure of the effect leaves the working image as it is.
  if (Dispatch) Dispatch(*this, work);
}

// A 24-bit source is its rows copied as they stand (what drawing it at 100
// per cent gives), into the working image of the last run when it still has
// the source's size and depth; other depths are drawn into a new image.
bool qCanvasSimple::CopyWholeSource(cDIB& w) {
  if (depth_ == 24 && source_ && sourceBits_) {
    const bool same = w.lpBits() && w.Width() == OriginWidth_ && w.Height() == OriginHeight_ && w.ColorBit() == 24;
    // The previous working image is reused when its size and depth already match.
    if (!same && !w.Create(OriginWidth_, OriginHeight_, depth_)) return false;
    // A matching stride lets the rows be copied in one block, for example 1920 bytes times 480
    // rows is 921600 bytes; otherwise the code falls through to drawing.
    if (w.widthBytes() == sourceStride_) {
      std::memcpy(w.lpBits(), sourceBits_, static_cast<size_t>(sourceStride_) * static_cast<size_t>(OriginHeight_));
      return true;
    }
  } else if (!w.Create(OriginWidth_, OriginHeight_, depth_)) {
    return false;
  }
  Paint(w.hdc(), 0, 0, 0, 0, OriginWidth_, OriginHeight_, 100);
  return true;
}

void qCanvasSimple::RunWholeImage() {
  cDIB& w = work_->image;
  w.events = {};
  const bool copied = CopyWholeSource(w);
  // Wrote is called even when the copy failed, and wholeResult_ records whether a full result now
  // exists.
  Wrote();
  wholeResult_ = copied;
  if (!copied) return;
  // The process area stays in source pixels here because the whole source is the working image.
  cDIBFilterBase::Of(*engine_).SetProcessArea(pl_, pr_, pt_, pb_);
  RunDispatch(w);
}

void qCanvasSimple::RenderPreview(bool rerun, bool plain) {
  if (ZoomWidth_ < 1 || ZoomHeight_ < 1 || !picPaint.Loaded()) return;
  const plat::HDC dc = picPaint.hDC();
  const float s = ZoomScale();
  // For 32-bit images, the checkerboard is painted under the picture rectangle first.
  if (depth_ == 32) FillChecker(dc, PictureRect());
  const int32_t visW = std::min(vw(), ZoomWidth_), visH = std::min(vh(), ZoomHeight_);
  const canvasgeom::Span X = ViewSpanX(), Y = ViewSpanY();
  auto drawPlain = [&] { Stretch(dc, X.dst, Y.dst, X.src, Y.src, X.count, Y.count, X.size, Y.size); };
  cDIB& w = work_->image;
  w.events = {};
  // plain skips the effect, as during a press; otherwise the preview class decides how the effect
  // is run.
  if (plain || !EnableFilter_) {
    drawPlain();
  } else if (PreviewClass_ == 2) {
    // The kept result is drawn again; when a sibling sharing the working
    // image has rendered since, the same view is what this canvas showed,
    // another view needs the effect run again.
    const ShownView view{X, Y, visW, visH};
    // The screen copy is reused only when no rerun was asked, a sibling wrote the slot since, this
    // canvas had a whole result, and the spans and visible size are unchanged.
    if (!rerun && !Holds() && wholeResult_ && shown_.lpBits() && shownView_ == view) {
      plat::BitBlt(dc, 0, 0, visW, visH, shown_.hdc(), 0, 0, plat::SRCCOPY);
    } else {
      // A rerun, or a whole result lost to a sibling, runs the effect over the whole source again
      // before the result is stretched to the view.
      if (rerun || (!Holds() && wholeResult_)) RunWholeImage();
      if (Holds() && w.Width() > 0) {
        w.Stretch(dc, X.dst, Y.dst, X.src, Y.src, X.count, Y.count, X.size, Y.size);
        // The screen copy is taken only while the slot is shared; it is 24 bits when the DC
        // reports fewer than 25 bits, otherwise 32.
        if (work_.use_count() > 1 && shown_.Create(visW, visH, cDIB::GetHDCBit(dc) < 25 ? 24 : 32)) {
          plat::BitBlt(shown_.hdc(), 0, 0, visW, visH, dc, 0, 0, plat::SRCCOPY);
          shownView_ = view;
        }
      }
    }
  } else if (PreviewClass_ == 1 || s > 1) {
    // The Visible class, or any zoom above 1, runs the effect on the visible source span at source
    // resolution, with the area moved into span coordinates. pl_ 50 with X.src 30 gives l 20, and
    // pr_ 400 past a 200-pixel span starting at 30 gives r 200.
    const int32_t l = pl_ > X.src ? pl_ - X.src : 0;
    const int32_t r = pr_ > X.src + X.count ? X.count : pr_ - X.src;
    const int32_t t = pt_ > Y.src ? pt_ - Y.src : 0;
    const int32_t b = pb_ > Y.src + Y.count ? Y.count : pb_ - Y.src;
    // When the process area misses the visible span, the plain source is drawn instead.
    if (r <= l || b <= t || X.count <= 0 || Y.count <= 0) {
      drawPlain();
    } else {
      Wrote();
      wholeResult_ = false;
      if (w.Create(X.count, Y.count, depth_)) {
        Paint(w.hdc(), 0, 0, X.src, Y.src, X.count, Y.count, 100);
        cDIBFilterBase::Of(*engine_).SetProcessArea(l, r, t, b);
        RunDispatch(w);
        w.Stretch(dc, X.dst, Y.dst, 0, 0, X.count, Y.count, X.size, Y.size);
      }
    }
  } else {
    // The Screen class at zoom 1 or below runs the effect on a screen-sized image, so the area is
    // scaled into screen pixels and clamped to the span: pl_ 100 with X.src 0 at zoom 0.5 gives l
    // 50.
    const double z = s;
    const int32_t l = std::clamp(Nearest((pl_ - X.src) * z), 0, X.size);
    const int32_t r = std::clamp(Nearest((pr_ - X.src) * z), 0, X.size);
    const int32_t t = std::clamp(Nearest((pt_ - Y.src) * z), 0, Y.size);
    const int32_t b = std::clamp(Nearest((pb_ - Y.src) * z), 0, Y.size);
    if (r <= l || b <= t) {
      drawPlain();
    } else {
      Wrote();
      wholeResult_ = false;
      if (w.Create(std::max(visW, 1), std::max(visH, 1), depth_)) {
        Stretch(w.hdc(), 0, 0, X.src, Y.src, X.count, Y.count, X.size, Y.size);
        cDIBFilterBase::Of(*engine_).SetProcessArea(l, r, t, b);
        RunDispatch(w);
        // The screen-sized result was drawn from its own origin, so it is painted back at
        // picPaint's corner without scaling.
        w.Paint(dc, 0, 0);
      }
    }
  }
  picPaint.Refresh();
}
