/*
 * Shows a 256-entry colour table (pal_) as a 16 x 16 grid of cells on picPad; an entry with state
 * 255 is an empty cell. picPad's mouse events reach PadDown, PadMove and PadUp, which act by
 * padMode_: in mode 0 a drag raises ChooseColor with the colour under the pointer, and in mode 1
 * it marks a run of cells. Releasing in mode 1 copies pal_ to work_ and opens the colour dialog
 * for the run's first cell and then its last, with phase_ telling SetSelectionColor which end it
 * sets. It then commits work_ to pal_ or keeps pal_. Edits are previewed in the off_ bitmap, which
 * ShowOffscreen copies to picPad.
 */
#include "Controls/widgets/QPalPad.h"

#include <algorithm>
#include <cmath>

#include "Controls/shared/qMacDraw.h"
#include "platform/base/vbmath.h"
#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/runtime/core/err.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Ring colour for a cell: each channel moves a third of the way toward 255 by integer division, so
// 0 becomes 85 and 255 stays 255.
COLORREF Light(const PadEntry& e) {
  auto f = [](int c) { return c + (255 - c) / 3; };
  return RGB(f(e.red), f(e.green), f(e.blue));
}
// Contrasting mark colour from a colour with red in the low byte: each channel becomes two thirds
// of its inverse, so 0 gives 170 and 255 gives 0.
COLORREF Mark(uint32_t colour) {
  auto f = [](int c) { return (255 - c) - (255 - c) / 3; };
  return RGB(f(colour & 0xFF), f((colour >> 8) & 0xFF), f((colour >> 16) & 0xFF));
}

}  // namespace

QPalPad::QPalPad() {
  AutoRedraw(true);
  ScaleMode(3);
  Layout({Row("picPad", picPad, px(3, 3, 145, 145), "BorderStyle = 0  ScaleMode = 3  AutoRedraw = True")});
  picPad.Events.MouseDown = [this](int16_t b, int16_t, float x, float y) { PadDown(b, x, y); };
  picPad.Events.MouseMove = [this](int16_t b, int16_t, float x, float y) { PadMove(b, x, y); };
  picPad.Events.MouseUp = [this](int16_t b, int16_t, float x, float y) { PadUp(b, x, y); };
  // The empty-cell pattern: 14 x 14, bottom-up; every fourth pixel black.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 14;
  bi.bmiHeader.biHeight = 14;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  // If the section cannot be made, emptyBrush_ stays null and DrawPad leaves empty cells unfilled.
  if (b) {
    auto* p = static_cast<uint32_t*>(bits);
    // With 14 pixels per row, the fourth-pixel rule shifts the black columns by two on each row
    // (0, 4, 8, 12, then 2, 6, 10), giving a diagonal hatch.
    for (int i = 0; i < 196; ++i) p[i] = i % 4 == 0 ? 0x00000000u : 0x00FFFFFFu;
    emptyBrush_ = CreatePatternBrush(b);
    DeleteObject(b);
  }
  // The handle is kept for UnregisterPad in the destructor, and InitProperties and ReadProperties
  // store it on the window under "ObjPtr".
  handle_ = mDialogColorEx::RegisterPad(this);
}

QPalPad::~QPalPad() {
  mDialogColorEx::UnregisterPad(handle_);
  if (emptyBrush_) DeleteObject(emptyBrush_);
}

// Counts non-empty entries anywhere in the table, not the length of a leading run, so empty cells
// between used ones lower the count without ending it.
int32_t QPalPad::Count(const PadPalette& t) {
  return static_cast<int32_t>(std::count_if(t.begin(), t.end(), [](const PadEntry& e) { return e.state != 255; }));
}

void QPalPad::Refresh() { UserControl::Refresh(); }

void QPalPad::Initialize() {
  if (!sited_) return;  // the run time's creation event
  // Every cell becomes empty, so SetPalData leaves the entries past its count empty.
  for (PadEntry& e : pal_) e = PadEntry{0, 0, 0, 255};
}

