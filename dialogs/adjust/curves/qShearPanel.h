// The shear curve editor: a vertical curve through draggable points on a
// square panel; its distance from the centre column, row by row, is the
// sideways shift of the matching image row. The top and bottom end points
// move only sideways; a click adds an inner point, a right-button release
// on one deletes it. GetPolyArr gives the shifts for an image area.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/adjust/curves/CalcSpline.h"
#include "dialogs/adjust/curves/CurveSurface.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class qShearPanel : public plat::rt::UserControl, private CurveMouse {
 public:
  struct EventsT {
    std::function<void()> PolyChange;
    std::function<void()> PolyChangeDone;
  } Events;

  plat::rt::PictureBox picPoly;
  plat::rt::ControlArray<plat::rt::Image> imgMove;
  plat::rt::ControlArray<plat::rt::Image> imgMove2;

  qShearPanel();

  void SetOutSize(int32_t Width, int32_t Height);
  // One shift per row of the image area, entry 0 for its bottom row, and two
  // zero entries after them; a positive shift moves right. The end points
  // land on the first and last rows. Empty before SetOutSize.
  void GetPolyArr(std::vector<int32_t>& Arr) const;
  void IniAdjustArr();

  // What a host or test reads.
  const CurveData& Curve() const { return curve_; }
  int32_t AreaWidth() const { return AreaWidth_; }
  int32_t AreaHeight() const { return AreaHeight_; }
  bool Dragging() const { return Dragging_; }

 protected:
  void Initialize() override;
  void Resize() override;

 private:
  void picPoly_Resize();
  void ShowHandles();
  void DrawCurve();
  void Changed();
  void Done();
  void Store(int32_t i, float x, float y);

  void picPoly_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void picPoly_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void picPoly_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;

  CurveData curve_;
  int32_t AreaWidth_ = 0, AreaHeight_ = 0;
  int32_t OutWidth = 0, OutHeight = 0;
  bool Dragging_ = false;
  int32_t DragIndex = 0;
  float DownX = 0, DownY = 0;
  int32_t DownLeft = 0, DownTop = 0;
  bool inHandleEvent_ = false;
};
