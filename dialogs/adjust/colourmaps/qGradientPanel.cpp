/*
 * Edits a clsGradient through controls. picTop shows the rendered bar, and picBottom carries one
 * stop marker per stop at Left = position x Travel, plus two midpoint markers for the stops beside
 * the selected one. Handlers on the markers and the strip change the gradient, then redraw the bar
 * and move markers. lefts_, the sorted marker Lefts, maps a marker to its stop index after
 * re-sorting, so CollectMarkerLefts must follow any marker move before FindStopIndex or
 * PlaceMidMarkers.
 */
#include "dialogs/adjust/colourmaps/qGradientPanel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Controls/shared/CommDlgs.h"
#include "Controls/widgets/cDIB_Progress.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

namespace {

constexpr int32_t kStripHeight = 20;  // strip height, pixels
constexpr const char* kStop = "BackColor = &HF2F2F2";
constexpr const char* kMid = "BackColor = &HF2F2F2  Visible = False";

// Rounds under the default rounding mode, halves to even: 2.5 gives 2, 3.5 gives 4.
int32_t WholePixel(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

template <class T>
Variant::Bytes ToBytes(std::span<const T> v) {
  Variant::Bytes b(v.size() * 4);
  if (!b.empty()) std::memcpy(b.data(), v.data(), b.size());
  return b;
}

template <class T>
std::vector<T> FromBytes(const Variant& v) {
  if (v.Type() != VarType::ByteArray) return {};
  const Variant::Bytes& b = v.ToBytes();
  // Trailing bytes short of a whole element are dropped: 10 bytes give 2 entries.
  std::vector<T> out(b.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), b.data(), out.size() * 4);
  return out;
}

}  // namespace

qGradientPanel::qGradientPanel() {
  ScaleMode(3);
  UserControl::BackColor(0xF2F2F2);
  // The second stop marker sits at 270, which is 281 - 11, the end of the travel for an 11-pixel
  // marker on a 281-pixel strip.
  Layout({
      Row("picTop", picTop, px(3, 0, 275, 21), "BorderStyle = 0  AutoRedraw = True  ScaleMode = 3"),
      Row("picBottom", picBottom, px(0, 21, 281, kStripHeight),
          "BorderStyle = 0  AutoRedraw = True  ScaleMode = 3  BackColor = &HF2F2F2"),
      Row("btnPanel", btnPanel, 0, px(0, 0, 11, 20), kStop).In(picBottom),
      Row("btnPanel", btnPanel, 1, px(270, 0, 11, 20), kStop).In(picBottom),
      Row("btnMid", btnMid, 0, px(0, 0, 7, 7), kMid).In(picBottom),
      Row("btnMid", btnMid, 1, px(0, 0, 7, 7), kMid).In(picBottom),
  });
  // Array events carry the marker index first; the Shift and Y arguments are dropped.
  btnPanel.Events.MouseDown = [this](int16_t i, int16_t b, int16_t, float x, float) { btnPanel_MouseDown(i, b, x); };
  btnPanel.Events.MouseMove = [this](int16_t i, int16_t b, int16_t, float x, float) { btnPanel_MouseMove(i, b, x); };
  btnPanel.Events.MouseUp = [this](int16_t, int16_t, int16_t, float, float) { btnPanel_MouseUp(); };
  btnPanel.Events.DblClick = [this](int16_t i) { btnPanel_DblClick(i); };
  btnMid.Events.MouseDown = [this](int16_t i, int16_t b, int16_t, float x, float) { btnMid_MouseDown(i, b, x); };
  btnMid.Events.MouseMove = [this](int16_t i, int16_t b, int16_t, float x, float) { btnMid_MouseMove(i, b, x); };
  btnMid.Events.MouseUp = [this](int16_t, int16_t, int16_t, float, float) { dragMid_ = false; };
  picBottom.Events.MouseDown = [this](int16_t b, int16_t, float, float) { picBottom_MouseDown(b); };
  picBottom.Events.MouseUp = [this](int16_t b, int16_t, float x, float) { picBottom_MouseUp(b, x); };
  // Sets only the model; the markers and the bar are placed later by Resize or ReadProperties.
  DefaultGradient();
}

// ---- helpers ---------------------------------------------------------------------

qGradientButton* qGradientPanel::Stop(int32_t i) const {
  // Indices outside the array's bounds give null, and an unloaded index inside them is caught and
  // also gives null.
  if (i < 0 || i > btnPanel.UBound() || i < btnPanel.LBound()) return nullptr;
  try {
    return &btnPanel(static_cast<int16_t>(i));
  } catch (...) {
    return nullptr;
  }
}

