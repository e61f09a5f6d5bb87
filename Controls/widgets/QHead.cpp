/*
 * Draws a caption bar and frame with GDI+ layers and, at run time, takes over its form. It fills
 * the form, strips the form's border, moves the form's controls inside itself below the head,
 * drags the form by its head and closes it from a round close box. `FullRedraw` paints everything
 * and keeps a copy of the bare head strip in `headBack_`. The close-box fade timer repaints only
 * the head from that copy, with the box at a changing brightness. `ReadProperties` subclasses the
 * form for its size messages and its first position change, and subclasses the control itself for
 * pointer enter, move and leave.
 */
#include "Controls/widgets/QHead.h"

#include <cmath>

#include "Controls/widgets/mWidgetKit.h"
#include "image/cGDIplus_Draw.h"
#include "platform/base/vbmath.h"
#include "platform/kernel/rnd.h"
#include "platform/runtime/form.h"
#include "platform/runtime/core/err.h"
#include "platform/base/rect.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Grey at full opacity unless an alpha is given.
ARGB Grey(int v, int a = 255) {
  return cGDIplus_Draw::GdiRGB(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v),
                               static_cast<uint8_t>(a));
}
int32_t R(double v) { return CLng(v); }

}  // namespace

// The 50 ms timer drives the close-box fade and stays off until the pointer reaches the box.
QHead::QHead() {
  AutoRedraw(true);
  ScaleMode(3);
  ControlContainer(true);
  Layout({Row("tmrClose", tmrClose, px(0, 0), "Interval = 50  Enabled = False")});
  tmrClose.Events.Timer = [this] { Tick(); };
}

QHead::~QHead() = default;

// ---- drawing ----------------------------------------------------------------------

void QHead::gDrawHead(HDC dc, int32_t W, int32_t H) {
  // Layers are painted in order: light ground, dark gradient head, two sets of diagonal lines,
  // crescents, body, separator lines, optional scan lines and body crescents, then three outlines.
  int32_t h = headHeight_;
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.BrushType(0);
  d.FillColor1(Grey(250));
  d.gDrawShape(dc, 0, 0, W, H, 0, 1);
  d.BrushType(2);
  d.BrushAngle(90);
  d.FillColor1(Grey(120));
  d.FillColor2(Grey(100));
  d.gDrawShape(dc, 2, 1, W - 5, h, 0, 1);
  d.BrushType(0);
  d.LineType(0);
  d.DrawWidth(1);
  d.DrawColor1(Grey(90, 80));
  // Diagonals run at 45° every 4 pixels from `a = -h`, so the first one already crosses the left
  // edge of the head; the second set is offset by one pixel with a lower alpha.
  for (int32_t a = -h; a <= W; a += 4) d.gDrawLine(dc, a, 0, a + h - 1, h - 1);
  d.DrawColor1(Grey(80, 40));
  for (int32_t a = 1 - h; a <= W + 1; a += 4) d.gDrawLine(dc, a, 0, a + h - 1, h - 1);
  // The head crescents scale with the head height: the default 24 gives s = 1, and 48 makes `a15`
  // 30.
  double s = h / 24.0;
  int32_t a15 = R(15 * s), a10 = R(10 * s), a8 = R(8 * s), a6 = R(6 * s);
  struct M {
    int alpha;
    int32_t x, y, w, hh;
    float angle, ratio;
  };
  const M moons[9] = {
      {200, 10, -3, a15, a15, 30, 0.45f},
      {200, a15 + 11, -2, a15, a10, 160, 0.5f},
      {200, a15 + 35, 0, a8, a8, 220, 0.5f},
      {200, 20, a15, a10, a10, 220, 0.5f},
      {200, a15 + 26, a15, a15, a15, 45, 0.6f},
      {100, a15 + 55, -5, 2 * a15, 2 * a15, 150, 0.6f},
      {100, 3 * a15 + 65, 5, a10, a10, 270, 0.7f},
      {100, 3 * a15 + 65 + a10, 15, a6, a6, 80, 0.5f},
      {100, 3 * a15 + 65 + 2 * a10, -5, a15, a15, 250, 0.3f},
  };
  for (const M& m : moons) {
    d.FillColor1(Grey(150, m.alpha));
    d.gDrawMoon(dc, m.x, m.y, m.w, m.hh, m.angle, m.ratio, 0.1f);
  }
  d.FillColor1(Grey(250));
  d.gDrawShape(dc, 3, h, W - 7, H - h - 1, 0, 1);
  d.DrawColor1(Grey(90, 240));
  d.gDrawLine(dc, 4, h - 1, W - 5, h - 1);
  d.DrawColor1(Grey(90, 128));
  d.gDrawLine(dc, 5, h - 2, W - 6, h - 2);
  if (scanLine_) {
    d.DrawWidth(2);
    d.DrawColor1(Grey(230, 200));
    for (int32_t y = h; y <= H - 1; y += 4) d.gDrawLine(dc, 0, y, W, y);
    d.DrawWidth(1);
  }
  if (moon_) BodyMoons(dc, W, H);
  d.DrawColor1(Grey(120));
  d.gDrawShape(dc, 2, 2, W - 5, H - 5, 0, 0);
  d.DrawColor1(Grey(70));
  d.gDrawShape(dc, 0, 0, W - 1, H - 1, 0, 0);
  d.DrawColor1(Grey(160));
  d.gDrawShape(dc, 1, 1, W - 3, H - 3, 0, 0);
}

