// The editing canvas: shows the document image zoomed and scrolled, keeps the
// selection (mirrored into the engine's process rectangle), runs the mouse
// tools and the crop box, and reports to its host through 21 events.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/CanvasView.h"
#include "canvas/canvas_geometry.h"
#include "canvas/mEngine.h"
#include "image/cDIB.h"
#include "image/cGDIplus_Draw.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class cDIBFilter;

// Tool numbers of MouseMode.
enum CanvasTool : int32_t {
  ToolPan = 0,
  ToolSelect = 1,
  ToolCrop = 2,
  ToolLine = 5,
  ToolRectangle = 6,
  ToolEllipse = 7,
  ToolText = 8,
  ToolEyedropper = 10,
  ToolFloodFill = 11,
};

class qCanvas : public CanvasView {
 public:
  using Rect = canvasgeom::Rect;

  // Events, in their declared order.
  struct EventSet {
    std::function<void(int32_t x, int32_t y)> MouseMove;
    std::function<void(int32_t x, int32_t y)> MouseUp;
    std::function<void(int32_t l, int32_t t, int32_t r, int32_t b)> ClipChange;
    std::function<void(int32_t l, int32_t t, int32_t r, int32_t b)> FocusChange;
    std::function<void(int32_t l, int32_t t, int32_t r, int32_t b)> FocusChanged;
    std::function<void()> ZoomChange;
    std::function<void()> FocusDisable;
    std::function<void()> PicMove;
    std::function<void()> DrawLineFinish;
    std::function<void()> DrawTextFinish;
    std::function<void()> DrawText;
    std::function<void(int32_t x, int32_t y)> ColorSucker;
    std::function<void(uint8_t sR, uint8_t sG, uint8_t SB, int16_t SA, int32_t sIndex)> SuckerColor;
    std::function<void(bool ok)> LoadFinish;
    std::function<void()> PaintFinish;
    std::function<void()> MouseOut;
    std::function<void(int32_t& mode)> ColorModeChanged;
    std::function<void(int32_t first, int32_t last)> ProgressBegin;
    std::function<void(int32_t value)> Progress;
    std::function<void(int32_t& ms)> ProgressEnd;
    std::function<void()> DblClick;
  } Events;

  plat::rt::ControlArray<plat::rt::Image> imgResize;
  plat::rt::Timer Timer1;

  // Owned objects (made anew by Clear and by reading the properties).
  std::unique_ptr<cDIB> uc_DIB;
  mEngine::Ptr uc_DIBFilter;
  std::unique_ptr<cGDIplus_Draw> uc_Draw;
  cDIB BackBuffer;
  // The XOR overlay (white on black) of the view's size.
  cDIB overlay_;
  // The document reduced by block averages for views well below 100 %;
  // stale after every change of the document's pixels, when the bands whose
  // rows changed (told by their fingerprints) are reduced again.
  cDIB reduced_;
  int32_t reducedFactor_ = 0, reducedSrcW_ = 0, reducedSrcH_ = 0;
  bool reducedStale_ = true;
  std::vector<uint64_t> bandPrints_;
  std::vector<uint8_t> bandKnown_;
  // Image rows an engine operation reported working on (none while top > bottom).
  int32_t hintTop_ = 1, hintBottom_ = 0;
  // Bands reduced by the last update of the reduced copy.
  int32_t reducedBandsBuilt_ = 0;

  // Answers the crop question: 6 yes, 7 no, 2 cancel. Empty: a message box.
  std::function<int16_t()> AskCrop;
  // Opens the crop menu at the pointer: the chosen item (0 crop, 1 cancel)
  // or -1. Empty: the popup menu.
  std::function<int16_t()> AskCropMenu;

  qCanvas();
  ~qCanvas() override;

  // ---- properties ----
  using CanvasView::ZoomScale;
  void ZoomScale(float v);
  int32_t MouseMode() const { return MouseMode_; }
  void MouseMode(int32_t v);
  using CanvasView::BkBackColor;
  void BkBackColor(int32_t v);
  int32_t DrawForeColor() const { return DrawForeColor_; }
  void DrawForeColor(int32_t v);
  int32_t DrawBackColor() const { return DrawBackColor_; }
  void DrawBackColor(int32_t v) { DrawBackColor_ = v; }
  int32_t DrawShape() const { return DrawShape_; }
  void DrawShape(int32_t v) { DrawShape_ = v; }
  int32_t DrawStyle() const { return DrawStyle_; }
  void DrawStyle(int32_t v) { DrawStyle_ = v; }
  int32_t DrawWidth() const { return DrawWidth_; }
  void DrawWidth(int32_t v) { DrawWidth_ = v; }
  int32_t FillStyle() const { return FillStyle_; }
  void FillStyle(int32_t v) { FillStyle_ = v; }
  int32_t Begin() const { return Begin_; }
  void Begin(int32_t v) { Begin_ = v; }
  const std::string& Text() const { return Text_; }
  void Text(const std::string& v);
  int32_t Text_x1 = 0, Text_y1 = 0, Text_x2 = -1, Text_y2 = -1;
  using CanvasView::PicLeft;
  using CanvasView::picTop;
  int32_t PicWidth() const;
  int32_t PicHeight() const;

