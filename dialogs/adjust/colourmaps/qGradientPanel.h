// The gradient editor: a bar showing the gradient over a strip of stop
// markers (one per stop) and, for the selected stop, up to two midpoint
// markers. A release on the strip adds a black stop, a dragged stop marker
// moves its stop, a dragged midpoint marker moves the blend's midpoint and a
// double click on a stop marker picks its colour. Stops persist as the byte
// arrays "aColor", "aColorPosition" and "aColorMid".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/adjust/colourmaps/clsGradient.h"
#include "dialogs/adjust/colourmaps/qGradientButton.h"
#include "dialogs/adjust/colourmaps/qGradientButtonMid.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class qGradientPanel : public plat::rt::UserControl {
 public:
  struct {
    std::function<void(float Position)> ColorPositon;
    std::function<void(float pMid)> ColorMid;
    std::function<void()> ColorPositonDone;  // never raised
    std::function<void()> ColorMidDone;      // never raised
    std::function<void()> ColorChangeDone;
  } Events;

  plat::rt::PictureBox picTop, picBottom;
  plat::rt::ControlArray<qGradientButton> btnPanel;
  plat::rt::ControlArray<qGradientButtonMid> btnMid;

  qGradientPanel();

  uint32_t BackColor() const { return BackColor_; }
  void BackColor(uint32_t v);
  void OutPutGradient(clsGradient& cGra) const { gradient_.CopyTo(cGra); }
  // The default gradient: black at 0, white at 1; no event.
  void Clear();
  // Stop marker index (an array index) and its stop take sColor.
  void SetColor(int16_t index, uint32_t sColor);

  // ---- what tests and hosts read ----
  const clsGradient& Gradient() const { return gradient_; }
  const std::vector<uint32_t>& BarTable() const { return barTable_; }
  // The travel of the stop markers (strip width - 11).
  int32_t Travel() const;
  // Left -> stop index through the sorted Lefts, -1 when none equals it.
  int32_t FindStopIndex(float Left) const;
  int32_t Selected() const { return selIndex_; }
  bool SelectedIsMid() const { return selIsMid_; }
  int32_t MidStop(int16_t i) const { return midStop_[static_cast<size_t>(i)]; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void DrawGradientBar();
  void PlaceStopMarkers();
  void CollectMarkerLefts();
  void PlaceMidMarkers(int32_t k);
  void DefaultGradient();
  void Layout2();
  qGradientButton* Stop(int32_t i) const;
  qGradientButtonMid* Mid(int32_t i) const;
  void Unfocus(int32_t keepStop, int32_t keepMid);

  void btnPanel_MouseDown(int16_t Index, int16_t Button, float X);
  void btnPanel_MouseMove(int16_t Index, int16_t Button, float X);
  void btnPanel_MouseUp();
  void btnPanel_DblClick(int16_t Index);
  void btnMid_MouseDown(int16_t Index, int16_t Button, float X);
  void btnMid_MouseMove(int16_t Index, int16_t Button, float X);
  void picBottom_MouseDown(int16_t Button);
  void picBottom_MouseUp(int16_t Button, float X);
  void RaisePosition(float p);

  clsGradient gradient_;
  std::vector<uint32_t> barTable_;
  std::vector<int32_t> lefts_;
  std::array<int32_t, 2> midStop_{-1, -1};
  int32_t selIndex_ = 0;
  bool selIsMid_ = false;
  bool dragStop_ = false, dragMid_ = false, stripPressed_ = false;
  int32_t dragStopIndex_ = -1, dragMidIndex_ = -1;
  int32_t dragK_ = -1;  // the stop a stop drag moves
  int32_t stopPressX_ = 0, midPressX_ = 0;
  uint32_t BackColor_ = 0xF2F2F2;
};