// One crescent per 15-pixel column, sized 5 to 20 pixels and placed at random heights below the
// head.
void QHead::BodyMoons(HDC dc, int32_t W, int32_t H) {
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.FillColor1(Grey(220, 200));
  // A negative argument reseeds `Rnd`. Seeding with the window handle gives the same pattern on
  // every redraw of that window, which the skip in `FullRedraw` depends on.
  Rnd(-static_cast<float>(hWnd().v));
  for (int32_t x0 = 0; x0 <= W - 1; x0 += 15) {
    float r0 = Rnd(), r1 = Rnd(), r2 = Rnd(), r3 = Rnd(), r4 = Rnd();
    int32_t s = R(15.0 * r0 + 5);
    d.gDrawMoon(dc, R(5.0 * r1 + x0 - 10 - s), R(static_cast<double>(H) * r2 + headHeight_ + s), s, s, 360 * r3,
                0.2f * r4 + 0.3f, 0.1f);
  }
}

void QHead::gDrawCaption(HDC dc) {
  // The caption is drawn twice at the same place: first with its drop shadow, then again without
  // shadow on top, so the text itself stays crisp.
  cGDIplus_Draw d;
  d.SmoothMode(2);
  FontObject f;
  f.Name = "Tahoma";
  f.SetBold(true);
  d.Font(f);
  // Text size follows the head height, e.g. 24 gives 12.
  d.TextSize(static_cast<float>(headHeight_ - 12));
  d.TextUnit(2);
  d.TextRenderingHintMode(true);
  d.TextShadowStyle(1);
  d.TextShadowSize(1);
  d.TextShadowDistance(2);
  d.TextShadowAngle(45);
  d.TextShadowColor(Grey(50, 128));
  d.TextColor(Grey(250));
  d.gDrawText(dc, 5, 5, caption_, 0, 0);
  d.TextShadowStyle(0);
  d.gDrawText(dc, 5, 5, caption_, 0, 0);
}

void QHead::gDrawClose(HDC dc, int32_t W, uint8_t L, bool store) {
  // The cross is `c` = h - 14 pixels square at the right end of the head, e.g. W = 300 and h = 24
  // give c = 10 and a cross from x 270 to 290 and y 7 to 17.
  int32_t h = headHeight_, c = h - 14, x0 = W - c - 10;
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.BrushType(0);
  // The glow behind the cross appears only above level 155, reaching alpha 100 at level 255.
  d.FillColor1(cGDIplus_Draw::GdiRGB(255, 255, 255, static_cast<uint8_t>(L > 155 ? L - 155 : 0)));
  d.gDrawShape(dc, R(x0 - c / 2.0), R(7 - c / 2.0), 2 * c, 2 * c, 1, 1);
  int32_t pen = R(3.0 * h / 24);
  d.DrawWidth(pen);
  d.LineType(0);
  d.LineCapStyle1(2);
  d.LineCapStyle2(2);
  d.DrawColor1(Grey(250, L));
  d.gDrawLine(dc, x0, 7, W - 10, c + 7);
  d.gDrawLine(dc, x0, c + 7, W - 10, 7);
  // The hit rectangle grows by the pen width on each side, e.g. 267,4 to 293,20 in the example
  // above. Only `FullRedraw` stores it, so fade frames never move it.
  if (store) closeRect_ = RECT{x0 - pen, 7 - pen, W - 10 + pen, c + 7 + pen};
}