qGradientButtonMid* qGradientPanel::Mid(int32_t i) const {
  if (i < 0 || i > 1) return nullptr;
  try {
    return &btnMid(static_cast<int16_t>(i));
  } catch (...) {
    return nullptr;
  }
}

// An 11-pixel stop marker can move from 0 to width - 11: a 281-pixel strip gives 270, and a strip
// with no width gives 0.
int32_t qGradientPanel::Travel() const { return picBottom.ScaleWidth() > 0 ? CLng(picBottom.ScaleWidth()) - 11 : 0; }

void qGradientPanel::DefaultGradient() {
  gradient_.Clear();
  gradient_.AddGradientColor(0x000000, 0.0f, 0.5f, true);
  gradient_.AddGradientColor(0xFFFFFF, 1.0f, 0.5f, true);
}

void qGradientPanel::RaisePosition(float p) {
  if (Events.ColorPositon) Events.ColorPositon(p);
}

// ---- properties ------------------------------------------------------------------

void qGradientPanel::BackColor(uint32_t v) {
  BackColor_ = v;
  UserControl::BackColor(v);
  picBottom.BackColor(v);
  PropertyChanged("BackColor");
}

void qGradientPanel::InitProperties() {
  BackColor_ = 0xF2F2F2;
  DefaultGradient();
}

void qGradientPanel::ReadProperties(PropertyBag& b) {
  BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t{0xF2F2F2})).ToLong()));
  const std::vector<int32_t> colours = FromBytes<int32_t>(b.ReadProperty("aColor"));
  const std::vector<float> positions = FromBytes<float>(b.ReadProperty("aColorPosition"));
  const std::vector<float> mids = FromBytes<float>(b.ReadProperty("aColorMid"));
  // Stored stops load only when all three arrays hold the same whole count
  // of entries; anything else keeps the default gradient.
  const Variant c = b.ReadProperty("aColor");
  const bool whole = c.Type() == VarType::ByteArray && c.ToBytes().size() % 4 == 0;
  const size_t n = colours.size();
  // Example: 12 bytes of colours and 12 of positions but 13 of mids still decode to 3 entries
  // each, yet the mids byte count fails, so the default loads.
  if (whole && n > 0 && positions.size() == n && mids.size() == n &&
      b.ReadProperty("aColorPosition").ToBytes().size() == n * 4 && b.ReadProperty("aColorMid").ToBytes().size() == n * 4) {
    gradient_.SetGradientData(colours, positions, mids, static_cast<int32_t>(n));
  } else {
    DefaultGradient();
  }
  // Order matters: PlaceStopMarkers sorts the gradient and sets Lefts, which CollectMarkerLefts
  // then reads.
  DrawGradientBar();
  PlaceStopMarkers();
  CollectMarkerLefts();
  // Nothing is selected after a load, so the next Unfocus finds no marker to clear.
  selIndex_ = -1;
}

void qGradientPanel::WriteProperties(PropertyBag& b) {
  b.WriteProperty("aColor", Variant(ToBytes(gradient_.GradientColorPtr())));
  b.WriteProperty("aColorPosition", Variant(ToBytes(gradient_.GradientColorPositionPtr())));
  b.WriteProperty("aColorMid", Variant(ToBytes(gradient_.GradientColorMidPtr())));
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(BackColor_)), Variant(int32_t{0xF2F2F2}));
}

// ---- layout and drawing ----------------------------------------------------------

void qGradientPanel::Resize() {
  const float W = ScaleWidth(), H = ScaleHeight();
  // The strip is pinned to the bottom 20 pixels and the bar fills the rest, inset 3 on each side;
  // a height of 15 gives a bar 5 high.
  picBottom.Move(0, std::max(H - kStripHeight, 0.0f), W, kStripHeight);
  picTop.Move(3, 0, std::max(W - 6, 1.0f), std::max(std::fabs(H - kStripHeight), 1.0f));
  DrawGradientBar();
  PlaceStopMarkers();
  CollectMarkerLefts();
}

