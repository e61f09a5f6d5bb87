/*
 * Lays out a side panel of tab containers and switches it between two styles. LayoutPanel collects
 * the QTab array elements placed in the panel as "name\nindex" ids, then hands off to
 * LayoutStacked or LayoutColumn. LayoutStacked shows each container in place, with the panel
 * WidthMax wide. LayoutColumn hides the containers, shows one option button per tab grouped into
 * pre-drawn boxes, and makes the panel WidthMin wide. Choosing a button moves its container onto
 * the parent form beside the button; m_PopIndex remembers that group so the next choice or layout
 * puts it back, and the form's WM_SIZE drags it along. ReadProperties must run before the mouse,
 * WM_USER and WM_SIZE handlers can fire, since it creates both subclassers and records the parent
 * window.
 */
#include "Controls/buttons/QTabHead.h"

#include <cstdlib>

#include "Controls/buttons/QImageList.h"
#include "Controls/buttons/QTab.h"
#include "Controls/widgets/mWidgetKit.h"
#include "image/mdlRes.h"
#include "platform/kernel/global.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"

using namespace plat;
using plat::rt::Variant;

namespace {

// The template every tab button is loaded from.
constexpr const char* kTemplate =
    R"(BackColor = &HFF9B37  BackColorChecked = &HFFD2A6
       ForeColor = &HFFFFFF  ForeColorChecked = &HFFFFFF  ForeColorMove = &HFFFFFF
       ForeColorMoveChecked = &HFFFFFF  ForeColorDown = &HFFFFFF  ForeColorDownChecked = &HFFFFFF
       ColorFrameNoFocus = &HFF8000  ColorFrameNoFocusChecked = &HFF9B37
       ColorFrame = &HFF8000  ColorFrameChecked = &HFF8000
       ColorMain = &HFFBC79  ColorMainChecked = &HFFD9B3  ColorDown = &HFFA953  ColorDownChecked = &HFFB871
       UseMaskColor = True  ColorStyle = 3  Text = ""  ButtonStyle = 3  ButtonXPStyle = 7  Button3DStyle = 2
       Text3DStyle = 0  Font = Font(Name = "宋体", Size = Currency(9), Charset = 134)  Fade = True
       ManualPicH = 16  Visible = False)";

// Layouts start the first group at this offset, CursorInHeader tests against it, and DrawPanel
// paints the group buffer at it.
constexpr int32_t kHeader = 18;  // height of the header strip

}  // namespace

QTabHead::QTabHead() {
  ScaleMode(3);
  AutoRedraw(true);
  BackColor(0xF8F8F8u);
  ControlContainer(true);
  // Element 0 comes from kTemplate, whose Visible = False keeps it hidden; LayoutColumn loads the
  // other elements from it.
  Layout({plat::rt::Row("btnTabs", btnTabs, 0, plat::rt::px(80, 40, 49, 24), kTemplate)});
  btnTabs.Events.ValueChange = [this](int16_t Index) { btnTabs_ValueChange(Index); };
  for (int i = 0; i < 3; ++i) {
    try {
      // Resources 101 to 103 fill m_Skin[0..2]. By how the Draw methods use them, 0 is the normal
      // header and frame, 1 the hovered header and 2 the group box.
      const std::vector<uint8_t> b = mdlRes::LoadResBytes(101 + i, "QTABHEAD");
      if (b.empty()) continue;
      HGLOBAL g = GlobalFromBytes(b);
      if (!g) continue;
      m_Skin[static_cast<size_t>(i)].CreateFromPtr(g);
      GlobalFree(g);
    } catch (...) {
      // A missing skin stays empty and draws nothing.
    }
  }
}

QTabHead::~QTabHead() { QTabHead::Terminate(); }

// Resets both subclassers, whose handlers capture this.
void QTabHead::Terminate() {
  m_cSubUser.reset();
  m_cSubParent.reset();
}

// ---- properties ------------------------------------------------------------------------

void QTabHead::WidthMax(int32_t v) {
  m_WidthMax = v;
  PropertyChanged("WidthMax");
}

void QTabHead::WidthMin(int32_t v) {
  m_WidthMin = v;
  PropertyChanged("WidthMin");
}

void QTabHead::StyleMode(int32_t v) {
  m_StyleMode = v;
  // The setter lays the panel out at once; ReadProperties relies on this for the first layout.
  LayoutPanel();
  PropertyChanged("StyleMode");
}

void QTabHead::Refresh() { LayoutPanel(); }