void QHead::FullRedraw() {
  // `W` and `H` are in pixels.
  int32_t W = static_cast<int32_t>(InnerWidth() / 15), H = static_cast<int32_t>(InnerHeight() / 15);
  if (!Ambient().UserMode) {
    drawn_ = Drawn{};
    // Design time: the miniature.
    if (W != 32 || H != 32) {
      Size(32 * 15, 32 * 15);
      return;
    }
    gDrawHead(hDC(), 32, 32);
    UserControl::Refresh();
    return;
  }
  // At run time nothing is drawn until `ReadProperties` has found the form.
  if (!hParent_) return;
  // The same drawing again gives the same pixels: a parent's resize redraws
  // through the control's own resize and then once more.
  const Drawn now{hWnd().v, W, H, headHeight_, caption_, scanLine_, moon_};
  if (now == drawn_) {
    UserControl::Refresh();
    return;
  }
  HDC dc = hDC();
  gDrawHead(dc, W, H);
  // The head strip is copied before the caption and close box go on it, so `Tick` can restore the
  // bare head.
  if (W > 0 && headHeight_ > 0 && headBack_.Create(W, headHeight_, 24, -1))
    BitBlt(headBack_.hdc(), 0, 0, W, headHeight_, dc, 0, 0, SRCCOPY);
  gDrawCaption(dc);
  gDrawClose(dc, W, 155, true);
  drawn_ = now;
  UserControl::Refresh();
}

// ---- properties -------------------------------------------------------------------

void QHead::Enabled(bool v) {
  Touch();
  UserControl::Enabled(v);
  // Contained controls follow the bar's enabled state, each one set inside its own `Resume`.
  for (Control* c : ContainedControls()) Resume([&] { c->Enabled(v); });
}

void QHead::HeadHeight(int32_t v) {
  Touch();
  // Zero or negative heights are ignored and are not reported as changed.
  if (v <= 0) return;
  headHeight_ = v;
  FullRedraw();
  PropertyChanged("HeadHeight");
}
void QHead::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  // Once the form has lost its border, its window title follows the caption.
  if (titled_ && IsWindow(hParent_)) SetWindowText(hParent_, v.c_str());
  FullRedraw();
  PropertyChanged("Caption");
}
void QHead::ScanLine(bool v) {
  Touch();
  scanLine_ = v;
  FullRedraw();
  PropertyChanged("ScanLine");
}
void QHead::Moon(bool v) {
  Touch();
  moon_ = v;
  FullRedraw();
  PropertyChanged("Moon");
}

void QHead::InitProperties() {
  headHeight_ = 24;
  caption_.clear();
  scanLine_ = moon_ = false;
}

