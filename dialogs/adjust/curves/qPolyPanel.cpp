/*
 * Implements the curves editor: four ChannelCurve records (composite, red, green, blue), each with
 * paired control points PointIn/PointOut and a 256-entry table AdjustArr, shown on a 260 x 260
 * surface whose curve area spans pixels 2..257. In point mode a press adds or picks a point and
 * handles drag it; each move rebuilds the table through CalcAdjustArr and redraws. In freehand
 * mode presses and moves write table entries directly. DrawBack renders the grid and histogram
 * into BackDIB_ when a setting changes, and DrawCurve paints that backdrop, then the curves and
 * handles. Edits raise PolyChange as they go and PolyChangeDone when they end.
 */
#include "dialogs/adjust/curves/qPolyPanel.h"

#include <algorithm>
#include <cmath>

#include "dialogs/adjust/cDibSectionHistgram.h"
#include "dialogs/adjust/curves/CalcSpline.h"
#include "dialogs/adjust/curves/CurveSurface.h"
#include "dialogs/adjust/curves/HandleArray.h"
#include "platform/gdi/gdi.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Indexed by channel number: composite, red, green, blue, matching Chanel_ 0..3.
constexpr COLORREF kChannelColour[4] = {RGB(50, 50, 50), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

int32_t Level(int32_t v) { return std::clamp(v, 0, 255); }

// The pointer taken into the curve area, columns and rows 2..257.
float IntoArea(float v) {
  // A press at x = 0 reads as surface pixel 2 (level 0), and one at x = 300 as pixel 257 (level
  // 255).
  if (v - 2 < 0) return 2;
  if (v - 2 > 255) return 257;
  return v;
}

void DrawLine(HDC dc, int x1, int y1, int x2, int y2) {
  plat::MoveToEx(dc, x1, y1, nullptr);
  plat::LineTo(dc, x2, y2);
}

// Solid one-pixel lines at the given places across the area, both ways.
void GridLines(HDC dc, COLORREF colour, std::initializer_list<int> at) { ::GridLines(dc, PS_SOLID, colour, at, 2, 257); }

}  // namespace

qPolyPanel::qPolyPanel() {
  ScaleMode(3);
  Canvas::BackColor(0x707070);
  Layout({
      Row("picPoly", picPoly, px(1, 1, 260, 260),
          "BackColor = &HFAFAFA  BorderStyle = 0  ScaleMode = 3  AutoRedraw = True"),
      Row("imgMove", imgMove, 0, px(0, 0, 5, 5), "MousePointer = 15  Stretch = True").In(picPoly),
      Row("imgMove", imgMove, 1, px(0, 0, 5, 5), "MousePointer = 15  Stretch = True").In(picPoly),
  });
  HookMouse(picPoly, imgMove);
  // Every curve starts as the identity with end points (0, 0) and (255, 255), the same state
  // IniAdjustArr sets; handles 0 and 1 come from the layout.
  for (ChannelCurve& c : Curves) {
    for (int k = 0; k < 256; ++k) c.AdjustArr[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
    c.PointIn = {0, 255};
    c.PointOut = {0, 255};
  }
}

qPolyPanel::~qPolyPanel() = default;

// ---------------------------------------------------------------- events

void qPolyPanel::Changed() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyChange; }); }
void qPolyPanel::Done() { RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyChangeDone; }); }
void qPolyPanel::Focus(int32_t i) {
  int16_t v = static_cast<int16_t>(i);
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyFocusChange; }, v);
}

// ---------------------------------------------------------------- the table

