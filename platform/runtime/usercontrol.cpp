/*
 * A user control is a Canvas child window whose constituents are created from its rows through the
 * host form, with this control as their container. Site runs Initialize, then InitProperties or
 * ReadProperties, then Resize, and only after that lets RaiseEvent reach the host; Destroy undoes
 * this and ends with Terminate. With BackStyle 0 and a mask picture, RebuildRegion cuts the window
 * down to the mask's pixels. DesignHost places controls on a form in design mode and saves and
 * reloads their properties as property-bag text.
 */
#include "platform/runtime/usercontrol.h"

#include <algorithm>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/menu.h"

namespace plat::rt {
UserControl::UserControl() { scaleMode_ = 1; }

UserControl::~UserControl() = default;

const AmbientProperties& UserControl::Ambient() const {
  if (!sited_) RaiseError(398);
  return ambient_;
}

Control& UserControl::Extender() {
  if (!sited_) RaiseError(398);
  return *this;
}

std::vector<Control*> UserControl::ParentControls() const {
  std::vector<Control*> r;
  if (!form_) return r;
  r.push_back(form_);
  for (Control* c : form_->Controls()) r.push_back(c);
  return r;
}

HWND UserControl::ContainerHwnd() const { return container_ ? container_->hWnd() : HWND(); }

void UserControl::Size(float w, float h) {
  if (w < 0 || h < 0) RaiseError(380);
  RECT r = rc_;
  // Twips become pixels at 15 per pixel, rounded: 1500 by 900 twips make a 100 by 60 pixel rect.
  r.right = r.left + static_cast<int>(std::nearbyint(w / 15.0f));
  r.bottom = r.top + static_cast<int>(std::nearbyint(h / 15.0f));
  SetPixelRect(r);
}

std::vector<Control*> UserControl::ContainedControls() const {
  std::vector<Control*> r;
  if (!form_) return r;
  for (Control* c : form_->Controls())
    if (c->Control::Container() == this) r.push_back(c);
  return r;
}

bool UserControl::Design(std::string_view key, const Variant& v) {
  int32_t n;
  // BackStyle takes only 0 and 1 here; any other value falls through to Canvas::Design.
  if (KeyIs(key, "BackStyle") && DesignLong(v, n) && (n == 0 || n == 1)) return backStyle_ = static_cast<int16_t>(n), true;
  if (KeyIs(key, "MaskColor") && DesignLong(v, n)) return maskColor_ = static_cast<uint32_t>(n), true;
  return Canvas::Design(key, v);
}

void UserControl::Create() {
  // A control invisible at run time gets a hidden window even when Visible is True.
  bool shown = visible_ && !invisibleAtRuntime_;
  MakeWindow("LumoraUserControl",
             WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (shown ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED), 0,
             container_->hWnd());
  MakeSurface();
  // Cleared first, since Reload runs Create again on the same object.
  constituents_.clear();
  children_.clear();
  for (const Row& row : rows_) {
    Control* c = row.bind();
    // Each row's control is created by the host form, with this control as its container, and
    // added to constituents_.
    form_->CreateControl(*c, row, this, &constituents_);
  }
  RebuildRegion();
}

void UserControl::Destroy() {
  // Cleared first so no event reaches the host while the constituents are torn down.
  eventsLive_ = false;
  // Constituents go in reverse creation order.
  for (auto it = constituents_.rbegin(); it != constituents_.rend(); ++it) {
    (*it)->Destroy();
    (*it)->created_ = false;
  }
  constituents_.clear();
  children_.clear();
  for (const Row& row : rows_)
    if (row.unbind) row.unbind();
  DropSurface();
  DestroyWindowOnly();
  sited_ = false;
  shownToHost_ = false;
  // Terminate runs last, after the window is gone.
  Terminate();
}

void UserControl::Site(PropertyBag* bag) {
  // sited_ stays false during Initialize, so Ambient and Extender raise 398 there.
  sited_ = false;
  eventsLive_ = false;
  Initialize();
  sited_ = true;
  ambient_.DisplayName = name_;
  if (bag) ReadProperties(*bag);
  else InitProperties();
  inResize_ = true;
  Resize();
  inResize_ = false;
  // Events reach the host only from here on.
  eventsLive_ = true;
}

bool UserControl::CanFocus() const {
  if (!canGetFocus_ || !visible_ || !enabled_) return false;
  // Before the form is loaded, focus is judged by the flags alone. After that, the control takes
  // it only when the form's tab stops for it are just the control itself.
  if (!form_ || !form_->IsLoaded()) return true;
  auto stops = form_->StopsOf(const_cast<UserControl&>(*this));
  return stops.size() == 1 && stops[0] == this;
}

void UserControl::SetFocus() {
  Touch();
  if (form_ && visible_ && enabled_) {
    auto stops = form_->StopsOf(*this);
    // The focus goes to the first stop inside instead.
    if (!stops.empty() && stops[0] != this) {
      plat::SetFocus(stops[0]->hWnd());
      return;
    }
  }
  Control::SetFocus();
}

void UserControl::OnResize() {
  if (sited_) Resize();
}

LRESULT UserControl::Handle(UINT m, WPARAM w, LPARAM l) { return Canvas::Handle(m, w, l); }

void UserControl::OnMouse(int kind, int16_t b, int16_t s, float x, float y) {
  if (kind == 0) MouseDown(b, s, x, y);
  else if (kind == 1) MouseMove(b, s, x, y);
  else MouseUp(b, s, x, y);
}

void UserControl::Visible(bool v) {
  Touch();
  if (v == visible_) return;
  visible_ = v;
  if (hwnd_ && IsWindow(hwnd_)) ShowWindow(hwnd_, v && !invisibleAtRuntime_ ? SW_SHOWNA : SW_HIDE);
  Form* f = form_;
  // Show and Hide run only while the host form is loaded and its window is visible; shownToHost_
  // keeps them from repeating.
  if (!f || !f->IsLoaded() || !IsWindowVisible(f->hWnd())) return;
  if (v && !shownToHost_) {
    shownToHost_ = true;
    Show();
  } else if (!v && shownToHost_) {
    shownToHost_ = false;
    Hide();
  }
}

void UserControl::BackStyle(int16_t v) {
  if (v != 0 && v != 1) RaiseError(380);
  backStyle_ = v;
  RebuildRegion();
}
void UserControl::MaskPicture(const rt::Picture& p) {
  mask_ = p;
  RebuildRegion();
}
void UserControl::MaskColor(uint32_t v) {
  maskColor_ = v;
  RebuildRegion();
}

void UserControl::RebuildRegion() {
  if (!hwnd_ || !IsWindow(hwnd_)) return;
  // A BackStyle other than 0, or no mask picture, clears the region so the whole window shows.
  if (backStyle_ != 0 || !mask_ || mask_->Type() == 0) {
    SetWindowRgn(hwnd_, HRGN(), TRUE);
    return;
  }
  int w = mask_->PixelWidth(), h = mask_->PixelHeight();
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  HDC dc = CreateCompatibleDC(HDC());
  HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  mask_->DrawAt(dc, 0, 0, w, h);
  BITMAPINFO bi{};
  // 40 is the size of BITMAPINFOHEADER. The negative height asks for top-down rows, so row y
  // starts at px[y * w].
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  // The bitmap is taken out of the DC before GetDIBits reads it.
  SelectObject(dc, old);
  GetDIBits(dc, bmp, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(bmp);
  COLORREF key = DrawColor(maskColor_);
  // A COLORREF holds red in its low byte while a 32-bit DIB pixel holds blue there, so red and
  // blue swap: a pure red key 0x0000FF becomes 0xFF0000.
  uint32_t keyPx = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // Each row is scanned for runs of non-key pixels, and each run is ORed in as a one-pixel-high
  // rect. A row of key, A, A, key adds the rect from x 1 to 3.
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      while (x < w && (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == keyPx) ++x;
      int start = x;
      while (x < w && (px[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != keyPx) ++x;
      if (x > start) {
        HRGN run = CreateRectRgn(start, y, x, y + 1);
        CombineRgn(rgn, rgn, run, RGN_OR);
        DeleteObject(run);
      }
    }
  }
  SetWindowRgn(hwnd_, rgn, TRUE);  // the window owns the region
}

// ---- DesignHost ----------------------------------------------------------------------

DesignHost::DesignHost() : Form("DesignHost", "BorderStyle = 0") { Layout(px(640, 480), {}); }

void DesignHost::Place(UserControl& c, const std::string& name, RECT r) {
  if (!IsLoaded()) Load();
  c.name_ = name;
  c.form_ = this;
  c.container_ = this;
  c.rc_ = r;
  // Ambient.UserMode is set False before Create and again before Site, so the control sees design
  // mode from Initialize on.
  c.ambient_.UserMode = false;
  children_.push_back(&c);
  created_.push_back(&c);
  c.Create();
  c.created_ = true;
  c.ambient_.UserMode = false;
  c.Site(nullptr);
}

void DesignHost::PlaceFrom(UserControl& c, const std::string& name, RECT r, const std::string& text) {
  if (!IsLoaded()) Load();
  auto bag = PropertyBag::FromText(text);
  // The bag is parsed before the control is touched; text that does not parse raises 380.
  if (!bag) RaiseError(380);
  c.name_ = name;
  c.form_ = this;
  c.container_ = this;
  c.rc_ = r;
  children_.push_back(&c);
  created_.push_back(&c);
  c.Create();
  c.created_ = true;
  c.ambient_.UserMode = false;
  c.Site(&*bag);
}

std::string DesignHost::Save(UserControl& c) {
  PropertyBag bag;
  // Written into a fresh bag, so the text holds only what WriteProperties writes.
  c.WriteProperties(bag);
  return bag.Text();
}

void DesignHost::Reload(UserControl& c, const std::string& text) {
  auto bag = PropertyBag::FromText(text);
  if (!bag) RaiseError(380);
  // The control is torn down, Terminate included, and rebuilt; Site then runs Initialize and
  // ReadProperties from the new bag.
  c.Destroy();
  c.Create();
  c.created_ = true;
  c.ambient_.UserMode = false;
  c.Site(&*bag);
}

void UserControl::PopupMenu(Menu& menu, int16_t flags, std::optional<float> x, std::optional<float> y) {
  // Forwards to the free PopupMenu with this control as owner, so the coordinates are in this
  // control's ScaleMode.
  rt::PopupMenu(*this, menu, flags, x, y);
}

}  // namespace plat::rt
