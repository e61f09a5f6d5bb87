// The editing canvas's mouse tools and crop box.
#include <algorithm>
#include <cmath>

#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter_canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/system.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

using namespace plat;
using canvasgeom::Nearest;
using canvasgeom::Rect;

namespace {
// The value every selection and crop rectangle is reset to when it is cleared.
constexpr Rect kEmpty{};
// Returns -1, 0 or 1 for negative, zero or positive input, used to keep the direction of a
// constrained drag.
int Sgn(int v) { return (v > 0) - (v < 0); }
// Pointer coordinates arrive as floats and are rounded to the nearest whole pixel before any
// geometry.
int32_t Px(float v) { return Nearest(v); }
}  // namespace

// GetKeyState sets the high bit while the key is down, so this reads Shift at the moment of the
// call, not from the mouse message.
bool qCanvas::ShiftHeld() const { return (plat::GetKeyState(plat::VK_SHIFT) & 0x8000) != 0; }

void qCanvas::picPaint_MouseDown(int16_t Button, int16_t, float X, float Y) {
  const int32_t px = Px(X), py = Px(Y);
  // Only a drag begun with the left button counts, so move and up handling ignore drags started
  // with another button.
  LeftDown_ = Button == 1;
  // DownPoint_ stays fixed so MouseUp can tell a click from a drag, while AnchorPoint_ is moved by
  // panning and scrolling during the drag.
  DownPoint_ = AnchorPoint_ = {px, py};
  int32_t ix, iy;
  canvasgeom::ViewPointToImage(ViewNow(), px, py, ix, iy);
  StartPoint_ = {ix, iy};
  Begin_ = 0;
  if (MouseMode_ == ToolCrop && CropPending_) {
    const int16_t a = CropQuestion();
    // A MsgBox answer of 2 (Cancel) leaves the pending crop and its handles in place and skips the
    // rest of the press.
    if (a == 2) return;
    // 6 (Yes) applies the pending crop; any other answer drops it.
    if (a == 6) {
      mnuClip_Click(0);
    } else {
      CropPending_ = false;
      ShowHandles(false);
      CropViewRect_ = CropImageRect_ = kEmpty;
    }
  }
  if (MouseMode_ != ToolPan) {
    SelImageRect_ = kEmpty;
    // Bounds are inclusive, so the process area covers the whole image, from 0 to Width-1 and
    // Height-1.
    SetProcessArea(0, uc_DIB->Width() - 1, 0, uc_DIB->Height() - 1);
    Raise(&EventSet::FocusDisable);
  }
  RenderView(false, true);
  // The eyedropper samples on the press as well as on every move and on release.
  if (MouseMode_ == ToolEyedropper) SampleColor(StartPoint_.x, StartPoint_.y);
  if (MouseMode_ == ToolText) ShowHandles(false);
}

void qCanvas::picPaint_MouseMove(int16_t Button, int16_t, float X, float Y) {
  const int32_t px = Px(X), py = Px(Y);
  int32_t ix, iy;
  canvasgeom::PointerToImage(ViewNow(), px, py, ix, iy);
  // The image-space position is reported on every move, pressed or not; tool work follows only
  // during a left-button drag.
  Raise(&EventSet::MouseMove, ix, iy);
  if (!(Button & 1) || !LeftDown_) return;
  // Each step starts from the current offset, so PanStep clamps against where the picture is now.
  PanOriginX_ = PicLeft_;
  PanOriginY_ = picTop_;
  switch (MouseMode_) {
    case ToolPan: PanStep(px, py); break;
    case ToolSelect:
    case ToolCrop:
    case ToolLine:
    case ToolRectangle:
    case ToolEllipse: DragStep(px, py); break;
    case ToolText: TextStep(px, py); break;
    case ToolEyedropper: SampleColor(ix, iy); break;
    default: break;
  }
}