plat::rt::Form* QTabHead::GetParentForm() const { return ParentForm(); }

// Returns nullptr for an index out of range, an id without an array index, no parent form, or no
// match. The search runs over the parent form's controls rather than the panel's, so it also finds
// a container that btnTabs_ValueChange moved onto the form. Example: id "Tab1\n2" finds the QTab
// array element named Tab1 with Index 2.
QTab* QTabHead::GetTab(int32_t Index) const {
  if (Index < 0 || Index >= m_TabCount || Index >= static_cast<int32_t>(m_TabIds.size())) return nullptr;
  const std::string& id = m_TabIds[static_cast<size_t>(Index)];
  const size_t lf = id.find('\n');
  if (lf == std::string::npos || lf + 1 >= id.size()) return nullptr;  // a container without an Index
  const std::string name = id.substr(0, lf);
  const int32_t idx = std::atoi(id.c_str() + lf + 1);
  plat::rt::Form* f = GetParentForm();
  if (!f) return nullptr;
  for (plat::rt::Control* c : f->Controls()) {
    auto* t = dynamic_cast<QTab*>(c);
    if (t && t->Name() == name && t->IsArrayElement() && t->Index() == idx) return t;
  }
  return nullptr;
}

// Linear search over the handles LayoutColumn recorded; returns -1 when none match, as for entries
// still null after a stacked layout.
int32_t QTabHead::GetTabIndexFromHwnd(HWND hwnd) const {
  for (int32_t i = 0; i < m_TabCount && i < static_cast<int32_t>(m_GroupHwnd.size()); ++i)
    if (m_GroupHwnd[static_cast<size_t>(i)] == hwnd) return i;
  return -1;
}

bool QTabHead::UserMode() const { return Ambient().UserMode; }

// ---- layout ----------------------------------------------------------------------------

void QTabHead::LayoutPanel() {
  // Containers are scanned only before the first show or while none were found, so later layouts
  // reuse the same ids and group order.
  if (!m_Shown || m_TabCount == 0) {
    m_TabCount = 0;
    m_TabIds.clear();
    for (plat::rt::Control* c : ContainedControls()) {
      if (!dynamic_cast<QTab*>(c)) continue;
      // A control that is not an array element gets an empty index, which GetTab rejects.
      m_TabIds.push_back(c->Name() + "\n" + (c->IsArrayElement() ? std::to_string(c->Index()) : std::string()));
      ++m_TabCount;
    }
    // The per-group arrays are sized and zeroed once per scan; LayoutColumn fills them.
    if (m_TabCount > 0) {
      m_GroupTop.assign(static_cast<size_t>(m_TabCount), 0);
      m_GroupHeight.assign(static_cast<size_t>(m_TabCount), 0);
      m_GroupHwnd.assign(static_cast<size_t>(m_TabCount), HWND());
    }
  }
  // A StyleMode other than 0 or 1 lays nothing out and only repaints.
  if (m_StyleMode == 0) {
    LayoutStacked();
  } else if (m_StyleMode == 1) {
    LayoutColumn();
  }
  plat::rt::Canvas::Refresh();
  // From here on the container list is frozen and both layouts shift the panel's Left when
  // switching.
  m_Shown = true;
  ZOrder(0);
  RaiseEvent(Events, [](auto& e) -> auto& { return e.ShowFinish; });
}

// Moves a container back into the panel; a runtime error from the move is swallowed so the layout
// carries on.
void QTabHead::PutBack(QTab* t) {
  if (!t) return;
  try {
    t->Control::Container(*this);
  } catch (const plat::RuntimeError&) {
  }
}

