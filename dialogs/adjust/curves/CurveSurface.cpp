/*
 * Holds the drawing and hit-testing helpers the curve editors share, and binds a surface's and its
 * handle array's mouse events to an editor's virtual handlers, which a derived editor implements.
 */
#include "dialogs/adjust/curves/CurveSurface.h"

#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

// The new pen is selected for the lines, then the old one is restored before the new one is
// deleted, since a pen still selected into a device context should not be deleted.
void GridLines(HDC dc, int style, COLORREF colour, std::initializer_list<int> at, int lo, int hi) {
  HPEN pen = CreatePen(style, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int q : at) {
    plat::MoveToEx(dc, lo, q, nullptr);
    plat::LineTo(dc, hi, q);
    plat::MoveToEx(dc, q, lo, nullptr);
    plat::LineTo(dc, q, hi);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

int32_t InnerPointAt(const std::vector<int32_t>& columns, float x) {
  // Starts at 2 because 0 and 1 are the end points. The match is exact: x = 12.0 finds a point in
  // column 10, but x = 12.5 finds none.
  for (size_t i = 2; i < columns.size(); ++i)
    if (static_cast<float>(columns[i]) == x - 2) return static_cast<int32_t>(i);
  return -1;
}

void CurveMouse::HookMouse(PictureBox& surface, ControlArray<Image>& handles) {
  // Each lambda captures this and calls the virtual handler, so the derived editor's override
  // runs.
  surface.Events.MouseDown = [this](int16_t b, int16_t s, float x, float y) { picPoly_MouseDown(b, s, x, y); };
  surface.Events.MouseMove = [this](int16_t b, int16_t s, float x, float y) { picPoly_MouseMove(b, s, x, y); };
  surface.Events.MouseUp = [this](int16_t b, int16_t s, float x, float y) { picPoly_MouseUp(b, s, x, y); };
  handles.Events.MouseDown = [this](int16_t i, int16_t b, int16_t s, float x, float y) {
    imgMove_MouseDown(i, b, s, x, y);
  };
  handles.Events.MouseMove = [this](int16_t i, int16_t b, int16_t s, float x, float y) {
    imgMove_MouseMove(i, b, s, x, y);
  };
  handles.Events.MouseUp = [this](int16_t i, int16_t b, int16_t s, float x, float y) {
    imgMove_MouseUp(i, b, s, x, y);
  };
}
