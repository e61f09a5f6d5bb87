/*
 * Runs the image canvas control. It owns the document image, the filter engine and the drawing
 * object, and it draws a zoomed, scrolled view of the image into picPaint through a back buffer,
 * with selection, crop, shape and text overlays on top. Events from the image and the engine
 * (load, colour-mode change, end of an operation) feed back into layout and redraw, so each
 * replacement of those objects must be followed by hooking its events again. RebuildBackBuffer
 * refills the back buffer, stretching from the block-averaged copy that Reduced keeps when the
 * zoom is well below 100 %. RenderView copies the back buffer to the screen and adds the overlay.
 * Reduced rebuilds only changed bands, guided by reducedStale_ and the hint rows set in the engine
 * hook, and Timer1 moves the marching ants.
 */
#include "canvas/qCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "canvas/PixelFingerprint.h"
#include "filters/frame/cDIBFilterBase.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"

using namespace plat;
using canvasgeom::Nearest;
using canvasgeom::Rect;

namespace {

// Assigned to clear the selection and crop rectangles.
constexpr Rect kEmpty{};

// Edges a crop handle keeps while dragged: left, top, right, bottom.
constexpr bool kHandleKeeps[9][4] = {{false, false, false, false}, {false, false, true, true},
                                     {true, false, true, true},    {true, false, false, true},
                                     {true, true, false, true},    {true, true, false, false},
                                     {true, true, true, false},    {false, true, true, false},
                                     {false, true, true, true}};

}  // namespace

qCanvas::qCanvas() {
  std::vector<plat::rt::Row> rows = ViewRows("BackColor = &H00E0E0E0  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3");
  // Nine hidden 4×4 crop handles, indexes 0 to 8, placed inside picPaint; the timer ticks every
  // 120 ms once enabled and drives the marching ants.
  for (int16_t i = 0; i < 9; ++i)
    rows.push_back(plat::rt::Row("imgResize", imgResize, i, plat::rt::px(0, 0, 4, 4), "Visible = False").In(picPaint));
  rows.push_back(plat::rt::Row("Timer1", Timer1, plat::rt::px(0, 0), "Interval = 120  Enabled = False"));
  Layout(std::move(rows));

  picFrame.Events.DblClick = [this] { Raise(&EventSet::DblClick); };
  picPaint.Events.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picPaint_MouseDown(b, s, x, y); };
  picPaint.Events.MouseMove = [this](int16_t b, int16_t s, float x, float y) { picPaint_MouseMove(b, s, x, y); };
  picPaint.Events.MouseUp = [this](int16_t b, int16_t s, float x, float y) { picPaint_MouseUp(b, s, x, y); };
  picPaint.Events.Resize = [this] {
    const int32_t w = std::max(1, static_cast<int32_t>(picPaint.ScaleWidth()));
    const int32_t h = std::max(1, static_cast<int32_t>(picPaint.ScaleHeight()));
    // Keeps the back buffer at picPaint's size, at least 1×1, and recreates it only when that size
    // changed.
    if (BackBuffer.Width() != w || BackBuffer.Height() != h) BackBuffer.Create(w, h, 24);
  };
  imgResize.Events.MouseDown = [this](int16_t i, int16_t b, int16_t, float x, float y) { Handle_MouseDown(i, b, x, y); };
  imgResize.Events.MouseMove = [this](int16_t i, int16_t b, int16_t, float x, float y) { Handle_MouseMove(i, b, x, y); };
  imgResize.Events.MouseUp = [this](int16_t i, int16_t b, int16_t, float x, float y) { Handle_MouseUp(i, b, x, y); };
  imgResize.Events.DblClick = [this](int16_t i) {
    // Double-clicking handle 0 runs mnuClip_Click(0), the same call MouseMode makes to apply a
    // pending crop.
    if (i == 0) mnuClip_Click(0);
  };
  Timer1.Events.Timer = [this] { Timer1_Timer(); };
  MakeObjects();
}

qCanvas::~qCanvas() = default;

void qCanvas::Initialize() { MakeObjects(); }

// Replaces the image, engine and drawing object and hooks them. The hooks capture this and attach
// only to the new objects, so hooking must follow every replacement.
void qCanvas::MakeObjects() {
  uc_DIB = std::make_unique<cDIB>();
  uc_DIBFilter = mEngine::New();
  uc_Draw = std::make_unique<cGDIplus_Draw>();
  HookImage();
  HookEngine();
  HookDraw();
}

void qCanvas::HookImage() {
  auto& e = uc_DIB->events;
  e.PaintFinish = [this] { Raise(&EventSet::PaintFinish); };
  e.ColorModeChanged = [this](int32_t& mode) {
    // A colour-mode change invalidates the reduced copy before the redraw.
    reducedStale_ = true;
    RenderView(true, true);
    Raise(&EventSet::ColorModeChanged, mode);
  };
  e.LoadFinish = [this](bool ok) {
    if (ok) {
      reducedStale_ = true;
      // Only a change of size resets the scroll and zoom sizes, so reloading an image of the same
      // size keeps the view; the crop box is dropped either way, and LoadFinish is raised even
      // when loading failed.
      const bool resized = uc_DIB->Width() != LastWidth_ || uc_DIB->Height() != LastHeight_;
      if (resized) PicLeft_ = picTop_ = ZoomWidth_ = ZoomHeight_ = 0;
      CropImageRect_ = kEmpty;
      CropPending_ = false;
      ComputeZoomSize();
      if (resized) LayoutView(false, 0);
      LastWidth_ = uc_DIB->Width();
      LastHeight_ = uc_DIB->Height();
      RenderView(true, true);
      PlaceFrame();
      picPaint.Visible(true);
    }
    Raise(&EventSet::LoadFinish, ok);
  };
}

