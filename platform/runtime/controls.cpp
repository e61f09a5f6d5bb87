/*
 * Implements the picture box, label, image, shape, line, timer and frame controls declared with
 * Control, Container and Canvas. Label, image, shape and line make no window: they keep a pixel
 * rectangle in rc_, their setters store a value, call Fit when it changes their size and then
 * InvalidateInContainer, and Paint draws them on the DC it is given. Picture boxes and frames make
 * a child window inside their container's window in Create and remove it in Destroy. Each Design
 * accepts only well-formed values and passes anything else to its base. Timers are registered by
 * window-timer id in a map local to this file, which TimerById reads.
 */
#include "platform/runtime/controls.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <unordered_map>

#include "platform/base/rect.h"
#include "platform/gdi/syscolor.h"
#include "platform/runtime/form.h"
#include "platform/runtime/usercontrol.h"

namespace plat::rt {
namespace {

// A function-local static, built on first use; Timer::Create adds an entry and the Timer
// destructor removes it.
std::unordered_map<uintptr_t, Timer*>& Timers() {
  static std::unordered_map<uintptr_t, Timer*> m;
  return m;
}

// The brush colour goes through DrawColor, so system colours are resolved; a new brush is made and
// deleted on each call.
void FillWith(HDC dc, const RECT& r, uint32_t ole) {
  HBRUSH b = CreateSolidBrush(DrawColor(ole));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

}  // namespace

// Gives nullptr for an id never registered or whose timer has been destroyed.
Timer* TimerById(uintptr_t id) {
  auto it = Timers().find(id);
  return it == Timers().end() ? nullptr : it->second;
}

// ---- PictureBox ----------------------------------------------------------------------

PictureBox::PictureBox() { backColor_ = 0x8000000F; }

// *ex is written on every path. BorderStyle 0 gives no frame at all; BorderStyle 1 gives a sunken
// client edge (extended style only) with Appearance 1, else a flat WS_BORDER.
DWORD PictureBox::FrameStyle(DWORD* ex) const {
  *ex = 0;
  if (borderStyle_ == 0) return 0;
  if (appearance_ == 1) {
    *ex = WS_EX_CLIENTEDGE;
    return 0;
  }
  return WS_BORDER;
}

void PictureBox::Create() {
  DWORD ex;
  // Visible and Enabled set before creation, for example by design rows, go into the initial
  // styles, so the window is born hidden or disabled.
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | FrameStyle(&ex) | (visible_ ? WS_VISIBLE : 0) |
                (enabled_ ? 0 : WS_DISABLED);
  MakeWindow("LumoraPicture", style, ex, container_->hWnd());
  // Fit needs hwnd_ and the window's frame size, so it runs after the window and its surface
  // exist.
  MakeSurface();
  if (autoSize_) Fit();
}

void PictureBox::Destroy() {
  DropSurface();
  DestroyWindowOnly();
}

bool PictureBox::Design(std::string_view key, const Variant& v) {
  int32_t n;
  bool b;
  // A comma expression stores the value and returns true; a value other than 0 or 1 does not match
  // and falls through to Canvas::Design.
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return borderStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "Appearance") && DesignLong(v, n) && (n == 0 || n == 1)) return appearance_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "AutoSize") && DesignBool(v, b)) return autoSize_ = b, true;
  return Canvas::Design(key, v);
}

