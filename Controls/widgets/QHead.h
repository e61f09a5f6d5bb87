// Caption bar and frame of the borderless dialogs: a dark head with the
// title and a round close box over a light body in a triple frame. At run
// time it fills its form, takes the form's controls into itself, moves the
// form by its head and closes it from the close box.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "image/cDIB.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QHead : public plat::rt::UserControl {
 public:
  plat::rt::Timer tmrClose;

  QHead();
  ~QHead() override;

  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  int32_t HeadHeight() const { return headHeight_; }
  void HeadHeight(int32_t v);
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& v);
  bool ScanLine() const { return scanLine_; }
  void ScanLine(bool v);
  bool Moon() const { return moon_; }
  void Moon(bool v);

  void gDrawHead(plat::HDC dc, int32_t W, int32_t H);
  void gDrawCaption(plat::HDC dc);
  void gDrawClose(plat::HDC dc, int32_t W, uint8_t level, bool storeRect);

  // State for tests: the close box, its level and fade direction.
  plat::RECT CloseRect() const { return closeRect_; }
  int16_t CloseLevel() const { return level_; }
  int16_t FadeDirection() const { return direction_; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override { FullRedraw(); }
  void Show() override;
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;

 private:
  void FullRedraw();
  void FillParent(int32_t w, int32_t h);
  void BodyMoons(plat::HDC dc, int32_t W, int32_t H);
  bool CursorInClose() const;
  void OnParentMessage(int32_t WM, plat::LPARAM lParam);
  void OnMouseMove();
  void OnMouseLeave();
  void Tick();

  int32_t headHeight_ = 24;
  std::string caption_;
  bool scanLine_ = false, moon_ = false;
  plat::HWND hParent_{};
  bool titled_ = false;  // the parent's border is gone: its title follows the caption
  plat::RECT closeRect_{};
  cDIB headBack_;
  bool inside_ = false, closePress_ = false;
  int16_t direction_ = 0, level_ = 0;
  // What the surface shows since the last full redraw at run time (window,
  // W, H, head height, caption, scan lines, crescents); a redraw of the same
  // is skipped. Cleared when anything else draws on the surface.
  struct Drawn {
    uint32_t window = 0;
    int32_t W = -1, H = -1, head = -1;
    std::string caption;
    bool scanLine = false, moon = false;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn_;
  std::unique_ptr<cSubclass> m_cSubclass, m_cSubclassMY;
  std::set<const plat::rt::Control*> linesTaken_;
};