void qCanvas::HookEngine() {
  auto& e = cDIBFilterBase::Of(*uc_DIBFilter).events;
  e.ProgressBegin = [this](int32_t a, int32_t b) { Raise(&EventSet::ProgressBegin, a, b); };
  e.Progress = [this](int32_t p) { Raise(&EventSet::Progress, p); };
  e.ProgressEnd = [this](int32_t& ms) {
    Raise(&EventSet::ProgressEnd, ms);
    reducedStale_ = true;
    // The rows the operation worked on (the engine's clamp of its rectangle):
    // the reduced copy takes them as changed.
    const int32_t H = uc_DIB->Height();
    const cDIBFilterBase& f = cDIBFilterBase::Of(*uc_DIBFilter);
    int32_t t = std::max(0, f.rTop);
    int32_t b = f.rBottom <= 0 || f.rBottom >= H ? H - 1 : f.rBottom;
    if (t > b) std::swap(t, b);
    hintTop_ = std::min(t, H - 1), hintBottom_ = b;
    // An operation that changed the image's size drops the selection and lays the view out again.
    if (uc_DIB->Width() != LastWidth_ || uc_DIB->Height() != LastHeight_) {
      SelImageRect_ = kEmpty;
      Raise(&EventSet::FocusDisable);
      ComputeZoomSize();
      LayoutView(false, 0);
    }
    LastWidth_ = uc_DIB->Width();
    LastHeight_ = uc_DIB->Height();
    RenderView(true, true);
    PlaceFrame();
  };
}

void qCanvas::HookDraw() {
  uc_Draw->events.TextPainted = [this] { Raise(&EventSet::DrawText); };
  // The pen colour comes from DrawForeColor_ at full alpha.
  uc_Draw->DrawColor1(cGDIplus_Draw::GdiColor(DrawForeColor_, 255));
}

// ---------------------------------------------------------------- properties

void qCanvas::InitProperties() {
  GridSize_ = 8;
  GridBackColor_ = 0xFFFFFF;
  GridForeColor_ = 0xCCCCCC;
  MakeCheckerBrush();
}

void qCanvas::ReadProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  // The 16 greys ramp up and then down, so the frame pulses; multiplying by 0x010101 copies a
  // level into all three bytes, so 128 gives 0x808080.
  static constexpr uint8_t levels[16] = {32, 64, 96, 128, 160, 192, 224, 255, 224, 192, 160, 128, 96, 64, 32, 0};
  for (int i = 0; i < 16; ++i) AntsColors_[i] = levels[i] * 0x010101u;
  AntsIndex_ = 0;
  for (int k = 0; k < 9; ++k)
    for (int e = 0; e < 4; ++e) HandleFlags_[k][e] = kHandleKeeps[k][e];
  // The objects are remade before the properties are applied, so setters such as DrawForeColor act
  // on the new drawing object.
  MakeObjects();
  GridSize(b.ReadProperty("GridSize", Variant(int32_t{8})).ToLong());
  GridBackColor(b.ReadProperty("GridBackColor", Variant(int32_t{0xFFFFFF})).ToLong());
  GridForeColor(b.ReadProperty("GridForeColor", Variant(int32_t{0xCCCCCC})).ToLong());
  ZoomScale(b.ReadProperty("ZoomScale", Variant(0.0f)).ToSingle());
  BkBackColor(b.ReadProperty("BkBackColor", Variant(int32_t{0xFFFFFF})).ToLong());
  // With both at -1, MouseMode's early return for an unchanged value does not fire for the stored
  // mode, and its crop and select branches do not run during load.
  PrevMouseMode_ = MouseMode_ = -1;
  MouseMode(b.ReadProperty("MouseMode", Variant(int32_t{0})).ToLong());
  DrawBackColor(b.ReadProperty("DrawBackColor", Variant(int32_t{0})).ToLong());
  DrawForeColor(b.ReadProperty("DrawForeColor", Variant(int32_t{0xFFFFFF})).ToLong());
  DrawShape(b.ReadProperty("DrawShape", Variant(int32_t{1})).ToLong());
  DrawStyle(b.ReadProperty("DrawStyle", Variant(int32_t{0})).ToLong());
  DrawWidth(b.ReadProperty("DrawWidth", Variant(int32_t{1})).ToLong());
  FillStyle(b.ReadProperty("FillStyle", Variant(int32_t{1})).ToLong());
  MakeCheckerBrush();
  BackColor(static_cast<uint32_t>(BkBackColor_));
}