void QPalPad::SetPalData(const std::vector<PadEntry>& Pal, int32_t PalCount) {
  // Marks the control sited so the Initialize call below actually empties the table before the
  // copy.
  sited_ = true;
  Initialize();
  // The count is bounded by 256 and by the vector's size: PalCount 300 with 200 entries copies
  // 200, and a negative count copies none.
  int32_t n = std::clamp<int32_t>(PalCount, 0, static_cast<int32_t>(std::min<size_t>(256, Pal.size())));
  std::copy(Pal.begin(), Pal.begin() + n, pal_.begin());
  DrawPad(pal_, picPad.hDC());
  // Keeping the drawn image as picPad's Picture gives PadMove a clean base to repaint selection
  // marks over.
  picPad.Picture(picPad.Image());
  picPad.Refresh();
  RaiseColorChanged(pal_);
}

void QPalPad::GetPalData(std::vector<PadEntry>& Pal) const {
  // The prefix length is the number of non-empty entries in the whole table.
  Pal.assign(pal_.begin(), pal_.begin() + PalCountCurrent());
}

void QPalPad::PadWidth(int32_t v) {
  if (v < 1) return;  // a pitch below one pixel has no cells
  padWidth_ = v;
  Fit();
  PropertyChanged("PadWidth");
}

void QPalPad::PadMode(int32_t v) {
  padMode_ = v;
  PropertyChanged("PadMode");
}

void QPalPad::RaiseColorChanged(const PadPalette& t) {
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ColorChanged; }, t);
}

// ---- layout and drawing -------------------------------------------------------------

void QPalPad::Fit() {
  RECT r = picPad.PixelRect();
  // The size is picPad's pixel extent plus three pixels on each side, matching its position at (3,
  // 3), scaled by 15.
  float w = static_cast<float>((r.right - r.left + 6) * 15), h = static_cast<float>((r.bottom - r.top + 6) * 15);
  // Resize calls back into Fit, so the comparison turns a repeated call into a no-op once the
  // sizes agree.
  if (w != InnerWidth() || h != InnerHeight()) Size(w, h);
}

void QPalPad::PlacePad() {
  // Sixteen cells of padWidth_ pixels plus one for the closing grid line; the default pitch of 9
  // gives 145, the size given in the layout.
  int32_t s = 16 * padWidth_ + 1;
  picPad.Move(3, 3, static_cast<float>(s), static_cast<float>(s));
  Fit();
  RECT r = picPad.PixelRect();
  qMacDraw::DrawMacFrame(hDC(), r.right + 3, r.bottom + 3);
  Refresh();
}

void QPalPad::Resize() { Fit(); }

// Each cell (c, r) spans c*p to (c+1)*p, with a grid line at c*p, a ring just inside it and a fill
// inside the ring; with p = 9, cell 0 has its ring on pixels 1 to 8 and its fill on 2 to 7.
void QPalPad::DrawPad(PadPalette& t, HDC dc) {
  int32_t p = padWidth_;
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t c = 0; c < 16; ++c) {
      PadEntry& e = t[r * 16 + c];
      RECT fill{c * p + 2, r * p + 2, c * p + p - 1, r * p + p - 1};
      if (e.state == 255) {
        if (emptyBrush_) FillRect(dc, &fill, emptyBrush_);
        // Empty entries are rewritten as white in the table passed in, so their ring comes out
        // white and their Colour() reads as white afterwards.
        e.blue = e.green = e.red = 255;
      } else {
        HBRUSH b = CreateSolidBrush(e.Colour());
        FillRect(dc, &fill, b);
        DeleteObject(b);
      }
      RECT ring{c * p + 1, r * p + 1, (c + 1) * p, (r + 1) * p};
      HBRUSH lb = CreateSolidBrush(Light(e));
      FrameRect(dc, &ring, lb);
      DeleteObject(lb);
    }
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(90, 90, 90));
  HGDIOBJ old = SelectObject(dc, grid);
  for (int32_t i = 0; i < 16; ++i) {
    plat::MoveToEx(dc, i * p, 0, nullptr);
    plat::LineTo(dc, i * p, 16 * p + 1);
    plat::MoveToEx(dc, 0, i * p, nullptr);
    plat::LineTo(dc, 16 * p + 1, i * p);
  }
  SelectObject(dc, old);
  DeleteObject(grid);
  // The loop draws lines only for i below 16; this frame draws the closing right and bottom lines
  // at 16*p.
  RECT all{0, 0, 16 * p + 1, 16 * p + 1};
  HBRUSH gb = CreateSolidBrush(RGB(90, 90, 90));
  FrameRect(dc, &all, gb);
  DeleteObject(gb);
}