void qCanvas::PanStep(int32_t px, int32_t py) {
  const int32_t gx = vw() - ZoomWidth_, gy = vh() - ZoomHeight_;
  auto axis = [](int32_t g, int32_t origin, int32_t p, int32_t anchor) {
    // When the zoomed image fits the view (g > 0), or the offset already lies past its limit, the
    // axis does not pan.
    if (g > 0 || origin + g > 0) return origin;
    int32_t a = origin + p - anchor;
    // The new offset is clamped to [g, 0]: with a 400 px view and a 1000 px zoomed image, g =
    // -600, so an offset of -100 dragged by +150 becomes 50 and is clamped to 0.
    if (a > 0) a = 0;
    else if (a < g) a = g;
    return a;
  };
  const int32_t a = axis(gx, PanOriginX_, px, AnchorPoint_.x);
  const int32_t c = axis(gy, PanOriginY_, py, AnchorPoint_.y);
  PanOriginX_ = a;
  PanOriginY_ = c;
  if (!SelImageRect_.Empty()) {
    const int32_t dx = a - PicLeft_, dy = c - picTop_;
    // The selection's view rectangle moves by the same amount, so it stays over the same image
    // pixels.
    SelViewRect_.left += dx, SelViewRect_.right += dx, SelViewRect_.top += dy, SelViewRect_.bottom += dy;
  }
  PicLeft_ = a;
  picTop_ = c;
  RenderView(true, true);
  // The anchor follows the pointer, so the next step pans by the new delta only.
  AnchorPoint_ = {px, py};
}

// One axis of a drag that may scroll the view: returns the end coordinate.
int32_t qCanvas::DragAxis(int32_t x, int32_t w, int32_t zoom, int32_t& off, int32_t& anchor) {
  int32_t o = 0, ex = 0;
  // A positive offset smaller than the paint width means the picture sits inside the view; the
  // pointer is then clamped to the edge instead of scrolling.
  const bool centred = w > off && off >= 1;
  if (x < 0) {
    o = centred ? 0 : x;
    ex = 0;
  } else if (x <= w) {
    ex = x;
  } else if (centred) {
    ex = w;
  } else {
    // Past the far edge, o is the overshoot that will be used to scroll.
    o = x - w;
    ex = 0;
  }
  if (o != 0) {
    // An offset already outside [w - zoom, 0] is not scrolled; the pointer is passed through.
    if (off > 0 || w - zoom > off) {
      ex = x;
    } else {
      // The offset moves against the overshoot and is clamped to [w - zoom, 0]: with w = 400, zoom
      // = 1000 and off = -100, a pointer at 430 gives o = 30 and off = -130.
      off -= o;
      if (off > 0) {
        off = 0;
      } else if (w - zoom > off) {
        off = w - zoom;
        ex = w;
      } else {
        // While the scroll stays inside its range, the anchor is moved by the same amount, so the
        // drag start stays over the same image point.
        anchor -= o;
        ex = x + o;
      }
    }
  }
  return ex;
}

void qCanvas::DragStep(int32_t px, int32_t py) {
  const int32_t w = PicWidth(), h = PicHeight();
  // The offsets from before the step show whether DragAxis scrolled, which decides the first
  // argument of RenderView.
  const int32_t l0 = PicLeft_, t0 = picTop_;
  const int32_t ex = DragAxis(px, w, ZoomWidth_, PicLeft_, AnchorPoint_.x);
  const int32_t ey = DragAxis(py, h, ZoomHeight_, picTop_, AnchorPoint_.y);
  const canvasgeom::View view = ViewNow();
  int32_t ix, iy;
  canvasgeom::ViewPointToImage(view, ex, ey, ix, iy);
  EndPoint_ = {ix, iy};
  // The rectangle from anchor to end point is put in order and given a minimum size for the zoom,
  // and the image rectangle is derived from it.
  SelViewRect_ = canvasgeom::MinimumSize(
      view.Z, canvasgeom::NormalizeViewRect(view, Rect{AnchorPoint_.x, AnchorPoint_.y, ex, ey}));
  SelImageRect_ = canvasgeom::ViewRectToImage(view, SelViewRect_);
  // FocusChange fires during a Select drag only; the settled rectangle is reported as FocusChanged
  // on release.
  if (MouseMode_ == ToolSelect)
    Raise(&EventSet::FocusChange, SelImageRect_.left, SelImageRect_.top, SelImageRect_.right, SelImageRect_.bottom);
  Begin_ = 0;
  const bool scrolled = PicLeft_ != l0 || picTop_ != t0;
  RenderView(scrolled, MouseMode_ == ToolSelect || MouseMode_ == ToolCrop);
}

