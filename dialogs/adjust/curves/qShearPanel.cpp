/*
 * Edits a vertical shear curve on a square picture box. The points live in curve_, CalcSpline
 * turns them into one column per row in CurveTable, and DrawCurve plots that table over a dotted
 * grid kept as the box's background picture. The box's mouse handlers add or reposition points and
 * start a drag, while the handle images' handlers drag, select and delete them. Each step raises
 * PolyChange, and the end of a gesture also raises PolyChangeDone. GetPolyArr rescales the points
 * to the size from SetOutSize and turns the curve into per-row shifts.
 */
#include "dialogs/adjust/curves/qShearPanel.h"

#include <algorithm>
#include <cmath>

#include "dialogs/adjust/curves/CurvePictures.h"
#include "dialogs/adjust/curves/CurveSurface.h"
#include "dialogs/adjust/curves/HandleArray.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

qShearPanel::qShearPanel() {
  ScaleMode(3);
  Canvas::BackColor(0x707070);
  const char* handle = "MousePointer = 15";
  // The two visible handles start as the curve's end points; the hidden imgMove2 pair only hold
  // the normal and the selected handle picture for copying onto real handles.
  Layout({
      Row("picPoly", picPoly, px(1, 1, 260, 260),
          "BackColor = &HFAFAFA  BorderStyle = 0  ScaleMode = 3  AutoRedraw = True  TabStop = False"),
      Row("imgMove", imgMove, 0, px(0, 0, 5, 5), handle).In(picPoly),
      Row("imgMove", imgMove, 1, px(0, 0, 5, 5), handle).In(picPoly),
      Row("imgMove2", imgMove2, 0, px(0, 0, 5, 5), "Visible = False").In(picPoly),
      Row("imgMove2", imgMove2, 1, px(0, 0, 5, 5), "Visible = False").In(picPoly),
  });
  picPoly.Events.Resize = [this] { picPoly_Resize(); };
  HookMouse(picPoly, imgMove);
}

// Every load starts a fresh surface and curve.
void qShearPanel::Initialize() {
  // Emptying the points and zeroing the area make the next picPoly_Resize rebuild grid and curve
  // even at an unchanged size.
  curve_ = CurveData{};
  AreaWidth_ = AreaHeight_ = 0;
  OutWidth = OutHeight = 0;
  Dragging_ = false;
  imgMove2(0).Picture(CurvePictures::HandlePicture());
  imgMove2(1).Picture(CurvePictures::SelectedHandlePicture());
}

// PolyChange follows every edit step; PolyChangeDone follows only the end of a gesture or a reset.
void qShearPanel::Changed() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyChange; }); }
void qShearPanel::Done() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyChangeDone; }); }

// ---------------------------------------------------------------- size

void qShearPanel::Resize() {
  const float w = InnerWidth(), h = InnerHeight();
  if (w > h) {
    Size(h, h);
    return;  // the new size comes back here
  }
  if (h > w) {
    Size(w, w);
    return;
  }
  // For example, a side of 3930 gives 3930 / 15 - 2 = 260, the box's designed size at offset 1, 1;
  // a tiny side gives 0 rather than a negative size.
  const float side = std::max(w / 15 - 2, 0.0f);
  picPoly.Move(1, 1, side, side);
}

// A fresh dotted grid as the surface's background, then a fresh curve.
// A resize notice that leaves the size as it was (the window shown) changes nothing.
void qShearPanel::picPoly_Resize() {
  // A 2-pixel margin on each side: a 260-pixel box gives a 256 x 256 area.
  const int32_t w = static_cast<int32_t>(picPoly.ScaleWidth()) - 4, h = static_cast<int32_t>(picPoly.ScaleHeight()) - 4;
  if (w == AreaWidth_ && h == AreaHeight_ && !curve_.PointX.empty()) return;
  AreaWidth_ = w;
  AreaHeight_ = h;
  if (AreaWidth_ < 2 || AreaHeight_ < 2) return;
  picPoly.Picture(rt::Picture());
  picPoly.Cls();
  const HDC dc = picPoly.hDC();
  GridLines(dc, PS_DOT, RGB(180, 180, 180), {AreaWidth_ / 4 + 2, AreaWidth_ / 2 + 2, AreaWidth_ * 3 / 4 + 2}, 2,
            AreaWidth_ + 2);
  // With the grid stored as the Picture, each later Cls in DrawCurve clears back to the grid
  // rather than to blank.
  picPoly.Picture(picPoly.Image());
  IniAdjustArr();
  Changed();
  Done();
}

// ---------------------------------------------------------------- the curve