void QTabHead::LayoutStacked() {
  // A container brought out onto the form is returned to the panel and shown before stacking.
  if (m_PopIndex >= 0) {
    if (QTab* t = GetTab(m_PopIndex)) {
      PutBack(t);
      t->Visible(true);
    }
  }
  m_PopIndex = -1;
  int32_t y = kHeader;
  const bool user = UserMode();
  // In design mode containers are neither moved nor sized; only the group buffer is dropped.
  if (user) {
    for (int32_t i = 0; i < m_TabCount; ++i) {
      QTab* t = GetTab(i);
      if (!t) continue;
      const int32_t h = t->lHeight();
      // Each container sits 3 px in from each side and directly under the previous one. Example:
      // heights 100 and 60 give tops 18 and 118, y ends at 178, and the panel becomes 181 px tall.
      MoveWindow(t->hwnd(), 3, y, m_WidthMax - 6, h, TRUE);
      y += h;
      ShowWindow(t->hwnd(), SW_SHOWNORMAL);
      // Hides this group's option buttons, elements i*10 through i*10+TabCount-1; errors from
      // elements never loaded are ignored.
      for (int32_t j = 0, n = t->TabCount(); j < n; ++j) {
        const int32_t k = i * 10 + j;
        if (k > 32767) break;
        try {
          btnTabs(static_cast<int16_t>(k)).Visible(false);
        } catch (const plat::RuntimeError&) {
        }
      }
      // ThinFrame on and a null SendHwnd are the stacked settings; LayoutColumn sets the reverse.
      t->ThinFrame(true);
      t->SendHwnd(HWND());
    }
    // Size takes 15 units per pixel, as the 219 x 240 px natural size against 3285 x 3600 twips
    // shows; the extra 3 px is the bottom frame.
    Size(static_cast<float>(m_WidthMax) * 15.0f, static_cast<float>(y + 3) * 15.0f);
    // Once shown, Left moves by WidthMax - WidthMin here and back by the same amount in
    // LayoutColumn, so toggling returns the panel to its start.
    if (m_Shown) Left(Left() - static_cast<float>(m_WidthMax - m_WidthMin));
  }
  m_GroupBuffer.Destroy();
}

void QTabHead::LayoutColumn() {
  int32_t y = kHeader;
  // Group box width: WidthMin less 3 px of frame on each side.
  const int32_t gw = m_WidthMin - 6;
  const bool user = UserMode();
  if (user) {
    for (int32_t i = 0; i < m_TabCount; ++i) {
      QTab* t = GetTab(i);
      if (!t) continue;
      // The panel becomes the container's SendHwnd, matching m_cSubUser_RaiseWM, which maps a
      // WM_USER carrying that container's handle to a button.
      t->SendHwnd(hWnd());
      ShowWindow(t->hwnd(), SW_HIDE);
      t->ThinFrame(false);
      QImageList* il = t->ImageList();
      // Re-setting ImageListName to its own value is how an image list is obtained when none is
      // attached.
      if (!il && !t->ImageListName().empty()) {
        t->ImageListName(t->ImageListName());
        il = t->ImageList();
      }
      const int32_t n = t->TabCount();
      // 30 px per tab plus 12 px for the box. With 3 tabs the group is 102 px high and its 24 px
      // buttons sit at top+14, top+44 and top+74.
      const int32_t h = n * 30 + 12;
      m_GroupTop[static_cast<size_t>(i)] = y;
      m_GroupHeight[static_cast<size_t>(i)] = h;
      m_GroupHwnd[static_cast<size_t>(i)] = t->hwnd();
      const int32_t top = y;
      y += h;
      for (int32_t j = 0; j < n; ++j) {
        // Group i, tab j maps to element i*10+j, so group 2 tab 3 is element 23; the 32767 limit
        // keeps it inside int16_t.
        const int32_t k = i * 10 + j;
        if (k > 32767) break;
        const std::string caption = t->TabCaption(static_cast<int16_t>(j));
        const std::string key = t->TabName(static_cast<int16_t>(j));
        std::vector<uint8_t> icon;
        if (il && il->ImageExist(Variant(key))) icon = il->ImageByte(Variant(key));
        const auto idx = static_cast<int16_t>(k);
        try {
          // The inner probe fails with a runtime error only for an element never loaded, which is
          // then loaded from the template.
          try {
            (void)btnTabs(idx);
          } catch (const plat::RuntimeError&) {
            btnTabs.Load(idx);
          }
          QButtonXP& b = btnTabs(idx);
          b.Mode(2);
          b.Text(caption);
          if (il && !icon.empty()) b.Picture(std::span<const uint8_t>(icon));
          b.Move(6, static_cast<float>(top + 14 + 30 * j), static_cast<float>(gw - 6), 24);
          // Every button starts cleared; a container comes out only when a button's Value turns
          // true.
          b.Value(false);
          b.Visible(true);
        } catch (const plat::RuntimeError&) {
          // A button that cannot be had is passed over.
        }
      }
    }
  }
  // The group boxes, drawn once per layout.
  m_GroupBuffer.Destroy();
  // Buffer rows start at kHeader, so each box is drawn at its top less kHeader, matching
  // DrawPanel's paint at (3, kHeader). If Create fails, for example at zero width, no boxes are
  // drawn.
  if (gw > 0 && y > 0 && m_GroupBuffer.Create(gw, y, 24, 0xF8F8F8u)) {
    for (int32_t i = 0; i < m_TabCount; ++i)
      if (m_GroupHeight[static_cast<size_t>(i)] > 0)
        DrawGroupBox(m_GroupBuffer.hdc(), 0, m_GroupTop[static_cast<size_t>(i)] - kHeader, gw,
                     m_GroupHeight[static_cast<size_t>(i)]);
  }
  if (user) {
    Size(static_cast<float>(m_WidthMin) * 15.0f, static_cast<float>(y + 3) * 15.0f);
    if (m_Shown) Left(Left() + static_cast<float>(m_WidthMax - m_WidthMin));
  }
}