void PictureBox::BorderStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  borderStyle_ = v;
  if (!hwnd_) return;
  DWORD ex;
  DWORD fs = FrameStyle(&ex);
  // Only WS_BORDER is cleared from the current style before the new frame bits are added, while
  // the extended style is overwritten with ex.
  SetWindowLong(hwnd_, GWL_STYLE, static_cast<LONG_PTR>((GetWindowLong(hwnd_, GWL_STYLE) & ~WS_BORDER) | fs));
  SetWindowLong(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(ex));
  // SWP_FRAMECHANGED makes the window recompute its non-client area so the new border shows,
  // without moving or resizing it.
  SetWindowPos(hwnd_, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void PictureBox::Appearance(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  appearance_ = v;
  // Reapplies the current BorderStyle so the new Appearance is turned into window styles; with
  // BorderStyle 0 the styles stay frameless.
  BorderStyle(borderStyle_);
}

void PictureBox::AutoSize(bool v) {
  Touch();
  autoSize_ = v;
  // Turning AutoSize off calls Fit, which returns at once, so the current size is kept.
  Fit();
}

// The frame thickness is the window size minus the client size, and the new size is the picture
// plus that frame, keeping left and top. Example: window 104 wide, client 100, so fw is 4; a
// 64-pixel-wide picture gives width 68.
void PictureBox::Fit() {
  if (!autoSize_ || !hwnd_ || !picture_ || picture_->Type() == 0) return;
  RECT wr, cr;
  GetWindowRect(hwnd_, &wr);
  GetClientRect(hwnd_, &cr);
  // GetClientRect gives a rectangle at 0, 0, so cr.right and cr.bottom are the client width and
  // height.
  int fw = (wr.right - wr.left) - cr.right, fh = (wr.bottom - wr.top) - cr.bottom;
  RECT r = rc_;
  r.right = r.left + picture_->PixelWidth() + fw;
  r.bottom = r.top + picture_->PixelHeight() + fh;
  SetPixelRect(r);
}

void PictureBox::Picture(const rt::Picture& p) {
  Touch();
  // picture_ is set before Fit because Fit reads it; Canvas::Picture is then given the same
  // picture in every case.
  if (autoSize_ && hwnd_ && p && p->Type() != 0) {
    picture_ = p;
    Fit();
  }
  Canvas::Picture(p);
}

void PictureBox::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  // Kind 0 raises MouseDown, 1 MouseMove, and any other value MouseUp.
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}
void PictureBox::OnClick() { Raise([](auto& e) -> auto& { return e.Click; }); }
void PictureBox::OnDblClick() { Raise([](auto& e) -> auto& { return e.DblClick; }); }
void PictureBox::OnPaint() { Raise([](auto& e) -> auto& { return e.Paint; }); }
void PictureBox::OnResize() {
  // Resizing before created_ is set raises no Resize event.
  if (created_) Raise([](auto& e) -> auto& { return e.Resize; });
}

// Every message goes to Canvas::Handle unchanged.
LRESULT PictureBox::Handle(UINT m, WPARAM w, LPARAM l) { return Canvas::Handle(m, w, l); }

// ---- Label ------------------------------------------------------------------------------

UINT Label::Format() const {
  // Alignment 1 is right, 2 centre, anything else left. DT_NOPREFIX prints & literally when
  // UseMnemonic is off; only an AutoSize label without WordWrap skips word breaking, so it grows
  // in width instead.
  UINT f = alignment_ == 1 ? DT_RIGHT : alignment_ == 2 ? DT_CENTER : DT_LEFT;
  if (!useMnemonic_) f |= DT_NOPREFIX;
  if (!autoSize_ || wordWrap_) f |= DT_WORDBREAK;
  return f;
}

bool Label::Design(std::string_view key, const Variant& v) {
  int32_t n;
  bool b;
  std::string s;
  if (KeyIs(key, "Caption") && DesignString(v, s)) return caption_ = s, true;
  if (KeyIs(key, "Alignment") && DesignLong(v, n) && n >= 0 && n <= 2) return alignment_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "AutoSize") && DesignBool(v, b)) return autoSize_ = b, true;
  if (KeyIs(key, "WordWrap") && DesignBool(v, b)) return wordWrap_ = b, true;
  if (KeyIs(key, "BackStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return backStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return borderStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BackColor") && DesignLong(v, n)) return backColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "ForeColor") && DesignLong(v, n)) return foreColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "UseMnemonic") && DesignBool(v, b)) return useMnemonic_ = b, true;
  // The font is copied into the label's existing font object through Font, so the subscription
  // made in the constructor stays on the object in use.
  if (KeyIs(key, "Font") && v.Get<Variant::Font>()) return Font(v.ToFont()), true;
  return Control::Design(key, v);
}