void qPolyPanel::CalcAdjustArr(ChannelCurve& c) {
  auto& a = c.AdjustArr;
  // Entries 1..254 start at 255, so a column that no sample reaches still has a value; entries 0
  // and 255 are set by the end-point loops below.
  std::fill(a.begin() + 1, a.begin() + 255, uint8_t{255});
  std::array<bool, 256> set{};
  // Values are PointOut and keys PointIn, so the spline maps input level to output level. Samples
  // come every half unit of curve length, so several can land on one column: keys 99.5 and 100.5
  // both round (halves to even) to column 100.
  for (const SplineSample& s : SplineSamples(c.PointOut, c.PointIn, 255)) {
    const size_t col = static_cast<size_t>(RoundEven(std::clamp(s.key, 0.0f, 255.0f)));
    if (set[col]) continue;  // the first sample on a column sets it
    a[col] = static_cast<uint8_t>(RoundEven(std::clamp(s.value, 0.0f, 255.0f)));
    set[col] = true;
  }
  // Beyond the end points the table is flat. With PointIn {20, 230} and PointOut {10, 240},
  // entries 0..20 are 10 and entries 230..255 are 240.
  if (c.PointIn.size() < 2) return;
  for (int32_t k = 0; k <= Level(c.PointIn[0]); ++k) a[static_cast<size_t>(k)] = static_cast<uint8_t>(c.PointOut[0] & 0xFF);
  for (int32_t k = Level(c.PointIn[1]); k <= 255; ++k) a[static_cast<size_t>(k)] = static_cast<uint8_t>(c.PointOut[1] & 0xFF);
}

