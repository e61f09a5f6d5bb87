/*
 * Implements the view every canvas shares. UpdateZoomSize sets ZoomWidth_ and ZoomHeight_ from a
 * set scale or a fit to the control. PlaceView, PlaceFrame, ScrollTo, ViewSpanX/Y and PictureRect
 * then read that zoomed size together with the offsets PicLeft_ and picTop_, and hand the
 * arithmetic to canvasgeom. MakeCheckerBrush builds the brush and caches its colours and cell
 * size. FillChecker does nothing until MakeCheckerBrush has succeeded, and its direct write into
 * 24-bit rows relies on those cached values.
 */
#include "canvas/CanvasView.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"

using canvasgeom::Nearest;

CanvasView::CanvasView() { ScaleMode(3); }

CanvasView::~CanvasView() {
  if (CheckerBrush_) plat::DeleteObject(CheckerBrush_);
}

void CanvasView::Terminate() {
  // The handle is reset after deleting so that the destructor's own check skips it and it is not
  // deleted a second time.
  if (CheckerBrush_) plat::DeleteObject(CheckerBrush_);
  CheckerBrush_ = {};
}

std::vector<plat::rt::Row> CanvasView::ViewRows(std::string_view frameDesign) {
  // The paint surface is created hidden inside picFrame; Resize makes it visible once it is
  // loaded.
  return {
      plat::rt::Row("picFrame", picFrame, plat::rt::px(0, 0, 100, 100), frameDesign),
      plat::rt::Row("picPaint", picPaint, plat::rt::px(0, 0, 100, 100),
                    "BackColor = &H00FFFFFF  BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  Visible = False")
          .In(picFrame),
  };
}

plat::COLORREF CanvasView::Resolve(int32_t c) {
  // out starts as the low 24 bits of c, so that value stands whenever the translation does not
  // write its own result; for example 0x00FF8040 gives 0xFF8040.
  plat::COLORREF out = static_cast<plat::COLORREF>(c) & 0xFFFFFF;
  plat::OleTranslateColor(static_cast<plat::OLE_COLOR>(c), plat::HPALETTE{}, &out);
  return out;
}

int32_t CanvasView::vw() const { return Nearest(ScaleWidth()); }
int32_t CanvasView::vh() const { return Nearest(ScaleHeight()); }

// ---------------------------------------------------------------- zoom and layout

float CanvasView::RealScale() const {
  return canvasgeom::RealScale(ZoomWidth_, ZoomHeight_, ImageWidth(), ImageHeight());
}

bool CanvasView::UpdateZoomSize() {
  if (!HasImage()) return false;
  // A positive set scale wins over fitting: scale 0.12 on a 6000 x 4000 image gives 720 x 480,
  // reported as not fitted.
  if (ZoomScale_ > 0) {
    ZoomWidth_ = Nearest(double{ZoomScale_} * ImageWidth());
    ZoomHeight_ = Nearest(double{ZoomScale_} * ImageHeight());
    return false;
  }
  const canvasgeom::Size s = canvasgeom::FitSize(vw(), vh(), ImageWidth(), ImageHeight());
  ZoomWidth_ = s.width;
  ZoomHeight_ = s.height;
  return true;
}

void CanvasView::PlaceView(bool keepScroll, float prevScale) {
  if (!picPaint.Loaded()) return;
  // The frame's size is read before anything moves, and the paint size is the zoomed size cut to
  // the view: a 720-wide picture in a 1000-wide view gives pw 720.
  const int32_t fw = Nearest(picFrame.Width()), fh = Nearest(picFrame.Height());
  const int32_t pw = std::min(vw(), ZoomWidth_), ph = std::min(vh(), ZoomHeight_);
  picPaint.Move(0, 0, static_cast<float>(pw), static_cast<float>(ph));
  const float g = ZoomScale();
  const int32_t cx = canvasgeom::LayoutOffset(vw(), ZoomWidth_, PicLeft_, fw, pw, keepScroll, prevScale, g);
  const int32_t cy = canvasgeom::LayoutOffset(vh(), ZoomHeight_, picTop_, fh, ph, keepScroll, prevScale, g);
  // Both offsets are assigned only after both calls, because LayoutOffset takes the old offsets as
  // input.
  PicLeft_ = cx;
  picTop_ = cy;
}

void CanvasView::PlaceFrameAt(int32_t left, int32_t top, int32_t w, int32_t h) {
  if (!picFrame.Loaded()) return;
  // A centred picture's positive offset places the frame there; a negative (scrolled) offset
  // places it at 0, and its size never exceeds the view.
  picFrame.Move(static_cast<float>(std::max(left, 0)), static_cast<float>(std::max(top, 0)),
                static_cast<float>(std::min(vw(), w)), static_cast<float>(std::min(vh(), h)));
}

void CanvasView::ScrollTo(int32_t x, int32_t y) {
  const int32_t P = Nearest(picPaint.Loaded() ? picPaint.ScaleWidth() : 0);
  const int32_t Q = Nearest(picPaint.Loaded() ? picPaint.ScaleHeight() : 0);
  const double s = RealScale();
  const int32_t a = Nearest(s * x), b = Nearest(s * y);
  if (P < ZoomWidth_) PicLeft_ = a > 0 ? 0 : std::max(a, P - ZoomWidth_);
  // The offset is kept within [surface size - zoomed size, 0]: with P 800, ZoomWidth_ 2000 and a
  // -1500, PicLeft_ becomes max(-1500, -1200) = -1200.
  if (Q < ZoomHeight_) picTop_ = b > 0 ? 0 : std::max(b, Q - ZoomHeight_);
}

