// The navigator: the whole document reduced to fit, centred over a
// checkerboard, with a red rectangle marking what the editing canvas shows;
// dragging the rectangle reports its new corner in image pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// A user control that owns picPaint, the thumbnail buffer, the drawing helper and the checkerboard
// brush grid_; Terminate or the destructor releases the brush.
class qCanvasNavigate : public plat::rt::UserControl {
 public:
  struct EventSet {
    // Raised while the view rectangle is dragged, with its top-left corner in image pixels; it is
    // not raised until SetDIB has set a scale.
    std::function<void(int32_t RealX, int32_t RealY)> NavigateChange;
  } Events;

  plat::rt::PictureBox picPaint;
  std::unique_ptr<cDIB> uc_DIB;  // the thumbnail buffer, 24 bits
  std::unique_ptr<cGDIplus_Draw> uc_Draw;

  qCanvasNavigate();
  ~qCanvasNavigate() override;

  int32_t BkBackColor() const { return BkBackColor_; }
  void BkBackColor(int32_t v) { BkBackColor_ = v, PropertyChanged("BkBackColor"); }
  int32_t GridSize() const { return GridSize_; }
  void GridSize(int32_t v) { GridSize_ = v, PropertyChanged("GridSize"); }
  int32_t GridForeColor() const { return GridForeColor_; }
  void GridForeColor(int32_t v) { GridForeColor_ = v, PropertyChanged("GridForeColor"); }
  int32_t GridBackColor() const { return GridBackColor_; }
  void GridBackColor(int32_t v) { GridBackColor_ = v, PropertyChanged("GridBackColor"); }

  void SetNavigateRECT(int32_t nLeft, int32_t nTop, int32_t nWidth, int32_t nHeight, float nScale);
  void Clear();
  void SetDIB(cDIB& DIB, bool Ini = false);
  float RealScale() const;

  // What a test reads.
  int32_t ThumbLeft() const { return tl_; }
  int32_t ThumbTop() const { return tt_; }
  int32_t ThumbWidth() const { return tw_; }
  int32_t ThumbHeight() const { return th_; }
  float ThumbScale() const { return scale_; }
  int32_t ViewLeft() const { return vl_; }
  int32_t ViewTop() const { return vt_; }
  int32_t ViewWidth() const { return vwid_; }
  int32_t ViewHeight() const { return vhei_; }

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Terminate() override;

 private:
  bool Fit(int32_t W, int32_t H, bool hasDC);
  void Repaint();
  void CreateGridBrush();

  // Persisted properties; the setters only store values and do not rebuild the brush, which only
  // InitProperties and ReadProperties do.
  int32_t BkBackColor_ = 0xFFFFFF, GridSize_ = 8, GridForeColor_ = 0xCCCCCC, GridBackColor_ = 0xFFFFFF;
  // Thumbnail placement in control pixels, set by Fit and reset by Clear.
  int32_t tl_ = 0, tt_ = 0, tw_ = 0, th_ = 0;
  // Thumbnail pixels per image pixel; 0 until SetDIB succeeds.
  float scale_ = 0;
  // View rectangle in thumbnail pixels, set by SetNavigateRECT and moved by dragging.
  int32_t vl_ = 0, vt_ = 0, vwid_ = 0, vhei_ = 0;
  bool dragging_ = false;
  // Last pointer position of the drag, in picPaint pixels.
  int32_t lastX_ = 0, lastY_ = 0;
  plat::HBRUSH grid_{};
};