// Resets all four channels, not only the shown one, and raises both change events, so a listener
// can preview the identity curves.
void qPolyPanel::IniAdjustArr() {
  for (ChannelCurve& c : Curves) {
    for (int k = 0; k < 256; ++k) c.AdjustArr[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
    c.PointIn = {0, 255};
    c.PointOut = {0, 255};
    c.SelIndex = 0;
  }
  DrawCurve();
  Changed();
  Done();
}

void qPolyPanel::Refresh() {
  DrawBack();
  DrawCurve();
}

// Ini also rebuilds the backdrop; IniAdjustArr alone keeps the existing one.
void qPolyPanel::Ini() {
  DrawBack();
  IniAdjustArr();
}

// ---------------------------------------------------------------- properties

int16_t qPolyPanel::InN() const {
  const ChannelCurve& c = Cur();
  const size_t i = static_cast<size_t>(c.SelIndex);
  // A SelIndex beyond the points gives 0 rather than reading past the vector.
  return i < c.PointIn.size() ? static_cast<int16_t>(c.PointIn[i]) : int16_t{0};
}

int16_t qPolyPanel::OutN() const {
  const ChannelCurve& c = Cur();
  const size_t i = static_cast<size_t>(c.SelIndex);
  return i < c.PointOut.size() ? static_cast<int16_t>(c.PointOut[i]) : int16_t{0};
}

void qPolyPanel::InN(int16_t v) {
  ChannelCurve& c = Cur();
  const size_t i = static_cast<size_t>(c.SelIndex);
  if (i >= c.PointIn.size()) return;
  // Clamped to 0..255; nothing keeps an inner point between the end points' levels.
  c.PointIn[i] = Level(v);
  CalcAdjustArr(c);
  Refresh();
  PropertyChanged("InN");
  // Raises only PolyChangeDone, not PolyChange, so the dialog previews once without restarting its
  // timer.
  Done();
}

void qPolyPanel::OutN(int16_t v) {
  ChannelCurve& c = Cur();
  const size_t i = static_cast<size_t>(c.SelIndex);
  if (i >= c.PointOut.size()) return;
  c.PointOut[i] = Level(v);
  CalcAdjustArr(c);
  Refresh();
  PropertyChanged("OutN");
  Done();
}

void qPolyPanel::Chanel(int32_t v) {
  // Channels outside 0..3 are ignored; Focus then reports the new channel's selected point so the
  // dialog reloads its level boxes.
  if (v < 0 || v > 3) return;
  Chanel_ = v;
  Refresh();
  Focus(Cur().SelIndex);
  PropertyChanged("Chanel");
}

void qPolyPanel::ShowHist(bool v) {
  ShowHist_ = v;
  Refresh();
  PropertyChanged("ShowHist");
}

void qPolyPanel::ShowBaseLine(bool v) {
  ShowBaseLine_ = v;
  Refresh();
  PropertyChanged("ShowBaseLine");
}

void qPolyPanel::SmallGridSize(bool v) {
  SmallGridSize_ = v;
  Refresh();
  PropertyChanged("SmallGridSize");
}

// Stored and persisted; nothing is drawn for it.
void qPolyPanel::ShowCrossLine(bool v) {
  ShowCrossLine_ = v;
  Refresh();
  PropertyChanged("ShowCrossLine");
}

void qPolyPanel::ShowChanelMix(bool v) {
  ShowChanelMix_ = v;
  Refresh();
  PropertyChanged("ShowChanelMix");
}

void qPolyPanel::EditMode(bool v) {
  EditMode_ = v;
  if (v) {
    // Entering freehand mode runs Rebuild for the shown channel and reports its selected point;
    // leaving it only redraws.
    Rebuild(Chanel_);
    Focus(Cur().SelIndex);
  }
  Refresh();
  PropertyChanged("EditMode");
  // PolyChangeDone lets the dialog preview the mode change.
  Done();
}

void qPolyPanel::SetHist(const cDibSectionHistgram& iHist) {
  // An empty histogram keeps the previous copy. The copy object is made on first use and reused
  // after that.
  if (iHist.PointCount() <= 0) return;
  if (!HistCopy) HistCopy = std::make_unique<cDibSectionHistgram>();
  HistCopy->CopyHistData(true, true, false, iHist.PtrR(), iHist.PtrG(), iHist.PtrB(), iHist.PtrAll(),
                         iHist.PtrGrey(), iHist.PointCount());
  Refresh();
}

void qPolyPanel::InitProperties() {
  Chanel_ = 0;
  ShowHist_ = false;
  ShowBaseLine_ = true;
  SmallGridSize_ = false;
  ShowCrossLine_ = true;
  ShowChanelMix_ = true;
  EditMode_ = false;
  DrawBack();
  IniAdjustArr();
}

void qPolyPanel::ReadProperties(PropertyBag& b) {
  // Clamping the channel to 0..3 keeps later Curves[Chanel_] indexing in range, whatever the bag
  // holds.
  Chanel_ = std::clamp(b.ReadProperty("Chanel", Variant(int32_t{0})).ToLong(), 0, 3);
  ShowHist_ = b.ReadProperty("ShowHist", Variant(false)).ToBool();
  ShowBaseLine_ = b.ReadProperty("ShowBaseLine", Variant(true)).ToBool();
  SmallGridSize_ = b.ReadProperty("SmallGridSize", Variant(false)).ToBool();
  ShowCrossLine_ = b.ReadProperty("ShowCrossLine", Variant(true)).ToBool();
  ShowChanelMix_ = b.ReadProperty("ShowChanelMix", Variant(true)).ToBool();
  EditMode_ = b.ReadProperty("EditMode", Variant(false)).ToBool();
  DrawBack();
  IniAdjustArr();
}

void qPolyPanel::WriteProperties(PropertyBag& b) {
  // Each property is written with the same default that ReadProperties uses.
  b.WriteProperty("Chanel", Variant(Chanel_), Variant(int32_t{0}));
  b.WriteProperty("ShowHist", Variant(ShowHist_), Variant(false));
  b.WriteProperty("ShowBaseLine", Variant(ShowBaseLine_), Variant(true));
  b.WriteProperty("SmallGridSize", Variant(SmallGridSize_), Variant(false));
  b.WriteProperty("ShowCrossLine", Variant(ShowCrossLine_), Variant(true));
  b.WriteProperty("ShowChanelMix", Variant(ShowChanelMix_), Variant(true));
  b.WriteProperty("EditMode", Variant(EditMode_), Variant(false));
}

void qPolyPanel::Resize() {
  // Holds the panel at a fixed 262 * 15 in its inner units and the surface at (1, 1, 260, 260),
  // whatever size the container asks for.
  if (InnerWidth() != 262 * 15 || InnerHeight() != 262 * 15) Size(262 * 15, 262 * 15);
  picPoly.Move(1, 1, 260, 260);
}

// ---------------------------------------------------------------- drawing

void qPolyPanel::DrawBack() {
  // If creation fails the previous backdrop stays, and DrawCurve paints BackDIB_ only when it has
  // a device context.
  if (!BackDIB_.Create(260, 260, 24, 0xFFFFFF)) return;
  const HDC dc = BackDIB_.hdc();
  if (ShowHist_ && HistCopy) {
    cDIB hist;
    if (hist.Create(256, 256, 24, 0xFFFFFF)) {
      // The histogram is drawn at 256 x 256 in its own bitmap and then blended into the curve area
      // at (2, 2) over the white backdrop.
      HistCopy->OutputHdc(hist.hdc());
      HistCopy->OutChanel(Chanel_);
      HistCopy->OutHeight(256);
      HistCopy->OutWidth(256);
      HistCopy->Pro_Mode(true);
      HistCopy->DrawHistgram();
      hist.DoAlphablend(dc, 2, 2, 256, 256, 0, 0, 50);
    }
  }
  // Lines go from lightest to darkest, so where lines cross the darker one shows; the finest set
  // is left out when SmallGridSize_ is on.
  if (!SmallGridSize_) GridLines(dc, RGB(220, 220, 220), {33, 97, 161, 225});
  GridLines(dc, RGB(200, 200, 200), {65, 194});
  GridLines(dc, RGB(180, 180, 180), {129});
  if (ShowBaseLine_) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
    HGDIOBJ old = SelectObject(dc, pen);
    // The diagonal from (2, 257) to (257, 2) is the identity curve, where output equals input.
    DrawLine(dc, 2, 257, 257, 2);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(120, 120, 120));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // A null brush makes Rectangle draw only the outline over the grid.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  plat::Rectangle(dc, 0, 0, 260, 260);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void qPolyPanel::DrawCurve() {
  if (!picPoly.hWnd()) return;
  const HDC dc = picPoly.hDC();
  // Painting the backdrop over the whole surface erases the previous curve and handle marks.
  if (BackDIB_.hdc()) BackDIB_.Paint(dc, 0, 0);
  // On channel 0 with ShowChanelMix_, the red, green and blue curves are drawn beneath the
  // composite one.
  const bool mix = ShowChanelMix_ && Chanel_ == 0;
  if (EditMode_) {
    auto dots = [&](int32_t c) {
      const auto& a = Curves[static_cast<size_t>(c)].AdjustArr;
      // Row 257 - a[i] puts level 0 at the bottom pixel 257 and level 255 at the top pixel 2.
      for (int i = 0; i < 256; ++i) SetPixelV(dc, i + 2, 257 - a[static_cast<size_t>(i)], kChannelColour[c]);
    };
    if (mix)
      for (int32_t c = 1; c <= 3; ++c) dots(c);
    dots(Chanel_);
    // Freehand mode keeps only the two layout handles and hides every handle; inHandleEvent_
    // defers unloading while a handle's own event runs.
    FitHandles(imgMove, 2, inHandleEvent_);
    for (rt::Image& h : imgMove) h.Visible(false);
  } else {
    auto curve = [&](int32_t c) {
      const auto& a = Curves[static_cast<size_t>(c)].AdjustArr;
      POINT p[257];
      // p[0] repeats the first column's point, giving 257 vertices for 256 columns.
      p[0] = POINT{2, 257 - a[0]};
      for (int i = 0; i < 256; ++i) p[i + 1] = POINT{i + 2, 257 - a[static_cast<size_t>(i)]};
      HPEN pen = CreatePen(PS_SOLID, 1, kChannelColour[c]);
      HGDIOBJ old = SelectObject(dc, pen);
      Polyline(dc, p, 257);
      SelectObject(dc, old);
      DeleteObject(pen);
    };
    if (mix)
      for (int32_t c = 1; c <= 3; ++c) curve(c);
    curve(Chanel_);
    const ChannelCurve& c = Cur();
    const int32_t n = static_cast<int32_t>(c.PointIn.size());
    // One handle per control point. Handle i's corner is (PointIn[i], 255 - PointOut[i]), so its 5
    // x 5 square is centred on the curve pixel (PointIn + 2, 257 - PointOut).
    FitHandles(imgMove, n, inHandleEvent_);
    for (int32_t i = 0; i < n; ++i) {
      rt::Image& h = imgMove(static_cast<int16_t>(i));
      h.Move(static_cast<float>(c.PointIn[static_cast<size_t>(i)]),
             static_cast<float>(255 - c.PointOut[static_cast<size_t>(i)]));
      h.Visible(true);
      // The selected point's handle is filled and the others are framed, in the channel's colour,
      // drawn on the surface at the handle's place.
      DrawHandle(i, i == c.SelIndex);
    }
  }
  picPoly.Refresh();
}