Label::Label() {
  // Any change reported by the label's own font object refits and repaints it; the token is kept
  // for Unsubscribe in the destructor.
  fontToken_ = font_->Subscribe([this](const std::string&) {
    Fit();
    InvalidateInContainer();
  });
}

Label::~Label() { font_->Unsubscribe(fontToken_); }

// A label makes no window; creation only sizes it.
void Label::Create() { Fit(); }

void Label::Font(const std::shared_ptr<StdFont>& f) {
  if (!f) RaiseError(380);
  Touch();
  // Assign copies into the current font object instead of replacing the shared pointer.
  font_->Assign(*f);
}

// With WordWrap the current width is kept and only the height is measured; without it, width 0
// lets DT_CALCRECT give the natural width. An empty caption is measured as one space, so it keeps
// one line's height but gets width 0. A border adds 2 pixels each way: text measuring 57 by 13
// gives 59 by 15.
void Label::Fit() {
  if (!autoSize_ || !font_) return;
  HDC dc = MeasureDC();
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  RECT r{0, 0, wordWrap_ ? rc_.right - rc_.left : 0, 0};
  std::string text = caption_.empty() ? " " : caption_;
  DrawText(dc, text.c_str(), -1, &r, Format() | DT_CALCRECT);
  SelectObject(dc, old);
  RECT n = rc_;
  if (!wordWrap_) n.right = n.left + (caption_.empty() ? 0 : r.right - r.left);
  n.bottom = n.top + (r.bottom - r.top);
  if (borderStyle_) {
    n.right += 2;
    n.bottom += 2;
  }
  SetPixelRect(n);
}

// rc_ is in the container's client coordinates, so dc must be the container's. The background is
// filled only when BackStyle is 1, a one-pixel black frame insets the text by 1, and the text is
// drawn transparent in ForeColor, or gray text when disabled; the DC's font, mode and colour are
// restored.
void Label::Paint(HDC dc) const {
  RECT r = rc_;
  if (backStyle_ == 1) FillWith(dc, r, backColor_);
  if (borderStyle_) {
    HBRUSH b = CreateSolidBrush(0);
    FrameRect(dc, &r, b);
    DeleteObject(b);
    InflateRect(&r, -1, -1);
  }
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, enabled_ ? DrawColor(foreColor_) : GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, caption_.c_str(), -1, &r, Format());
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

// Caption, AutoSize, WordWrap and BorderStyle can change the size and so call Fit; the other
// setters only repaint.
void Label::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  Fit();
  InvalidateInContainer();
}
void Label::Alignment(int16_t v) {
  if (v < 0 || v > 2) RaiseError(380);
  Touch();
  alignment_ = v;
  InvalidateInContainer();
}
void Label::AutoSize(bool v) {
  Touch();
  autoSize_ = v;
  Fit();
}
void Label::WordWrap(bool v) {
  Touch();
  wordWrap_ = v;
  Fit();
}
void Label::BackStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  backStyle_ = v;
  InvalidateInContainer();
}
void Label::BackColor(uint32_t v) {
  Touch();
  backColor_ = v;
  InvalidateInContainer();
}
void Label::ForeColor(uint32_t v) {
  Touch();
  foreColor_ = v;
  InvalidateInContainer();
}
void Label::BorderStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  borderStyle_ = v;
  Fit();
  InvalidateInContainer();
}
void Label::UseMnemonic(bool v) {
  Touch();
  useMnemonic_ = v;
  InvalidateInContainer();
}
void Label::Enabled(bool v) {
  Touch();
  // The repaint switches the text between ForeColor and the gray text colour.
  Control::Enabled(v);
  InvalidateInContainer();
}

