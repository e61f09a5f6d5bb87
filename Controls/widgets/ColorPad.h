// Colour swatch: one colour with an opacity over a checkerboard inside the
// three-grey frame, with an optional dotted focus outline.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/runtime/usercontrol.h"

// Swatch control. Its colour is kept both as set (color_) and translated for painting (display_),
// and the focus colour is kept the same way.
class ColorPad : public plat::rt::UserControl {
 public:
  // Click and DblClick are raised by the control's clicks; ColorChange is raised only after an
  // accepted colour dialog.
  struct EventsT {
    std::function<void()> DblClick;
    std::function<void()> Click;
    std::function<void()> ColorChange;
  } Events;

  ColorPad();
  ~ColorPad() override;

  uint8_t Alpha() const { return alpha_; }
  void Alpha(uint8_t v);
  uint32_t Color() const { return color_; }
  void Color(uint32_t v);
  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  uint32_t FocusColor() const { return focusColor_; }
  void FocusColor(uint32_t v);
  bool Focus() const { return focus_; }
  void Focus(bool v);
  void Refresh() override;

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  // Every resize repaints the whole swatch.
  void Resize() override { Refresh(); }
  void Click() override;
  void DblClick() override;

 private:
  void DrawFocus();
  int W() const;
  int H() const;

  uint32_t color_ = 0, display_ = 0;
  uint32_t focusColor_ = 255, focusDisplay_ = 255;
  // Opacity of the colour over the checkerboard, 255 by default.
  uint8_t alpha_ = 255;
  bool focus_ = false;
  // Checkerboard pattern brush, built in the constructor and deleted in the destructor; it is null
  // if building it failed.
  plat::HBRUSH checker_{};
};