void qCanvas::WriteProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  // Each default here must match the default ReadProperties passes for the same name.
  b.WriteProperty("GridSize", Variant(GridSize_), Variant(int32_t{8}));
  b.WriteProperty("GridBackColor", Variant(GridBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("GridForeColor", Variant(GridForeColor_), Variant(int32_t{0xCCCCCC}));
  b.WriteProperty("ZoomScale", Variant(ZoomScale()), Variant(0.0f));
  b.WriteProperty("BkBackColor", Variant(BkBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("MouseMode", Variant(MouseMode_), Variant(int32_t{0}));
  b.WriteProperty("DrawBackColor", Variant(DrawBackColor_), Variant(int32_t{0}));
  b.WriteProperty("DrawForeColor", Variant(DrawForeColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("DrawShape", Variant(DrawShape_), Variant(int32_t{1}));
  b.WriteProperty("DrawStyle", Variant(DrawStyle_), Variant(int32_t{0}));
  b.WriteProperty("DrawWidth", Variant(DrawWidth_), Variant(int32_t{1}));
  b.WriteProperty("FillStyle", Variant(FillStyle_), Variant(int32_t{1}));
}

void qCanvas::DblClick() { Raise(&EventSet::DblClick); }

void qCanvas::ZoomScale(float v) {
  // The scale the view was drawn at: the explicit scale, or the real scale when fitting
  // (ZoomScale_ 0).
  float old = ZoomScale_ > 0 ? ZoomScale_ : RealScale();
  ZoomScale_ = v;
  if (!HasImage()) return;
  const int32_t zw = ZoomWidth_, zh = ZoomHeight_;
  ComputeZoomSize();
  // If no scale was known before, the scale just computed is passed instead, provided the sizes or
  // the scale changed.
  if (old == 0 && (zw != ZoomWidth_ || zh != ZoomHeight_ || RealScale() != old)) old = RealScale();
  LayoutView(false, old);
  const canvasgeom::View view = ViewNow();
  // With an explicit scale, the view rectangles of the selection and of the crop box are
  // recomputed from their image rectangles at the new scale; at fit scale only the handles are
  // placed again.
  if (ZoomScale_ != 0) {
    canvasgeom::View at = view;
    at.Z = ZoomScale_;
    if (!SelImageRect_.Empty()) SelViewRect_ = canvasgeom::ImageRectToView(at, SelImageRect_);
    if (MouseMode_ == ToolCrop && CropPending_) {
      if (!CropImageRect_.Empty()) CropViewRect_ = canvasgeom::ImageRectToView(at, CropImageRect_);
      PlaceHandles(true);
    }
  } else if (MouseMode_ == ToolCrop && CropPending_) {
    PlaceHandles(true);
  }
  // Restarts the dash offset of the marching ants.
  Begin_ = 0;
  RenderView(true, true);
}

void qCanvas::MouseMode(int32_t v) {
  if (v == MouseMode_) return;
  // Leaving the crop tool with a crop pending asks first. Answer 2 keeps the crop tool and changes
  // nothing, 6 applies the crop, and any other answer drops the crop box and the selection.
  if (MouseMode_ == ToolCrop && CropPending_) {
    const int16_t a = CropQuestion();
    if (a == 2) return;
    if (a == 6) {
      mnuClip_Click(0);
    } else {
      SelImageRect_ = CropViewRect_ = CropImageRect_ = kEmpty;
      CropPending_ = false;
      ShowHandles(false);
    }
  }
  // Going from select to pan keeps the selection, so it is there again on return; any other tool
  // drops it.
  if (MouseMode_ == ToolSelect && v != ToolPan) {
    SelImageRect_ = kEmpty;
    Raise(&EventSet::FocusDisable);
  }
  RenderView(false, true);
  PrevMouseMode_ = MouseMode_;
  MouseMode_ = v;
  // One cursor for each mode 0 to 11; any other mode gets cursor 0.
  static constexpr int16_t cursors[12] = {15, 2, 2, 1, 1, 0, 2, 2, 2, 2, 2, 2};
  if (picPaint.Loaded()) picPaint.MousePointer(v >= 0 && v < 12 ? cursors[v] : 0);
  PropertyChanged("MouseMode");
}

void qCanvas::BkBackColor(int32_t v) {
  BkBackColor_ = v;
  BackColor(static_cast<uint32_t>(v));
  PropertyChanged("BkBackColor");
}

void qCanvas::DrawForeColor(int32_t v) {
  DrawForeColor_ = v;
  uc_Draw->DrawColor1(cGDIplus_Draw::GdiColor(v, 255));
}

void qCanvas::Text(const std::string& v) {
  Text_ = v;
  Refresh();
  PropertyChanged("Text");
}

// 0 until picPaint is loaded.
int32_t qCanvas::PicWidth() const { return Nearest(picPaint.Loaded() ? picPaint.ScaleWidth() : 0); }
int32_t qCanvas::PicHeight() const { return Nearest(picPaint.Loaded() ? picPaint.ScaleHeight() : 0); }

// ---------------------------------------------------------------- methods

bool qCanvas::HasImage() const { return uc_DIB->Width() > 0 && uc_DIB->Height() > 0 && uc_DIB->hdc(); }

canvasgeom::View qCanvas::ViewNow() const {
  // A snapshot for canvasgeom's conversions, taken fresh each time because scrolling and zoom
  // change it.
  canvasgeom::View v;
  v.Z = RealScale();
  v.PicLeft = PicLeft_;
  v.picTop = picTop_;
  v.W = uc_DIB->Width();
  v.H = uc_DIB->Height();
  v.ZoomWidth = ZoomWidth_;
  v.ZoomHeight = ZoomHeight_;
  return v;
}

void qCanvas::SetProcessArea(int32_t l, int32_t r, int32_t t, int32_t b) {
  // The canvas keeps its own copy of the area and passes it to the engine, in the order left,
  // right, top, bottom; (0, -1, 0, -1) stands for the whole image throughout.
  process_ = {l, r, t, b};
  cDIBFilterBase::Of(*uc_DIBFilter).SetProcessArea(l, r, t, b);
}

void qCanvas::SetDIB(const cDIB& DIB, bool Ini) {
  // Copies the pixels and then the type, bit depth and colour mode; TakeDIB swaps instead, leaving
  // the old document in DIB.
  DIB.CloneDIB(*uc_DIB);
  uc_DIB->picType(DIB.picType());
  uc_DIB->PixelBit(DIB.PixelBit());
  uc_DIB->DIBColorMode = DIB.DIBColorMode;
  Placed(Ini);
}

void qCanvas::TakeDIB(cDIB& DIB, bool Ini) {
  uc_DIB->SwapImage(DIB);
  Placed(Ini);
}

// The view after the document image was replaced.
void qCanvas::Placed(bool Ini) {
  // Ini resets view, zoom, selection, crop and process area for a new document. Otherwise scroll
  // and zoom are kept, and the view is laid out again only when the size changed.
  reducedStale_ = true;
  if (Ini) {
    PicLeft_ = picTop_ = ZoomWidth_ = ZoomHeight_ = 0;
    ZoomScale_ = 1;
    SelImageRect_ = CropImageRect_ = kEmpty;
    CropPending_ = false;
    SetProcessArea(0, -1, 0, -1);
  }
  ComputeZoomSize();
  if (uc_DIB->Width() != LastWidth_ || uc_DIB->Height() != LastHeight_ || Ini) LayoutView(false, 0);
  LastWidth_ = uc_DIB->Width();
  LastHeight_ = uc_DIB->Height();
  RenderView(true, true);
  PlaceFrame();
  picFrame.Visible(true);
  picPaint.Visible(true);
  Raise(&EventSet::PaintFinish);
}

void qCanvas::ModifySelection(int32_t lModify, bool bExpand) {
  if (SelImageRect_.Empty()) return;
  // lModify = 3 shrinks the rectangle by 3 on each side, and with bExpand it grows by 3. The
  // rectangle is not clipped to the image here.
  const int32_t d = (bExpand ? -1 : 1) * lModify;
  SelImageRect_.left += d;
  SelImageRect_.top += d;
  SelImageRect_.right -= d;
  SelImageRect_.bottom -= d;
  // Shrinking past its own size leaves it empty, and the selection is then dropped as
  // SetFocusDisable does.
  if (SelImageRect_.Empty()) {
    SetFocusDisable();
    return;
  }
  Raise(&EventSet::FocusChanged, SelImageRect_.left, SelImageRect_.top, SelImageRect_.right, SelImageRect_.bottom);
  Refresh();
}

void qCanvas::SetFocusDisable() {
  SelImageRect_ = kEmpty;
  // The engine works on the whole image again.
  SetProcessArea(0, -1, 0, -1);
  Refresh();
  Raise(&EventSet::FocusDisable);
}

void qCanvas::Refresh() {
  reducedStale_ = true;
  RenderView(true, true);
}

// A fresh image and engine; the drawing object keeps the user's pen and fill.
void qCanvas::Clear() {
  uc_DIB = std::make_unique<cDIB>();
  uc_DIBFilter = mEngine::New();
  HookImage();
  HookEngine();
  reducedStale_ = true;
  // Sends the kept pen colour to the drawing object again.
  DrawForeColor(DrawForeColor_);
  if (picPaint.Loaded()) picPaint.Visible(false);
  if (picFrame.Loaded()) picFrame.Visible(false);
  Raise(&EventSet::FocusDisable);
  Refresh();
}

void qCanvas::SetTextToDIB() {
  const auto first = Text_.find_first_not_of(' ');
  // Text of spaces only draws nothing.
  if (first == std::string::npos) return;
  uc_Draw->gDrawText(uc_DIB->hdc(), Text_x1, Text_y1, Text_, Text_x2, Text_y2);
  reducedStale_ = true;
  Raise(&EventSet::DrawTextFinish);
}

int32_t qCanvas::PicLeftSrc() const {
  // The first image column at the view's left edge. PicLeft_ = -300 at scale 2 gives 150; at fit
  // scale with W = 1000 and ZoomWidth_ = 500 it gives 600. A zero zoom width gives 0.
  if (PicLeft_ >= 0) return 0;
  if (ZoomScale_ > 0) return Nearest(-PicLeft_ / double{ZoomScale_});
  return ZoomWidth_ ? Nearest(-static_cast<double>(uc_DIB->Width()) / ZoomWidth_ * PicLeft_) : 0;
}

int32_t qCanvas::PictopSrc() const {
  if (picTop_ >= 0) return 0;
  if (ZoomScale_ > 0) return Nearest(-picTop_ / double{ZoomScale_});
  return ZoomHeight_ ? Nearest(-static_cast<double>(uc_DIB->Height()) / ZoomHeight_ * picTop_) : 0;
}

void qCanvas::SetRealPosition(int32_t x, int32_t y) {
  ScrollTo(x, y);
  RenderView(true, true);
}

// ---------------------------------------------------------------- view

void qCanvas::ComputeZoomSize() {
  // ZoomChange fires only when UpdateZoomSize reports a change.
  if (UpdateZoomSize()) Raise(&EventSet::ZoomChange);
}

void qCanvas::LayoutView(bool KeepScroll, float PrevScale) {
  if (!picPaint.Loaded()) return;
  PlaceView(KeepScroll, PrevScale);
  PlaceFrame();
  picPaint.Visible(true);
}

// After a resize the selection and crop box keep their place on the image.
void qCanvas::Relayout() {
  auto shift = [](Rect& r, int32_t dx, int32_t dy) {
    r.left -= dx, r.right -= dx, r.top -= dy, r.bottom -= dy;
  };
  const bool crop = MouseMode_ == ToolCrop && CropPending_;
  // The rectangles are moved out of the old scroll offset and into the new one. With PicLeft_
  // going from -40 to -10, the selection moves 40 right and then 10 left, 30 in all, and so stays
  // over the same pixels.
  const int32_t ox = std::min(PicLeft_, 0), oy = std::min(picTop_, 0);
  shift(SelViewRect_, ox, oy);
  if (crop) shift(CropViewRect_, ox, oy);
  LayoutView(true, 0);
  const int32_t nx = std::min(PicLeft_, 0), ny = std::min(picTop_, 0);
  shift(SelViewRect_, -nx, -ny);
  if (crop) shift(CropViewRect_, -nx, -ny);
  RenderView(true, true);
  if (crop) PlaceHandles(true);
}

void qCanvas::RebuildBackBuffer() {
  const canvasgeom::Span sx = SpanX(), sy = SpanY();
  // 0xFF bytes clear the buffer to white; a 32-bit image gets a checker under the picture so that
  // transparency shows.
  if (BackBuffer.lpBits()) std::memset(BackBuffer.lpBits(), 0xFF, BackBuffer.Size());
  if (uc_DIB->ColorBit() == 32) FillChecker(BackBuffer.hdc(), PictureRect(), &BackBuffer);
  if (sx.count > 0 && sy.count > 0) {
    const double Z = ZoomScale();
    const int bits = uc_DIB->ColorBit();
    // Z = 0.3 gives f = 3, and Z = 0.05 gives 20, capped to 16 to fit SumRows' 16-bit sums and the
    // 16-entry band. At 0.5 and above, or at other depths, f is 1 and the image is stretched
    // directly.
    const int32_t f = Z > 0 && Z < 0.5 && (bits == 24 || bits == 32) ? std::min(16, static_cast<int32_t>(1.0 / Z)) : 1;
    if (f >= 2 && Reduced(f)) {
      // Well below 100 %: stretch from the block-averaged copy, which covers
      // the same area with f x f fewer pixels.
      const int32_t x0 = sx.src / f, y0 = sy.src / f;
      const int32_t x1 = std::min(reduced_.Width(), (sx.src + sx.count + f - 1) / f);
      const int32_t y1 = std::min(reduced_.Height(), (sy.src + sy.count + f - 1) / f);
      reduced_.Stretch(BackBuffer.hdc(), sx.dst, sy.dst, x0, y0, x1 - x0, y1 - y0, sx.size, sy.size);
      // reduced_ has its handlers cleared, so the document's PaintFinish handler is called here
      // directly.
      if (uc_DIB->events.PaintFinish) uc_DIB->events.PaintFinish();
    } else {
      uc_DIB->Stretch(BackBuffer.hdc(), sx.dst, sy.dst, sx.src, sy.src, sx.count, sy.count, sx.size, sy.size);
    }
  }
  Raise(&EventSet::PicMove);
}

namespace {

// Adds the rows into sums[0 .. n) (16 bits: at most 16 rows of bytes), four
// rows at a time; the first group stores instead of adding.
void SumRows(const uint8_t* const* rows, int32_t count, size_t n, uint16_t* __restrict sums) {
  // count = 6 adds rows 0 to 3 in one pass and rows 4 and 5 singly; the callers pass 1 to 16 rows.
  int32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const uint8_t* __restrict a = rows[k];
    const uint8_t* __restrict b = rows[k + 1];
    const uint8_t* __restrict c = rows[k + 2];
    const uint8_t* __restrict d = rows[k + 3];
    if (k == 0) {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(a[i] + b[i] + c[i] + d[i]);
    } else {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + a[i] + b[i] + c[i] + d[i]);
    }
  }
  for (; k < count; ++k) {
    const uint8_t* __restrict a = rows[k];
    if (k == 0) {
      for (size_t i = 0; i < n; ++i) sums[i] = a[i];
    } else {
      for (size_t i = 0; i < n; ++i) sums[i] = static_cast<uint16_t>(sums[i] + a[i]);
    }
  }
}

// The blue, green and red sums of 8 pixels' column sums (24 values from c,
// blue first): each of the three loads holds every channel at lanes three
// apart, picked by three masks and added lane-wise, then across.
inline void SumEightPixels(const uint16_t* c, uint32_t& sb, uint32_t& sg, uint32_t& sr) {
#if defined(__SSE2__)
  // m0, m1 and m2 pick lanes 0/3/6, 1/4/7 and 2/5. Lane i of v0, v1 and v2 holds value i, 8 + i
  // and 16 + i, and a value's channel is its index mod 3. So blue is v0&m0 plus v1&m1 plus v2&m2,
  // 3 + 3 + 2 = 8 values in disjoint lanes, and the 16-bit adds never mix channels.
  const __m128i m0 = _mm_setr_epi16(-1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i m1 = _mm_setr_epi16(0, -1, 0, 0, -1, 0, 0, -1);
  const __m128i m2 = _mm_setr_epi16(0, 0, -1, 0, 0, -1, 0, 0);
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8));
  const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 16));
  const __m128i ones = _mm_set1_epi16(1);
  // Column sums stay below 2^15 (16 rows of bytes), so the pairs add signed.
  const __m128i b = _mm_madd_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_and_si128(v0, m0), _mm_and_si128(v1, m1)), _mm_and_si128(v2, m2)), ones);
  const __m128i g = _mm_madd_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_and_si128(v0, m1), _mm_and_si128(v1, m2)), _mm_and_si128(v2, m0)), ones);
  const __m128i r = _mm_madd_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_and_si128(v0, m2), _mm_and_si128(v1, m0)), _mm_and_si128(v2, m1)), ones);
  // madd with ones has folded the lane pairs into four 32-bit sums. The unpacks and shuffles add
  // across them, leaving the blue total in lane 0 of bg2, the green in lane 1, and the red in lane
  // 0 of r2.
  const __m128i bg = _mm_add_epi32(_mm_unpacklo_epi32(b, g), _mm_unpackhi_epi32(b, g));
  const __m128i bg2 = _mm_add_epi32(bg, _mm_shuffle_epi32(bg, 0x4E));
  const __m128i r1 = _mm_add_epi32(r, _mm_shuffle_epi32(r, 0x4E));
  const __m128i r2 = _mm_add_epi32(r1, _mm_shuffle_epi32(r1, 0xB1));
  sb += static_cast<uint32_t>(_mm_cvtsi128_si32(bg2));
  sg += static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(bg2, 0x55)));
  sr += static_cast<uint32_t>(_mm_cvtsi128_si32(r2));