void Label::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}

// ---- Image -----------------------------------------------------------------------------

bool Image::Design(std::string_view key, const Variant& v) {
  int32_t n;
  bool b;
  // A Picture key is accepted only when the variant holds a picture.
  if (KeyIs(key, "Picture") && v.Get<Variant::Picture>()) return picture_ = v.ToPicture(), true;
  if (KeyIs(key, "Stretch") && DesignBool(v, b)) return stretch_ = b, true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return borderStyle_ = static_cast<int16_t>(n), true;
  return Control::Design(key, v);
}

// Without Stretch the image takes the picture's pixel size plus 2 for a border, so a 32 by 32
// picture with a border gives 34 by 34; with Stretch, no picture or a picture of type 0 the
// rectangle stays.
void Image::Fit() {
  if (stretch_ || !picture_ || picture_->Type() == 0) return;
  RECT r = rc_;
  int b = borderStyle_ ? 2 : 0;
  r.right = r.left + picture_->PixelWidth() + b;
  r.bottom = r.top + picture_->PixelHeight() + b;
  SetPixelRect(r);
}

void Image::Picture(const rt::Picture& p) {
  Touch();
  picture_ = p;
  Fit();
  InvalidateInContainer();
}
void Image::Stretch(bool v) {
  Touch();
  stretch_ = v;
  Fit();
  InvalidateInContainer();
}
void Image::BorderStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  borderStyle_ = v;
  Fit();
  InvalidateInContainer();
}

void Image::Paint(HDC dc) const {
  RECT r = rc_;
  if (borderStyle_) {
    HBRUSH b = CreateSolidBrush(0);
    FrameRect(dc, &r, b);
    DeleteObject(b);
    InflateRect(&r, -1, -1);
  }
  // The border is drawn even when there is no picture to show.
  if (!picture_ || picture_->Type() == 0) return;
  // COLORONCOLOR is used while stretching and the previous mode restored; without Stretch the
  // picture is drawn at its own size from the inset corner.
  int mode = SetStretchBltMode(dc, COLORONCOLOR);
  if (stretch_) picture_->DrawAt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
  else picture_->DrawAt(dc, r.left, r.top, picture_->PixelWidth(), picture_->PixelHeight());
  SetStretchBltMode(dc, mode);
}

void Image::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}

// ---- Shape -----------------------------------------------------------------------------

bool Shape::Design(std::string_view key, const Variant& v) {
  int32_t n;
  // Shape accepts only 0 or 1 here, as ShapeKind does.
  if (KeyIs(key, "Shape") && DesignLong(v, n) && (n == 0 || n == 1)) return shape_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BorderColor") && DesignLong(v, n)) return borderColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "BorderWidth") && DesignLong(v, n) && n >= 1) return borderWidth_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && n >= 0 && n <= 6) return borderStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "FillStyle") && DesignLong(v, n) && n >= 0 && n <= 7) return fillStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "FillColor") && DesignLong(v, n)) return fillColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "BackStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return backStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BackColor") && DesignLong(v, n)) return backColor_ = static_cast<uint32_t>(n), true;
  return Control::Design(key, v);
}

void Shape::ShapeKind(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  shape_ = v;
  InvalidateInContainer();
}
void Shape::BorderColor(uint32_t v) {
  Touch();
  borderColor_ = v;
  InvalidateInContainer();
}
void Shape::BorderWidth(int16_t v) {
  if (v < 1) RaiseError(380);
  Touch();
  borderWidth_ = v;
  InvalidateInContainer();
}
void Shape::BorderStyle(int16_t v) {
  if (v < 0 || v > 6) RaiseError(380);
  Touch();
  borderStyle_ = v;
  InvalidateInContainer();
}
void Shape::FillStyle(int16_t v) {
  if (v < 0 || v > 7) RaiseError(380);
  Touch();
  fillStyle_ = v;
  InvalidateInContainer();
}
void Shape::FillColor(uint32_t v) {
  Touch();
  fillColor_ = v;
  InvalidateInContainer();
}
void Shape::BackStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  backStyle_ = v;
  InvalidateInContainer();
}
void Shape::BackColor(uint32_t v) {
  Touch();
  backColor_ = v;
  InvalidateInContainer();
}

