// A container that draws a background and frame behind the controls placed
// in it, in a thin or a skinned look, with optional scan lines and moons.
// Enabled reaches every contained control.
#pragma once

#include <functional>

#include "image/cDIB.h"
#include "platform/runtime/usercontrol.h"

class QTabSimple : public plat::rt::UserControl {
 public:
  struct {
    std::function<void()> ResizeFinish;
  } Events;

  QTabSimple();

  void Enabled(bool v) override;
  using plat::rt::UserControl::Enabled;
  bool ThinFrame() const { return ThinFrame_; }
  void ThinFrame(bool v);
  bool ScanLine() const { return ScanLine_; }
  void ScanLine(bool v);
  bool Moon() const { return Moon_; }
  void Moon(bool v);
  plat::HWND hwnd() const { return hWnd(); }

 protected:
  void Initialize() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void Redraw();
  void DrawScanLines(plat::HDC dc, int32_t W, int32_t H);
  void DrawMoons(plat::HDC dc, int32_t W, int32_t H);
  bool ThinFrame_ = false, ScanLine_ = false, Moon_ = false;
  cDIB skin_;
};