canvasgeom::Span CanvasView::ViewSpanX() const {
  return canvasgeom::VisibleSpan(ZoomScale(), PicLeft_, std::min(vw(), ZoomWidth_), ImageWidth());
}

canvasgeom::Span CanvasView::ViewSpanY() const {
  return canvasgeom::VisibleSpan(ZoomScale(), picTop_, std::min(vh(), ZoomHeight_), ImageHeight());
}

plat::RECT CanvasView::PictureRect() const {
  // A positive offset counts as 0 here, because the frame itself carries the centred picture; only
  // a scrolled, negative offset shifts the rectangle.
  const int32_t l = std::min(PicLeft_, 0), t = std::min(picTop_, 0);
  return plat::RECT{l, t, l + ZoomWidth_, t + ZoomHeight_};
}

void CanvasView::Resize() {
  PlaceFrame();
  if (!picPaint.Loaded()) return;
  picPaint.Visible(false);
  // Relayout runs only with an image, but the surface is shown again either way.
  if (HasImage()) Relayout();
  picPaint.Visible(true);
}

// ---------------------------------------------------------------- checkerboard

void CanvasView::MakeCheckerBrush() {
  if (CheckerBrush_) plat::DeleteObject(CheckerBrush_);
  CheckerBrush_ = {};
  // The cell is 2g square and holds four g-squares; GridSize_ is clamped to 1..256 first.
  const int32_t g = std::clamp(GridSize_, 1, 256);
  cDIB cell;
  // If the cell cannot be created, the brush stays empty and FillChecker draws nothing.
  if (!cell.Create(2 * g, 2 * g, 24)) return;
  const plat::COLORREF fore = Resolve(GridForeColor_), back = Resolve(GridBackColor_);
  checkerFore_ = fore;
  checkerBack_ = back;
  checkerSize_ = g;
  const PixelRows rows = cell.Rows();
  for (int32_t y = 0; y < 2 * g; ++y) {
    // The cell's rows are stored bottom-up, so display row y is Row(2g-1-y), the same order
    // FillChecker uses.
    uint8_t* p = rows.Row(2 * g - 1 - y);
    for (int32_t x = 0; x < 2 * g; ++x) {
      // The foreground colour lies where x and y are in the same half: with g 8, (3,3) is fore and
      // (10,3) is back.
      const plat::COLORREF c = ((x < g) == (y < g)) ? fore : back;
      // COLORREF is 0x00BBGGRR, so the bytes are written in blue, green, red order.
      p[3 * x] = static_cast<uint8_t>(c >> 16);
      p[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      p[3 * x + 2] = static_cast<uint8_t>(c);
    }
  }
  plat::HBITMAP bmp = plat::CreateCompatibleBitmap(cell.hdc(), 2 * g, 2 * g);
  plat::HDC mem = plat::CreateCompatibleDC(cell.hdc());
  plat::HGDIOBJ old = plat::SelectObject(mem, bmp);
  plat::BitBlt(mem, 0, 0, 2 * g, 2 * g, cell.hdc(), 0, 0, plat::SRCCOPY);
  plat::SelectObject(mem, old);
  plat::DeleteDC(mem);
  CheckerBrush_ = plat::CreatePatternBrush(bmp);
  plat::DeleteObject(bmp);
}

void CanvasView::FillChecker(plat::HDC dc, const plat::RECT& r, cDIB* target) {
  if (!CheckerBrush_) return;
  // When the target is not a 24-bit image with bits whose own DC is dc, the brush fills instead.
  if (!target || dc != target->hdc() || !target->lpBits() || target->ColorBit() != 24) {
    plat::FillRect(dc, &r, CheckerBrush_);
    return;
  }
  // The brush's pattern written straight into the rows (aligned to the
  // image's origin): two kinds of row, copied.
  const int32_t w = target->Width(), h = target->Height(), g = checkerSize_;
  const int32_t x0 = std::max<int32_t>(r.left, 0), x1 = std::min<int32_t>(r.right, w);
  const int32_t y0 = std::max<int32_t>(r.top, 0), y1 = std::min<int32_t>(r.bottom, h);
  if (x1 <= x0 || y1 <= y0) return;
  // rowA starts with the foreground band and rowB with the background band; with g 8, x 9 falls in
  // band 1, so rowA has back there and rowB has fore.
  std::vector<uint8_t> rowA(static_cast<size_t>(w) * 3), rowB(rowA.size());
  for (int32_t x = 0; x < w; ++x) {
    const bool first = (x / g) % 2 == 0;
    const plat::COLORREF a = first ? checkerFore_ : checkerBack_, b = first ? checkerBack_ : checkerFore_;
    rowA[3 * x] = static_cast<uint8_t>(a >> 16), rowA[3 * x + 1] = static_cast<uint8_t>(a >> 8);
    rowA[3 * x + 2] = static_cast<uint8_t>(a);
    rowB[3 * x] = static_cast<uint8_t>(b >> 16), rowB[3 * x + 1] = static_cast<uint8_t>(b >> 8);
    rowB[3 * x + 2] = static_cast<uint8_t>(b);
  }
  const PixelRows rows = target->Rows();
  for (int32_t y = y0; y < y1; ++y) {
    // Band parity of the display row picks the row kind, which matches the brush cell's rule that
    // a pixel is fore when x and y are in the same band.
    const std::vector<uint8_t>& src = (y / g) % 2 == 0 ? rowA : rowB;
    std::memcpy(rows.Row(h - 1 - y) + 3 * x0, src.data() + 3 * x0, static_cast<size_t>(x1 - x0) * 3);
  }
}