void qGradientPanel::DrawGradientBar() {
  const int32_t w = CLng(picTop.ScaleWidth()), h = CLng(picTop.ScaleHeight());
  // Needs more than the 4 frame columns; a bar 275 wide asks for 271 colours, drawn in columns 2
  // to 272.
  if (w <= 4 || h <= 0) return;
  if (!gradient_.GetGradientColor(barTable_, w - 4, 0)) return;
  cDIB_Progress bar;
  if (!bar.Create(w, h, 32, 0)) return;
  // Rows bottom-up, 0x00RRGGBB in memory order B, G, R.
  const int64_t stride = bar.widthBytes();
  // The DIB is stored bottom-up, so row y lives at memory row h - 1 - y.
  auto row = [&](int32_t y) { return reinterpret_cast<uint32_t*>(bar.lpBits() + (h - 1 - y) * stride); };
  // Swaps the lowest and third bytes: 0x0000FF becomes 0xFF0000, and the middle byte stays.
  auto bgr = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
  // Colour rows run from 2 to h - 3; rows 0, 1, h - 2 and h - 1 belong to the frame.
  for (int32_t y = 2; y <= h - 3; ++y) {
    uint32_t* r = row(y);
    for (size_t i = 0; i < barTable_.size(); ++i) r[i + 2] = bgr(barTable_[i]);
  }
  // White frame inside a black one.
  for (int32_t x = 0; x < w; ++x) row(0)[x] = row(h - 1)[x] = 0;
  for (int32_t y = 0; y < h; ++y) row(y)[0] = row(y)[w - 1] = 0;
  if (w > 2 && h > 2) {
    for (int32_t x = 1; x < w - 1; ++x) row(1)[x] = row(h - 2)[x] = 0xFFFFFF;
    for (int32_t y = 1; y < h - 1; ++y) row(y)[1] = row(y)[w - 2] = 0xFFFFFF;
  }
  BitBlt(picTop.hDC(), 0, 0, w, h, bar.hdc(), 0, 0, SRCCOPY);
  picTop.Refresh();
}

void qGradientPanel::PlaceStopMarkers() {
  // Sorting first lets marker i show stop i in position order.
  gradient_.SortColors();
  const int32_t count = gradient_.GradientColorCount();
  const float T = static_cast<float>(Travel());
  for (int32_t i = 0; i < count; ++i) {
    if (!Stop(i)) {
      try {
        btnPanel.Load(static_cast<int16_t>(i));
      } catch (...) {
        continue;
      }
    }
    qGradientButton* s = Stop(i);
    if (!s) continue;
    // Position 0.5 on a travel of 270 gives Left 135.
    s->Left(gradient_.GradientColorPosition(i) * T);
    s->ForeColor(static_cast<uint32_t>(gradient_.GradientColor(i)));
    s->Visible(true);
    s->ZOrder(0);
  }
  for (int32_t i = btnPanel.UBound(); i >= count; --i) {
    try {
      btnPanel.Unload(static_cast<int16_t>(i));
    } catch (...) {
      // the design elements stay
    }
  }
}

void qGradientPanel::CollectMarkerLefts() {
  // Lefts are rounded and sorted, and position x Travel keeps stop order, so lefts_[k] is stop k's
  // marker; two stops on one pixel give equal entries.
  lefts_.clear();
  const int32_t count = gradient_.GradientColorCount();
  for (int32_t i = 0; i < count; ++i)
    if (qGradientButton* s = Stop(i)) lefts_.push_back(WholePixel(s->Left()));
  std::sort(lefts_.begin(), lefts_.end());
}

int32_t qGradientPanel::FindStopIndex(float Left) const {
  // Linear search where the first match wins: with lefts_ {0, 135, 270}, a Left of 135.2 gives 1.
  const int32_t l = WholePixel(Left);
  for (size_t k = 0; k < lefts_.size(); ++k)
    if (lefts_[k] == l) return static_cast<int32_t>(k);
  return -1;
}

// Marker 0 serves the blend between stops k - 1 and k, whose mid is stored on stop k, and marker 1
// the blend between k and k + 1. A marker without a neighbour stop is hidden and its midStop_ set
// to -1; k = -1 hides both.
void qGradientPanel::PlaceMidMarkers(int32_t k) {
  const int32_t n = static_cast<int32_t>(lefts_.size());
  auto L = [&](int32_t i) { return static_cast<double>(lefts_[static_cast<size_t>(i)]); };
  if (qGradientButtonMid* m = Mid(0)) {
    if (k < 1 || k >= n) {
      m->Visible(false);
      midStop_[0] = -1;
    } else {
      // The +2 moves the 11-pixel stop's centre offset of 5.5 to the 7-pixel marker's 3.5: with L
      // 0, R 270 and mid 0.5, Left is 137, centred at 140.5.
      m->Left(static_cast<float>(L(k - 1) + 2 + (L(k) - L(k - 1)) * gradient_.GradientColorMid(k)));
      m->Visible(true);
      m->ZOrder(0);
      midStop_[0] = k;
    }
  }
  if (qGradientButtonMid* m = Mid(1)) {
    if (k >= 0 && k < n - 1) {
      m->Left(static_cast<float>(L(k) + 2 + (L(k + 1) - L(k)) * gradient_.GradientColorMid(k + 1)));
      m->Visible(true);
      m->ZOrder(0);
      midStop_[1] = k + 1;
    } else {
      m->Visible(false);
      midStop_[1] = -1;
    }
  }
}