void qPolyPanel::DrawHandle(int32_t i, bool filled) {
  const rt::Image& h = imgMove(static_cast<int16_t>(i));
  const int l = static_cast<int>(std::lround(h.Left())), t = static_cast<int>(std::lround(h.Top()));
  const RECT r{l, t, l + 5, t + 5};
  // Chanel_ & 3 keeps the colour index within the four entries.
  HBRUSH b = CreateSolidBrush(kChannelColour[Chanel_ & 3]);
  if (filled)
    FillRect(picPoly.hDC(), &r, b);
  else
    FrameRect(picPoly.hDC(), &r, b);
  DeleteObject(b);
}

// ---------------------------------------------------------------- mouse on the surface

// The dragged point to (left, top), clamped into the area, then the table
// and the picture.
void qPolyPanel::MoveDragged(float left, float top) {
  // Clamping the corner to 0..255 keeps the stored levels within 0..255.
  left = std::clamp(left, 0.0f, 255.0f);
  top = std::clamp(top, 0.0f, 255.0f);
  ChannelCurve& c = Cur();
  const size_t d = static_cast<size_t>(DragIndex);
  if (d >= c.PointIn.size()) return;
  imgMove(static_cast<int16_t>(DragIndex)).Move(left, top);
  // The levels follow the handle's corner: left 100 and top 55 give input 100 and output 200.
  c.PointIn[d] = RoundEven(left);
  c.PointOut[d] = 255 - RoundEven(top);
  CalcAdjustArr(c);
  DrawCurve();
  Focus(DragIndex);
  Changed();
}