void QPalPad::DrawCellMark(const PadPalette& t, int32_t c, int32_t r, HDC dc) {
  int32_t p = padWidth_;
  HPEN pen = CreatePen(PS_SOLID, 1, Mark(t[r * 16 + c].Colour()));
  HGDIOBJ op = SelectObject(dc, pen);
  // A null brush leaves the cell's interior showing; the previous objects are selected back before
  // the pen is deleted.
  HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, c * p + 1, r * p + 1, (c + 1) * p, (r + 1) * p, 4, 4);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(pen);
}

void QPalPad::DrawSelection(const PadPalette& t, HDC dc) {
  // Cells are numbered row by row, and the swap makes the drag direction irrelevant: a drag from
  // (2, 1) to (5, 0) marks indexes 5 to 18, wrapping across the end of the row.
  int32_t a = firstR_ * 16 + firstC_, b = lastR_ * 16 + lastC_;
  if (a > b) std::swap(a, b);
  for (int32_t i = a; i <= b; ++i) DrawCellMark(t, i % 16, i / 16, dc);
}

void QPalPad::Cell(float x, float y, int32_t& c, int32_t& r) const {
  // Integer division truncates toward zero, so a coordinate just outside the left or top edge
  // (-0.5 floors to -1, and -1 / 9 is 0) still maps to column or row 0; callers bound or clamp the
  // results.
  c = static_cast<int32_t>(std::floor(x)) / padWidth_;
  r = static_cast<int32_t>(std::floor(y)) / padWidth_;
}

void QPalPad::ShowOffscreen() {
  BitBlt(picPad.hDC(), 0, 0, off_.Width(), off_.Height(), off_.hdc(), 0, 0, SRCCOPY);
  picPad.Refresh();
}

// ---- mouse ---------------------------------------------------------------------------

void QPalPad::PadDown(int16_t button, float x, float y) {
  // Other modes ignore the pointer, and held_ stays false, so PadMove and PadUp ignore it too.
  if (padMode_ != 0 && padMode_ != 1) return;
  button_ = button;
  held_ = true;
  if (padMode_ == 1) {
    Cell(x, y, firstC_, firstR_);
    // Clamping snaps a press outside the grid to the nearest edge cell.
    firstC_ = std::clamp(firstC_, 0, 15);
    firstR_ = std::clamp(firstR_, 0, 15);
    DrawCellMark(pal_, firstC_, firstR_, picPad.hDC());
    picPad.Refresh();
  }
}

void QPalPad::PadMove(int16_t button, float x, float y) {
  // Only moves made with the button that started the drag count.
  if (!held_ || button != button_) return;
  int32_t p = padWidth_;
  if (padMode_ == 0) {
    // Positions outside the 16*p square, and buttons other than 1 and 2, raise nothing.
    if (x < 0 || x >= 16 * p || y < 0 || y >= 16 * p || (button_ != 1 && button_ != 2)) return;
    int32_t c, r;
    Cell(x, y, c, r);
    uint32_t colour = pal_[r * 16 + c].Colour();
    RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ChooseColor; }, colour, button_);
  } else if (padMode_ == 1) {
    Cell(x, y, lastC_, lastR_);
    lastC_ = std::clamp(lastC_, 0, 15);
    lastR_ = std::clamp(lastR_, 0, 15);
    Resume([&] {
      // A fresh bitmap is repainted from the saved Picture on each move, so marks from an earlier,
      // larger selection do not linger; if the bitmap cannot be created, nothing is redrawn.
      cDIB copy;
      rt::Picture base = picPad.Picture();
      int32_t s = 16 * p + 1;
      if (!copy.Create(s, s, 24, 0xFFFFFF)) return;
      if (base && base->Type() != 0) base->DrawAt(copy.hdc(), 0, 0, base->PixelWidth(), base->PixelHeight());
      DrawSelection(pal_, copy.hdc());
      BitBlt(picPad.hDC(), 0, 0, s, s, copy.hdc(), 0, 0, SRCCOPY);
      picPad.Refresh();
    });
  }
}