#else
  // The same sums, one pixel at a time.
  for (int k = 0; k < 8; ++k, c += 3) sb += c[0], sg += c[1], sr += c[2];
#endif
}

}  // namespace

// The document reduced by f x f block averages (alpha-weighted for 32 bits).
// A band of f rows keeps a fingerprint of its source rows: after a change
// only the bands whose rows changed are reduced again, wherever the change
// was made. The rows an engine operation worked on (its process rectangle)
// are reduced again whatever their fingerprint; a new factor, size or depth
// reduces every band. Each band's rows are fingerprinted and reduced in one
// visit, while they are in the cache.
bool qCanvas::Reduced(int32_t f) {
  const int32_t W = uc_DIB->Width(), H = uc_DIB->Height();
  // Sizes round up: W = 1001 and f = 4 give 251 columns, the last averaged from one source column.
  const int32_t rw = (W + f - 1) / f, rh = (H + f - 1) / f;
  const int n = uc_DIB->ColorBit() / 8;
  // A change of factor, size, depth or band count rebuilds every band.
  const bool fresh = reducedFactor_ != f || reducedSrcW_ != W || reducedSrcH_ != H || !reduced_.lpBits() ||
                     reduced_.Width() != rw || reduced_.Height() != rh || reduced_.ColorBit() != n * 8 ||
                     bandPrints_.size() != static_cast<size_t>(rh);
  if (!fresh && !reducedStale_) return true;
  if (fresh) {
    // Cleared first, so that if Create fails the next call is fresh again.
    reducedFactor_ = 0;
    if (!reduced_.Create(rw, rh, n * 8)) return false;
    // The reduced copy gets no handlers, so stretching it raises nothing.
    reduced_.events = {};
    bandPrints_.assign(static_cast<size_t>(rh), 0);
    bandKnown_.assign(static_cast<size_t>(rh), 0);
  }
  const PixelRows src = uc_DIB->Rows(), dst = reduced_.Rows();
  const size_t rowBytes = static_cast<size_t>(W) * static_cast<size_t>(n);
  std::vector<uint32_t> acc(static_cast<size_t>(rw) * 4);
  std::vector<uint16_t> colsum(n == 3 ? rowBytes : 0);
  // (a + cnt / 2) / cnt as a multiply and shift, exact for a below 2^16.
  const auto reciprocal = [](uint32_t cnt) { return static_cast<uint64_t>((0x100000000ull + cnt - 1) / cnt); };
  const uint64_t fullInv = reciprocal(static_cast<uint32_t>(f * f));
  // The hint rows matter only when bands may be skipped; a fresh build redoes every band anyway.
  const bool hinted = !fresh && hintTop_ <= hintBottom_;
  reducedBandsBuilt_ = 0;
  // Image rows top-down: image row y is storage row H - 1 - y.
  for (int32_t by = 0; by < rh; ++by) {
    const int32_t y0 = by * f, y1 = std::min(H, y0 + f);
    const size_t b = static_cast<size_t>(by);
    // f = 4, by = 2 and H = 100 cover image rows 8 to 11, which are storage rows 88 to 91. The
    // fingerprint is computed on every visit, even for bands that turn out unchanged.
    const uint64_t print = pixelprint::Rows(src.bits, src.stride, rowBytes, H - y1, H - 1 - y0, 0);
    // A band overlapping the rows the engine worked on is rebuilt even when its fingerprint
    // matches.
    const bool worked = hinted && y0 <= hintBottom_ && y1 > hintTop_;
    if (!fresh && !worked && bandKnown_[b] && bandPrints_[b] == print) continue;
    bandPrints_[b] = print;
    bandKnown_[b] = 1;
    ++reducedBandsBuilt_;
    // The reduced copy is also stored bottom-up.
    uint8_t* q = dst.Row(rh - 1 - by);
    const uint32_t rows = static_cast<uint32_t>(y1 - y0);
    if (n == 3) {
      // The band's rows added column by column, then each block's f columns.
      const uint8_t* bandRows[16];
      // At most 16 rows, since f never exceeds 16.
      for (int32_t y = y0; y < y1; ++y) bandRows[y - y0] = src.Row(H - 1 - y);
      uint16_t* cs = colsum.data();
      SumRows(bandRows, y1 - y0, rowBytes, cs);
      // Only a band of f rows uses the shared f×f divisor. A short last band, and any partial
      // block at the right, go to the loop below with their own count: W = 10 and f = 4 give 2
      // full blocks, and block 2 averages 2 columns.
      const int32_t full = rows == static_cast<uint32_t>(f) ? W / f : 0;
      const uint32_t half = static_cast<uint32_t>(f * f) / 2;
      int32_t bx = 0;
      for (; bx < full; ++bx) {
        const uint16_t* c = cs + 3 * static_cast<size_t>(bx) * static_cast<size_t>(f);
        uint32_t sb = 0, sg = 0, sr = 0;
        int32_t k = 0;
        // Eight pixels at a time through SumEightPixels, then the rest singly.
        for (; k + 8 <= f; k += 8, c += 24) SumEightPixels(c, sb, sg, sr);
        for (; k < f; ++k, c += 3) sb += c[0], sg += c[1], sr += c[2];
        q[3 * bx] = static_cast<uint8_t>(((sb + half) * fullInv) >> 32);
        q[3 * bx + 1] = static_cast<uint8_t>(((sg + half) * fullInv) >> 32);
        q[3 * bx + 2] = static_cast<uint8_t>(((sr + half) * fullInv) >> 32);
      }
      for (; bx < rw; ++bx) {
        const int32_t x0 = bx * f, xe = std::min(W, x0 + f);
        const uint32_t cnt = static_cast<uint32_t>(xe - x0) * rows;
        const uint64_t m = reciprocal(cnt);
        uint32_t sum[3] = {0, 0, 0};
        for (int32_t x = x0; x < xe; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += cs[3 * static_cast<size_t>(x) + static_cast<size_t>(c)];
        for (int c = 0; c < 3; ++c) q[3 * bx + c] = static_cast<uint8_t>(((sum[c] + cnt / 2) * m) >> 32);
      }
    } else {
      // For 32 bits, colour is weighted by alpha and divided by the alpha sum, and a block with
      // zero alpha gets colour 0; alpha is the plain mean over cnt. Two pixels, red 200 at alpha
      // 255 and red 0 at alpha 0, give red 200 and alpha 128.
      std::fill(acc.begin(), acc.end(), 0u);
      for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* p = src.Row(H - 1 - y);
        // x and p carry on from block to block, so each row is read once.
        for (int32_t bx = 0, x = 0; bx < rw; ++bx) {
          uint32_t sb = 0, sg = 0, sr = 0, al = 0;
          const int32_t xe = std::min(W, x + f);
          for (; x < xe; ++x, p += 4) sb += p[0] * p[3], sg += p[1] * p[3], sr += p[2] * p[3], al += p[3];
          uint32_t* a = &acc[4 * static_cast<size_t>(bx)];
          a[0] += sb, a[1] += sg, a[2] += sr, a[3] += al;
        }
      }
      for (int32_t bx = 0; bx < rw; ++bx) {
        const uint32_t cnt = static_cast<uint32_t>(std::min(W, (bx + 1) * f) - bx * f) * rows;
        const uint32_t* a = &acc[4 * static_cast<size_t>(bx)];
        const uint32_t al = a[3];
        for (int c = 0; c < 3; ++c) q[4 * bx + c] = al ? static_cast<uint8_t>((a[c] + al / 2) / al) : 0;
        q[4 * bx + 3] = static_cast<uint8_t>((al + cnt / 2) / cnt);
      }
    }
  }
  // Recorded only after every band is done. The hint rows are emptied (1 > 0) until the engine's
  // next operation.
  reducedFactor_ = f;
  reducedSrcW_ = W;
  reducedSrcH_ = H;
  reducedStale_ = false;
  hintTop_ = 1, hintBottom_ = 0;
  return true;
}