void Shape::Paint(HDC dc) const {
  RECT r = rc_;
  // Example: bounds 100 by 60 give a side of 60 and move the left edge right by 20.
  if (shape_ == 1) {  // a square centred in the bounds
    int side = std::min(r.right - r.left, r.bottom - r.top);
    r.left += (r.right - r.left - side) / 2;
    r.top += (r.bottom - r.top - side) / 2;
    r.right = r.left + side;
    r.bottom = r.top + side;
  }
  if (backStyle_ == 1) FillWith(dc, r, backColor_);
  HBRUSH brush;
  // FillStyle 1 uses the stock null brush and 0 a solid brush; 2 to 7 index the hatch table, whose
  // first two entries are never read. FillStyle 4 gives HS_BDIAGONAL.
  if (fillStyle_ == 1) brush = HBRUSH(GetStockObject(NULL_BRUSH).v);
  else if (fillStyle_ == 0) brush = CreateSolidBrush(DrawColor(fillColor_));
  else {
    static const int hatch[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL, HS_FDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    brush = CreateHatchBrush(hatch[fillStyle_], DrawColor(fillColor_));
  }
  // BorderStyle 0 is transparent; 1-6 map to the pen styles solid .. inside solid.
  HPEN pen = borderStyle_ == 0 ? HPEN(GetStockObject(NULL_PEN).v)
                               : CreatePen(borderStyle_ == 6 ? PS_INSIDEFRAME : borderStyle_ - 1, borderWidth_,
                                           DrawColor(borderColor_));
  HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  // Only the brush and pen made here are deleted; stock objects are left alone.
  if (fillStyle_ != 1) DeleteObject(brush);
  if (borderStyle_ != 0) DeleteObject(pen);
}

// ---- Line ------------------------------------------------------------------------------

bool Line::Design(std::string_view key, const Variant& v) {
  int32_t n;
  if (KeyIs(key, "BorderColor") && DesignLong(v, n)) return borderColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "BorderWidth") && DesignLong(v, n) && n >= 1) return borderWidth_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && n >= 0 && n <= 6) return borderStyle_ = static_cast<int16_t>(n), true;
  return Control::Design(key, v);
}

// Both the old and the new area are invalidated. rc_ is the bounding box with exclusive right and
// bottom, so a line from 10,5 to 40,5 gets 10,5,41,6; rc_ is written directly rather than through
// SetPixelRect.
void Line::SetPoints(POINT a, POINT b) {
  InvalidateInContainer();
  p1_ = a;
  p2_ = b;
  rc_ = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  InvalidateInContainer();
}

namespace {
// Rounds to the nearest pixel, ties to even under the default rounding mode: 1000 twips / 15 =
// 66.67 gives 67.
int LinePx(float v, float s) { return static_cast<int>(std::nearbyint(static_cast<double>(v) / s)); }
}  // namespace

// Points are stored in pixels, so values read back at a multiple of the scale: X1 set to 1000
// twips reads 1005.
float Line::X1() const { return static_cast<float>(p1_.x) * ContainerScale(); }
float Line::Y1() const { return static_cast<float>(p1_.y) * ContainerScale(); }
float Line::X2() const { return static_cast<float>(p2_.x) * ContainerScale(); }
float Line::Y2() const { return static_cast<float>(p2_.y) * ContainerScale(); }
void Line::X1(float v) { SetPoints(POINT{LinePx(v, ContainerScale()), p1_.y}, p2_); }
void Line::Y1(float v) { SetPoints(POINT{p1_.x, LinePx(v, ContainerScale())}, p2_); }
void Line::X2(float v) { SetPoints(p1_, POINT{LinePx(v, ContainerScale()), p2_.y}); }
void Line::Y2(float v) { SetPoints(p1_, POINT{p2_.x, LinePx(v, ContainerScale())}); }
void Line::BorderColor(uint32_t v) {
  Touch();
  borderColor_ = v;
  InvalidateInContainer();
}
void Line::BorderWidth(int16_t v) {
  if (v < 1) RaiseError(380);
  Touch();
  borderWidth_ = v;
  InvalidateInContainer();
}
void Line::BorderStyle(int16_t v) {
  if (v < 0 || v > 6) RaiseError(380);
  Touch();
  borderStyle_ = v;
  InvalidateInContainer();
}