void qPolyPanel::picPoly_MouseDown(int16_t Button, int16_t, float X, float Y) {
  // Only the left button (1) acts on the surface.
  if (Button != 1) return;
  const float x = IntoArea(X), y = IntoArea(Y);
  ChannelCurve& c = Cur();
  if (EditMode_) {
    DragMode_ = 1;
    // A freehand press writes the single column under the pointer: a press at (102, 57) sets entry
    // 100 to 200.
    c.AdjustArr[static_cast<size_t>(RoundEven(x - 2))] = static_cast<uint8_t>(255 - RoundEven(y - 2));
    DownX = x, DownY = y;
    Changed();
    return;
  }
  // A press in an inner point's column moves that point to the pointer's row instead of adding a
  // second point on the same input; end points are never picked here, since InnerPointAt starts at
  // 2.
  if (const int32_t at = InnerPointAt(c.PointIn, x); at >= 0) {
    c.PointOut[static_cast<size_t>(at)] = 255 - RoundEven(y - 2);
    c.SelIndex = at;
  } else {
    // A new point is added only strictly inside the area; a press on its border does nothing.
    if (!(x > 2 && x < 257 && y > 2 && y < 257)) return;
    // New points are appended, so PointIn is not kept in input order; the spline buckets points by
    // key.
    c.PointIn.push_back(RoundEven(x - 2));
    c.PointOut.push_back(255 - RoundEven(y - 2));
    c.SelIndex = static_cast<int32_t>(c.PointIn.size()) - 1;
  }
  DragMode_ = 1;
  CalcAdjustArr(c);
  // DrawCurve must come before the handle is read, because it loads a handle for a new point and
  // moves it to the point's place.
  DrawCurve();
  DragIndex = c.SelIndex;
  DownX = x, DownY = y;
  const rt::Image& h = imgMove(static_cast<int16_t>(DragIndex));
  DownLeft = RoundEven(h.Left());
  // Later moves add the pointer's travel since DownX/DownY to this corner (DownLeft/DownTop).
  DownTop = RoundEven(h.Top());
  Focus(DragIndex);
  Changed();
}