void qCanvas::TextStep(int32_t px, int32_t py) {
  const double Z = RealScale();
  // A scale of zero or less would divide by zero, so the step is skipped.
  if (Z <= 0) return;
  // The pointer delta in view pixels is divided by the scale to move the text origin in image
  // pixels: at Z = 2 a 6 px move shifts it by 3.
  Text_x1 = Nearest((px - AnchorPoint_.x) / Z + Text_x1);
  Text_y1 = Nearest((py - AnchorPoint_.y) / Z + Text_y1);
  AnchorPoint_ = {px, py};
  Text_x2 = Text_x1 - 1;
  Text_y2 = Text_y1 - 1;
  RenderView(true, true);
}

void qCanvas::SampleColor(int32_t x, int32_t y) {
  // ColorSucker fires before the bounds check, so it is raised even for points outside the image.
  Raise(&EventSet::ColorSucker, x, y);
  const int32_t W = uc_DIB->Width(), H = uc_DIB->Height();
  if (x < 0 || y < 0 || x >= W || y >= H || !uc_DIB->lpBits()) return;
  // Rows are addressed from the bottom, so image row y is stored row H-1-y.
  const uint8_t* row = uc_DIB->Rows().Row(H - 1 - y);
  switch (uc_DIB->ColorBit()) {
    case 8: {
      const uint8_t i = row[x];
      plat::RGBQUAD q{};
      // An 8-bit pixel is a palette index; its colour is read from the DIB's colour table, and the
      // index itself is reported too.
      plat::GetDIBColorTable(uc_DIB->hdc(), i, 1, &q);
      Raise(&EventSet::SuckerColor, q.rgbRed, q.rgbGreen, q.rgbBlue, static_cast<int16_t>(q.rgbReserved),
            static_cast<int32_t>(i));
      break;
    }
    case 24:
      // 24-bit pixels are stored blue, green, red, hence the reversed byte order; -1 marks no
      // alpha and no palette index.
      Raise(&EventSet::SuckerColor, row[3 * x + 2], row[3 * x + 1], row[3 * x], int16_t{-1}, int32_t{-1});
      break;
    case 32:
      Raise(&EventSet::SuckerColor, row[4 * x + 2], row[4 * x + 1], row[4 * x], static_cast<int16_t>(row[4 * x + 3]),
            int32_t{-1});
      break;
    default: {
      // Other depths go through GetPixel, whose COLORREF holds red in the low byte.
      const plat::COLORREF c = plat::GetPixel(uc_DIB->hdc(), x, y);
      if (c == plat::CLR_INVALID) return;
      Raise(&EventSet::SuckerColor, static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
            static_cast<uint8_t>(c >> 16), int16_t{-1}, int32_t{-1});
    }
  }
}

void qCanvas::FloodFill(int32_t x, int32_t y) {
  plat::HDC dc = uc_DIB->hdc();
  plat::HBRUSH brush = plat::CreateSolidBrush(static_cast<plat::COLORREF>(DrawForeColor_));
  plat::HGDIOBJ old = plat::SelectObject(dc, brush);
  const plat::COLORREF c = plat::GetPixel(dc, x, y);
  // FLOODFILLSURFACE fills the whole connected area that has the clicked pixel's colour c with the
  // selected brush.
  plat::ExtFloodFill(dc, x, y, c, plat::FLOODFILLSURFACE);
  // The old brush is put back before the new one is deleted, as GDI objects should not be deleted
  // while selected.
  plat::SelectObject(dc, old);
  plat::DeleteObject(brush);
}

