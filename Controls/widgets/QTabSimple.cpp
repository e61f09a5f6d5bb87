/*
 * Draws the control's background and frame into a bitmap the size of the control on each resize or
 * property change, then paints it onto the control and raises ResizeFinish. The thin look fills
 * the bitmap light grey and draws three nested grey outlines. The skinned look starts from the
 * mask colour, stretches the skin's centre and builds the frame from fixed corners and stretched
 * edges, then uses the control's own image as its mask picture so uncovered areas show through.
 * Scan lines and moons, when on, are drawn before the frame.
 */
#include "Controls/widgets/QTabSimple.h"

#include <cmath>

#include "Controls/widgets/mSkinRes.h"
#include "image/cGDIplus_Draw.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/rnd.h"

using namespace plat;
using namespace plat::rt;

QTabSimple::QTabSimple() {
  ScaleMode(3);
  AutoRedraw(true);
  BackColor(0xF8F8F8u);
  MaskColor(0xFF00FF);
  ControlContainer(true);
}

void QTabSimple::Initialize() { lumora::widgets::LoadSkin(skin_, 101, "QTAB"); }

void QTabSimple::Enabled(bool v) {
  UserControl::Enabled(v);
  for (Control* c : ContainedControls()) c->Enabled(v);
}

void QTabSimple::ThinFrame(bool v) {
  ThinFrame_ = v;
  Redraw();
  PropertyChanged("ThinFrame");
}
void QTabSimple::ScanLine(bool v) {
  ScanLine_ = v;
  Redraw();
  PropertyChanged("ScanLine");
}
void QTabSimple::Moon(bool v) {
  Moon_ = v;
  Redraw();
  PropertyChanged("Moon");
}

void QTabSimple::ReadProperties(PropertyBag& b) {
  ThinFrame_ = b.ReadProperty("ThinFrame", Variant(false)).ToBool();
  ScanLine_ = b.ReadProperty("ScanLine", Variant(false)).ToBool();
  Moon_ = b.ReadProperty("Moon", Variant(false)).ToBool();
}

void QTabSimple::WriteProperties(PropertyBag& b) {
  b.WriteProperty("ThinFrame", Variant(ThinFrame_), Variant(false));
  b.WriteProperty("ScanLine", Variant(ScanLine_), Variant(false));
  b.WriteProperty("Moon", Variant(Moon_), Variant(false));
}

void QTabSimple::Resize() { Redraw(); }

void QTabSimple::DrawScanLines(HDC dc, int32_t W, int32_t H) {
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.DrawWidth(2);
  d.DrawColor1(cGDIplus_Draw::GdiRGB(230, 230, 230, 200));
  // Lines of width 2 every 4 pixels from the top, each spanning the full width.
  for (int32_t y = 0; y <= H - 1; y += 4) d.gDrawLine(dc, 0, y, W, y);
}

void QTabSimple::DrawMoons(HDC dc, int32_t W, int32_t H) {
  cGDIplus_Draw d;
  d.SmoothMode(4);
  // Reseeding with Rnd of a negative number and then Randomize with a seed from the window handle
  // repeats the same sequence, and so the same moons, on every redraw of a given window.
  Rnd(-1.0f);
  Randomize(-static_cast<double>(static_cast<int32_t>(hWnd())));
  d.FillColor1(cGDIplus_Draw::GdiRGB(220, 220, 220, 200));
  for (int32_t x0 = 0; x0 <= W - 1; x0 += 15) {
    float r0 = Rnd(), r1 = Rnd(), r2 = Rnd(), r3 = Rnd(), r4 = Rnd();
    // One moon per 15 pixels across: size 5 to 20, x shifted left by 10 plus the size with up to 5
    // pixels of jitter, and y from -s up to H - s. For x0 = 30, r0 = 0.4 and r1 = 0, that gives s
    // = 11 and x = 9.
    int32_t s = CLng(r0 * 15.0f + 5.0f);
    int32_t x = CLng(r1 * 5.0f + static_cast<float>(x0 - 10 - s));
    int32_t y = CLng(static_cast<float>(H) * r2 - static_cast<float>(s));
    d.gDrawMoon(dc, x, y, s, s, r3 * 360.0f, 0.3f + 0.2f * r4, 0.1f);
  }
}