// ---- drawing ---------------------------------------------------------------------------

void QTabHead::Piece(cDIB& s, HDC hdc, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                     int32_t dw, int32_t dh) {
  // Skips an empty skin and any non-positive target size, so slices that would go negative at
  // narrow widths (W - 29 < 1) are left out.
  if (!s.hDib() || dw <= 0 || dh <= 0) return;
  if (dw == sw && dh == sh) {
    s.Paint(hdc, dx, dy, sx, sy, sw, sh);
  } else {
    s.Stretch(hdc, dx, dy, sx, sy, sw, sh, dw, dh);
  }
}

// Three slices: a 14 px left cap, a 1 px column stretched to W - 29, and a 15 px right cap at W -
// 15. With W = 200 the middle covers x 14 to 184 and the cap x 185 to 199.
void QTabHead::DrawHeader(HDC hdc, int s, int32_t W) {
  cDIB& k = m_Skin[static_cast<size_t>(s)];
  Piece(k, hdc, 0, 0, 14, 18, 0, 0, 14, 18);
  Piece(k, hdc, 14, 0, 1, 18, 14, 0, W - 29, 18);
  Piece(k, hdc, 15, 0, 15, 18, W - 15, 0, 15, 18);
}

void QTabHead::DrawChrome(HDC hdc, int32_t W, int32_t H) {
  DrawHeader(hdc, 0, W);
  cDIB& k = m_Skin[0];
  // Below the header come two edges: the left and right sides are 3 px wide and stretched down H -
  // 21 from y 18. Two 3 x 3 bottom corners follow, then a bottom edge stretched over W - 6.
  Piece(k, hdc, 0, 18, 3, 1, 0, 18, 3, H - 21);
  Piece(k, hdc, 0, 18, 3, 3, 0, H - 3, 3, 3);
  Piece(k, hdc, 27, 18, 3, 3, W - 3, H - 3, 3, 3);
  Piece(k, hdc, 27, 18, 3, 1, W - 3, 18, 3, H - 21);
  Piece(k, hdc, 3, 18, 24, 3, 3, H - 3, W - 6, 3);
}

// Nine-slice box from skin 2: a 10 px top band and 3 px sides and bottom, each edge stretched from
// a 1 px strip.
void QTabHead::DrawGroupBox(HDC hdc, int32_t X, int32_t Y, int32_t Wg, int32_t Hg) {
  cDIB& k = m_Skin[2];
  Piece(k, hdc, 0, 0, 3, 10, X, Y, 3, 10);
  Piece(k, hdc, 3, 0, 1, 10, X + 3, Y, Wg - 6, 10);
  Piece(k, hdc, 4, 0, 3, 10, X + Wg - 3, Y, 3, 10);
  Piece(k, hdc, 0, 10, 3, 1, X, Y + 10, 3, Hg - 13);
  Piece(k, hdc, 4, 10, 3, 1, X + Wg - 3, Y + 10, 3, Hg - 13);
  Piece(k, hdc, 0, 12, 3, 3, X, Y + Hg - 3, 3, 3);
  Piece(k, hdc, 4, 12, 3, 3, X + Wg - 3, Y + Hg - 3, 3, 3);
  Piece(k, hdc, 3, 12, 1, 3, X + 3, Y + Hg - 3, Wg - 6, 3);
  // The interior fill is drawn last and starts 2 px in, so it overlaps the innermost column of
  // each side and the top row of the bottom edge.
  Piece(k, hdc, 2, 10, 3, 3, X + 2, Y + 10, Wg - 4, Hg - 12);
}