void qCanvas::ShapeGeometry(int32_t& dx, int32_t& dy) {
  dx = EndPoint_.x - StartPoint_.x;
  dy = EndPoint_.y - StartPoint_.y;
  if (!ShiftHeld()) return;
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  if (MouseMode_ == ToolLine) {
    // A vertical line (dx == 0) is left as it is.
    if (dx == 0) return;
    const double e = ax * 0.414213562373095;
    // Shift snaps a line to horizontal, vertical or diagonal: dx=10, dy=3 gives e=4.14 > 3, so
    // horizontal; dx=10, dy=30 gives 20 < 25.86, so vertical; dx=10, dy=12 makes the end 10 below
    // or above the start, a diagonal.
    if (e > ay) EndPoint_.y = StartPoint_.y;
    else if (2.0 * ax < ay - e) EndPoint_.x = StartPoint_.x;
    else if (ax < ay) EndPoint_.y = StartPoint_.y + ax * Sgn(dy);
    else EndPoint_.x = StartPoint_.x + ay * Sgn(dx);
    dx = EndPoint_.x - StartPoint_.x;
    dy = EndPoint_.y - StartPoint_.y;
  } else if (ax < ay) {
    // Rectangles and ellipses become squares and circles of the shorter side with each direction
    // kept: dx=10, dy=-30 gives dy=-10.
    dy = ax * Sgn(dy);
  } else {
    dx = ay * Sgn(dx);
  }
}

void qCanvas::DrawShapeOn(cGDIplus_Draw& d, plat::HDC dc) {
  int32_t dx, dy;
  ShapeGeometry(dx, dy);
  switch (MouseMode_) {
    case ToolLine: d.gDrawLine(dc, StartPoint_.x, StartPoint_.y, EndPoint_.x, EndPoint_.y); break;
    case ToolRectangle: d.gDrawShape(dc, StartPoint_.x, StartPoint_.y, dx, dy, 0, 2); break;
    case ToolEllipse: d.gDrawShape(dc, StartPoint_.x, StartPoint_.y, dx, dy, 1, 2); break;
    default: break;
  }
}

void qCanvas::picPaint_MouseUp(int16_t Button, int16_t, float X, float Y) {
  if (Button != 1 || !LeftDown_) return;
  const int32_t px = Px(X), py = Px(Y);
  int32_t ix, iy;
  canvasgeom::PointerToImage(ViewNow(), px, py, ix, iy);
  Raise(&EventSet::MouseUp, ix, iy);
  LeftDown_ = false;
  if (MouseMode_ == ToolEyedropper) {
    SampleColor(ix, iy);
    return;
  }
  if (MouseMode_ == ToolFloodFill) {
    FloodFill(ix, iy);
    // The image pixels changed, so reducedStale_ is set before the render.
    reducedStale_ = true;
    RenderView(true, false);
    return;
  }
  // A release at the press point is a click: it clears selection and crop and does not finish any
  // tool.
  if (px == DownPoint_.x && py == DownPoint_.y) {
    SelImageRect_ = CropImageRect_ = kEmpty;
    // A click clears the selection: the engine works on the whole image again.
    if (MouseMode_ == ToolPan) SetProcessArea(0, -1, 0, -1);
    RenderView(false, true);
    return;
  }
  const canvasgeom::View view = ViewNow();
  // The selection is rebuilt from its image rectangle, then given a minimum size and turned back
  // into image pixels, so both rectangles agree.
  SelViewRect_ = canvasgeom::ImageRectToView(view, SelImageRect_);
  if (!SelImageRect_.Empty()) {
    SelViewRect_ = canvasgeom::MinimumSize(view.Z, SelViewRect_);
    SelImageRect_ = canvasgeom::ViewRectToImage(view, SelViewRect_);
    if (MouseMode_ == ToolSelect)
      Raise(&EventSet::FocusChanged, SelImageRect_.left, SelImageRect_.top, SelImageRect_.right,
            SelImageRect_.bottom);
  }
  if (MouseMode_ == ToolCrop) {
    if (!SelImageRect_.Empty()) {
      // The crop stays pending until the box menu answers or the next press asks CropQuestion.
      CropPending_ = true;
      CropViewRect_ = SelViewRect_;
      CropImageRect_ = SelImageRect_;
      PlaceHandles(true);
    }
    return;
  }
  if (MouseMode_ == ToolLine || MouseMode_ == ToolRectangle || MouseMode_ == ToolEllipse) {
    // Shapes are drawn into the image itself, then selection and crop are cleared.
    DrawShapeOn(*uc_Draw, uc_DIB->hdc());
    reducedStale_ = true;
    SelImageRect_ = CropImageRect_ = kEmpty;
    RenderView(true, false);
    Raise(&EventSet::DrawLineFinish);
  }
}