void Line::Paint(HDC dc) const {
  if (borderStyle_ == 0) return;
  // BorderStyle 0 draws nothing; 6 draws with PS_SOLID rather than the inside-frame style Shape
  // uses.
  HPEN pen = CreatePen(borderStyle_ == 6 ? PS_SOLID : borderStyle_ - 1, borderWidth_, DrawColor(borderColor_));
  HGDIOBJ op = SelectObject(dc, pen);
  MoveToEx(dc, p1_.x, p1_.y, nullptr);
  LineTo(dc, p2_.x, p2_.y);
  SelectObject(dc, op);
  DeleteObject(pen);
}

// ---- Timer -----------------------------------------------------------------------------

Timer::~Timer() {
  // An id of 0 means Create never ran, so nothing was registered.
  if (running_) KillTimer(Host(), id_);
  if (id_) Timers().erase(id_);
}

HWND Timer::hWnd() const { RaiseError(438); }

HWND Timer::Host() const {
  // Climbs the containers to the first form or user control, or to the topmost container, whose
  // window receives the timer messages; no container gives a null HWND.
  for (class Container* c = container_; c; c = c->Control::Container() ? static_cast<class Container*>(c->Control::Container()) : nullptr) {
    if (c->Kind() == ControlKind::Form || c->Kind() == ControlKind::UserControl) return c->hWnd();
    if (!c->Control::Container()) return c->hWnd();
  }
  return HWND();
}

bool Timer::Design(std::string_view key, const Variant& v) {
  int32_t n;
  // An Interval outside 0 to 65535 falls through to Control::Design.
  if (KeyIs(key, "Interval") && DesignLong(v, n) && n >= 0 && n <= 65535) return interval_ = n, true;
  return Control::Design(key, v);
}

void Timer::Create() {
  // One counter serves all timers and rises by one per new timer; an id once given is kept across
  // Destroy and a later Create, so its map entry stays valid.
  static uintptr_t next = 0x7000;
  if (!id_) {
    id_ = ++next;
    Timers()[id_] = this;
  }
  // The rectangle shrinks to zero size at its top-left corner.
  rc_ = RECT{rc_.left, rc_.top, rc_.left, rc_.top};
  Restart();
}

void Timer::Destroy() {
  if (running_) KillTimer(Host(), id_);
  running_ = false;
}

// A running timer is always killed before a new one is set, so changing Interval restarts the
// count. It starts only when created or contained, enabled, with a positive Interval and a host
// window; Interval 0 leaves it stopped.
void Timer::Restart() {
  HWND h = Host();
  if (running_) KillTimer(h, id_);
  running_ = false;
  if (!created_ && !container_) return;
  if (enabled_ && interval_ > 0 && h) {
    SetTimer(h, id_, static_cast<UINT>(interval_), nullptr);
    running_ = true;
  }
}

void Timer::Interval(int32_t v) {
  if (v < 0 || v > 65535) RaiseError(380);
  Touch();
  interval_ = v;
  Restart();
}

void Timer::Enabled(bool v) {
  Touch();
  // Returning before Restart keeps a running timer's count from being reset; disabling always goes
  // through Restart and stops it.
  if (v && running_) return;  // a running timer carries on
  enabled_ = v;
  Restart();
}

