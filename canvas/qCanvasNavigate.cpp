/*
 * Draws a reduced copy of a document image and lets the user drag a view rectangle across it.
 * SetDIB fits the image into the control through Fit, fills the buffer uc_DIB with the
 * checkerboard brush from CreateGridBrush, stretches the image over it and copies the buffer to
 * picPaint. SetNavigateRECT converts the editing view into thumbnail pixels, and Repaint draws the
 * buffer with the rectangle on top. The mouse handlers move the rectangle and report its corner,
 * divided by scale_, through NavigateChange. scale_ stays 0 until SetDIB succeeds, and both
 * SetNavigateRECT and the drag report wait for it.
 */
#include "canvas/qCanvasNavigate.h"

#include <algorithm>
#include <cmath>

#include "canvas/canvas_geometry.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"

using canvasgeom::Nearest;

namespace {

// Turns a stored colour into a plain RGB value: the low 24 bits are the fallback, and
// OleTranslateColor replaces them when it can translate the value, as it does for system colours.
plat::COLORREF Resolve(int32_t c) {
  plat::COLORREF out = static_cast<plat::COLORREF>(c) & 0xFFFFFF;
  plat::OleTranslateColor(static_cast<plat::OLE_COLOR>(c), plat::HPALETTE{}, &out);
  return out;
}

void SetUpPen(cGDIplus_Draw& d) {
  d.DrawColor1(cGDIplus_Draw::GdiColor(255, 255));
  d.LineType(0);
  d.LineDashStyle(0);
  d.SmoothMode(4);
  d.DrawWidth(1);
}

}  // namespace

qCanvasNavigate::qCanvasNavigate() {
  ScaleMode(3);
  CanGetFocus(false);  // worked by the mouse only: no tab stop
  Layout({plat::rt::Row("picPaint", picPaint, plat::rt::px(0, 0, 10, 10),
                        "BackColor = &H00FFFFFF  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  Visible = False  TabStop = False")});
  // uc_DIB and uc_Draw exist from construction, so Repaint and RealScale can dereference them
  // before any image arrives.
  uc_DIB = std::make_unique<cDIB>();
  uc_Draw = std::make_unique<cGDIplus_Draw>();
  SetUpPen(*uc_Draw);
  // Only the left button starts a drag, and only when the press lands inside the view rectangle,
  // edges included; a press elsewhere clears dragging_.
  picPaint.Events.MouseDown = [this](int16_t b, int16_t, float x, float y) {
    if (b != 1) return;
    lastX_ = Nearest(x);
    lastY_ = Nearest(y);
    dragging_ = vl_ <= lastX_ && lastX_ <= vl_ + vwid_ && vt_ <= lastY_ && lastY_ <= vt_ + vhei_;
  };
  picPaint.Events.MouseMove = [this](int16_t, int16_t, float x, float y) {
    if (!dragging_) return;
    const int32_t px = Nearest(x), py = Nearest(y);
    const int32_t pw = Nearest(picPaint.ScaleWidth()), ph = Nearest(picPaint.ScaleHeight());
    // Moves the rectangle by the pointer's step and keeps it inside the thumbnail: with pw 200,
    // vwid_ 50 and vl_ 140, a step of 30 gives 170, which is clamped to 150.
    vl_ += px - lastX_;
    if (vl_ < 0) vl_ = 0;
    else if (vl_ > pw - vwid_) vl_ = pw - vwid_;
    vt_ += py - lastY_;
    if (vt_ < 0) vt_ = 0;
    else if (vt_ > ph - vhei_) vt_ = ph - vhei_;
    Repaint();
    // The whole pointer step is recorded even when clamping absorbed part of it, so the rectangle
    // follows again as soon as the pointer turns back.
    lastX_ = px;
    lastY_ = py;
    // The corner is reported in image pixels: vl_ 150 at scale_ 0.25 gives 600.
    if (Events.NavigateChange && scale_ > 0)
      Events.NavigateChange(Nearest(vl_ / double{scale_}), Nearest(vt_ / double{scale_}));
  };
  picPaint.Events.MouseUp = [this](int16_t, int16_t, float, float) { dragging_ = false; };
}