// ---------------------------------------------------------------- crop box

void qCanvas::PlaceHandles(bool move) {
  if (!picPaint.Loaded()) return;
  if (move) {
    const Rect V = canvasgeom::ImageRectToView(ViewNow(), SelImageRect_);
    const float L = V.left, T = V.top, w = V.right - V.left, h = V.bottom - V.top;
    // Nine handles: index 0 is the box body, 1 to 8 run clockwise from the top-left corner as 4 px
    // strips and squares outside the box.
    const float places[9][4] = {{L, T, w, h},         {L - 4, T - 4, 4, 4}, {L, T - 4, w, 4},
                                {L + w, T - 4, 4, 4}, {L + w, T, 4, h},     {L + w, T + h, 4, 4},
                                {L, T + h, w, 4},     {L - 4, T + h, 4, 4}, {L - 4, T, 4, h}};
    static constexpr int16_t cursors[9] = {5, 8, 7, 6, 9, 8, 7, 6, 9};
    for (int16_t i = 0; i < 9; ++i) {
      // Sizes are kept at zero or more so an empty box gives no negative extents.
      imgResize(i).Move(places[i][0], places[i][1], std::max(places[i][2], 0.0f), std::max(places[i][3], 0.0f));
      imgResize(i).MousePointer(cursors[i]);
    }
  }
  ShowHandles(true);
}

void qCanvas::ShowHandles(bool visible) {
  if (!picPaint.Loaded()) return;
  for (int16_t i = 0; i < 9; ++i) imgResize(i).Visible(visible);
}

void qCanvas::Handle_MouseDown(int16_t k, int16_t Button, float X, float Y) {
  const plat::RECT r = imgResize(k).PixelRect();
  // Handle coordinates are relative to the handle, so its rectangle's origin is added to get
  // canvas coordinates.
  const plat::POINT P{Px(X) + r.left, Px(Y) + r.top};
  if (Button == 1) {
    HandleDrag_ = true;
    HandleLastPos_ = P;
    if (k != 0) SelViewRect_ = canvasgeom::ImageRectToView(ViewNow(), SelImageRect_);
    CropViewRect_ = SelViewRect_;
    CropImageRect_ = SelImageRect_;
    // The rectangle at the start of the drag; the sides a handle does not move are taken from it.
    HandleAnchorRect_ = SelViewRect_;
  } else if (Button == 2) {
    // The crop menu: 裁剪 / 取消.
    int16_t a = -1;
    if (AskCropMenu) {
      a = AskCropMenu();
    } else {
      plat::HMENU m = plat::CreatePopupMenu();
      plat::AppendMenu(m, plat::MF_STRING, 1, "裁剪");
      plat::AppendMenu(m, plat::MF_STRING, 2, "取消");
      plat::POINT pt{};
      plat::GetCursorPos(&pt);
      // With TPM_RETURNCMD the chosen item id comes back, or 0 when the menu is dismissed, so
      // cmd-1 gives 0 for the first item, 1 for the second and -1 for none.
      const int cmd = plat::TrackPopupMenu(m, plat::TPM_RETURNCMD, pt.x, pt.y, 0, hWnd(), nullptr);
      plat::DestroyMenu(m);
      a = static_cast<int16_t>(cmd - 1);
    }
    if (a >= 0) mnuClip_Click(a);
  }
}