void Timer::Tick() {
  // inTick_ stops a handler that pumps messages from nesting another Tick of the same timer, and a
  // stopped timer ignores a late tick; the catch clears the flag before rethrowing so later ticks
  // still run.
  if (inTick_ || !running_) return;
  inTick_ = true;
  try {
    // An array element raises Timer on its array's events with its index, any other timer on its
    // own Events.
    RaiseIn(Events, arrayEvents_, index_, [](auto& e) -> auto& { return e.Timer; });
  } catch (...) {
    inTick_ = false;
    throw;
  }
  inTick_ = false;
}

// ---- Frame -----------------------------------------------------------------------------

bool Frame::Design(std::string_view key, const Variant& v) {
  int32_t n;
  std::string s;
  if (KeyIs(key, "Caption") && DesignString(v, s)) return caption_ = s, true;
  if (KeyIs(key, "BorderStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return borderStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "BackColor") && DesignLong(v, n)) return backColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "ForeColor") && DesignLong(v, n)) return foreColor_ = static_cast<uint32_t>(n), true;
  if (KeyIs(key, "Font") && v.Get<Variant::Font>()) return Font(v.ToFont()), true;
  return Control::Design(key, v);
}

void Frame::Font(const std::shared_ptr<StdFont>& f) {
  if (!f) RaiseError(380);
  Touch();
  font_->Assign(*f);
  // FALSE skips erasing the background, since PaintClient fills the whole client area itself.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void Frame::Create() {
  // No frame style bits are set; the etched edge is drawn in PaintClient.
  MakeWindow("LumoraFrame", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED),
             0, container_->hWnd());
}

void Frame::Destroy() { DestroyWindowOnly(); }

void Frame::Caption(const std::string& v) {
  Touch();
  caption_ = v;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}
void Frame::BorderStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  Touch();
  borderStyle_ = v;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}
void Frame::BackColor(uint32_t v) {
  Touch();
  backColor_ = v;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}
void Frame::ForeColor(uint32_t v) {
  Touch();
  foreColor_ = v;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// The update rectangle is ignored and the whole client is repainted. The edge's top sits half a
// text line down, so the caption lies on it; a BackColor patch from x 8 to caption width plus 12
// cuts the edge under the text drawn at x 10. Example: tmHeight 16 puts the edge at 8, and a
// caption 40 wide gets the patch 8 to 52 and text 10 to 50. Windowless children are painted last,
// over everything.
void Frame::PaintClient(HDC dc, const RECT&) {
  RECT cr;
  GetClientRect(hwnd_, &cr);
  FillWith(dc, cr, backColor_);
  // The frame's font is selected before GetTextMetrics and the measuring call so both use it.
  HGDIOBJ old = SelectObject(dc, font_->Handle());
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  if (borderStyle_) {
    RECT edge = cr;
    edge.top = tm.tmHeight / 2;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  }
  if (!caption_.empty()) {
    SIZE sz{};
    RECT calc{0, 0, 0, 0};
    DrawText(dc, caption_.c_str(), -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    sz.cx = calc.right;
    RECT t{8, 0, 8 + sz.cx + 4, tm.tmHeight};
    FillWith(dc, t, backColor_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled_ ? DrawColor(foreColor_) : GetSysColor(COLOR_GRAYTEXT));
    RECT tr{10, 0, 10 + sz.cx, tm.tmHeight};
    DrawText(dc, caption_.c_str(), -1, &tr, DT_SINGLELINE | DT_LEFT);
  }
  SelectObject(dc, old);
  PaintWindowless(dc);
}

void Frame::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) Raise([](auto& e) -> auto& { return e.MouseDown; }, b, s, x, y);
  else if (kind == 1) Raise([](auto& e) -> auto& { return e.MouseMove; }, b, s, x, y);
  else Raise([](auto& e) -> auto& { return e.MouseUp; }, b, s, x, y);
}

}  // namespace plat::rt