void QPalPad::PadUp(int16_t button, float x, float y) {
  if (!held_) return;
  if (padMode_ == 0) {
    // The release counts as a move at the release position with the released button.
    int16_t held = button_;
    // A release with a different button raises nothing but still ends the drag.
    if (button == held) PadMove(button, x, y);
    held_ = false;
    button_ = -1;
    return;
  }
  if (padMode_ != 1) {
    held_ = false;
    button_ = -1;
    return;
  }
  Cell(x, y, lastC_, lastR_);
  lastC_ = std::clamp(lastC_, 0, 15);
  lastR_ = std::clamp(lastR_, 0, 15);
  // Edits go into work_ so that a cancelled dialog leaves pal_ untouched.
  work_ = pal_;
  // Ordering the ends makes first the lower index, which the grading in SetSelectionColor counts
  // up from.
  if (lastR_ * 16 + lastC_ < firstR_ * 16 + firstC_) {
    std::swap(firstC_, lastC_);
    std::swap(firstR_, lastR_);
  }
  int32_t first = firstR_ * 16 + firstC_, last = lastR_ * 16 + lastC_;
  // Empty cells from the start of the table through the first selected cell become black used
  // entries, so no empty cell precedes the run.
  for (int32_t i = 0; i <= first; ++i)
    if (work_[i].state == 255) work_[i] = PadEntry{0, 0, 0, 0};
  int32_t s = 16 * padWidth_ + 1;
  offLive_ = off_.Create(s, s, 24, -1);
  if (offLive_) {
    DrawPad(work_, off_.hdc());
    DrawSelection(work_, off_.hdc());
    ShowOffscreen();
  }
  HWND me = hWnd();
  mDialogColorEx::OwnerWindow = me;
  // phase_ tells SetSelectionColor which end of the run the dialog is setting; the second dialog
  // opens only when the first was accepted and the run has more than one cell.
  phase_ = 1;
  uint32_t colour = work_[first].Colour();
  bool ok = mDialogColorEx::ShowColorDialogEx(me, colour);
  if (ok && first != last) {
    phase_ = 2;
    colour = work_[last].Colour();
    ok = mDialogColorEx::ShowColorDialogEx(me, colour);
  }
  // On acceptance work_ becomes the table and its image the new Picture; on cancel ColorChanged
  // reports pal_ again, replacing the work_ previews SetSelectionColor raised, and Cls drops the
  // preview drawing.
  if (ok) {
    pal_ = work_;
    if (offLive_) {
      DrawPad(pal_, off_.hdc());
      ShowOffscreen();
    }
    picPad.Picture(picPad.Image());
  } else {
    RaiseColorChanged(pal_);
    picPad.Cls();
  }
  off_.Destroy();
  offLive_ = false;
  held_ = false;
  button_ = -1;
}