void QHead::ReadProperties(PropertyBag& b) {
  int32_t hh = b.ReadProperty("HeadHeight", Variant(int32_t{24})).ToLong();
  // A stored height of 0 or less keeps the current one.
  if (hh > 0) headHeight_ = hh;
  caption_ = b.ReadProperty("Caption", Variant("")).ToString();
  scanLine_ = b.ReadProperty("ScanLine", Variant(false)).ToBool();
  moon_ = b.ReadProperty("Moon", Variant(false)).ToBool();
  if (ParentForm()) hParent_ = ParentForm()->hWnd();
  // The form is taken over only at run time, only when the control is enabled and only when it
  // sits on a form.
  if (UserControl::Enabled() && Ambient().UserMode && hParent_) {
    m_cSubclass = std::make_unique<cSubclass>();
    m_cSubclass->Events.RaiseWM = [this](int32_t& WM, LPARAM& l, WPARAM&, bool&) { OnParentMessage(WM, l); };
    m_cSubclass->AddSubclass(hParent_);
    m_cSubclass->AddMsg(WM_SIZE, cSubclass::MSG_AFTER);
    m_cSubclass->AddMsg(WM_WINDOWPOSCHANGED, cSubclass::MSG_AFTER);
    m_cSubclassMY = std::make_unique<cSubclass>();
    // `inside_` gates `OnMouseMove`, so moves count only between enter and leave.
    m_cSubclassMY->Events.MouseEnter = [this] { inside_ = true; };
    m_cSubclassMY->Events.MouseMove = [this](int32_t, int32_t) { OnMouseMove(); };
    m_cSubclassMY->Events.MouseLeave = [this] { OnMouseLeave(); };
    m_cSubclassMY->AddSubclass(hWnd());
    // The form already has its size: take it now.
    RECT rc;
    GetClientRect(hParent_, &rc);
    FillParent(rc.right, rc.bottom);
  }
}

void QHead::WriteProperties(PropertyBag& b) {
  b.WriteProperty("HeadHeight", Variant(headHeight_), Variant(int32_t{24}));
  b.WriteProperty("Caption", Variant(caption_), Variant(""));
  b.WriteProperty("ScanLine", Variant(scanLine_), Variant(false));
  b.WriteProperty("Moon", Variant(moon_), Variant(false));
}

// ---- the parent -------------------------------------------------------------------

void QHead::OnParentMessage(int32_t WM, LPARAM lParam) {
  if (WM == static_cast<int32_t>(WM_SIZE)) {
    // WM_SIZE carries the client width in the low word and the height in the high word.
    int32_t l = static_cast<int32_t>(lParam);
    FillParent(mWidgetKit::LoWord(l), mWidgetKit::HiWord(l));
    FullRedraw();
  } else if (WM == static_cast<int32_t>(WM_WINDOWPOSCHANGED)) {
    // Once only: off the table first, as re-styling the form moves it again.
    m_cSubclass->sc_DelMsg(hParent_, WM_WINDOWPOSCHANGED, cSubclass::MSG_AFTER);
    if (Form* f = ParentForm()) {
      f->BorderStyle(0);
      f->Caption("");
    }
    SetWindowLong(hParent_, GWL_EXSTYLE, 0);
    // The desktop still names the window (task bar, window list): its title
    // is the bar's caption.
    titled_ = true;
    SetWindowText(hParent_, caption_.c_str());
  }
}

// Moves the window to (0, 0) with the given pixel size, through the run
// time's placement so the control's own size follows.
void QHead::FillParent(int32_t w, int32_t h) {
  // `k` turns pixels into the container's units: 1 when it measures in pixels (ScaleMode 3),
  // otherwise 15 twips per pixel.
  float k = 15;
  if (auto* cv = dynamic_cast<Canvas*>(Control::Container())) k = cv->ScaleMode() == 3 ? 1.0f : 15.0f;
  Move(0, 0, static_cast<float>(w) * k, static_cast<float>(h) * k);
}

void QHead::Show() {
  if (!Ambient().UserMode || !UserControl::Enabled()) return;
  Form* f = ParentForm();
  if (!f) return;
  // Controls move 3 pixels right and below the head plus one pixel, e.g. a control at pixel (10,
  // 20) under a 24-pixel head goes to twips (195, 675).
  int dx = 3, dy = headHeight_ + 1;
  for (Control* c : f->Controls()) {
    // Skipped are the bar itself, anything with its name, timers and menus.
    if (c == this || c->Name() == Name() || c->Kind() == ControlKind::Timer || c->Kind() == ControlKind::Menu) continue;
    Resume([&] {
      if (c->Kind() == ControlKind::Line) {
        // Lines have no container test to stop a second shift, so `linesTaken_` records each one
        // taken.
        if (linesTaken_.count(c)) return;  // shifted once only
        auto* ln = static_cast<rt::Line*>(c);
        // End points in pixels of the old container, then in twips inside the caption bar.
        float k = 15;
        if (auto* cv = dynamic_cast<Canvas*>(c->Container())) k = cv->ScaleMode() == 3 ? 1.0f : 15.0f;
        float x1 = ln->X1() / k, y1 = ln->Y1() / k, x2 = ln->X2() / k, y2 = ln->Y2() / k;
        c->Container(*this);
        ln->X1((x1 + dx) * 15);
        ln->X2((x2 + dx) * 15);
        ln->Y1((y1 + dy) * 15);
        ln->Y2((y2 + dy) * 15);
        linesTaken_.insert(c);
        return;
      }
      // Only controls still directly on the form are moved, so calling `Show` again leaves already
      // moved controls in place.
      if (c->Container() != f) return;
      RECT r = c->PixelRect();
      c->Container(*this);
      // Inside the caption bar the host's controls measure twips: the same
      // pixels, shifted.
      c->Move(static_cast<float>((r.left + dx) * 15), static_cast<float>((r.top + dy) * 15),
              static_cast<float>((r.right - r.left) * 15), static_cast<float>((r.bottom - r.top) * 15));
    });
  }
}