void QTabSimple::Redraw() {
  // Until Loaded() is true, the property setters and Resize draw nothing.
  if (!Loaded()) return;
  int32_t W = CLng(ScaleWidth()), H = CLng(ScaleHeight());
  cDIB canvas;
  // The skinned look fills with the colour set as MaskColor in the constructor, so uncovered
  // pixels become transparent under the mask; a zero size or a failed bitmap skips drawing but
  // still refreshes and raises ResizeFinish.
  if (W > 0 && H > 0 && canvas.Create(W, H, 24, ThinFrame_ ? 0xF1F1F1 : 0xFF00FF)) {
    HDC dc = canvas.hdc();
    if (ThinFrame_) {
      // The thin look is opaque and drops any mask left over from the skinned look.
      BackStyle(1);
      MaskPicture(rt::Picture());
      if (ScanLine_) DrawScanLines(dc, W, H);
      if (Moon_) DrawMoons(dc, W, H);
      cGDIplus_Draw g;
      g.BrushType(0);
      g.LineType(0);
      g.DrawWidth(1);
      const struct {
        int32_t inset;
        uint8_t grey;
      } rects[] = {{0, 113}, {1, 171}, {2, 147}};
      for (auto r : rects) {
        g.DrawColor1(cGDIplus_Draw::GdiRGB(r.grey, r.grey, r.grey, 255));
        // The outlines are inset 0, 1 and 2 pixels, each shrinking by two pixels per step so they
        // stay nested.
        g.gDrawShape(dc, r.inset, r.inset, W - 1 - 2 * r.inset, H - 1 - 2 * r.inset, 0, 0);
      }
      canvas.Paint(hDC(), 0, 0);
    } else {
      // The centre goes first, so scan lines, moons and the frame pieces draw over it.
      if (skin_.hDib()) skin_.Stretch(dc, 5, 6, 6, 4, 4, 2, W - 10, H - 10);
      if (ScanLine_) DrawScanLines(dc, W, H);
      if (Moon_) DrawMoons(dc, W, H);
      if (skin_.hDib()) {
        // Unlike QTabHeadSimple's helper, this one takes the target rectangle before the source.
        auto piece = [&](int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh) {
          if (dw == sw && dh == sh)
            skin_.Paint(dc, dx, dy, sx, sy, sw, sh);
          else if (dw > 0 && dh > 0)
            skin_.Stretch(dc, dx, dy, sx, sy, sw, sh, dw, dh);
        };
        piece(0, 0, 6, 6, 0, 0, 6, 6);
        piece(6, 0, W - 12, 6, 6, 0, 4, 6);
        piece(W - 6, 0, 6, 6, 10, 0, 6, 6);
        piece(0, 6, 5, 21, 0, 6, 5, 21);
        // Each side keeps a fixed 21-pixel segment below the corner and stretches a 6-pixel strip
        // over the rest, H - 31 pixels.
        piece(0, 27, 5, H - 31, 0, 27, 5, 6);
        piece(W - 5, 6, 5, 21, 11, 6, 5, 21);
        piece(W - 5, 27, 5, H - 31, 11, 21, 5, 6);
        piece(0, H - 4, 4, 4, 0, 33, 4, 4);
        piece(4, H - 4, W - 8, 4, 4, 33, 8, 4);
        piece(W - 4, H - 4, 4, 4, 12, 33, 4, 4);
      }
      canvas.Paint(hDC(), 0, 0);
      // Refreshing before MaskPicture lets Image() include the newly painted canvas.
      UserControl::Refresh();
      BackStyle(0);
      MaskPicture(Image());
    }
  }
  UserControl::Refresh();
  RaiseEvent(Events, [](auto& e) -> auto& { return e.ResizeFinish; });
}
