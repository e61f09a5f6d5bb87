// The curves editor: four tone curves (composite, red, green, blue), each a
// 256-byte table from input to output level. In point mode the table comes
// from control points through the curve spline; in freehand mode the mouse
// draws the table. Behind the curve: a grid, optionally the current
// channel's histogram and the identity diagonal. 262 x 262 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/cDIB.h"
#include "dialogs/adjust/curves/CurveSurface.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class cDibSectionHistgram;

class qPolyPanel : public plat::rt::UserControl, private CurveMouse {
 public:
  struct EventsT {
    std::function<void(int16_t InC, int16_t OutC)> PolyMove;
    std::function<void()> PolyChange;
    std::function<void()> PolyChangeDone;
    std::function<void(int16_t Index)> PolyFocusChange;
  } Events;

  // One curve: its table and its points (0 the left end, 1 the right end,
  // then the inner points in the order they were added).
  struct ChannelCurve {
    std::array<uint8_t, 256> AdjustArr{};
    int32_t SelIndex = 0;
    std::vector<int32_t> PointIn, PointOut;
  };

  plat::rt::PictureBox picPoly;
  plat::rt::ControlArray<plat::rt::Image> imgMove;

  qPolyPanel();
  ~qPolyPanel() override;

  // The tables of channels 0..3; 256 bytes each.
  const uint8_t* PtrAll() const { return Curves[0].AdjustArr.data(); }
  const uint8_t* PtrR() const { return Curves[1].AdjustArr.data(); }
  const uint8_t* PtrG() const { return Curves[2].AdjustArr.data(); }
  const uint8_t* PtrB() const { return Curves[3].AdjustArr.data(); }

  // The selected point of the current channel; a level outside 0..255 is
  // taken to the nearer limit.
  int16_t InN() const;
  void InN(int16_t v);
  int16_t OutN() const;
  void OutN(int16_t v);
  int32_t Chanel() const { return Chanel_; }
  void Chanel(int32_t v);
  bool ShowHist() const { return ShowHist_; }
  void ShowHist(bool v);
  bool ShowBaseLine() const { return ShowBaseLine_; }
  void ShowBaseLine(bool v);
  bool SmallGridSize() const { return SmallGridSize_; }
  void SmallGridSize(bool v);
  bool ShowCrossLine() const { return ShowCrossLine_; }
  void ShowCrossLine(bool v);
  bool ShowChanelMix() const { return ShowChanelMix_; }
  void ShowChanelMix(bool v);
  bool EditMode() const { return EditMode_; }
  void EditMode(bool v);

  // Takes a copy of a histogram's counts (nothing when it counted nothing).
  void SetHist(const cDibSectionHistgram& iHist);
  // All four curves back to the identity.
  void IniAdjustArr();
  void Refresh() override;
  void Ini();

  // What a host or test reads.
  const ChannelCurve& Curve(int32_t c) const { return Curves[static_cast<size_t>(c & 3)]; }
  const cDIB& BackDIB() const { return BackDIB_; }
  int32_t DragMode() const { return DragMode_; }
  // Rebuilds one table from its points.
  static void CalcAdjustArr(ChannelCurve& c);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void DrawBack();
  void DrawCurve();
  void DrawHandle(int32_t i, bool filled);
  void Rebuild(int32_t c) { CalcAdjustArr(Curves[static_cast<size_t>(c & 3)]); }
  ChannelCurve& Cur() { return Curves[static_cast<size_t>(Chanel_ & 3)]; }
  const ChannelCurve& Cur() const { return Curves[static_cast<size_t>(Chanel_ & 3)]; }
  void MoveDragged(float left, float top);
  void Changed();
  void Done();
  void Focus(int32_t i);

  void picPoly_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void picPoly_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void picPoly_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;
  void imgMove_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y) override;

  std::array<ChannelCurve, 4> Curves;
  int32_t Chanel_ = 0;
  bool EditMode_ = false;
  bool ShowHist_ = false, ShowBaseLine_ = true, SmallGridSize_ = false, ShowCrossLine_ = true, ShowChanelMix_ = true;
  int32_t DragMode_ = 0;
  int32_t DragIndex = 0;
  float DownX = 0, DownY = 0;
  int32_t DownLeft = 0, DownTop = 0;
  bool inHandleEvent_ = false;
  cDIB BackDIB_;
  std::unique_ptr<cDibSectionHistgram> HistCopy;
};