void qCanvas::RenderView(bool Rebuild, bool XorOverlay) {
  if (ZoomWidth_ < 1 || ZoomHeight_ < 1 || !HasImage() || !picPaint.Loaded()) return;
  // The back buffer covers only the visible part of the zoomed image, the smaller of the view and
  // the zoomed size.
  const int32_t w = std::min(vw(), ZoomWidth_), h = std::min(vh(), ZoomHeight_);
  if (BackBuffer.Width() != w || BackBuffer.Height() != h) {
    if (!BackBuffer.Create(std::max(w, 1), std::max(h, 1), 24)) return;
    // A new buffer holds no picture, so it must be rebuilt.
    Rebuild = true;
  }
  // Pan always rebuilds, because scrolling moves the picture.
  if (Rebuild || MouseMode_ == ToolPan) RebuildBackBuffer();
  const plat::HDC target = picPaint.hDC();
  plat::BitBlt(target, 0, 0, w, h, BackBuffer.hdc(), 0, 0, plat::SRCCOPY);

  const int32_t W = uc_DIB->Width(), H = uc_DIB->Height();
  const canvasgeom::View view = ViewNow();
  Rect V;
  if (!SelImageRect_.Empty()) {
    Rect s = SelImageRect_;
    // A selection whose right or bottom is W - 1 or H - 1 is drawn out to the image's edge.
    if (s.right == W - 1) s.right = W;
    if (s.bottom == H - 1) s.bottom = H;
    V = canvasgeom::NormalizeViewRect(view, canvasgeom::ImageRectToView(view, s));
  }
  bool overlay = false;
  switch (MouseMode_) {
    // Pan shows the frame only when it was entered from select.
    case ToolPan: overlay = PrevMouseMode_ == ToolSelect && !V.Empty(); break;
    case ToolSelect:
      overlay = !V.Empty();
      // An empty selection in select mode puts the engine back on the whole image.
      if (V.Empty()) SetProcessArea(0, -1, 0, -1);
      break;
    case ToolCrop:
    case ToolLine:
    case ToolRectangle:
    case ToolEllipse: overlay = !V.Empty(); break;
    case ToolText:
      overlay = true;
      // Text is drawn straight onto the screen, never through the XOR buffer.
      XorOverlay = false;
      break;
    default: break;
  }
  if (overlay) {
    plat::HDC dc = target;
    plat::HDC mem{};
    plat::COLORREF colour = AntsColors_[AntsIndex_ & 15];
    // The overlay is white on black, so XOR changes only where it drew:
    // it is cleared, drawn and combined only around the frame.
    plat::RECT B{std::max(V.left - 8, 0), std::max(V.top - 8, 0), std::min(V.right + 8, w), std::min(V.bottom + 8, h)};
    if (XorOverlay) {
      if (overlay_.Width() != w || overlay_.Height() != h) {
        // If the overlay buffer cannot be made, the frame is drawn directly in the ants' colour.
        if (!overlay_.Create(w, h, 24, 0)) XorOverlay = false;
      }
    }
    if (XorOverlay) {
      mem = overlay_.hdc();
      if (B.right > B.left && B.bottom > B.top)
        plat::PatBlt(mem, B.left, B.top, B.right - B.left, B.bottom - B.top, plat::BLACKNESS);
      dc = mem;
      colour = 0xFFFFFF;
    }
    const auto canvasStretch = [&](cDIB& copy, plat::HDC to) {
      const canvasgeom::Span sx = SpanX(), sy = SpanY();
      copy.events = {};
      copy.Stretch(to, sx.dst, sy.dst, sx.src, sy.src, sx.count, sy.count, sx.size, sy.size);
    };
    auto frame = [&] {
      // Sets DrawShape_, FillStyle_, DrawStyle_, DrawWidth_ and DrawBackColor_, the fields the
      // drawing properties use, so that DrawOutline draws a dashed rectangle in the ants' colour;
      // it also starts the ants' timer.
      DrawShape_ = 1, FillStyle_ = 1, DrawStyle_ = 2, DrawWidth_ = 1;
      DrawBackColor_ = static_cast<int32_t>(colour);
      DrawOutline(dc, V);
      Timer1.Enabled(true);
    };
    switch (MouseMode_) {
      case ToolPan: frame(); break;
      case ToolSelect:
        frame();
        // The selection's right and bottom are exclusive, while the engine takes inclusive bounds.
        SetProcessArea(SelImageRect_.left, SelImageRect_.right - 1, SelImageRect_.top, SelImageRect_.bottom - 1);
        break;
      case ToolCrop:
        if (CropPending_) {
          Rect C = canvasgeom::ImageRectToView(view, CropImageRect_);
          // Until there is a crop box, the selection's frame stands in for it.
          if (CropImageRect_.Empty()) C = V;
          cDIB dim;
          // dim holds the back buffer's pixels only inside the crop box, so blending it at 128
          // leaves the box as it was and mixes everything outside with dim's own pixels.
          if (dim.Create(w, h, 24, 0)) {
            plat::BitBlt(dim.hdc(), C.left, C.top, C.right - C.left, C.bottom - C.top, BackBuffer.hdc(), C.left,
                         C.top, plat::SRCCOPY);
            dim.DoAlphablend(target, 0, 0, w, h, 0, 0, 128);
          }
          frame();
          DrawCropMarks(dc, colour);
        } else {
          frame();
        }
        break;
      case ToolLine:
      case ToolRectangle:
      case ToolEllipse:
        // The shape is drawn on a copy of the document, so the image itself is untouched; the
        // ants' timer stops while it shows.
        if (SelImageRect_.Empty() || StartPoint_.x || StartPoint_.y || EndPoint_.x || EndPoint_.y) {
          Timer1.Enabled(false);
          cDIB copy;
          if (uc_DIB->CloneDIB(copy)) {
            DrawShapeOn(*uc_Draw, copy.hdc());
            canvasStretch(copy, dc);
          }
        }
        break;
      case ToolText:
        if (Text_.find_first_not_of(' ') != std::string::npos) {
          cDIB copy;
          if (uc_DIB->CloneDIB(copy)) {
            uc_Draw->gDrawText(copy.hdc(), Text_x1, Text_y1, Text_, Text_x2, Text_y2);
            canvasStretch(copy, target);
          }
        }
        break;
      default: break;
    }
    if (mem && B.right > B.left && B.bottom > B.top) {
      auto inv = [&](int l, int t, int r, int b) {
        if (r > l && b > t) plat::BitBlt(target, l, t, r - l, b - t, mem, l, t, plat::SRCINVERT);
      };
      constexpr int s = 16;
      // The frame lies within 8 px of B's edges. On a large box only four 16 px strips along those
      // edges are inverted, plus a 17 px square around the centre mark while a crop is pending; a
      // box under 64 px is inverted whole.
      if (B.right - B.left >= 64 && B.bottom - B.top >= 64) {
        inv(B.left, B.top, B.right, B.top + s);
        inv(B.left, B.bottom - s, B.right, B.bottom);
        inv(B.left, B.top + s, B.left + s, B.bottom - s);
        inv(B.right - s, B.top + s, B.right, B.bottom - s);
        if (MouseMode_ == ToolCrop && CropPending_) {
          const int cx = (V.left + V.right) / 2, cy = (V.top + V.bottom) / 2;
          inv(std::max<int>(cx - 8, B.left + s), std::max<int>(cy - 8, B.top + s), std::min<int>(cx + 9, B.right - s),
              std::min<int>(cy + 9, B.bottom - s));
        }
      } else {
        inv(B.left, B.top, B.right, B.bottom);
      }
    }
  }
  picPaint.Refresh();
}