// ---- members ---------------------------------------------------------------------

void qGradientPanel::Clear() {
  // Markers 0 and 1 come from the layout and stay; only loaded markers above them are unloaded.
  for (int32_t i = btnPanel.UBound(); i >= 2; --i) {
    try {
      btnPanel.Unload(static_cast<int16_t>(i));
    } catch (...) {
    }
  }
  for (int32_t i = 0; i < 2; ++i) {
    if (qGradientButtonMid* m = Mid(i)) m->Visible(false);
    midStop_[static_cast<size_t>(i)] = -1;
  }
  DefaultGradient();
  PlaceStopMarkers();
  CollectMarkerLefts();
  DrawGradientBar();
}

void qGradientPanel::SetColor(int16_t index, uint32_t sColor) {
  qGradientButton* s = Stop(index);
  if (!s) return;
  s->ForeColor(sColor);
  // The marker's own stop (after stops were added, not its array index).
  gradient_.SetOneColor(static_cast<int32_t>(sColor), FindStopIndex(s->Left()));
  DrawGradientBar();
  if (Events.ColorChangeDone) Events.ColorChangeDone();
}

// Clears the selected look of every marker but the one kept.
void qGradientPanel::Unfocus(int32_t keepStop, int32_t keepMid) {
  // Reads the old selection, so callers run it before overwriting selIndex_; -1 for the other kind
  // means any selected marker of that kind is cleared.
  if (selIsMid_) {
    if (selIndex_ != keepMid)
      if (qGradientButtonMid* m = Mid(selIndex_)) m->ButtonFocus(false);
  } else if (selIndex_ != keepStop) {
    if (qGradientButton* s = Stop(selIndex_)) s->ButtonFocus(false);
  }
}

// ---- stop markers ----------------------------------------------------------------

void qGradientPanel::btnPanel_MouseDown(int16_t Index, int16_t Button, float X) {
  // A drag starts only with the left button; a right press still records the index and the press
  // point.
  dragStop_ = Button == 1;
  dragStopIndex_ = Index;
  stopPressX_ = WholePixel(X);
  if (Button != 1) return;
  qGradientButton* s = Stop(Index);
  if (!s) return;
  Unfocus(Index, -1);
  selIndex_ = Index;
  selIsMid_ = false;
  if (!s->ButtonFocus()) s->ButtonFocus(true);
  // The stop index is remembered in dragK_ so that a move keeps editing this stop.
  const int32_t k = FindStopIndex(s->Left());
  dragK_ = k;
  RaisePosition(gradient_.GradientColorPosition(k));
  PlaceMidMarkers(k);
}

void qGradientPanel::btnPanel_MouseMove(int16_t Index, int16_t Button, float X) {
  if (Button != 1 || !dragStop_ || dragStopIndex_ != Index) return;
  qGradientButton* s = Stop(Index);
  if (!s) return;
  // The dragged stop is followed through the sorts, so a marker passing over
  // another's pixel keeps moving its own stop.
  int32_t k = FindStopIndex(s->Left());
  if (dragStop_ && dragK_ >= 0 && dragK_ < gradient_.GradientColorCount()) k = dragK_;
  if (WholePixel(X) != stopPressX_) {
    const int32_t T = Travel();
    // The marker moves by the cursor's offset from the grab point, clamped to the travel: Left
    // 100, grabbed at 5, X 12 gives 107.
    const int32_t left = std::clamp(WholePixel(static_cast<double>(s->Left()) + X - stopPressX_), 0, std::max(T, 0));
    s->Left(static_cast<float>(left));
    CollectMarkerLefts();
    if (T > 0 && k >= 0) {
      const float p = static_cast<float>(left) / static_cast<float>(T);
      // 107 on a travel of 270 gives a position of about 0.396.
      gradient_.GradientColorPosition(k, p);
      // Where the stable sort puts it: after every lower position and every
      // equal one that stood before it.
      int32_t at = 0;
      // Example: positions 0, 0.5, 1 with stop 2 moved to 0.5; stop 0 is lower and stop 1 is equal
      // and earlier, so at is 2.
      for (int32_t j = 0; j < gradient_.GradientColorCount(); ++j) {
        const float q = gradient_.GradientColorPosition(j);
        if (j != k && (q < p || (q == p && j < k))) ++at;
      }
      gradient_.SortColors();
      k = dragK_ = at;
    }
    PlaceMidMarkers(k);
    DrawGradientBar();
    picBottom.Refresh();
  }
  RaisePosition(gradient_.GradientColorPosition(k));
}