qCanvasNavigate::~qCanvasNavigate() {
  if (grid_) plat::DeleteObject(grid_);
}

// Clearing the handle after deleting the brush keeps the destructor, which checks it, from
// deleting it a second time.
void qCanvasNavigate::Terminate() {
  if (grid_) plat::DeleteObject(grid_);
  grid_ = {};
}

void qCanvasNavigate::InitProperties() {
  GridSize_ = 8, GridBackColor_ = 0xFFFFFF, GridForeColor_ = 0xCCCCCC;
  CreateGridBrush();
}

void qCanvasNavigate::ReadProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  uc_DIB = std::make_unique<cDIB>();
  GridSize_ = b.ReadProperty("GridSize", Variant(int32_t{8})).ToLong();
  GridBackColor_ = b.ReadProperty("GridBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  GridForeColor_ = b.ReadProperty("GridForeColor", Variant(int32_t{0xCCCCCC})).ToLong();
  BkBackColor_ = b.ReadProperty("BkBackColor", Variant(int32_t{0xFFFFFF})).ToLong();
  CreateGridBrush();
  BackColor(static_cast<uint32_t>(BkBackColor_));
}

void qCanvasNavigate::WriteProperties(plat::rt::PropertyBag& b) {
  using plat::rt::Variant;
  b.WriteProperty("GridSize", Variant(GridSize_), Variant(int32_t{8}));
  b.WriteProperty("GridBackColor", Variant(GridBackColor_), Variant(int32_t{0xFFFFFF}));
  b.WriteProperty("GridForeColor", Variant(GridForeColor_), Variant(int32_t{0xCCCCCC}));
  b.WriteProperty("BkBackColor", Variant(BkBackColor_), Variant(int32_t{0xFFFFFF}));
}

// Builds a 2g by 2g bitmap with the fore colour in the top-left and bottom-right squares and the
// back colour in the other two, then turns it into a pattern brush that tiles as a checkerboard;
// GridSize 8 gives a 16 by 16 tile, and clamping to 1..256 means zero or negative sizes still give
// a brush.
void qCanvasNavigate::CreateGridBrush() {
  if (grid_) plat::DeleteObject(grid_);
  grid_ = {};
  const int32_t g = std::clamp(GridSize_, 1, 256);
  plat::HDC screen = plat::GetDC(plat::HWND{});
  plat::HBITMAP bmp = plat::CreateCompatibleBitmap(screen, 2 * g, 2 * g);
  plat::HDC mem = plat::CreateCompatibleDC(screen);
  plat::HGDIOBJ old = plat::SelectObject(mem, bmp);
  const plat::RECT a{0, 0, g, g}, b{g, g, 2 * g, 2 * g}, c{g, 0, 2 * g, g}, d{0, g, g, 2 * g};
  plat::HBRUSH bf = plat::CreateSolidBrush(Resolve(GridForeColor_));
  plat::FillRect(mem, &a, bf);
  plat::FillRect(mem, &b, bf);
  plat::DeleteObject(bf);
  plat::HBRUSH bb = plat::CreateSolidBrush(Resolve(GridBackColor_));
  plat::FillRect(mem, &c, bb);
  plat::FillRect(mem, &d, bb);
  plat::DeleteObject(bb);
  // The bitmap is selected back out of the memory DC before the pattern brush is made from it.
  plat::SelectObject(mem, old);
  grid_ = plat::CreatePatternBrush(bmp);
  plat::ReleaseDC(plat::HWND{}, screen);
  plat::DeleteDC(mem);
  plat::DeleteObject(bmp);
}

