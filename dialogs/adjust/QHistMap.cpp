/*
 * A picture box hosts the histogram the owner draws. A subclass on its window reports enter, leave
 * and moves. A left-button press inside starts a drag at the cursor's column. Each move to a new
 * column saves the picture once, then redraws the dragged span and raises MapRange. Release paints
 * the saved picture back and clears the drag state. Events go to the control array's handlers when
 * the map belongs to one.
 */
#include "dialogs/adjust/QHistMap.h"

#include <algorithm>

#include "Controls/HookMenu/cSubclass.h"
#include "canvas/mEngine.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "image/cDIB.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr uint32_t kDefaultBackColor = 0xFAFAFA;  // 16448250
}

QHistMap::QHistMap() {
  ScaleMode(3);
  Canvas::BackColor(0x707070);
  Layout({Row("picMap", picMap, px(1, 1, 256, 100),
              "BackColor = &HFAFAFA  ForeColor = &H80000008  BorderStyle = 0  ScaleMode = 3  AutoRedraw = True")});
  // The column comes from the screen cursor, not from the event's x. It is read in picMap's
  // pixels, so a press outside the picture starts no drag.
  picMap.Events.MouseDown = [this](int16_t Button, int16_t, float, float) {
    bool inside = false;
    const int32_t c = CursorColumn(inside);
    if (Button == 1 && inside) {
      dragging_ = true;
      dragStart_ = c;
    }
  };
  // Releasing restores the picture as it was before the drag and drops the snapshot before the
  // drag state is reset.
  picMap.Events.MouseUp = [this](int16_t, int16_t, float, float) {
    if (!dragging_) return;
    DrawRange(false);
    dragging_ = false;
    dragStart_ = dragCurrent_ = 0;
  };
}

QHistMap::~QHistMap() = default;

void QHistMap::Initialize() {
  // The subclass is made here, not in the constructor, and Terminate releases it before the
  // snapshot.
  subclass_ = std::make_unique<cSubclass>();
  subclass_->Events.MouseEnter = [this] { Raise([](auto& e) -> auto& { return e.MapEnter; }); };
  subclass_->Events.MouseLeave = [this] { Raise([](auto& e) -> auto& { return e.MapLeave; }); };
  subclass_->Events.MouseMove = [this](int32_t, int32_t) { OnMove(); };
  subclass_->AddSubclass(picMap.hWnd());
}

void QHistMap::Terminate() {
  subclass_.reset();
  snapshot_.reset();
}

// The column is returned even when the cursor is outside. inside requires 0..width-1 and
// 0..height-1 on both axes.
int32_t QHistMap::CursorColumn(bool& inside) const {
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(picMap.hWnd(), &p);
  const int32_t w = static_cast<int32_t>(picMap.ScaleWidth()), h = static_cast<int32_t>(picMap.ScaleHeight());
  inside = p.x >= 0 && p.x <= w - 1 && p.y >= 0 && p.y <= h - 1;
  return p.x;
}

void QHistMap::OnMove() {
  bool inside = false;
  int32_t c = CursorColumn(inside);
  if (!dragging_) {
    if (inside) Raise([](auto& e) -> auto& { return e.MapHover; }, c);
    return;
  }
  // While dragging outside the map, the column is pinned to its edge: x = 300 on a 256-wide map
  // gives 255. The max with 0 keeps clamp's bounds ordered at width 0.
  if (!inside) c = std::clamp(c, 0, std::max(static_cast<int32_t>(picMap.ScaleWidth()) - 1, 0));
  // A move within the same column neither redraws nor raises anything.
  if (c == dragCurrent_) return;
  dragCurrent_ = c;
  DrawRange(true);
  // The range is reported in order: dragging from 200 back to 50 gives MapRange(50, 200).
  int32_t a = std::min(dragStart_, dragCurrent_), b = std::max(dragStart_, dragCurrent_);
  Raise([](auto& e) -> auto& { return e.MapRange; }, a, b);
}

// The first true call copies the DC into snapshot_ with alpha forced to 255. Every redraw works on
// a fresh copy of that snapshot, so earlier ranges never accumulate.
void QHistMap::DrawRange(bool bChoose) {
  const HDC dc = picMap.hDC();
  if (!bChoose) {
    if (snapshot_) {
      snapshot_->Paint(dc, 0, 0, 0, 0, 0, 0, 100);
      picMap.Refresh();
    }
    snapshot_.reset();
    return;
  }
  if (!snapshot_) {
    auto s = std::make_unique<cDIB>();
    if (!s->CreateFromHdc(dc, 32)) return;
    s->Set32Alpha(0, 255);
    snapshot_ = std::move(s);
  }
  cDIB work;
  if (!work.CreateFromHdc(snapshot_->hdc(), 32)) return;
  work.Set32Alpha(0, 255);
  if (dragStart_ == dragCurrent_) {
    snapshot_->Paint(dc, 0, 0, 0, 0, 0, 0, 100);
    picMap.Refresh();
    return;
  }
  // The engine's filter area limits 反色 to columns rLeft..rRight over the full height; the result
  // is painted over the map.
  const mEngine::Ptr f = mEngine::New();
  cDIBFilterBase& area = cDIBFilterBase::Of(*f);
  area.rLeft = std::min(dragStart_, dragCurrent_);
  area.rRight = std::max(dragStart_, dragCurrent_);
  area.rTop = 0;
  area.rBottom = work.Height() - 1;
  FamilyOf<cDIBFilter_brightness>(*f).反色(work, 30);
  work.Paint(dc, 0, 0, 0, 0, 0, 0, 100);
  picMap.Refresh();
}

void QHistMap::Refresh() { picMap.Refresh(); }

void QHistMap::BackColor(uint32_t v) {
  BackColor_ = v;
  PropertyChanged("BackColor");
}

void QHistMap::InitProperties() { BackColor_ = kDefaultBackColor; }

void QHistMap::ReadProperties(PropertyBag& b) {
  BackColor_ = static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{kDefaultBackColor})).ToLong());
}

void QHistMap::WriteProperties(PropertyBag& b) {
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor_)), Variant(int32_t{kDefaultBackColor}));
}

void QHistMap::Resize() {
  // The picture box follows the control's size divided by 15, less 2. For example, 3900 gives 258
  // at offset 1, 1.
  picMap.Move(1, 1, static_cast<float>(InnerWidth() / 15 - 2), static_cast<float>(InnerHeight() / 15 - 2));
}