void qCanvas::Handle_MouseMove(int16_t k, int16_t Button, float X, float Y) {
  if (!(Button & 1) || !HandleDrag_) return;
  const plat::RECT r = imgResize(k).PixelRect();
  const int32_t px = Px(X) + r.left, py = Px(Y) + r.top;
  if (k == 0) {
    MoveBoxStep(px, py);
    return;
  }
  const int32_t l0 = PicLeft_, t0 = picTop_;
  const int32_t w = PicWidth(), h = PicHeight();
  int32_t dummy = 0;
  // A handle that keeps both left and right does not move horizontally, so the pointer x is
  // neither used nor scrolled.
  const bool keepsX = HandleFlags_[k][0] && HandleFlags_[k][2];
  const bool keepsY = HandleFlags_[k][1] && HandleFlags_[k][3];
  // The anchor updates from DragAxis go to a throwaway variable, as the handle rectangle is
  // shifted below instead.
  const int32_t ex = keepsX ? px : DragAxis(px, w, ZoomWidth_, PicLeft_, dummy);
  const int32_t ey = keepsY ? py : DragAxis(py, h, ZoomHeight_, picTop_, dummy);
  if (HandleAnchorRect_.Empty()) HandleAnchorRect_ = SelViewRect_;
  const int32_t dx = PicLeft_ - l0, dy = picTop_ - t0;
  auto shift = [&](Rect& q) { q.left += dx, q.right += dx, q.top += dy, q.bottom += dy; };
  // Any scroll shifts the anchor and crop view rectangles so they stay over the same image pixels.
  shift(HandleAnchorRect_);
  shift(CropViewRect_);
  const auto& f = HandleFlags_[k];
  const Rect& a = HandleAnchorRect_;
  const canvasgeom::View view = ViewNow();
  // Each side comes from the anchor rectangle if its flag in HandleFlags_ is set, else from the
  // pointer.
  SelViewRect_ = canvasgeom::MinimumSize(
      view.Z, canvasgeom::NormalizeViewRect(view, Rect{f[0] ? a.left : ex, f[1] ? a.top : ey, f[2] ? a.right : ex,
                                                       f[3] ? a.bottom : ey}));
  CropImageRect_ = canvasgeom::ViewRectToImage(view, CropViewRect_);
  SelImageRect_ = canvasgeom::ViewRectToImage(view, SelViewRect_);
  Begin_ = 0;
  RenderView(dx != 0 || dy != 0, true);
  PlaceHandles(false);
}

void qCanvas::MoveBoxStep(int32_t px, int32_t py) {
  const double Z = RealScale();
  if (Z <= 0) return;
  const int32_t W = uc_DIB->Width(), H = uc_DIB->Height();
  const int32_t l0 = PicLeft_, t0 = picTop_;
  // Pointer motion is summed in view pixels, and only whole image pixels move the box.
  MoveAccumX_ += static_cast<float>(px - HandleLastPos_.x);
  MoveAccumY_ += static_cast<float>(py - HandleLastPos_.y);
  const Rect C = CropImageRect_;
  Rect R{Nearest(MoveAccumX_ / Z + C.left), Nearest(MoveAccumY_ / Z + C.top), Nearest(MoveAccumX_ / Z + C.right),
         Nearest(MoveAccumY_ / Z + C.bottom)};
  const Rect V = canvasgeom::ImageRectToView(ViewNow(), R);
  auto axis = [&](int32_t vLo, int32_t vHi, int32_t view, int32_t paint, int32_t zoom, int32_t n, int32_t cLo,
                  int32_t cHi, int32_t& rLo, int32_t& rHi, int32_t& off) {
    // When the box passes the far edge of the paint area, a larger-than-view image scrolls by the
    // overshoot; if that would go past the image's end, the box is pinned to the end with its
    // width kept and the offset set to view - zoom.
    if (vLo > 0 && vHi > paint) {
      if (view < zoom) {
        const int32_t s = Nearest(static_cast<double>(off) - (vHi - paint));
        if (view - Z * n > s) {
          rLo += n - rHi;
          rHi = n;
          off = view - zoom;
        } else {
          off = s;
        }
      } else {
        // When the image fits the view, the box is pinned to the image's far side with its width
        // kept.
        rLo = cLo + n - cHi;
        rHi = n;
      }
    } else if (vLo <= 0) {
      if (view < zoom) {
        // Past the near edge the view scrolls back while the offset stays at 0 or below; otherwise
        // the box is pinned to 0 and the offset set to 0.
        if (off - vLo < 1) {
          off -= vLo;
        } else {
          rLo = 0;
          rHi = cHi - cLo;
          off = 0;
        }
      } else {
        rLo = 0;
        rHi = cHi - cLo;
      }
    }
  };
  axis(V.left, V.right, vw(), PicWidth(), ZoomWidth_, W, C.left, C.right, R.left, R.right, PicLeft_);
  axis(V.top, V.bottom, vh(), PicHeight(), ZoomHeight_, H, C.top, C.bottom, R.top, R.bottom, picTop_);
  // Only the movement actually applied is taken from the sums, so clamped motion is dropped.
  MoveAccumX_ -= static_cast<float>(Z * (R.left - C.left));
  MoveAccumY_ -= static_cast<float>(Z * (R.top - C.top));
  CropImageRect_ = R;
  SelImageRect_ = R;
  RenderView(PicLeft_ != l0 || picTop_ != t0, true);
  PlaceHandles(true);
  HandleLastPos_ = {px, py};
}