void QTabHead::DrawPanel() {
  // Cls clears the persistent AutoRedraw image before the buffer and chrome are redrawn at the
  // client size.
  Cls();
  HDC dc = hDC();
  if (m_StyleMode == 1 && m_GroupBuffer.hDib()) m_GroupBuffer.Paint(dc, 3, kHeader);
  RECT r{};
  GetClientRect(hWnd(), &r);
  DrawChrome(dc, r.right, r.bottom);
  plat::rt::Canvas::Refresh();
}

// ---- the header strip and the mouse ----------------------------------------------------

bool QTabHead::CursorInHeader() const {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(hWnd(), &p);
  // The y test is inclusive, so row 18, the first below the strip, still counts as header.
  return p.x >= 0 && static_cast<float>(p.x) < ScaleWidth() && p.y >= 0 && p.y <= kHeader;
}

void QTabHead::m_cSubUser_MouseMove() {
  if (!Enabled() || !UserMode()) return;
  const bool in = CursorInHeader();
  // Redraws only when the hover state flips, not on every move.
  if (in == m_HeaderHover) return;
  m_HeaderHover = in;
  DrawHeader(hDC(), in ? 1 : 0, static_cast<int32_t>(ScaleWidth()));
  plat::rt::Canvas::Refresh();
}

void QTabHead::m_cSubUser_MouseLeave() {
  if (!m_HeaderHover) return;
  m_HeaderHover = false;
  DrawHeader(hDC(), 0, static_cast<int32_t>(ScaleWidth()));
  plat::rt::Canvas::Refresh();
}

void QTabHead::m_cSubUser_Click() {
  // A click inside the header toggles StyleMode between 0 and 1 and relays out; the header is then
  // drawn with skin 1 in either case.
  if (CursorInHeader()) StyleMode(1 - m_StyleMode);
  DrawHeader(hDC(), 1, static_cast<int32_t>(ScaleWidth()));
  plat::rt::Canvas::Refresh();
}

// ---- tab buttons and notifications -------------------------------------------------------

void QTabHead::btnTabs_ValueChange(int16_t Index) {
  // Element 23 gives group 2; Index - g*10 below gives tab 3.
  const int32_t g = Index / 10;
  // The previous container always goes back hidden first, even when this change is a button
  // turning off.
  if (m_PopIndex >= 0) {
    if (QTab* t = GetTab(m_PopIndex)) {
      PutBack(t);
      t->ThinFrame(true);
      ShowWindow(t->hwnd(), SW_HIDE);
    }
  }
  QButtonXP* b = nullptr;
  try {
    b = &btnTabs(Index);
  } catch (const plat::RuntimeError&) {
    return;
  }
  // Only a button turning on brings a container out.
  if (!b->Value()) return;
  QTab* t = GetTab(g);
  if (!t) return;
  if (plat::rt::Form* f = GetParentForm()) {
    try {
      // Reparenting onto the form lets the container sit outside the panel's bounds; a failure is
      // ignored.
      t->Control::Container(*f);
    } catch (const plat::RuntimeError&) {
    }
  }
  t->ThinFrame(false);
  t->TabCurrentIndex(Index - g * 10);
  const int32_t w = t->lWidth(), h = t->lHeight();
  // The right edge goes at the button's left and the top 10 px below the group's top, in panel
  // client pixels. The point is then converted through screen coordinates into the form's client
  // area.
  POINT p{static_cast<LONG>(b->Left()) - w, (g < static_cast<int32_t>(m_GroupTop.size()) ? m_GroupTop[static_cast<size_t>(g)] : 0) + 10};
  ClientToScreen(hWnd(), &p);
  ScreenToClient(m_ParentHwnd, &p);
  MoveWindow(t->hwnd(), p.x, p.y, w, h, TRUE);
  m_PopLeft = p.x;
  m_PopTop = p.y;
  // The form width is kept so m_cSubParent_RaiseWM can shift the container by later width changes.
  m_PopFormWidth = WindowWidth(m_ParentHwnd);
  ShowWindow(t->hwnd(), SW_SHOWNORMAL);
  m_PopIndex = g;
}

void QTabHead::m_cSubUser_RaiseWM(int32_t uMsg, LPARAM lParam, WPARAM wParam) {
  // wParam holds the sending container's handle and the low word of lParam its tab index.
  if (uMsg != static_cast<int32_t>(WM_USER)) return;
  const int32_t g = GetTabIndexFromHwnd(HWND(static_cast<uint32_t>(wParam)));
  if (g < 0) return;
  // Group 1 with low word 4 gives element 14; out-of-range elements are dropped before the int16_t
  // cast.
  const int32_t k = g * 10 + mWidgetKit::LoWord(static_cast<int32_t>(lParam));
  if (k < 0 || k > 32767) return;
  try {
    btnTabs(static_cast<int16_t>(k)).Value(true);
  } catch (const plat::RuntimeError&) {
  }
}