void qGradientPanel::btnPanel_MouseUp() {
  dragStop_ = false;
  dragK_ = -1;
}

void qGradientPanel::btnPanel_DblClick(int16_t Index) {
  qGradientButton* s = Stop(Index);
  if (!s) return;
  uint32_t c = s->ForeColor();
  if (!CommDlgs::ShowColorDialog(ContainerHwnd(), c)) return;
  s->ForeColor(c);
  const int32_t k = FindStopIndex(s->Left());
  gradient_.GradientColor(k, static_cast<int32_t>(c));
  gradient_.SortColors();
  DrawGradientBar();
  if (Events.ColorChangeDone) Events.ColorChangeDone();
}

// ---- midpoint markers --------------------------------------------------------------

void qGradientPanel::btnMid_MouseDown(int16_t Index, int16_t Button, float X) {
  dragMid_ = Button == 1;
  dragMidIndex_ = Index;
  midPressX_ = WholePixel(X);
  if (Button != 1) return;
  Unfocus(-1, Index);
  selIndex_ = Index;
  selIsMid_ = true;
  if (qGradientButtonMid* m = Mid(Index))
    if (!m->ButtonFocus()) m->ButtonFocus(true);
}

// The marker's centre sits at the mid fraction between the two stop markers'
// centres (Left = L + 2 + (R - L) x mid): a drop maps back through that rule.
void qGradientPanel::btnMid_MouseMove(int16_t Index, int16_t Button, float X) {
  if (Button != 1 || !dragMid_ || dragMidIndex_ != Index) return;
  const int32_t k = midStop_[static_cast<size_t>(Index)];
  qGradientButtonMid* m = Mid(Index);
  // A hidden marker has midStop_ -1, and an index past lefts_ is rejected.
  if (k < 1 || !m || k >= static_cast<int32_t>(lefts_.size())) return;
  if (WholePixel(X) != midPressX_) {
    const int32_t L = lefts_[static_cast<size_t>(k - 1)], R = lefts_[static_cast<size_t>(k)];
    // Clamped to L + 2 .. R + 2, the Lefts that the rule gives for mids 0 and 1.
    const int32_t left = std::clamp(WholePixel(static_cast<double>(m->Left()) + X - midPressX_), L + 2, R + 2);
    m->Left(static_cast<float>(left));
    // With L 0, R 270 and Left 92, the mid becomes 90 / 270, about 0.333; stops on one pixel leave
    // the mid unchanged.
    if (R > L) gradient_.GradientColorMid(k, static_cast<float>(left - L - 2) / static_cast<float>(R - L));
    DrawGradientBar();
    picBottom.Refresh();
  }
  float mid = gradient_.GradientColorMid(k);
  if (Events.ColorMid) Events.ColorMid(mid);
}

// ---- the strip ---------------------------------------------------------------------

void qGradientPanel::picBottom_MouseDown(int16_t Button) {
  if (Button == 1) stripPressed_ = true;
}

void qGradientPanel::picBottom_MouseUp(int16_t Button, float X) {
  // A stop is added only on a left release that follows a left press on the strip itself.
  if (Button != 1 || !stripPressed_) return;
  stripPressed_ = false;
  const int32_t T = Travel();
  if (T <= 0) return;
  // Subtracting 5 centres the 11-pixel marker on the cursor: X 140 gives Left 135.
  const int32_t x = std::clamp(WholePixel(static_cast<double>(X) - 5), 0, T);
  for (const qGradientButton& s : btnPanel)
    if (WholePixel(s.Left()) == x) return;
  const float p = static_cast<float>(x) / static_cast<float>(T);
  gradient_.AddGradientColor(0x000000, p, 0.5f, true);
  gradient_.SortColors();
  const int16_t idx = static_cast<int16_t>(btnPanel.UBound() + 1);
  try {
    btnPanel.Load(idx);
  } catch (...) {
    return;
  }
  qGradientButton& s = btnPanel(idx);
  s.Left(static_cast<float>(x));
  s.ForeColor(0x000000);
  CollectMarkerLefts();
  // Reuses the press handler to select the new stop, clear other selections, report its position
  // and place midpoint markers; dragStop_ is then cleared so a following move does not drag it.
  btnPanel_MouseDown(idx, 1, 0);
  dragStop_ = false;
  s.Visible(true);
  DrawGradientBar();
  s.ZOrder(0);
  RaisePosition(p);
}