void qCanvas::Handle_MouseUp(int16_t k, int16_t Button, float, float) {
  if (Button != 1 || !HandleDrag_) return;
  const canvasgeom::View view = ViewNow();
  if (k != 0) SelImageRect_ = canvasgeom::ViewRectToImage(view, SelViewRect_);
  CropImageRect_ = SelImageRect_;
  // The right and bottom are sent here as the last pixel inside the box.
  Raise(&EventSet::FocusChanged, SelImageRect_.left, SelImageRect_.top, SelImageRect_.right - 1,
        SelImageRect_.bottom - 1);
  // The anchor for the next handle drag is rebuilt from the settled image rectangle.
  HandleAnchorRect_ = canvasgeom::ImageRectToView(view, CropImageRect_);
  PlaceHandles(true);
  HandleDrag_ = false;
  Begin_ = 0;
  RenderView(true, true);
  CropViewRect_ = kEmpty;
}

void qCanvas::mnuClip_Click(int16_t Index) {
  // Any index other than 0 only cancels the crop.
  if (Index == 0) CropCommand();
  HandleDrag_ = false;
  CropPending_ = false;
  ShowHandles(false);
  CropViewRect_ = CropImageRect_ = SelImageRect_ = kEmpty;
  RenderView(true, true);
}

void qCanvas::CropCommand() {
  const Rect R = SelImageRect_;
  int32_t mode = 255, w = R.right - R.left, h = R.bottom - R.top, l = R.left, t = R.top, back = 0xFFFFFF;
  // The image is replaced with the selected region, so the zoom size is recomputed before the
  // layout and render that depend on it.
  FamilyOf<cDIBFilter_canvas>(*uc_DIBFilter).ResizeMap(*uc_DIB, mode, w, h, l, t, back);
  reducedStale_ = true;
  SelImageRect_ = CropImageRect_ = kEmpty;
  CropPending_ = false;
  ComputeZoomSize();
  LayoutView(false, 0);
  RenderView(true, true);
  PlaceFrame();
  picPaint.Visible(true);
  // ClipChange is raised after the rectangles have been cleared, so it carries the cleared values.
  Raise(&EventSet::ClipChange, SelImageRect_.left, SelImageRect_.top, SelImageRect_.right, SelImageRect_.bottom);
  Raise(&EventSet::PaintFinish);
}

int16_t qCanvas::CropQuestion() {
  // A host or test can answer through AskCrop; the answer follows MsgBox codes, 6 for Yes and 2
  // for Cancel, as picPaint_MouseDown reads them.
  if (AskCrop) return AskCrop();
  // Yes / No / Cancel with a question icon.
  return plat::rt::MsgBox("要裁切图片吗？", 3 + 32, "Lumora");
}