void QTabHead::m_cSubParent_RaiseWM(int32_t uMsg) {
  if (uMsg != static_cast<int32_t>(WM_SIZE) || m_PopIndex < 0) return;
  const int32_t w = WindowWidth(m_ParentHwnd);
  // Keeps the container a fixed distance from the form's right edge: a form widening by 50 px
  // moves it 50 px right.
  m_PopLeft += w - m_PopFormWidth;
  if (QTab* t = GetTab(m_PopIndex)) MoveWindow(t->hwnd(), m_PopLeft, m_PopTop, t->lWidth(), t->lHeight(), TRUE);
  m_PopFormWidth = w;
}

// ---- life --------------------------------------------------------------------------------

// Every load starts from a fresh panel: nothing found, laid out or brought out yet.
void QTabHead::Initialize() {
  m_TabIds.clear();
  m_TabCount = 0;
  m_GroupTop.clear();
  m_GroupHeight.clear();
  m_GroupHwnd.clear();
  m_GroupBuffer.Destroy();
  m_ParentHwnd = HWND();
  m_PopIndex = 0;
  m_PopLeft = m_PopTop = m_PopFormWidth = 0;
  m_HeaderHover = m_Shown = false;
  m_cSubUser.reset();
  m_cSubParent.reset();
}

void QTabHead::InitProperties() {
  WidthMax(200);
  WidthMin(100);
}

void QTabHead::ReadProperties(plat::rt::PropertyBag& b) {
  // Set to -1 before StyleMode triggers the first layout, because Initialize leaves 0, which
  // LayoutStacked would treat as group 0 brought out.
  m_PopIndex = -1;
  WidthMax(b.ReadProperty("WidthMax", Variant(int32_t{200})).ToLong());
  WidthMin(b.ReadProperty("WidthMin", Variant(int32_t{100})).ToLong());
  StyleMode(b.ReadProperty("StyleMode", Variant(int32_t{0})).ToLong());
  plat::rt::Form* f = GetParentForm();
  m_ParentHwnd = f ? f->hWnd() : HWND();
  // A new panel subclasser on each read: mouse events drive header hover and click, and WM_USER,
  // seen before default handling, selects buttons.
  m_cSubUser = std::make_unique<cSubclass>();
  m_cSubUser->Events.MouseMove = [this](int32_t, int32_t) { m_cSubUser_MouseMove(); };
  m_cSubUser->Events.MouseLeave = [this] { m_cSubUser_MouseLeave(); };
  m_cSubUser->Events.Click = [this] { m_cSubUser_Click(); };
  m_cSubUser->Events.RaiseWM = [this](int32_t& WM, LPARAM& l, WPARAM& w, bool&) { m_cSubUser_RaiseWM(WM, l, w); };
  m_cSubUser->AddSubclass(hWnd());
  m_cSubUser->AddMsg(WM_USER, cSubclass::MSG_BEFORE);
  // The parent is subclassed only when a form exists; WM_SIZE is seen after the form handles it,
  // when WindowWidth gives the new width.
  m_cSubParent.reset();
  if (m_ParentHwnd) {
    m_cSubParent = std::make_unique<cSubclass>();
    m_cSubParent->Events.RaiseWM = [this](int32_t& WM, LPARAM&, WPARAM&, bool&) { m_cSubParent_RaiseWM(WM); };
    m_cSubParent->AddSubclass(m_ParentHwnd);
    m_cSubParent->AddMsg(WM_SIZE, cSubclass::MSG_AFTER);
  }
}

void QTabHead::WriteProperties(plat::rt::PropertyBag& b) {
  // Each default passed matches InitProperties and ReadProperties.
  b.WriteProperty("WidthMax", Variant(m_WidthMax), Variant(int32_t{200}));
  b.WriteProperty("WidthMin", Variant(m_WidthMin), Variant(int32_t{100}));
  b.WriteProperty("StyleMode", Variant(m_StyleMode), Variant(int32_t{0}));
}

// Resize only repaints; layout is not redone.
void QTabHead::Resize() { DrawPanel(); }

void QTabHead::Show() { LayoutPanel(); }

void QTabHead::Paint() {
  // Lays out on first paint in case Show has not run.
  if (!m_Shown) LayoutPanel();
}
