// What the curve editors share on their surface: the backdrop's grid lines,
// the inner point under the pointer, and the routing of the surface's and
// the handles' mouse events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/runtime/controls.h"

// One-pixel lines in a pen style and colour at each place q, across the area
// from lo to hi: the row (lo, q)-(hi, q), then the column (q, lo)-(q, hi).
void GridLines(plat::HDC dc, int style, plat::COLORREF colour, std::initializer_list<int> at, int lo, int hi);

// The first inner point (index 2 on) standing in the pointer's column: its
// column equals x - 2 (the area starts at surface pixel 2). -1 for none.
int32_t InnerPointAt(const std::vector<int32_t>& columns, float x);

// An editor's handlers of the mouse on its surface and on its handles.
class CurveMouse {
 protected:
  ~CurveMouse() = default;
  // Routes the surface's and the handles' mouse events to the handlers.
  void HookMouse(plat::rt::PictureBox& surface, plat::rt::ControlArray<plat::rt::Image>& handles);

  virtual void picPoly_MouseDown(int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void picPoly_MouseMove(int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void picPoly_MouseUp(int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void imgMove_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void imgMove_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) = 0;
  virtual void imgMove_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) = 0;
};