bool qCanvasNavigate::Fit(int32_t W, int32_t H, bool hasDC) {
  // An empty image, or one without a DC, hides the thumbnail and stops SetDIB before anything is
  // drawn.
  if (W <= 0 || H <= 0 || !hasDC) {
    if (picPaint.Loaded()) picPaint.Visible(false);
    return false;
  }
  const int32_t A = Nearest(ScaleWidth()), B = Nearest(ScaleHeight());
  const canvasgeom::Size s = canvasgeom::FitSize(A, B, W, H);
  tw_ = s.width;
  th_ = s.height;
  // Centres the thumbnail by halving the spare room: a 200-pixel-wide control and a 150-pixel
  // thumbnail give tl_ 25.
  tl_ = Nearest((A - tw_) / 2.0);
  tt_ = Nearest((B - th_) / 2.0);
  if (picPaint.Loaded()) {
    picPaint.Move(static_cast<float>(tl_), static_cast<float>(tt_), static_cast<float>(tw_), static_cast<float>(th_));
    picPaint.Visible(true);
  }
  return true;
}

void qCanvasNavigate::SetDIB(cDIB& DIB, bool Ini) {
  if (!Fit(DIB.Width(), DIB.Height(), static_cast<bool>(DIB.hdc()))) return;
  uc_DIB->Create(tw_, th_, 24, 0xFFFFFF);
  // Averages the vertical and horizontal reductions, which rounding can make differ slightly: th_
  // 100 of 400 and tw_ 150 of 600 both give 0.25.
  scale_ = static_cast<float>((static_cast<double>(th_) / DIB.Height() + static_cast<double>(tw_) / DIB.Width()) / 2);
  if (grid_) {
    const plat::RECT r{0, 0, tw_, th_};
    plat::FillRect(uc_DIB->hdc(), &r, grid_);
  }
  // The source's PaintFinish handler is detached while the image is drawn into the thumbnail, so
  // this drawing does not raise it, and is restored afterwards.
  auto keep = DIB.events.PaintFinish;
  DIB.events.PaintFinish = nullptr;
  DIB.Stretch(uc_DIB->hdc(), 0, 0, 0, 0, DIB.Width(), DIB.Height(), tw_, th_);
  DIB.events.PaintFinish = keep;
  if (!picPaint.Loaded()) return;
  plat::BitBlt(picPaint.hDC(), 0, 0, tw_, th_, uc_DIB->hdc(), 0, 0, plat::SRCCOPY);
  // With Ini set, the buffer is shown without the view rectangle until the next Repaint, such as
  // the one SetNavigateRECT makes.
  if (!Ini) Repaint();
  picPaint.Visible(true);
  picPaint.Refresh();
}

void qCanvasNavigate::Clear() {
  tl_ = tt_ = tw_ = th_ = 0;
  if (picPaint.Loaded()) picPaint.Visible(false);
}

void qCanvasNavigate::SetNavigateRECT(int32_t nLeft, int32_t nTop, int32_t nWidth, int32_t nHeight, float nScale) {
  if (!(nScale > 0) || !(scale_ > 0)) return;
  const double r = double{scale_} / nScale;
  // r converts canvas pixels to thumbnail pixels, and a negative canvas offset becomes a positive
  // rectangle offset. With scale_ 0.25 and nScale 2, r is 0.125, so nLeft -800 gives vl_ 100 and
  // nWidth 400 gives vwid_ 50.
  vl_ = nLeft < 0 ? Nearest(-nLeft * r) : 0;
  vt_ = nTop < 0 ? Nearest(-nTop * r) : 0;
  vwid_ = Nearest(nWidth * r);
  vhei_ = Nearest(nHeight * r);
  Repaint();
}

void qCanvasNavigate::Repaint() {
  if (!picPaint.Loaded() || !uc_DIB->hdc()) return;
  plat::BitBlt(picPaint.hDC(), 0, 0, uc_DIB->Width(), uc_DIB->Height(), uc_DIB->hdc(), 0, 0, plat::SRCCOPY);
  uc_Draw->gDrawShape(picPaint.hDC(), vl_, vt_, vwid_ - 1, vhei_ - 1, 0, 0);
  picPaint.Refresh();
}

float qCanvasNavigate::RealScale() const {
  // Returns the ratio of the thumbnail width to the buffer width, falls back to the heights, and
  // gives 0 when the buffer is empty.
  if (uc_DIB->Width() > 0) return static_cast<float>(tw_) / uc_DIB->Width();
  if (uc_DIB->Height() > 0) return static_cast<float>(th_) / uc_DIB->Height();
  return 0;
}