void qPolyPanel::picPoly_MouseMove(int16_t, int16_t, float X, float Y) {
  if (EditMode_) {
    const float x = IntoArea(X), y = IntoArea(Y);
    if (DragMode_ != 0) {
      auto& a = Cur().AdjustArr;
      auto put = [&](float col, float row) {
        a[static_cast<size_t>(std::clamp(RoundEven(col - 2), 0, 255))] =
            static_cast<uint8_t>(std::clamp(255 - RoundEven(row - 2), 0, 255));
      };
      // The columns skipped since the last position, along the straight line.
      auto rowAt = [&](int32_t i) {
        // Interpolates along the line from the last position to this one. With last (10, 50) and
        // now (14, 30), columns 11, 12 and 13 get rows 45, 40 and 35.
        return y == DownY ? y : static_cast<float>(DownY + (double(y) - DownY) * (i - double(DownX)) / (double(x) - DownX));
      };
      if (x > DownX)
        for (int32_t i = RoundEven(DownX + 1); i <= RoundEven(x - 1); ++i) put(static_cast<float>(i), rowAt(i));
      else if (x < DownX)
        for (int32_t i = RoundEven(x + 1); i <= RoundEven(DownX - 1); ++i) put(static_cast<float>(i), rowAt(i));
      // The current column is written last, and this position becomes the start of the next
      // segment.
      put(x, y);
      DownX = x, DownY = y;
      DrawCurve();
      Changed();
    }
    // PolyMove reports the pointer's levels during a freehand hover as well as a drag, whether or
    // not a button is down.
    int16_t inC = static_cast<int16_t>(RoundEven(x - 2)), outC = static_cast<int16_t>(RoundEven(255 - (y - 2)));
    RaiseEvent(Events, [](EventsT& e) -> auto& { return e.PolyMove; }, inC, outC);
    return;
  }
  // DragMode_ 1 is a drag begun on the surface: the handle keeps its offset from the pointer.
  if (DragMode_ == 1) {
    MoveDragged(X - DownX + DownLeft, Y - DownY + DownTop);
  } else if (DragMode_ == -1) {
    // DragMode_ -1 is a drag begun on a handle whose moves arrive on the surface. The handle goes
    // to the pointer, with end point 0 pinned to top 255 (output 0) and end point 1 to top 0
    // (output 255).
    float top = Y - 2;
    if (DragIndex == 0) top = 255;
    if (DragIndex == 1) top = 0;
    MoveDragged(X - 2, top);
  }
}

void qPolyPanel::picPoly_MouseUp(int16_t, int16_t, float, float) {
  // Release ends any drag and signals the end of the edit, even with no press before it.
  DragMode_ = 0;
  Changed();
  Done();
}

// ---------------------------------------------------------------- mouse on a handle

void qPolyPanel::imgMove_MouseDown(int16_t Index, int16_t, int16_t, float X, float Y) {
  if (EditMode_) return;
  // The flag stops FitHandles from unloading handles while this handle's own event runs, and it is
  // cleared on the way out.
  inHandleEvent_ = true;
  DragMode_ = -1;
  DragIndex = Index;
  DownX = X, DownY = Y;
  const rt::Image& h = imgMove(Index);
  DownLeft = RoundEven(h.Left());
  DownTop = RoundEven(h.Top());
  Cur().SelIndex = Index;
  DrawCurve();
  Focus(Index);
  inHandleEvent_ = false;
}

void qPolyPanel::imgMove_MouseMove(int16_t Index, int16_t, int16_t, float X, float Y) {
  // Only the handle that was pressed moves, and only while its drag lasts.
  if (DragMode_ != -1 || Index != DragIndex) return;
  inHandleEvent_ = true;
  const rt::Image& h = imgMove(Index);
  // The handle reports the pointer in its container's pixels from its own
  // corner: the grab point stays under the pointer.
  float left = std::clamp(h.Left() + (X - DownX), 0.0f, 255.0f);
  float top = std::clamp(h.Top() + (Y - DownY), 0.0f, 255.0f);
  // End points move only sideways: handle 0 stays at output 0 and handle 1 at output 255.
  if (Index == 0) top = 255;
  if (Index == 1) top = 0;
  MoveDragged(left, top);
  inHandleEvent_ = false;
}

void qPolyPanel::imgMove_MouseUp(int16_t Index, int16_t Button, int16_t, float, float) {
  inHandleEvent_ = true;
  ChannelCurve& c = Cur();
  // A right-button release on the dragged inner handle deletes its point; end points 0 and 1 are
  // never removed. Both vectors are erased at the same index to keep them paired, and the
  // selection falls back to point 0.
  if (Button == 2 && Index == DragIndex && DragMode_ == -1 && Index > 1 &&
      static_cast<size_t>(Index) < c.PointIn.size()) {
    c.PointIn.erase(c.PointIn.begin() + Index);
    c.PointOut.erase(c.PointOut.begin() + Index);
    c.SelIndex = 0;
    CalcAdjustArr(c);
    DrawCurve();
  }
  DragMode_ = 0;
  // Every release reports the handle's index and raises both change events, whether or not a point
  // was removed.
  Focus(Index);
  Changed();
  Done();
  inHandleEvent_ = false;
}