  // ---- methods ----
  void SetDIB(const cDIB& DIB, bool Ini = false);
  // SetDIB without its copy, for a picture nobody looks at afterwards (a
  // decode, a snapshot read back): the canvas image takes DIB's picture
  // (pixels, palette, colour mode, picture type, shown depth) and DIB gets
  // the old one.
  void TakeDIB(cDIB& DIB, bool Ini = false);
  void ModifySelection(int32_t lModify, bool bExpand);
  void SetFocusDisable();
  void Refresh() override;
  void Clear();
  void SetTextToDIB();
  using CanvasView::RealScale;
  int32_t PicLeftSrc() const;
  int32_t PictopSrc() const;
  void SetRealPosition(int32_t x, int32_t y);
  // The crop menu's items: 0 crop, 1 cancel.
  void mnuClip_Click(int16_t Index);

  // ---- state a host or test reads ----
  Rect SelImageRect() const { return SelImageRect_; }
  Rect SelViewRect() const { return SelViewRect_; }
  Rect CropImageRect() const { return CropImageRect_; }
  bool CropPending() const { return CropPending_; }
  using CanvasView::ZoomWidth;
  using CanvasView::ZoomHeight;
  int32_t AntsIndex() const { return AntsIndex_; }
  // Process rectangle last given to the engine (left, right, top, bottom).
  std::array<int32_t, 4> ProcessArea() const { return process_; }

  // The view's part of the image (one span per axis) at the present state.
  canvasgeom::Span SpanX() const { return ViewSpanX(); }
  canvasgeom::Span SpanY() const { return ViewSpanY(); }
  // Repaints the view: rebuilds the back buffer when asked, then the overlay.
  void RenderView(bool Rebuild, bool XorOverlay);
  // One tick of the selection animation.
  void Timer1_Timer();

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void DblClick() override;
  int32_t ImageWidth() const override { return uc_DIB->Width(); }
  int32_t ImageHeight() const override { return uc_DIB->Height(); }
  bool HasImage() const override;
  void Relayout() override;

 private:
  canvasgeom::View ViewNow() const;
  void MakeObjects();
  void HookImage();
  void HookEngine();
  void HookDraw();
  void SetProcessArea(int32_t l, int32_t r, int32_t t, int32_t b);
  void ComputeZoomSize();
  void LayoutView(bool KeepScroll, float PrevScale);
  void DrawOutline(plat::HDC dc, Rect r);
  void DrawDashedFrame(plat::HDC dc, Rect r);
  void DrawCropMarks(plat::HDC dc, plat::COLORREF c);
  void DrawShapeOn(cGDIplus_Draw& d, plat::HDC dc);
  void ShapeGeometry(int32_t& dx, int32_t& dy);
  void Placed(bool Ini);
  void RebuildBackBuffer();
  bool Reduced(int32_t f);

  // mouse
  void picPaint_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void picPaint_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void picPaint_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void PanStep(int32_t px, int32_t py);
  int32_t DragAxis(int32_t x, int32_t w, int32_t zoom, int32_t& off, int32_t& anchor);
  void DragStep(int32_t px, int32_t py);
  void TextStep(int32_t px, int32_t py);
  void SampleColor(int32_t x, int32_t y);
  void FloodFill(int32_t x, int32_t y);
  bool ShiftHeld() const;

  // crop box
  void PlaceHandles(bool move);
  void ShowHandles(bool visible);
  void CropCommand();
  int16_t CropQuestion();
  void Handle_MouseDown(int16_t Index, int16_t Button, float X, float Y);
  void Handle_MouseMove(int16_t Index, int16_t Button, float X, float Y);
  void Handle_MouseUp(int16_t Index, int16_t Button, float X, float Y);
  void MoveBoxStep(int32_t px, int32_t py);

  template <class F, class... A>
  void Raise(F EventSet::*ev, A&&... a) {
    if (Events.*ev) (Events.*ev)(std::forward<A>(a)...);
  }

  int32_t MouseMode_ = 0, PrevMouseMode_ = -1;
  int32_t DrawForeColor_ = 0xFFFFFF, DrawBackColor_ = 0, DrawShape_ = 1, DrawStyle_ = 0, DrawWidth_ = 1,
          FillStyle_ = 1, Begin_ = 0;
  std::string Text_;
  int32_t LastWidth_ = 0, LastHeight_ = 0;
  Rect SelImageRect_, SelViewRect_, CropImageRect_, CropViewRect_, HandleAnchorRect_;
  bool CropPending_ = false, LeftDown_ = false, HandleDrag_ = false;
  plat::POINT DownPoint_{}, AnchorPoint_{}, StartPoint_{}, EndPoint_{}, HandleLastPos_{};
  float MoveAccumX_ = 0, MoveAccumY_ = 0;
  int32_t PanOriginX_ = 0, PanOriginY_ = 0;
  std::array<uint32_t, 16> AntsColors_{};
  int32_t AntsIndex_ = 0;
  std::array<std::array<bool, 4>, 9> HandleFlags_{};
  std::array<int32_t, 4> process_{0, -1, 0, -1};
};