void QPalPad::SetSelectionColor(uint32_t& Color) {
  int32_t p = padWidth_;
  auto set = [&](PadEntry& e) {
    // Color holds red in the low byte, green in the next byte and blue in the third.
    e.red = static_cast<uint8_t>(Color % 256);
    e.green = static_cast<uint8_t>((Color / 256) % 256);
    e.blue = static_cast<uint8_t>((Color / 65536) & 0xFF);
    e.state = 0;
  };
  if (phase_ == 1) {
    set(work_[firstR_ * 16 + firstC_]);
    // Only the first cell is repainted: its fill, a ring in the Mark colour and the rounded mark.
    if (offLive_) {
      HDC dc = off_.hdc();
      int32_t c = firstC_, r = firstR_;
      RECT fill{c * p + 2, r * p + 2, c * p + p - 1, r * p + p - 1};
      HBRUSH b = CreateSolidBrush(Color & 0x00FFFFFF);
      FillRect(dc, &fill, b);
      DeleteObject(b);
      RECT ring{c * p + 1, r * p + 1, c * p + p, r * p + p};
      HBRUSH mb = CreateSolidBrush(Mark(Color));
      FrameRect(dc, &ring, mb);
      DeleteObject(mb);
      DrawCellMark(work_, c, r, dc);
    }
  } else if (phase_ == 2) {
    int32_t first = firstR_ * 16 + firstC_, last = lastR_ * 16 + lastC_;
    set(work_[last]);
    // This equals last - first, since both indexes are row * 16 + column.
    int32_t n = (lastR_ - firstR_) * 16 + (lastC_ - firstC_);
    if (n > 0) {
      const PadEntry a = work_[first], z = work_[last];
      // Per-channel step; k runs up to n, so the last cell is recomputed exactly from its own
      // value. For example, red 0 to 100 over n = 4 gives 25, 50, 75 and 100.
      double sr = (static_cast<double>(z.red) - a.red) / n, sg = (static_cast<double>(z.green) - a.green) / n,
             sb = (static_cast<double>(z.blue) - a.blue) / n;
      for (int32_t k = 1; k <= n; ++k) {
        PadEntry& e = work_[first + k];
        e.red = static_cast<uint8_t>(std::nearbyint(a.red + k * sr));
        e.green = static_cast<uint8_t>(std::nearbyint(a.green + k * sg));
        e.blue = static_cast<uint8_t>(std::nearbyint(a.blue + k * sb));
        e.state = 0;  // the graded cells are used entries
      }
    }
    if (offLive_) {
      DrawPad(work_, off_.hdc());
      DrawSelection(work_, off_.hdc());
    }
  }
  if (offLive_) ShowOffscreen();
  // ColorChanged reports the working table, so listeners see each pick before the dialogs finish;
  // with phase_ 0 this is all that happens.
  RaiseColorChanged(work_);
}

// ---- life --------------------------------------------------------------------------

void QPalPad::InitProperties() {
  sited_ = true;
  padWidth_ = 9;
  padMode_ = 0;
  PlacePad();
  // Publishes the registration handle on the window under "ObjPtr"; Terminate removes it.
  SetProp(hWnd(), "ObjPtr", handle_);
}

void QPalPad::ReadProperties(PropertyBag& b) {
  sited_ = true;
  int32_t w = b.ReadProperty("PadWidth", Variant(int32_t{9})).ToLong();
  // A stored pitch below 1 falls back to 9, the same rule as the PadWidth setter; the mode is
  // taken as read, and modes other than 0 and 1 make PadDown ignore the pointer.
  padWidth_ = w >= 1 ? w : 9;
  padMode_ = b.ReadProperty("PadMode", Variant(int32_t{0})).ToLong();
  PlacePad();
  SetProp(hWnd(), "ObjPtr", handle_);
}

void QPalPad::WriteProperties(PropertyBag& b) {
  // The third argument is the default, matching the values ReadProperties falls back to.
  b.WriteProperty("PadWidth", Variant(padWidth_), Variant(int32_t{9}));
  b.WriteProperty("PadMode", Variant(padMode_), Variant(int32_t{0}));
}

void QPalPad::Terminate() {
  // Clearing sited_ makes a later Initialize leave the table alone; the property is removed only
  // while the window still exists.
  sited_ = false;
  if (IsWindow(hWnd())) RemoveProp(hWnd(), "ObjPtr");
}