void qCanvas::DrawOutline(plat::HDC dc, Rect r) {
  plat::SetBkMode(dc, plat::TRANSPARENT);
  // The pen takes DrawBackColor_ and the brush DrawForeColor_.
  plat::HPEN pen = plat::CreatePen(DrawStyle_, DrawWidth_, static_cast<plat::COLORREF>(DrawBackColor_));
  plat::HGDIOBJ oldPen = plat::SelectObject(dc, pen);
  // Shape 0 is a line from top-left to bottom-right, 1 a rectangle, 2 an ellipse. FillStyle_ 0 is
  // solid, 1 is no fill (and then a rectangle goes through DrawDashedFrame), and 2 and up give
  // hatch style FillStyle_ - 2.
  if (DrawShape_ == 0) {
    plat::MoveToEx(dc, r.left, r.top, nullptr);
    plat::LineTo(dc, r.right, r.bottom);
  } else {
    plat::HBRUSH brush{};
    if (FillStyle_ == 0) brush = plat::CreateSolidBrush(static_cast<plat::COLORREF>(DrawForeColor_));
    else if (FillStyle_ >= 2) brush = plat::CreateHatchBrush(FillStyle_ - 2, static_cast<plat::COLORREF>(DrawForeColor_));
    plat::HGDIOBJ oldBrush =
        plat::SelectObject(dc, brush ? static_cast<plat::HGDIOBJ>(brush) : plat::GetStockObject(plat::NULL_BRUSH));
    if (DrawShape_ == 1) {
      if (FillStyle_ == 1) DrawDashedFrame(dc, r);
      else plat::Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    } else if (DrawShape_ == 2) {
      // The +1 is there because GDI's Rectangle and Ellipse leave out the right and bottom edges.
      plat::Ellipse(dc, r.left, r.top, r.right + 1, r.bottom + 1);
    }
    // The old objects are selected back before the new ones are deleted.
    plat::SelectObject(dc, oldBrush);
    if (brush) plat::DeleteObject(brush);
  }
  plat::SelectObject(dc, oldPen);
  plat::DeleteObject(pen);
}