// ---- mouse and the close box -------------------------------------------------------

bool QHead::CursorInClose() const {
  // The test uses the live cursor position, not event coordinates; before the first full redraw
  // the rectangle is empty, so nothing hits.
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(hWnd(), &p);
  return PtInRect(&closeRect_, p) != FALSE;
}

void QHead::MouseDown(int16_t Button, int16_t, float, float Y) {
  // Only the left button acts.
  if (Button != 1) return;
  if (CursorInClose()) {
    closePress_ = true;
    return;
  }
  // A press on the head hands the drag to Windows as a caption press, so the form moves with the
  // pointer.
  if (Y <= headHeight_ && hParent_) {
    ReleaseCapture();
    SendMessage(hParent_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  }
}

void QHead::MouseUp(int16_t, int16_t, float, float) {
  // The form closes only when both the press and the release are inside the close box.
  if (!closePress_) return;
  closePress_ = false;
  if (CursorInClose() && hParent_) SendMessage(hParent_, WM_CLOSE, 0, 0);
}

void QHead::OnMouseMove() {
  // The fade has three directions: 1 brightens, -1 dims, 0 rests, with the level between 155 and
  // 255.
  if (!inside_) return;
  if (CursorInClose()) {
    // From rest below full, the fade starts at 155 and brightens; a dimming fade that has started
    // is turned round.
    if (direction_ == 0 && level_ < 255) {
      level_ = 155;
      direction_ = 1;
      tmrClose.Enabled(true);
    } else if (direction_ == -1) {
      direction_ = 1;
      tmrClose.Enabled(true);
    }
  } else if (direction_ == 1 || (direction_ == 0 && level_ == 255)) {
    direction_ = -1;
    tmrClose.Enabled(true);
  }
}

void QHead::OnMouseLeave() {
  if (direction_ == 1 || (direction_ == 0 && level_ == 255)) {
    direction_ = -1;
    tmrClose.Enabled(true);
  }
  inside_ = false;
}

void QHead::Tick() {
  // The timer stops itself on the first tick after the fade reaches rest.
  if (direction_ == 0) {
    tmrClose.Enabled(false);
    return;
  }
  int32_t W = static_cast<int32_t>(InnerWidth() / 15);
  HDC dc = hDC();
  // The surface no longer matches what the last full redraw recorded, so that record is cleared to
  // force the next full redraw.
  drawn_ = Drawn{};
  headBack_.Paint(dc, 0, 0);
  gDrawCaption(dc);
  gDrawClose(dc, W, static_cast<uint8_t>(level_), false);
  // Each tick draws the current level before stepping 10, e.g. from 245 the step gives 255 without
  // clamping, the next tick draws 255 and then clamps and rests, and the one after stops the
  // timer.
  if (direction_ == 1) {
    level_ = static_cast<int16_t>(level_ + 10);
    if (level_ > 255) level_ = 255, direction_ = 0;
  } else {
    level_ = static_cast<int16_t>(level_ - 10);
    if (level_ < 155) level_ = 155, direction_ = 0;
  }
  // Only the head strip and the line under it are invalidated and painted at once.
  RECT r{0, 0, W, headHeight_ + 1};
  RedrawWindow(hWnd(), &r, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
}