void qShearPanel::IniAdjustArr() {
  // A curve straight down the centre column means no shift: a 256 x 256 area gives c = 128, a
  // table of 257 entries of 128, and end points at (128, 0) and (128, 255).
  const int32_t c = AreaWidth_ / 2;
  curve_.CurveTable.assign(static_cast<size_t>(std::max(AreaHeight_, 0)) + 1, c);
  curve_.PointX = {c, c};
  curve_.PointY = {0, std::max(AreaHeight_ - 1, 0)};
  curve_.SelIndex = 0;
  ShowHandles();
  DrawCurve();
  Changed();
  Done();
}

void qShearPanel::ShowHandles() {
  const int32_t n = static_cast<int32_t>(curve_.PointX.size());
  // Grows or shrinks the handle array to one handle per point; inHandleEvent_ is true only while
  // imgMove_MouseUp runs.
  FitHandles(imgMove, n, inHandleEvent_);
  for (int32_t i = 0; i < n; ++i) {
    rt::Image& h = imgMove(static_cast<int16_t>(i));
    h.Visible(true);
    // A 5-pixel handle with its corner at the point's coordinates is centred on coordinate + 2,
    // which is where DrawCurve plots the curve.
    h.Move(static_cast<float>(curve_.PointX[static_cast<size_t>(i)]),
           static_cast<float>(curve_.PointY[static_cast<size_t>(i)]));
    h.Picture(imgMove2(0).Picture());
  }
  if (curve_.SelIndex >= 0 && curve_.SelIndex < n) imgMove(static_cast<int16_t>(curve_.SelIndex)).Picture(imgMove2(1).Picture());
}

void qShearPanel::DrawCurve() {
  picPoly.Cls();
  if (curve_.CurveTable.empty() || AreaHeight_ < 1) return;
  const HDC dc = picPoly.hDC();
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  plat::MoveToEx(dc, curve_.CurveTable[0] + 2, 2, nullptr);
  // A row the spline left at -1 draws to x = 1.
  for (int32_t r = 0; r < AreaHeight_; ++r) plat::LineTo(dc, curve_.CurveTable[static_cast<size_t>(r)] + 2, r + 2);
  SelectObject(dc, old);
  DeleteObject(pen);
  picPoly.Refresh();
}

void qShearPanel::SetOutSize(int32_t Width, int32_t Height) {
  OutWidth = Width;
  OutHeight = Height;
}

void qShearPanel::GetPolyArr(std::vector<int32_t>& Arr) const {
  if (OutWidth < 1 || OutHeight < 1 || AreaWidth_ < 1 || curve_.PointX.empty()) {
    Arr.clear();
    return;
  }
  // The end points land on the first and the last row of the area.
  const float sx = static_cast<float>(static_cast<double>(OutWidth) / AreaWidth_);
  // Maps area row 0 to image row 0 and the last area row to OutHeight - 1: a 256-row area with
  // OutHeight 300 gives sy = 299 / 255, so row 255 lands on 299.
  const float sy = AreaHeight_ > 1 ? static_cast<float>(static_cast<double>(OutHeight - 1) / (AreaHeight_ - 1)) : 0.0f;
  CurveData local;
  for (size_t i = 0; i < curve_.PointX.size(); ++i) {
    local.PointX.push_back(RoundEven(static_cast<double>(curve_.PointX[i]) * sx));
    local.PointY.push_back(std::clamp(RoundEven(static_cast<double>(curve_.PointY[i]) * sy), 0, OutHeight - 1));
  }
  local.CurveTable.assign(static_cast<size_t>(OutHeight) + 2, 0);
  CalcSpline(local, OutHeight);
  Arr.assign(static_cast<size_t>(OutHeight) + 2, 0);
  // Turns a column into a signed shift: area column 128 of 256, scaled by 2 for a 512-wide image,
  // gives 256 - 256 = 0.
  const double half = OutWidth / 2.0;
  // Reads the table bottom-up, so Arr[0] is the bottom row; Arr[OutHeight] and Arr[OutHeight + 1]
  // stay zero.
  for (int32_t j = 0; j < OutHeight; ++j)
    Arr[static_cast<size_t>(j)] = RoundEven(local.CurveTable[static_cast<size_t>(OutHeight - 1 - j)] - half);
}

// ---------------------------------------------------------------- mouse

void qShearPanel::Store(int32_t i, float x, float y) {
  imgMove(static_cast<int16_t>(i)).Move(x, y);
  curve_.PointX[static_cast<size_t>(i)] = RoundEven(x);
  curve_.PointY[static_cast<size_t>(i)] = RoundEven(y);
  CalcSpline(curve_, AreaHeight_);
  DrawCurve();
  Changed();
}