void qCanvas::DrawDashedFrame(plat::HDC dc, Rect r) {
  // The outline starts Begin_ px along the top edge and runs clockwise back to the top-left; the
  // second stroke covers the top edge from Begin_ - 4 back to the left. As Timer1 raises Begin_,
  // the start of the pen's pattern moves and the dashes march.
  plat::MoveToEx(dc, std::min(r.right - 1, r.left + Begin_), r.top, nullptr);
  plat::LineTo(dc, r.right - 1, r.top);
  plat::LineTo(dc, r.right - 1, r.bottom - 1);
  plat::LineTo(dc, r.left, r.bottom - 1);
  plat::LineTo(dc, r.left, r.top);
  plat::MoveToEx(dc, std::min(r.right - 1, r.left + std::max(Begin_ - 4, 0)), r.top, nullptr);
  plat::LineTo(dc, r.left, r.top);
  // Keeps Begin_ within the frame's width.
  if (r.right - r.left < Begin_) Begin_ -= r.right - r.left;
}

void qCanvas::DrawCropMarks(plat::HDC dc, plat::COLORREF c) {
  // The marks follow the selection's rectangle, not CropImageRect_.
  const Rect R = canvasgeom::ImageRectToView(ViewNow(), SelImageRect_);
  const int32_t L = R.left, T = R.top, w = R.right - L, h = R.bottom - T;
  const int32_t hw = Nearest(w / 2.0), hh = Nearest(h / 2.0);
  plat::HBRUSH brush = plat::CreateSolidBrush(c);
  plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 1, c);
  // Eight 7×7 squares at the corners and edge midpoints, clockwise from the top-left.
  const plat::RECT marks[8] = {
      {L - 3, T - 3, L + 4, T + 4},                   {L + hw - 3, T - 3, L + hw + 4, T + 4},
      {L + w - 4, T - 3, L + w + 3, T + 4},           {L + w - 4, T + hh - 3, L + w + 3, T + hh + 4},
      {L + w - 4, T + h - 4, L + w + 3, T + h + 3},   {L + hw - 3, T + h - 4, L + hw + 4, T + h + 3},
      {L - 3, T + h - 4, L + 4, T + h + 3},           {L - 3, T + hh - 3, L + 4, T + hh + 4}};
  for (const plat::RECT& m : marks) plat::FrameRect(dc, &m, brush);
  // The centre mark is a pixel, a 7 px circle and four 3 px ticks set off from it.
  const int32_t x = Nearest(w / 2.0 + L), y = Nearest(h / 2.0 + T);
  plat::SetPixel(dc, x, y, c);
  plat::HGDIOBJ oldPen = plat::SelectObject(dc, pen);
  plat::HGDIOBJ oldBrush = plat::SelectObject(dc, plat::GetStockObject(plat::NULL_BRUSH));
  plat::Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
  auto seg = [&](int x1, int y1, int x2, int y2) {
    plat::MoveToEx(dc, x1, y1, nullptr);
    plat::LineTo(dc, x2, y2);
  };
  seg(x, y - 6, x, y - 3);
  seg(x, y + 4, x, y + 7);
  seg(x - 6, y, x - 3, y);
  seg(x + 4, y, x + 7, y);
  plat::SelectObject(dc, oldBrush);
  plat::SelectObject(dc, oldPen);
  plat::DeleteObject(pen);
  plat::DeleteObject(brush);
}

void qCanvas::Timer1_Timer() {
  if (SelImageRect_.Empty()) {
    Timer1.Enabled(false);
    return;
  }
  // Each tick moves the dashes 2 px and steps the grey: with width 50, Begin_ 49 becomes 51 and
  // then 1.
  Begin_ += 2;
  const int32_t w = SelViewRect_.right - SelViewRect_.left;
  // A frame under 2 px wide is not redrawn.
  if (w < 2) return;
  if (w < Begin_) Begin_ -= w;
  if (Begin_ < 0) Begin_ = 0;
  AntsIndex_ = (AntsIndex_ + 1) % 16;
  RenderView(false, true);
}