void qShearPanel::imgMove_MouseDown(int16_t Index, int16_t, int16_t, float X, float Y) {
  Dragging_ = true;
  DragIndex = Index;
  DownX = X, DownY = Y;
  const rt::Image& h = imgMove(Index);
  DownLeft = RoundEven(h.Left());
  DownTop = RoundEven(h.Top());
  if (curve_.SelIndex != Index && curve_.SelIndex <= imgMove.UBound())
    imgMove(static_cast<int16_t>(curve_.SelIndex)).Picture(imgMove2(0).Picture());
  curve_.SelIndex = Index;
  imgMove(Index).Picture(imgMove2(1).Picture());
}

void qShearPanel::imgMove_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
  if (!Dragging_ || Index != DragIndex) return;
  const rt::Image& h = imgMove(Index);
  // Pointer positions are the container's pixels from the handle's corner:
  // the grab point stays under the pointer.
  float x = std::clamp(h.Left() + (X - DownX), 0.0f, static_cast<float>(AreaWidth_ - 1));
  float y = std::clamp(h.Top() + (Y - DownY), 0.0f, static_cast<float>(AreaHeight_ - 1));
  // End point 0 is pinned to the top row and 1 to the bottom row, so they move only sideways.
  if (Index == 0) y = 0;
  if (Index == 1) y = static_cast<float>(AreaHeight_ - 1);
  Store(Index, x, y);
}

void qShearPanel::imgMove_MouseUp(int16_t Index, int16_t Button, int16_t, float, float) {
  inHandleEvent_ = true;
  // Only the handle being dragged, released with the right button, and only an inner point (index
  // 2 up) is removed; the end points stay.
  if (Button == 2 && Index == DragIndex && Dragging_ && Index > 1 &&
      static_cast<size_t>(Index) < curve_.PointX.size()) {
    curve_.PointX.erase(curve_.PointX.begin() + Index);
    curve_.PointY.erase(curve_.PointY.begin() + Index);
    curve_.SelIndex = 0;
    ShowHandles();
    CalcSpline(curve_, AreaHeight_);
    DrawCurve();
  }
  Dragging_ = false;
  Changed();
  Done();
  inHandleEvent_ = false;
}

void qShearPanel::picPoly_MouseDown(int16_t Button, int16_t, float X, float Y) {
  if (Button != 1 || AreaWidth_ < 2) return;
  // The drawn area starts 2 pixels in; the 2 is subtracted below to get area coordinates.
  const float x = std::clamp(X, 2.0f, static_cast<float>(AreaWidth_ + 1));
  const float y = std::clamp(Y, 2.0f, static_cast<float>(AreaHeight_ + 1));
  // A non-negative index from InnerPointAt names an existing point, which takes the clicked row
  // and the selection instead of a new point being added.
  if (const int32_t at = InnerPointAt(curve_.PointX, x); at >= 0) {
    curve_.PointY[static_cast<size_t>(at)] = RoundEven(y - 2);
    curve_.SelIndex = at;
  } else {
    if (!(x > 2 && x < AreaWidth_ + 1 && y > 2 && y < AreaHeight_ + 1)) return;
    curve_.PointX.push_back(RoundEven(x - 2));
    curve_.PointY.push_back(RoundEven(y - 2));
    curve_.SelIndex = static_cast<int32_t>(curve_.PointX.size()) - 1;
  }
  // The press starts a drag at once, so moving with the button held repositions the new or moved
  // point.
  Dragging_ = true;
  CalcSpline(curve_, AreaHeight_);
  DrawCurve();
  ShowHandles();
  DragIndex = curve_.SelIndex;
  DownX = x, DownY = y;
  const rt::Image& h = imgMove(static_cast<int16_t>(DragIndex));
  DownLeft = RoundEven(h.Left());
  DownTop = RoundEven(h.Top());
  Changed();
}

void qShearPanel::picPoly_MouseMove(int16_t, int16_t, float X, float Y) {
  if (!Dragging_) return;
  const size_t d = static_cast<size_t>(DragIndex);
  if (d >= curve_.PointX.size()) return;
  const float x = std::clamp(X - DownX + DownLeft, 0.0f, static_cast<float>(AreaWidth_ - 1));
  const float y = std::clamp(Y - DownY + DownTop, 0.0f, static_cast<float>(AreaHeight_ - 1));
  Store(DragIndex, x, y);
}

void qShearPanel::picPoly_MouseUp(int16_t, int16_t, float, float) {
  Dragging_ = false;
  Changed();
  Done();
}
